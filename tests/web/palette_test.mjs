// P on the page's picture: the same frame in other colours, the caption naming
// them, and back to the standard ones.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { canvasIndices, launch, nativeBuild, openPage, settled, type } from './browser.mjs';

let browser;
let firstFrame;
before(async () => {
  browser = await launch();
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

test('P shows the screen in grey, then ordered, then the standard colours again', async () => {
  const { page, errors } = await openPage(browser);
  try {
    await type(page, '2\r');
    assert.deepEqual(await canvasIndices(page), firstFrame);
    await page.focus('#screen');
    await page.keyboard.press('p');
    await settled(page);
    let state = await page.evaluate(() => ({ caption: fourierTutor.state.caption }));
    assert.match(state.caption, /^2-D Sampling Theorem Demo 1 - screen 1 of 4: .*\. Grey colours\. .*Enter: next, Esc: back to the menu$/);
    const greys = coloursByIndex(await canvasColours(page));
    assert.ok(greys instanceof Map, greys);
    assert.equal(greys.get(0), grey(0));
    assert.equal(greys.get(15), grey(255));
    for (const [k, c] of greys) assert.equal(c >> 16, c & 0xff, `index ${k} is a grey`);
    const levels = [...greys.entries()].sort((a, b) => a[0] - b[0]).map(([, c]) => c & 0xff);
    for (let k = 1; k < levels.length; k++) assert.ok(levels[k] > levels[k - 1], 'lighter with the index');

    await page.keyboard.press('P');
    await settled(page);
    state = await page.evaluate(() => ({ caption: fourierTutor.state.caption }));
    assert.match(state.caption, /\. Ordered colours\. /);
    const ordered = coloursByIndex(await canvasColours(page));
    assert.ok(ordered instanceof Map, ordered);
    assert.notEqual(ordered.get(5), greys.get(5));

    await page.keyboard.press('p');
    await settled(page);
    assert.deepEqual(await canvasIndices(page), firstFrame, 'the standard colours, the same frame');
    state = await page.evaluate(() => ({ caption: fourierTutor.state.caption }));
    assert.doesNotMatch(state.caption, /colours\./);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});
