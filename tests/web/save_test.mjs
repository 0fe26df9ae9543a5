// "Save picture" in the page, in headless Chromium: on a screen of option 2 at
// desktop size the button (and S typed) gives a download named as the native
// program names the file, a PNG of the canvas's indices in the standard
// colours with the screen's caption as its description; the caption line
// says so, and the next screen has its own caption again. Shown in a ramp,
// the download's palette gives the ramp's levels in order.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import { canvasIndices, launch, nativeBuild, openPage, settled, type } from './browser.mjs';
import { colourSets, levelsWrong, readout } from './levels.mjs';

let browser;
let firstFrame;
before(async () => {
  browser = await launch();
  // Option 2's first screen as the native build draws it.
  firstFrame = execFileSync(join(nativeBuild, 'ft-screens-dump'), { maxBuffer: 64 << 20 }).subarray(0, 640 * 480);
});
after(async () => {
  await browser?.close();
});

// The chunks of a PNG, and its image rows as palette indices (4 bits a pixel).
function readPng(bytes) {
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const chunks = {};
  for (let at = 8; at < bytes.length;) {
    const size = bytes.readUInt32BE(at);
    const kind = bytes.subarray(at + 4, at + 8).toString('latin1');
    (chunks[kind] ||= []).push(bytes.subarray(at + 8, at + 8 + size));
    at += 12 + size;
  }
  const width = chunks.IHDR[0].readUInt32BE(0);
  const height = chunks.IHDR[0].readUInt32BE(4);
  const raw = inflateSync(Buffer.concat(chunks.IDAT));
  const indices = Buffer.alloc(width * height);
  const row = 1 + width / 2;
  for (let y = 0; y < height; y++) {
    assert.equal(raw[y * row], 0, 'no filter');
    for (let x = 0; x < width; x++) {
      const b = raw[y * row + 1 + (x >> 1)];
      indices[y * width + x] = x % 2 ? b & 15 : b >> 4;
    }
  }
  const text = chunks.tEXt[0].toString('latin1');
  return { width, height, indices, palette: [...chunks.PLTE[0]], description: text.slice(text.indexOf('\0') + 1) };
}

const Standard = [0, 0, 0, 0, 0, 170, 0, 170, 0, 0, 170, 170, 170, 0, 0, 170, 0, 170, 170, 85, 0, 170, 170, 170,
  85, 85, 85, 85, 85, 255, 85, 255, 85, 85, 255, 255, 255, 85, 85, 255, 85, 255, 255, 255, 85, 255, 255, 255];

// The file the button saves into `dir` as `name`, once it is there.
async function downloaded(page, dir, name) {
  await (await page.$('#save-picture')).click();
  await page.waitForFunction(() => document.getElementById('caption').textContent.startsWith('Saved '), {
    timeout: 30000,
  });
  const deadline = Date.now() + 30000;
  while (!readdirSync(dir).includes(name) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
  return readPng(readFileSync(join(dir, name)));
}

// P typed on the canvas before the save: the set the screen is shown in then.
for (const [keys, name] of [['p', 'grey'], ['pP', 'ordered']]) {
  test(`Save picture in the ${name} colours: the palette at the swatches gives the levels in order`, async () => {
    const dir = mkdtempSync(join(tmpdir(), 'ft-page-save-'));
    try {
      const { page, errors } = await openPage(browser);
      const session = await page.createCDPSession();
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
      await type(page, '2\r');
      await page.focus('#screen');
      for (const key of keys) {
        await page.keyboard.press(key);
        await settled(page);
      }
      const png = await downloaded(page, dir, 'fourier-tutor-2-1.png');
      assert.ok(png.indices.equals(firstFrame), 'the indices are the frame\'s');
      const colourAt = (x, y) => png.palette.slice(3 * png.indices[y * 640 + x], 3 * png.indices[y * 640 + x] + 3);
      assert.equal(levelsWrong(colourAt, readout(2, 1), colourSets().get(name)), '');
      assert.deepEqual(errors, []);
    } finally {
      rmSync(dir, { recursive: true, force: true });
    }
  });
}

test('Save picture downloads the screen on view as the native program names it', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'ft-page-save-'));
  try {
    const { page, errors } = await openPage(browser);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
    const button = await page.$('#save-picture');
    assert.equal(await button.evaluate((b) => b.hidden), true, 'no button at the menu');
    await type(page, '2\r');
    assert.equal(await button.evaluate((b) => b.hidden), false, 'the button on a screen');
    const caption = await page.$eval('#caption', (c) => c.textContent);
    assert.match(caption, /screen 1 of 4/);
    const indices = await canvasIndices(page);
    const name = 'fourier-tutor-2-1.png';
    const png = await downloaded(page, dir, name);
    assert.equal(
      await page.$eval('#caption', (c) => c.textContent),
      "Saved fourier-tutor-2-1.png in the browser's downloads. Enter: next, Esc: back to the menu",
    );
    assert.deepEqual(readdirSync(dir), [name]);
    assert.equal(png.width, 640);
    assert.equal(png.height, 480);
    assert.ok(png.indices.equals(indices), 'the indices are the canvas\'s');
    assert.deepEqual(png.palette, Standard);
    assert.equal(png.description, caption);
    await type(page, '\r');
    assert.match(await page.$eval('#caption', (c) => c.textContent), /screen 2 of 4/);
    assert.deepEqual(errors, []);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
