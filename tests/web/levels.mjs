// The levels of a graphics screen read back from what the page shows, as the
// native tests read them from the other devices: the legend's swatches from
// level 0 to level 15, where no label stands, and the middle of every cell of
// the screen's images. The colour sets and the cells' levels come from the
// native build (ft-screens-dump).
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

import { nativeBuild } from './browser.mjs';

const dump = (args) => JSON.parse(execFileSync(join(nativeBuild, 'ft-screens-dump'), args, { encoding: 'utf8' }));

// The colour sets by name: their captions and the colour of each level, [r, g, b].
export function colourSets() {
  return new Map(dump(['--colours']).map((set) => [set.name, set]));
}

// What screen `screen` (from 1) of the option reads out: its images with the
// level of each cell, its swatches.
export const readout = (option, screen) => dump(['--readout', String(option), String(screen)]);

// CIELAB L* of an 8-bit sRGB colour.
export function lightness([r, g, b]) {
  const linear = (v) => (v / 255 <= 0.04045 ? v / 255 / 12.92 : ((v / 255 + 0.055) / 1.055) ** 2.4);
  const y = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  return y > (6 / 29) ** 3 ? 116 * Math.cbrt(y) - 16 : (29 / 3) ** 3 * y;
}

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// Empty where the screen shows the set's levels in order: swatch m (read on
// its middle row, three quarters across, clear of its labels) in the set's
// colour of level m, each lighter than the one before it, and the middle of
// every cell of both images in the colour of its level's swatch; otherwise
// what is wrong. `colourAt(x, y)` is the colour shown at a pixel of the frame.
export function levelsWrong(colourAt, shown, set) {
  const swatches = [];
  for (const [m, [left, top, right, bottom]] of shown.swatches.entries()) {
    const colour = colourAt(left + Math.floor((3 * (right - left + 1)) / 4), Math.floor((top + bottom) / 2));
    if (!same(colour, set.levels[m])) return `swatch ${m} shows ${colour}, level ${m} of ${set.name} is ${set.levels[m]}`;
    if (m > 0 && !(lightness(colour) > lightness(swatches[m - 1]))) return `swatch ${m} is no lighter than swatch ${m - 1}`;
    swatches.push(colour);
  }
  for (const image of shown.images) {
    for (let i = 0; i < image.n; i++) {
      for (let j = 0; j < image.n; j++) {
        const level = image.levels[i * image.n + j];
        const x = image.left + i * image.cell + Math.floor(image.cell / 2);
        const y = image.top + j * image.cell + Math.floor(image.cell / 2);
        const colour = colourAt(x, y);
        if (!same(colour, swatches[level])) return `${image.name} [${i}][${j}], level ${level}, shows ${colour}`;
      }
    }
  }
  return '';
}
