// Option 1's picture in the page, in headless Chromium: the canvas beside (or
// below) the terminal once the lists are printed, on phones, tablets and
// desktops, its pixels those of the native build's picture for the same
// counts, the terminal with its lists still there and typed into, and the
// picture gone with the Enter.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvasIndices, launch, native, nativeBuild, freshPage, rendered, settled, type } from './browser.mjs';
import { samplingTheorem, typeEach } from './typing.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// The native build's picture for the counts (drawn in process, through the
// same drawing as the program's), and its caption.
const FrameSize = 640 * 480;
function nativePicture(samples, points) {
  const out = execFileSync(join(nativeBuild, 'ft-screens-dump'), ['--picture', String(samples), String(points)]);
  return { frame: out.subarray(0, FrameSize), caption: out.subarray(FrameSize).toString('utf8').replace(/\n$/, '') };
}

const fresh = (viewport) => freshPage(browser, viewport);

// The page as laid out: the terminal, the canvas, its caption and the rest.
const layout = (page) => page.evaluate(() => {
  const root = document.documentElement;
  const box = (element) => element.getBoundingClientRect().toJSON();
  const terminal = document.getElementById('terminal');
  return {
    width: root.clientWidth, height: root.clientHeight, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
    ratio: devicePixelRatio, terminalHidden: terminal.hidden, terminal: box(terminal),
    grid: box(document.querySelector('#terminal .xterm-screen')),
    firstRowLeft: document.querySelector('#terminal .xterm-rows > div').getBoundingClientRect().left,
    canvas: box(document.getElementById('screen')), caption: box(document.getElementById('caption')),
    status: box(document.getElementById('status')), bar: box(document.getElementById('bar')),
    captionText: document.getElementById('caption').textContent, font: fourierTutor.probe.fontSize,
    state: { canvasShown: fourierTutor.probe.canvasShown, beside: fourierTutor.probe.beside, layout: fourierTutor.probe.layout,
      presents: fourierTutor.probe.presents },
    keyboard: document.activeElement === document.querySelector('#terminal textarea'),
  };
});

const inside = (box, width, height) => box.left >= -0.5 && box.top >= -0.5 && box.right <= width + 0.5 && box.bottom <= height + 0.5;

// The scale the canvas must have in the room it was given: the largest at
// which it fits, a whole number of device pixels per pixel where that fills at
// least 85 % of it.
function expectedScale(room, ratio) {
  const fit = Math.min(room.width / 640, room.height / 480);
  const whole = Math.floor(fit * ratio + 1e-6);
  return whole >= 1 && whole >= 0.85 * fit * ratio ? whole / ratio : fit;
}

function assertSameFrame(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: size`);
  const first = actual.findIndex((v, k) => v !== expected[k]);
  assert.equal(first, -1, `${what}: first different pixel at x ${first % 640}, y ${Math.floor(first / 640)}`);
}

// Presses a key as the user would: the on-screen key on a touch screen, else
// the keyboard (which the terminal has).
async function press(page, viewport, key) {
  if (viewport.hasTouch) await page.tap(`#keys button[aria-label="${key}"]`);
  else await page.keyboard.press(key);
  await settled(page);
}

describe("option 1's picture beside the terminal", () => {
  // [name, viewport, samples, points, where the picture goes, the least scale
  // that is still of use there (on the smallest phone upright, with the keys
  // shown, the room is what it is: the status line suggests turning it)]
  const cases = [
    ['small phone', { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 5, 10, 'below', 0.2],
    ['phone upright', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 5, 10, 'below', 0.5],
    ['phone sideways', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 200, 200, 'side', 0.5],
    ['tablet upright', { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 7, 150, 'below', 0.5],
    ['tablet sideways', { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true }, 1, 1, 'below', 0.5],
    ['desktop', { width: 1024, height: 768 }, 4, 10, 'below', 0.5],
    ['desktop, window maximised', { width: 1920, height: 969 }, 10, 10, 'side', 0.5],
    ['projector, 4K at 200 %', { width: 3840, height: 2160, deviceScaleFactor: 2 }, 3, 10, 'side', 0.5],
  ];
  for (const [name, viewport, samples, points, where, least] of cases) {
    test(`${name}, ${viewport.width} x ${viewport.height}: ${samples} samples, ${points} points`, async () => {
      const expected = nativePicture(samples, points);
      const { page, errors } = await fresh(viewport);
      try {
        const steps = samplingTheorem(samples, points);
        await typeEach(page, steps);
        const l = await layout(page);
        const seen = JSON.stringify(l);
        assert.deepEqual(l.state, { canvasShown: true, beside: true, layout: where, presents: 1 }, seen);
        assertSameFrame(await canvasIndices(page), expected.frame, 'the picture');
        assert.equal(l.captionText, expected.caption);
        assert.match(l.captionText, new RegExp(`^\\d+ samples?, ${points} points?: largest error \\d\\.\\d{3} at point \\d+$`));
        if (samples === 5 && points === 10) assert.equal(l.captionText, '5 samples, 10 points: largest error 0.090 at point 1');

        // The terminal stays, its lists whole, and keeps the keyboard.
        assert.equal(l.terminalHidden, false);
        assert.equal(l.keyboard, true, 'the terminal has the keyboard');
        const lines = await page.evaluate(() => fourierTutor.lines());
        assert.deepEqual(lines, await rendered(page, native(steps, { running: true }).text), "the terminal's lines");
        assert.ok(lines.includes('Intermediate values retrieved using the Sampling Theorem:'));

        // Both boxes inside the viewport, apart, the caption above the canvas.
        assert.ok(l.scrollWidth <= l.width && l.scrollHeight <= l.height, `no overflow, ${seen}`);
        for (const part of ['grid', 'terminal', 'canvas', 'caption', 'bar']) assert.ok(inside(l[part], l.width, l.height), `${part} inside, ${seen}`);
        assert.ok(Math.abs(l.firstRowLeft - l.grid.left) < 0.5, `first column shown, ${seen}`);
        const middle = (box) => (box.left + box.right) / 2;
        assert.ok(l.caption.bottom <= l.canvas.top + 0.5 && Math.abs(middle(l.caption) - middle(l.canvas)) < 1,
          `the caption above the canvas, ${seen}`);
        if (where === 'side') assert.ok(l.terminal.right <= l.canvas.left && l.terminal.right <= l.caption.left, `side by side, ${seen}`);
        else assert.ok(l.terminal.bottom <= l.caption.top, `below, ${seen}`);
        assert.ok(l.bar.top >= Math.max(l.terminal.bottom, l.canvas.bottom) - 0.5, `the buttons below both, ${seen}`);
        assert.equal(!(await page.evaluate(() => document.getElementById('keys').hidden)), Boolean(viewport.hasTouch));
        // Each at a useful size, the canvas by the fit rules in what the
        // terminal leaves it (the page's padding and the 8 pixels between).
        assert.ok(l.font >= 6 && l.grid.width >= 0.5 * l.canvas.width, seen);
        const room = { width: l.width - 14, height: l.height - 18 - (l.bar.bottom - l.status.top) };
        const head = l.canvas.top - l.caption.top;
        const canvasRoom = where === 'side' ? { width: room.width - 8 - l.terminal.width, height: room.height - head }
          : { width: room.width, height: room.height - 8 - l.terminal.height - head };
        const scale = l.canvas.width / 640;
        assert.ok(Math.abs(scale - expectedScale(canvasRoom, l.ratio)) < 0.01, `scale ${scale} in ${JSON.stringify(canvasRoom)}: ${seen}`);
        assert.ok(scale >= least, `the picture at a useful size, ${seen}`);

        // Enter, as the user presses it: the picture goes, the menu is back.
        await press(page, viewport, 'Enter');
        const back = await layout(page);
        assert.deepEqual(back.state, { canvasShown: false, beside: false, layout: '', presents: 1 });
        assert.equal(back.terminalHidden, false);
        assert.equal(back.captionText, '');
        assert.equal((await page.evaluate(() => fourierTutor.lines())).filter((x) => x).at(-1), 'Option:  ');
        assert.ok(back.scrollWidth <= back.width && back.scrollHeight <= back.height, `no overflow after, ${JSON.stringify(back)}`);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('an Enter typed ahead ends option 1 before any picture is shown; the next one is shown again', async () => {
    const { page } = await fresh({ width: 1024, height: 768 });
    try {
      await type(page, `${samplingTheorem(5, 10).join('')}\r`);
      const s = await page.evaluate(() => ({ ...fourierTutor.probe, runs: undefined, line: fourierTutor.lines()[7] }));
      assert.deepEqual([s.shows, s.presents, s.canvasShown, s.beside, s.line], [0, 0, false, false, 'Option:  ']);
      // Typed one by one, the picture comes, and Esc ends it too.
      await typeEach(page, samplingTheorem(5, 10));
      assert.deepEqual(await page.evaluate(() => [fourierTutor.probe.beside, fourierTutor.probe.shows]), [true, 1]);
      await page.keyboard.press('Escape');
      await settled(page);
      const after = await page.evaluate(() => ({ canvas: fourierTutor.probe.canvasShown, presents: fourierTutor.probe.presents,
        caption: document.getElementById('caption').textContent, line: fourierTutor.lines()[7] }));
      assert.deepEqual([after.canvas, after.presents, after.caption, after.line], [false, 1, '', 'Option:  ']);
    } finally {
      await page.close();
    }
  });

  test('the keys typed on the picture reach the program; Ctrl-C twice there stops it and the terminal alone is back', async () => {
    const { page } = await fresh({ width: 1024, height: 768 });
    try {
      await typeEach(page, samplingTheorem(5, 10));
      await page.click('#screen');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await settled(page);
      const s = await page.evaluate(() => ({ running: fourierTutor.probe.running, status: fourierTutor.probe.status,
        canvas: fourierTutor.probe.canvasShown, beside: fourierTutor.probe.beside, terminal: !document.getElementById('terminal').hidden,
        head: document.getElementById('head').parentNode.id }));
      assert.deepEqual(s, { running: false, status: 255, canvas: false, beside: false, terminal: true, head: 'page' });
    } finally {
      await page.close();
    }
  });
});
