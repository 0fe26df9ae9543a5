// The values a graphics screen shows, changed in the page: by the buttons
// beside the caption (mouse and touch) and by real key presses on the canvas.
// The values the buttons show are the program's own, from what it says the
// screen is, which its caption is written from.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvasIndices, launch, nativeBuild, pageUrl, settled } from './browser.mjs';

let browser;
let firstFrames;
before(async () => {
  browser = await launch();
  // The first screen of options 2 to 5 at the first values, as the native build draws them.
  const dump = execFileSync(join(nativeBuild, 'ft-screens-dump'), { maxBuffer: 64 << 20 });
  const size = 640 * 480;
  firstFrames = { 2: dump.subarray(0, size), 3: dump.subarray(4 * size, 5 * size), 4: dump.subarray(8 * size, 9 * size),
    5: dump.subarray(12 * size, 13 * size) };
});
after(async () => {
  await browser?.close();
});

// A page of its own; `beforeLoad`, where given, runs in it before its scripts.
async function fresh(viewport = { width: 1024, height: 768 }, beforeLoad = null) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(pageUrl());
  await settled(page);
  return page;
}
async function typed(page, keys) {
  await page.evaluate((k) => fourierTutor.type(k), keys);
  await settled(page);
}

// What the page shows now: the caption, the buttons' values and names, the
// frames presented and the bells rung.
const shown = (page) => page.evaluate(() => ({
  caption: fourierTutor.probe.caption,
  values: [...document.querySelectorAll('#values output')].map((o) => o.textContent),
  names: [...document.querySelectorAll('#values button')].map((b) => b.getAttribute('aria-label')),
  hidden: document.getElementById('values').hidden,
  presents: fourierTutor.probe.presents,
  bells: fourierTutor.probe.bells,
}));

const press = async (page, name) => {
  await page.click(`#values button[aria-label="${name}"]`);
  await settled(page);
};

describe('the values of a screen, in the page', () => {
  test('the buttons show the program\'s values, change them and go back to the first ones', async () => {
    const page = await fresh();
    try {
      assert.equal((await shown(page)).hidden, true, 'none at the menu');
      await typed(page, '2\r');
      let s = await shown(page);
      assert.deepEqual(s.values, ['1 period']);
      assert.deepEqual(s.names, ['periods: less', 'periods: more', 'First values']);
      assert.ok(firstFrames[2].equals(await canvasIndices(page)));
      await press(page, 'periods: more');
      s = await shown(page);
      assert.deepEqual(s.values, ['2 periods']);
      assert.match(s.caption, /^2-D Sampling Theorem Demo 1 - screen 1 of 4: 2 periods: /);
      assert.equal(s.presents, 2);
      assert.ok(!firstFrames[2].equals(await canvasIndices(page)), 'the picture changed');
      // The keyboard is the canvas's again after the click.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
      await press(page, 'First values');
      assert.deepEqual((await shown(page)).values, ['1 period']);
      assert.ok(firstFrames[2].equals(await canvasIndices(page)), 'the first values draw the first frame again');
      // From the keyboard, on the button: it keeps the keyboard as the value changes.
      await page.focus('#values button[aria-label="periods: more"]');
      await page.keyboard.press('Enter');
      await settled(page);
      await page.keyboard.press('Enter');
      await settled(page);
      assert.deepEqual((await shown(page)).values, ['3 periods']);
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'periods: more');
      await press(page, 'First values');
      // Below the first value: the bell, nothing else.
      const before = await shown(page);
      await press(page, 'periods: less');
      const after = await shown(page);
      assert.equal(after.bells, before.bells + 1);
      assert.deepEqual([after.caption, after.presents], [before.caption, before.presents]);
    } finally {
      await page.close();
    }
  });

  test('real key presses on the canvas, and two values on the amplitude filter', async () => {
    const page = await fresh();
    try {
      await typed(page, '5\r');
      let s = await shown(page);
      assert.deepEqual(s.values, ['2 x 2 block', 'stop']);
      assert.deepEqual(s.names, ['block size: less', 'block size: more', 'stop or pass: less', 'stop or pass: more',
        'First values']);
      await page.keyboard.press('ArrowRight');
      await settled(page);
      await page.keyboard.press('ArrowUp');
      await settled(page);
      s = await shown(page);
      assert.deepEqual(s.values, ['4 x 4 block', 'pass']);
      // Enter goes on with the same values.
      await page.keyboard.press('Enter');
      await settled(page);
      s = await shown(page);
      assert.match(s.caption, /screen 2 of 8: 4 x 4 block, pass \(the mask acts from screen 3\): /);
      await page.keyboard.press('Home');
      await settled(page);
      assert.deepEqual((await shown(page)).values, ['2 x 2 block', 'stop']);
      // The constant of option 4, by the plus and minus keys.
      await page.keyboard.press('Escape');
      await settled(page);
      await typed(page, '4\r');
      assert.deepEqual((await shown(page)).values, ['2i added']);
      await page.keyboard.press('-');
      await settled(page);
      assert.deepEqual((await shown(page)).values, ['1.5i added']);
      await page.keyboard.press('+');
      await settled(page);
      assert.ok(firstFrames[4].equals(await canvasIndices(page)));
    } finally {
      await page.close();
    }
  });

  test('where a value does not act yet, its buttons are inactive and say from which screen it acts', async () => {
    const page = await fresh();
    // The value buttons' state, the note they are described by, and how they look.
    const acting = () => page.evaluate(() => {
      const buttons = [...document.querySelectorAll('#values button')];
      const look = (b) => { const c = getComputedStyle(b); return `${c.color} ${c.backgroundColor} ${c.opacity}`; };
      return buttons.map((b) => {
        const by = b.getAttribute('aria-describedby');
        const note = by && document.getElementById(by);
        return { name: b.getAttribute('aria-label'), disabled: b.getAttribute('aria-disabled'), look: look(b),
          note: note && !note.hidden && note.getBoundingClientRect().width > 0 ? note.textContent : null };
      });
    });
    try {
      await typed(page, '4\r');
      let s = await shown(page);
      assert.match(s.caption, /^Phase Contrast - screen 1 of 4: 2i added \(the constant acts from screen 3\): /);
      assert.deepEqual(s.values, ['2i added']);
      let a = await acting();
      const reset = a.find((b) => b.name === 'First values');
      assert.deepEqual(a.map((b) => [b.name, b.disabled, b.note]), [
        ['the added constant: less', 'true', 'acts from screen 3'],
        ['the added constant: more', 'true', 'acts from screen 3'],
        ['First values', null, null]]);
      assert.notEqual(a[0].look, reset.look, 'shown inactive');
      // Still reached from the keyboard, and still the key: the value changes.
      await page.focus('#values button[aria-label="the added constant: more"]');
      assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'the added constant: more');
      await page.keyboard.press('Enter');
      await settled(page);
      assert.deepEqual((await shown(page)).values, ['2.5i added']);
      await press(page, 'First values');
      // Screen 3: the constant acts, the buttons as any others.
      await typed(page, '\r\r');
      s = await shown(page);
      assert.match(s.caption, /^Phase Contrast - screen 3 of 4: 2i added: /);
      a = await acting();
      assert.deepEqual(a.map((b) => [b.name, b.disabled, b.note]), [
        ['the added constant: less', null, null], ['the added constant: more', null, null], ['First values', null, null]]);
      assert.equal(a[0].look, reset.look);
      assert.equal(await page.evaluate(() => document.getElementById('values').textContent.includes('acts from')), false);
      // Option 5's second pass: both values, from screen 7.
      await page.keyboard.press('Escape');
      await settled(page);
      await typed(page, '5\r\r\r\r\r');
      assert.match((await shown(page)).caption, /^Amplitude Filter - screen 5 of 8: 2 x 2 block, stop \(the mask acts from screen 7\): /);
      assert.deepEqual((await shown(page)).values, ['2 x 2 block', 'stop']);
      a = await acting();
      assert.deepEqual(a.map((b) => [b.disabled, b.note]), [...Array(4).fill(['true', 'acts from screen 7']), [null, null]]);
    } finally {
      await page.close();
    }
  });

  test('the buttons come from what the screen is, whatever its caption says', async () => {
    // Every caption the program hands the page replaced by one that names no
    // value, on the way in: the program's bridge wrapped as the page starts it.
    const page = await fresh(undefined, () => {
      let made = null;
      Object.defineProperty(window, 'createFourierTutor', {
        configurable: true,
        set: (f) => { made = f; },
        get: () => (options) => made({ ...options,
          page: { ...options.page, caption: (text, info) => options.page.caption(text && 'A caption', info) } }),
      });
    });
    const note = () => page.evaluate(() => document.getElementById('values-acts').textContent);
    try {
      await typed(page, '5\r');
      let s = await shown(page);
      assert.equal(s.caption, 'A caption');
      assert.deepEqual(s.values, ['2 x 2 block', 'stop']);
      assert.deepEqual(s.names, ['block size: less', 'block size: more', 'stop or pass: less', 'stop or pass: more',
        'First values']);
      assert.equal(await note(), 'acts from screen 3');
      await press(page, 'block size: more');
      await press(page, 'stop or pass: more');
      assert.deepEqual((await shown(page)).values, ['4 x 4 block', 'pass']);
      await typed(page, '\r\r');
      s = await shown(page);
      assert.equal(s.caption, 'A caption');
      assert.deepEqual(s.values, ['4 x 4 block', 'pass']);
      assert.equal(await note(), '');
      await press(page, 'First values');
      assert.deepEqual((await shown(page)).values, ['2 x 2 block', 'stop']);
      await typed(page, '\x1b');
      assert.equal((await shown(page)).hidden, true, 'none back at the menu');
    } finally {
      await page.close();
    }
  });

  test('on a phone, tapped', async () => {
    const page = await fresh({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      await typed(page, '3\r');
      await page.tap('#values button[aria-label="periods: more"]');
      await settled(page);
      assert.deepEqual((await shown(page)).values, ['2 periods']);
      const layout = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        return { values: box('values'), canvas: box('screen'), height: document.documentElement.clientHeight };
      });
      assert.ok(layout.values.bottom <= layout.canvas.top + 0.5 && layout.canvas.bottom <= layout.height, JSON.stringify(layout));
    } finally {
      await page.close();
    }
  });
});
