// Option 1's lab in the page, on a small phone (tapped) and a desktop
// (clicked): the buttons beside its picture, named for a screen reader and
// made from what the program says the screen is; each changes the picture and
// Reset gives the first one back pixel for pixel; the named cases, pressed
// and typed; Hear through Web Audio, its buffer's strongest frequencies those
// of the signal and of the rebuild, and a press during the sound stopping it;
// Rebuild where the periodic sum is not offered; Save picture and Colours
// beside the lab; the terminal's font kept as the values change.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { canvasIndices, freshPage, launch, settled, type } from './browser.mjs';
import { samplingTheorem, typeEach } from './typing.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

const phone = { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { width: 1024, height: 768 };
// [name, viewport, how a button (an element handle) is pressed]
const devices = [
  ['small phone, tapped', phone, (button) => button.tap()],
  ['desktop, clicked', desktop, (button) => button.click()],
];

// The cases in the order N takes them, and what the caption says of each.
const cases = [
  ['well sampled', /: well sampled: 8 samples of 1 period, below the Nyquist limit of 4;/],
  ['at the Nyquist rate, a sine', /: at the Nyquist rate: a sine's samples are all zero;/],
  ['at the Nyquist rate, a cosine', /: at the Nyquist rate: a cosine's samples are \+-1;/],
  ['undersampled', /^3 samples, 198 points, 2 periods, 0 deg, sinc sum: aliased: 2 periods sampled 3 times look like 1;/],
  ['aliased', /^8 samples, 200 points, 5 periods, 0 deg, sinc sum: aliased: 5 periods sampled 8 times look like 3;/],
  ['first values', /^10 samples, 200 points: largest error \d\.\d{3} at point \d+$/],
];
const caseNames = cases.map(([name]) => name);

// What the page shows beside the picture: the caption, the values' texts, the
// buttons' accessible names, the named cases, frames presented, bells rung and
// the sound's notes.
const shown = (page) => page.evaluate(() => {
  const p = fourierTutor.probe;
  return {
    caption: p.caption,
    values: [...document.querySelectorAll('#values .value output')].map((o) => o.textContent),
    names: [...document.querySelectorAll('#values > button, #values .value button')]
      .map((b) => b.getAttribute('aria-label') || b.textContent),
    cases: [...document.querySelectorAll('#values [role="group"][aria-label="Cases"] button')].map((b) => b.textContent),
    presents: p.presents,
    bells: p.bells,
    sounds: p.sounds,
    stopped: p.soundsStopped,
    playing: p.soundPlaying,
  };
});

// The buttons of the values and actions by their accessible names, those of
// the cases by their texts.
async function valueButton(page, name) {
  const button = await page.$(`#values button[aria-label="${name}"]`);
  assert.ok(button, `a button named ${name}`);
  return button;
}
async function caseButton(page, name) {
  const [button] = await page.$$(`xpath/.//*[@id="values"]//*[@aria-label="Cases"]//button[normalize-space()="${name}"]`);
  assert.ok(button, `a button for the case ${name}`);
  return button;
}
// The cases are listed over the picture once "Cases" is pressed; a case
// pressed closes the list.
async function openCases(page, press) {
  const toggle = await page.$('#values button[aria-controls]');
  assert.equal(await toggle.evaluate((b) => b.textContent), 'Cases');
  if ((await toggle.evaluate((b) => b.getAttribute('aria-expanded'))) !== 'true') await press(toggle);
  assert.equal(await page.$eval('#values [role="group"][aria-label="Cases"]', (g) => g.hidden), false);
}

// Option 1 at 10 samples and 200 points, its picture beside the lists (the
// cases take 8 samples: none of them is the first values but the last).
async function openLab(viewport) {
  const { page, errors } = await freshPage(browser, viewport);
  await typeEach(page, samplingTheorem(10, 200));
  return { page, errors, first: { ...(await shown(page)), frame: await canvasIndices(page) } };
}

// The strongest frequency of a part of the sound (0 the signal, 1 the samples
// held, 2 the rebuild), in Hz: the parts are a second each (44,000 samples)
// with a fifth of a second between them, and repeat the window of 200 samples,
// so the discrete transform of one window in the middle of a part (away from
// its fades) holds its whole spectrum, bin k at k * 220 Hz.
const strongest = (page, part) => page.evaluate((part) => {
  const { samples, rate } = fourierTutor.probe.soundBuffer;
  const start = part * (44000 + 8800) + 22000;
  let best = -1;
  let at = 0;
  for (let k = 0; k <= 100; k++) {
    let re = 0;
    let im = 0;
    for (let n = 0; n < 200; n++) {
      re += samples[start + n] * Math.cos((2 * Math.PI * k * n) / 200);
      im -= samples[start + n] * Math.sin((2 * Math.PI * k * n) / 200);
    }
    if (re * re + im * im > best) [best, at] = [re * re + im * im, k];
  }
  return (at * rate) / 200;
}, part);

const waitFor = (page, fn, arg) => page.waitForFunction(fn, { timeout: 30000, polling: 10 }, arg);

describe("option 1's lab in the page", () => {
  for (const [name, viewport, press] of devices) {
    const pressed = async (page, button) => {
      await press(await button);
      await settled(page);
    };

    test(`${name}: the buttons, each changing the picture, and Reset the first picture again`, async () => {
      const { page, errors, first } = await openLab(viewport);
      try {
        assert.match(first.caption, cases.at(-1)[1], "today's caption at the first values");
        assert.deepEqual(first.values, ['10 samples', '1 period', '0 deg']);
        assert.deepEqual(first.names, ['samples: less', 'samples: more', 'periods: less', 'periods: more', 'phase: less',
          'phase: more', 'First values', 'Rebuild: sinc sum', 'Hear', 'Cases']);
        assert.deepEqual(first.cases, caseNames);
        // Each button sends its key: the values on the buttons, the caption
        // and the picture change.
        let frame = first.frame;
        for (const [button, values, label] of [
          ['periods: more', ['10 samples', '2 periods', '0 deg']],
          ['phase: more', ['10 samples', '2 periods', '15 deg']],
          ['Rebuild: sinc sum', ['10 samples', '2 periods', '15 deg'], 'Rebuild: periodic sum'],
          ['samples: more', [/^11 samples/, '2 periods', '15 deg']],
          ['samples: less', ['10 samples', '2 periods', '15 deg']],
          ['phase: less', ['10 samples', '2 periods', '0 deg']],
        ]) {
          await pressed(page, valueButton(page, button));
          const s = await shown(page);
          values.forEach((v, k) => (typeof v === 'string' ? assert.equal : assert.match)(s.values[k], v, button));
          if (label) assert.ok(s.names.includes(label), `${button}: ${s.names}`);
          assert.match(s.caption, /^1[01] samples/);
          assert.notEqual(s.caption, first.caption, button);
          const now = await canvasIndices(page);
          assert.ok(!now.equals(frame), `${button}: the picture changed`);
          frame = now;
        }
        await pressed(page, valueButton(page, 'First values'));
        const back = await shown(page);
        assert.deepEqual([back.caption, back.values], [first.caption, first.values]);
        assert.deepEqual(back.names, first.names);
        assert.ok((await canvasIndices(page)).equals(first.frame), 'Reset: the first picture, pixel for pixel');
        // Past the end of a range: the bell, nothing drawn.
        await pressed(page, valueButton(page, 'periods: less'));
        const rung = await shown(page);
        assert.deepEqual([rung.bells, rung.presents, rung.caption], [back.bells + 1, back.presents, first.caption]);
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    test(`${name}: the named cases, each taken by its button`, async () => {
      const { page, errors, first } = await openLab(viewport);
      try {
        for (const [caseName, caption] of cases) {
          await openCases(page, press);
          await pressed(page, caseButton(page, caseName));
          assert.equal(await page.$eval('#values [role="group"][aria-label="Cases"]', (g) => g.hidden), true, 'closed');
          assert.match((await shown(page)).caption, caption, caseName);
        }
        assert.ok((await canvasIndices(page)).equals(first.frame), 'the last case: the first picture again');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    test(`${name}: Hear, the sound's frequencies, and a press during it stopping it`, async () => {
      const { page, errors } = await openLab(viewport);
      try {
        const hear = async () => {
          const before = (await shown(page)).sounds;
          await pressed(page, valueButton(page, 'Hear'));
          await waitFor(page, (n) => fourierTutor.probe.sounds > n && fourierTutor.probe.soundPlaying, before);
        };
        // Well sampled: one period a window, heard at 220 Hz, the rebuild too.
        await hear();
        const buffer = await page.evaluate(() => ({ rate: fourierTutor.probe.soundBuffer.rate,
          length: fourierTutor.probe.soundBuffer.samples.length }));
        assert.deepEqual(buffer, { rate: 44000, length: 3 * 44000 + 2 * 8800 });
        assert.deepEqual([await strongest(page, 0), await strongest(page, 2)], [220, 220]);
        // The signal's peak of 1 as the program's samples have it (32767 at
        // 1.25), on the page's scale of -1 to 1.
        const peak = await page.evaluate(() => fourierTutor.probe.soundBuffer.samples.subarray(22000, 22200)
          .reduce((m, v) => Math.max(m, Math.abs(v)), 0));
        assert.ok(Math.abs(peak - 26214 / 32768) < 1e-6, `peak ${peak}`);
        // A value's button during the sound: the sound stops, the value changes.
        let s = await shown(page);
        await pressed(page, valueButton(page, 'periods: more'));
        let after = await shown(page);
        assert.deepEqual([after.playing, after.stopped, after.values[1]], [false, s.stopped + 1, '2 periods']);
        // Aliased: 5 periods sampled 8 times, heard at 1100 Hz; the rebuild
        // is the alias's 3 periods, at 660 Hz.
        await openCases(page, press);
        await pressed(page, caseButton(page, 'aliased'));
        await hear();
        assert.deepEqual([await strongest(page, 0), await strongest(page, 2)], [1100, 660]);
        // Hear again during the sound: it starts again, from its start.
        s = await shown(page);
        await pressed(page, valueButton(page, 'Hear'));
        after = await shown(page);
        assert.deepEqual([after.playing, after.stopped, after.sounds], [true, s.stopped + 1, s.sounds + 1]);
        // A key typed during the sound stops it too; left alone, it ends by itself.
        await hear();
        s = await shown(page);
        await type(page, '\x1b[A');
        after = await shown(page);
        assert.deepEqual([after.playing, after.stopped, after.values[1]], [false, s.stopped + 1, '6 periods']);
        await hear();
        s = await shown(page);
        await waitFor(page, () => !fourierTutor.probe.soundPlaying);
        assert.equal((await shown(page)).stopped, s.stopped, 'ended, not stopped');
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test("value keys leave the terminal's font as it is, and each value's picture its size", async () => {
    // From the first values (a caption of one line) to 2 periods (of three)
    // and back, again and again: the terminal's lists stay at their font, the
    // picture takes what is left below the caption.
    for (const [viewport, counts] of [[desktop, [200, 200]], [phone, [10, 200]]]) {
      const { page } = await freshPage(browser, viewport);
      try {
        await typeEach(page, samplingTheorem(...counts));
        const fitted = () => page.evaluate(() => ({ font: fourierTutor.probe.fontSize, layout: fourierTutor.probe.layout,
          width: document.getElementById('screen').getBoundingClientRect().width }));
        const first = await fitted();
        const seen = [];
        for (let k = 0; k < 6; k++) {
          await type(page, k % 2 ? '\x1b[B' : '\x1b[A');
          seen.push(await fitted());
        }
        const where = JSON.stringify([first, ...seen]);
        for (const [k, s] of seen.entries()) {
          assert.deepEqual([s.font, s.layout], [first.font, first.layout], where);
          assert.equal(s.width, k % 2 ? first.width : seen[0].width, where);
        }
      } finally {
        await page.close();
      }
    }
  });

  test('N typed goes through the cases in turn, and a case pressed again is taken again', async () => {
    const { page, first } = await openLab(desktop);
    try {
      for (const [caseName, caption] of cases) {
        await type(page, 'N');
        assert.match((await shown(page)).caption, caption, caseName);
      }
      assert.ok((await canvasIndices(page)).equals(first.frame));
      const click = (button) => button.click();
      await openCases(page, click);
      await (await caseButton(page, 'aliased')).click();
      await settled(page);
      await (await valueButton(page, 'periods: more')).click();
      await settled(page);
      assert.equal((await shown(page)).values[1], '6 periods');
      await openCases(page, click);
      await (await caseButton(page, 'aliased')).click();
      await settled(page);
      assert.match((await shown(page)).caption, cases[4][1]);
    } finally {
      await page.close();
    }
  });

  test('where the periodic sum is not offered, Rebuild is shown inactive and says why', async () => {
    const { page } = await freshPage(browser, desktop);
    try {
      await typeEach(page, samplingTheorem(7, 10));
      const rebuild = () => page.$eval('#values button.action', (b) => ({
        name: b.getAttribute('aria-label'), disabled: b.getAttribute('aria-disabled'),
        why: b.getAttribute('aria-describedby') && document.getElementById(b.getAttribute('aria-describedby')).textContent,
      }));
      const r = await rebuild();
      assert.equal(r.disabled, 'true');
      assert.match(r.why, /\w/);
      await page.click('#values button.action');
      await settled(page);
      assert.match((await shown(page)).caption, /sinc sum \(/, 'the caption says why');
    } finally {
      await page.close();
    }
  });

  test('Save picture and Colours stand beside the lab, and Colours shows it in the next colours', async () => {
    const { page, first } = await openLab(desktop);
    try {
      assert.deepEqual(await page.evaluate(() => ['save-picture', 'colours'].map((id) => document.getElementById(id).hidden)),
        [false, false]);
      await page.click('#colours');
      await settled(page);
      const s = await shown(page);
      assert.match(s.caption, /Grey colours/);
      assert.deepEqual(s.values, first.values);
    } finally {
      await page.close();
    }
  });
});
