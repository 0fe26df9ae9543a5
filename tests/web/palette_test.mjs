// P on the page's picture: the same frame in other colours, the caption naming
// them, the legend's swatches and the cells in the set's colours of their
// levels, lighter level by level, and back to the standard ones.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { canvasIndices, launch, nativeBuild, openPage, settled, type } from './browser.mjs';
import { colourSets, levelsWrong, readout } from './levels.mjs';

let browser;
let firstFrame;
let sets;
let shown;
before(async () => {
  browser = await launch();
  sets = colourSets();
  shown = readout(2, 1);
  // Option 2's first screen as the native build draws it.
  const dump = execFileSync(join(nativeBuild, 'ft-screens-dump'), { maxBuffer: 64 << 20 });
  firstFrame = dump.subarray(0, 640 * 480);
});
after(async () => {
  await browser?.close();
});

// The canvas's colour at every pixel, as 0xRRGGBB.
const canvasColours = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const out = [];
  for (let p = 0; p < data.length; p += 4) out.push((data[p] << 16) | (data[p + 1] << 8) | data[p + 2]);
  return out;
});

// The colour each of the frame's indices is shown in, or a reason it is none:
// every pixel of one index in one colour, no two indices alike.
function coloursByIndex(colours) {
  const byIndex = new Map();
  for (let p = 0; p < colours.length; p++) {
    const k = firstFrame[p];
    if (!byIndex.has(k)) byIndex.set(k, colours[p]);
    else if (byIndex.get(k) !== colours[p]) return `index ${k} in two colours at pixel ${p}`;
  }
  if (new Set(byIndex.values()).size !== byIndex.size) return 'two indices in one colour';
  return byIndex;
}

const grey = (v) => (v << 16) | (v << 8) | v;

// The colour at a pixel of the frame, as [r, g, b], of the canvas's colours.
const at = (colours) => (x, y) => {
  const c = colours[y * 640 + x];
  return [c >> 16, (c >> 8) & 0xff, c & 0xff];
};

test('P shows the screen in grey, then ordered, then the standard colours again', async () => {
  const { page, errors } = await openPage(browser);
  try {
    await type(page, '2\r');
    assert.deepEqual(await canvasIndices(page), firstFrame);
    await page.focus('#screen');
    await page.keyboard.press('p');
    await settled(page);
    let state = await page.evaluate(() => ({ caption: fourierTutor.probe.caption }));
    assert.match(state.caption, /^2-D Sampling Theorem Demo 1 - screen 1 of 4: .*\. Grey colours\. .*Enter: next, Esc: back to the menu$/);
    let colours = await canvasColours(page);
    const greys = coloursByIndex(colours);
    assert.ok(greys instanceof Map, greys);
    assert.equal(greys.get(0), grey(0));
    assert.equal(greys.get(15), grey(255));
    for (const [k, c] of greys) assert.equal(c >> 16, c & 0xff, `index ${k} is a grey`);
    assert.equal(levelsWrong(at(colours), shown, sets.get('grey')), '');

    await page.keyboard.press('P');
    await settled(page);
    state = await page.evaluate(() => ({ caption: fourierTutor.probe.caption }));
    assert.match(state.caption, /\. Ordered colours\. /);
    colours = await canvasColours(page);
    const ordered = coloursByIndex(colours);
    assert.ok(ordered instanceof Map, ordered);
    assert.notEqual(ordered.get(5), greys.get(5));
    assert.equal(levelsWrong(at(colours), shown, sets.get('ordered')), '');

    await page.keyboard.press('p');
    await settled(page);
    assert.deepEqual(await canvasIndices(page), firstFrame, 'the standard colours, the same frame');
    state = await page.evaluate(() => ({ caption: fourierTutor.probe.caption }));
    assert.doesNotMatch(state.caption, /colours\./);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
