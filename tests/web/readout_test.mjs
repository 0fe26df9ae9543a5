// The values under the pointer in the page, in headless Chromium: the mouse
// over the canvas, a tap on a phone, and the keyboard's Tab and Shift-Tab,
// each held to what the native build's readout of the same screen says.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvasIndices, launch, nativeBuild, freshPage, settled, type } from './browser.mjs';
import { toScreen } from './typing.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// What screen `screen` of `option` reads out in the native build: caption,
// images, swatches, the keyboard's first, second and last cells, and the
// texts at the points ([x, y] of the frame).
function nativeReadout(option, screen, points = []) {
  const args = ['--readout', String(option), String(screen), ...points.flat().map(String)];
  return JSON.parse(execFileSync(join(nativeBuild, 'ft-screens-dump'), args, { encoding: 'utf8' }));
}
const nativeFrame = (option, screen) => {
  const counts = { 2: 4, 3: 4, 4: 4, 5: 8 };
  let at = 0;
  for (const o of [2, 3, 4]) if (o < option) at += counts[o];
  const dump = execFileSync(join(nativeBuild, 'ft-screens-dump'), { maxBuffer: 64 << 20 });
  return dump.subarray((at + screen - 1) * 640 * 480, (at + screen) * 640 * 480);
};

// The points a screen's table reads: the corners of each image's first and
// last cells, a pixel on each side of its edges, the middle of a cell, the
// gap between the images, a swatch's middle and its corners, and places
// outside everything (between the images and the legend, below the legend,
// the frame's last pixel).
function pointsOf(r) {
  const points = [];
  for (const image of r.images) {
    const side = image.n * image.cell;
    const [l, t, rr, b] = [image.left, image.top, image.left + side - 1, image.top + side - 1];
    points.push([l, t], [l + image.cell - 1, t + image.cell - 1], [l + image.cell, t], [rr, b], [rr - image.cell + 1, b],
      [l - 1, t], [rr + 1, b], [l, b + 1], [l + Math.floor(side / 2) + 3, t + Math.floor(side / 3)]);
  }
  const gapX = Math.floor((r.images[0].left + r.images[0].n * r.images[0].cell + r.images[1].left) / 2);
  points.push([gapX, r.images[0].top + 20]);
  for (const m of [0, 7, 15]) {
    const [l, t, rr, b] = r.swatches[m];
    points.push([Math.floor((l + rr) / 2), Math.floor((t + b) / 2)], [l, t], [rr, b]);
  }
  points.push([r.swatches[3][0], r.swatches[3][1] - 1], [r.swatches[3][0], r.swatches[3][3] + 1], [320, 290], [639, 479]);
  return points;
}

const fresh = (viewport) => freshPage(browser, viewport);
// The canvas at scale 1 here: one CSS pixel per frame pixel.
const desktop = { width: 700, height: 700 };
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// What the line above the canvas shows (the reading where there is one, the
// caption behind it otherwise), and what a screen reader is told.
const line = (page) => page.evaluate(() => {
  const reading = document.getElementById('reading');
  return { shown: reading.hidden ? document.getElementById('caption').textContent : reading.textContent,
    caption: document.getElementById('caption').textContent, said: document.getElementById('said').textContent,
    live: document.getElementById('caption').getAttribute('aria-live'), readingLive: reading.getAttribute('aria-live'),
    presents: fourierTutor.probe.presents };
});
async function untilShown(page, text) {
  await page.waitForFunction((t) => {
    const reading = document.getElementById('reading');
    return (reading.hidden ? document.getElementById('caption').textContent : reading.textContent) === t;
  }, { timeout: 10000, polling: 5 }, text).catch(() => {});
  return (await line(page)).shown;
}

// The client point at the middle of frame pixel (x, y).
const canvasBox = (page) => page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
const at = (box, [x, y]) => [box.x + ((x + 0.5) * box.width) / 640, box.y + ((y + 0.5) * box.height) / 480];

// The overlay above the canvas: which pixels are drawn (alpha) and white.
const overlay = (page) => page.evaluate(() => {
  const marks = document.getElementById('marks');
  const data = marks.getContext('2d').getImageData(0, 0, 640, 480).data;
  let drawn = 0;
  for (let k = 3; k < data.length; k += 4) if (data[k]) drawn++;
  const pixel = (x, y) => Array.from(data.subarray(4 * (y * 640 + x), 4 * (y * 640 + x) + 4));
  return { drawn, pixel: (window.__pixels || []).map(([x, y]) => pixel(x, y)) };
});
async function overlayAt(page, pixels) {
  await page.evaluate((p) => {
    window.__pixels = p;
  }, pixels);
  return overlay(page);
}

// [option, screen, a point and its text, written out, as anchors]
const screens = [
  [2, 1, [100, 100], 'left [3][3] = 0.7071, level 12 (0.60 to 0.73)'],
  [3, 3, null, null],
  [4, 2, null, null],
  [5, 6, null, null],
];

describe('the value under the mouse', () => {
  for (const [option, screen, anchor, anchorText] of screens) {
    test(`option ${option}, screen ${screen}: a table of points over the canvas`, async () => {
      const geometry = nativeReadout(option, screen);
      const points = pointsOf(geometry);
      if (anchor) points.push(anchor);
      const expected = nativeReadout(option, screen, points);
      if (anchor) assert.equal(expected.texts.at(-1), anchorText);
      // The table reads cells, swatches and nothing alike.
      assert.ok(expected.texts.some((t) => /^(left|right|\w+) \[\d+\]\[\d+\] = /.test(t)), JSON.stringify(expected.texts));
      assert.ok(expected.texts.some((t) => /^level \d+: /.test(t)));
      assert.ok(expected.texts.includes(''));

      const { page, errors } = await fresh(desktop);
      try {
        await toScreen(page, option, screen);
        const box = await canvasBox(page);
        assert.equal(box.width, 640, 'scale 1 at this size: one pixel per frame pixel');
        const caption = (await line(page)).caption;
        assert.equal(caption, expected.caption);
        for (let k = 0; k < points.length; k++) {
          await page.mouse.move(...at(box, points[k]));
          const want = expected.texts[k] || caption;
          assert.equal(await untilShown(page, want), want, `at ${points[k]}`);
          // Said to nobody: a screen reader is not told of every move.
          assert.equal((await line(page)).said, '', `at ${points[k]}: said`);
        }
        // Hovering says nothing to a screen reader; the caption stays the
        // live region, and the page's own frame is untouched.
        const l = await line(page);
        assert.deepEqual([l.said, l.live, l.readingLive, l.caption], ['', 'polite', null, caption]);
        assert.equal(l.presents, screen);
        // Off the canvas: the caption again.
        await page.mouse.move(...at(box, points[0]));
        assert.equal(await untilShown(page, expected.texts[0]), expected.texts[0]);
        await page.mouse.move(box.x + 320, box.y + 490);
        assert.equal(await untilShown(page, caption), caption);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('a new screen under a resting mouse has its caption until the mouse moves; P keeps the reading', async () => {
    const { page, errors } = await fresh(desktop);
    try {
      await toScreen(page, 2, 1);
      let box = await canvasBox(page);
      // The frame pixel under the mouse now (the canvas moves as its caption
      // takes more or fewer lines).
      let mouse = null;
      const moveTo = async (point) => {
        box = await canvasBox(page);
        mouse = at(box, point);
        await page.mouse.move(...mouse);
      };
      const under = async () => {
        const b = await canvasBox(page);
        return [Math.floor(((mouse[0] - b.x) * 640) / b.width), Math.floor(((mouse[1] - b.y) * 480) / b.height)];
      };
      // Two points a pixel apart, in cells side by side on screens 1 and 2:
      // the first column of pixels where both left images begin a cell.
      const images = [nativeReadout(2, 1).images[0], nativeReadout(2, 2).images[0]];
      const cellAt = (image, v, from) => Math.floor((v - from) / image.cell);
      let x = images[0].left + 1;
      while (!images.every((i) => cellAt(i, x, i.left) === cellAt(i, x - 1, i.left) + 1)) x++;
      const y = images[0].top + images[0].cell * 2 + 1;
      const points = [[x - 1, y], [x, y]];
      const firstTexts = nativeReadout(2, 1, points).texts;
      const second = nativeReadout(2, 2, points);
      assert.notEqual(second.texts[0], second.texts[1], 'two cells');
      for (const t of [...firstTexts, ...second.texts]) assert.match(t, /^left \[\d\]\[\d\] = /);
      await moveTo(points[0]);
      assert.equal(await untilShown(page, firstTexts[0]), firstTexts[0]);
      // Many moves while the program waits, then back: nothing it keeps is
      // disturbed by the readings.
      for (let k = 0; k < 50; k++) await page.mouse.move(...at(box, [(k * 37) % 640, (k * 53) % 320]));
      await moveTo(points[0]);
      assert.equal(await untilShown(page, firstTexts[0]), firstTexts[0]);
      // P: the same screen in other colours, and back; the mouse's reading stays.
      for (const set of ['Grey colours', 'Ordered colours', null]) {
        await page.keyboard.press('p');
        await settled(page);
        const l = await line(page);
        if (set) assert.ok(l.caption.includes(`. ${set}. `), l.caption);
        assert.equal(l.shown, nativeReadout(2, 1, [await under()]).texts[0], `after P: ${l.caption}`);
      }
      // [the keys that draw a screen anew under the resting mouse, its
      // caption's values, and what the mouse then reads a pixel over]
      const steps = [['Enter', /screen 2 of 4: 1 period: /, second.texts],
        ['ArrowRight', /screen 2 of 4: 2 periods: /, null], ['ArrowLeft', /screen 2 of 4: 1 period: /, second.texts]];
      let rest = 0;
      for (const [key, values, texts] of steps) {
        const presents = (await line(page)).presents;
        await page.keyboard.press(key);
        await settled(page);
        const l = await line(page);
        assert.equal(l.presents, presents + 1, key);
        assert.match(l.caption, values, key);
        assert.equal(l.shown, l.caption, `${key}: the caption, not what the resting mouse is over`);
        // A move to where the mouse rests, as a browser may report one when
        // the page changes under it, is no move.
        await page.evaluate(([clientX, clientY]) => document.getElementById('screen').dispatchEvent(
          new PointerEvent('pointermove', { pointerType: 'mouse', clientX, clientY, bubbles: true })), mouse);
        assert.equal((await line(page)).shown, l.caption, `${key}: a report of the mouse where it rests`);
        rest = 1 - rest;
        await moveTo(points[rest]);
        if (texts) assert.equal(await untilShown(page, texts[rest]), texts[rest], `${key}, then a move`);
        else {
          await page.waitForFunction(() => fourierTutor.probe.reading !== '', { timeout: 10000, polling: 5 });
          assert.match((await line(page)).shown, /^left \[\d\]\[\d\] = /, `${key}, then a move`);
        }
      }
      const frame = await canvasIndices(page);
      assert.equal(Buffer.compare(frame, nativeFrame(2, 2)), 0, 'screen 2 as the native build draws it');
      // Back at the menu, the mouse where the canvas comes: the first screen's caption.
      await page.keyboard.press('Escape');
      await settled(page);
      await toScreen(page, 2);
      const first = await line(page);
      assert.equal(first.caption, nativeReadout(2, 1).caption);
      assert.equal(first.shown, first.caption, 'the canvas come under the mouse');
      assert.match(nativeReadout(2, 1, [await under()]).texts[0], /^left \[/, 'the mouse over a cell');
      rest = 1 - rest;
      await moveTo(points[rest]);
      assert.equal(await untilShown(page, firstTexts[rest]), firstTexts[rest]);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});

describe('a tap on a phone', () => {
  test('on a cell or a swatch shows its value and is not Enter; elsewhere it is Enter', async () => {
    const { page, errors } = await fresh(phone);
    try {
      await toScreen(page, 4, 1);
      const r = nativeReadout(4, 1);
      const box = await canvasBox(page);
      const image = r.images[1];
      // Frame points at the middle of a cell, of a swatch, and in the gap.
      const cell = [image.left + 5 * image.cell + image.cell / 2, image.top + 2 * image.cell + image.cell / 2];
      const swatch = [(r.swatches[9][0] + r.swatches[9][2]) / 2, (r.swatches[9][1] + r.swatches[9][3]) / 2];
      const frameOf = (x, y) => [Math.floor(((x - box.x) * 640) / box.width), Math.floor(((y - box.y) * 480) / box.height)];
      const tapAt = async ([x, y]) => {
        const p = at(box, [x, y]);
        await page.touchscreen.tap(...p);
        await settled(page);
        return frameOf(...p);
      };
      const tapped = [await tapAt(cell)];
      const afterCell = await line(page);
      tapped.push(await tapAt(swatch));
      const afterSwatch = await line(page);
      const expected = nativeReadout(4, 1, tapped);
      assert.match(expected.texts[0], /^right \[5\]\[2\] = /);
      assert.match(expected.texts[1], /^level 9: /);
      assert.deepEqual([afterCell.shown, afterCell.said, afterCell.presents], [expected.texts[0], expected.texts[0], 1]);
      assert.deepEqual([afterSwatch.shown, afterSwatch.presents], [expected.texts[1], 1]);
      // It stays until the next tap: the gap between the images is Enter.
      await tapAt([320, 100]);
      const next = await line(page);
      assert.equal(next.presents, 2);
      assert.equal(next.shown, nativeReadout(4, 2).caption);
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
});

describe('the keyboard\'s cell', () => {
  test('Tab and Shift-Tab outline a cell above the canvas and read it out; a new screen has none', async () => {
    const { page } = await fresh(desktop);
    try {
      await toScreen(page, 3, 1);
      const r = nativeReadout(3, 1);
      const frame = nativeFrame(3, 1);
      await page.focus('#screen');
      const ring = (rect) => [[rect[0] - 1, rect[1]], [rect[2] + 1, rect[3]], [rect[0], rect[1] - 1], [rect[2], rect[3] + 1]];
      const inner = (rect) => [[rect[0], rect[1]], [rect[2], rect[3]], [(rect[0] + rect[2]) >> 1, (rect[1] + rect[3]) >> 1]];
      const white = [255, 255, 255, 255];
      const clear = [0, 0, 0, 0];
      const check = async (cell, what) => {
        assert.equal(await untilShown(page, cell.text), cell.text, what);
        const o = await overlayAt(page, [...ring(cell.rect), ...inner(cell.rect)]);
        assert.deepEqual(o.pixel, [white, white, white, white, clear, clear, clear], what);
        assert.ok(o.drawn > 0 && o.drawn <= 6 * (cell.rect[2] - cell.rect[0] + 8) * 2 + 6 * (cell.rect[3] - cell.rect[1] + 8) * 2, what);
        assert.equal((await line(page)).said, cell.text, `${what}: said`);
        assert.equal(Buffer.compare(await canvasIndices(page), frame), 0, `${what}: the frame untouched`);
      };
      await page.keyboard.press('Tab');
      await check(r.first, 'Tab');
      await page.keyboard.press('Tab');
      await check(r.second, 'Tab again');
      const o = await overlayAt(page, inner(r.first.rect).slice(0, 1).concat(ring(r.first.rect).slice(0, 1)));
      assert.deepEqual(o.pixel[0], clear, 'the first outline gone');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      await check(r.last, 'Shift-Tab twice: round to the last cell');
      // The mouse moved to a cell: its text; Tab again: the keyboard's.
      const box = await canvasBox(page);
      const point = [r.images[0].left + 3, r.images[0].top + 3];
      await page.mouse.move(...at(box, point));
      const hover = nativeReadout(3, 1, [point]).texts[0];
      assert.equal(await untilShown(page, hover), hover);
      await page.keyboard.press('Tab');
      await check(r.first, 'Tab after the mouse');
      await page.mouse.move(box.x + 320, box.y + 490);
      // The next screen: no outline, its own caption.
      await page.keyboard.press('Enter');
      await settled(page);
      const next = nativeReadout(3, 2);
      assert.equal(await untilShown(page, next.caption), next.caption);
      assert.equal((await overlay(page)).drawn, 0, 'no outline on the new screen');
      assert.equal((await line(page)).presents, 2);
    } finally {
      await page.close();
    }
  });
});
