// The "Colours" button beside "Save picture" on a graphics screen, tapped on a
// phone and a tablet and clicked on a desktop: it sends P as typed, so the
// program shows the same frame in its next set of colours, as P typed on the
// picture does; none at the menu; F6 reaches it as it reaches the other
// buttons.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { freshPage, launch, settled, type } from './browser.mjs';

let browser;
// What the program shows on option 2's first screen after P typed 0, 1, 2 and
// 3 times: its caption and the canvas's colours.
let typed;
before(async () => {
  browser = await launch();
  const { page } = await freshPage(browser, { width: 1024, height: 768 });
  try {
    await type(page, '2\r');
    typed = [await shown(page)];
    for (let k = 1; k <= 3; k++) {
      await type(page, 'P');
      typed.push(await shown(page));
    }
  } finally {
    await page.close();
  }
});
after(async () => {
  await browser?.close();
});

// The caption, the presents, and the canvas's colour at every pixel as 0xRRGGBB.
function shown(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const colours = new Uint32Array(data.length / 4);
    for (let p = 0; p < colours.length; p++) colours[p] = (data[4 * p] << 16) | (data[4 * p + 1] << 8) | data[4 * p + 2];
    return { caption: fourierTutor.probe.caption, presents: fourierTutor.probe.presents, colours: [...colours] };
  });
}

// The button as the page offers it: shown, and its name in the accessibility tree.
async function button(page) {
  const seen = await page.$eval('#colours', (b) => !b.hidden && b.offsetParent !== null);
  const named = await page.$$('aria/Colours[role="button"]');
  return { seen, named: named.length };
}

// Where the program's colours stand after P typed 0 to 3 times: the standard
// ones, grey, ordered, the standard ones again.
const sets = [null, 'Grey colours', 'Ordered colours', null];

const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const tablet = { width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const desktop = { width: 1024, height: 768 };

// [name, viewport, how the button is pressed]
const devices = [
  ['phone', phone, (page) => page.tap('#colours')],
  ['tablet', tablet, (page) => page.tap('#colours')],
  ['desktop', desktop, (page) => page.click('#colours')],
];

for (const [name, viewport, press] of devices) {
  test(`${name}: the Colours button shows the frame in the next colours, as P does`, async () => {
    const { page, errors } = await freshPage(browser, viewport);
    try {
      assert.deepEqual(await button(page), { seen: false, named: 0 }, 'none at the menu');
      await type(page, '2\r');
      assert.deepEqual(await button(page), { seen: true, named: 1 }, 'on a graphics screen');
      assert.deepEqual(await shown(page), typed[0]);
      for (let k = 1; k <= 3; k++) {
        await press(page);
        await settled(page);
        const now = await shown(page);
        assert.equal(now.caption, typed[k].caption, `pressed ${k} times`);
        assert.equal(now.presents, typed[0].presents + k, `the same screen shown again, once a press: ${k}`);
        assert.ok(now.colours.every((c, p) => c === typed[k].colours[p]), `the colours after ${k} presses`);
        if (sets[k]) assert.ok(now.caption.includes(`. ${sets[k]}. `), now.caption);
        else assert.doesNotMatch(now.caption, /colours\./);
      }
      assert.notDeepEqual(typed[1].colours, typed[0].colours, 'P changes the colours');
      await type(page, '\x1b');
      assert.deepEqual(await button(page), { seen: false, named: 0 }, 'none back at the menu');
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}

test('phone: the click after a tap on Colours is no press of another button', async () => {
  const { page } = await freshPage(browser, phone);
  try {
    await type(page, '2\r');
    await page.tap('#colours');
    // The browser's click of the tap, where the buttons have moved under
    // the finger: on "Save picture".
    await page.$eval('#save-picture', (b) => b.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 })));
    await settled(page);
    const now = await shown(page);
    assert.equal(now.caption, typed[1].caption, 'P once, and nothing saved');
  } finally {
    await page.close();
  }
});

test('tablet: F6 and Tab reach Colours, Enter on it is P and keeps the keyboard there', async () => {
  const { page } = await freshPage(browser, tablet);
  try {
    await type(page, '2\r');
    await page.keyboard.press('F6');
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('aria-label'));
    const passed = [];
    for (let k = 0; k < 40 && (await focused()) !== 'colours'; k++) {
      passed.push(await focused());
      await page.keyboard.press('Tab');
    }
    assert.equal(await focused(), 'colours', `went by ${passed.join(', ')}`);
    await page.keyboard.press('Enter');
    await settled(page);
    assert.equal((await shown(page)).caption, typed[1].caption);
    assert.equal(await focused(), 'colours');
    await page.keyboard.press('F6');
    assert.equal(await focused(), 'screen', 'F6 back to the picture');
  } finally {
    await page.close();
  }
});
