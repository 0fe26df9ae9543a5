// "About this lesson": the teacher's guide inside the page, in a dialog that
// takes the keyboard and gives it back.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { launch, openPage, settled } from './browser.mjs';

// The guide's headings, as written in doc/teaching.md (code marks dropped).
const source = resolve(new URL('.', import.meta.url).pathname, '..', '..');
const headings = readFileSync(join(source, 'doc', 'teaching.md'), 'utf8')
  .split('\n')
  .filter((line) => /^#{1,6} /.test(line))
  .map((line) => line.replace(/^#+ /, '').replace(/`/g, '').trim());

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// What the dialog and the keyboard are doing now.
const guideState = (page) => page.evaluate(() => {
  const guide = document.getElementById('guide');
  const active = document.activeElement;
  return {
    open: guide.open,
    modal: guide.matches(':modal'),
    label: document.getElementById(guide.getAttribute('aria-labelledby'))?.textContent,
    headings: [...guide.querySelectorAll('h1, h2, h3, h4, h5, h6')].map((h) => h.textContent.trim()),
    inGuide: guide.contains(active),
    activeId: active?.id || null,
    activeInTerminal: document.getElementById('terminal').contains(active),
  };
});

const until = (page, fn) => page.waitForFunction(fn, { timeout: 20000, polling: 10 });

describe('About this lesson', () => {
  test('the button opens the guide with its headings; Esc closes it, the keyboard back on the program', async () => {
    const { page, requests, errors } = await openPage(browser);
    assert.ok(headings.length > 10, 'doc/teaching.md read');
    const before = await guideState(page);
    assert.equal(before.open, false);
    assert.ok(before.activeInTerminal, 'the terminal has the keyboard at the menu');
    const loaded = requests.length;

    await page.click('#about-lesson');
    await until(page, () => document.getElementById('guide').open);
    const shown = await guideState(page);
    assert.ok(shown.modal, 'a modal dialog');
    assert.deepEqual(shown.headings, headings);
    assert.equal(shown.label, headings[0], 'named by its first heading');
    assert.ok(shown.inGuide, 'the keyboard moved into the dialog');
    assert.equal(shown.activeId, 'guide-title');

    // Keys typed in the guide are not the program's.
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Escape');
    await until(page, () => !document.getElementById('guide').open);
    await settled(page);
    const closed = await guideState(page);
    assert.ok(closed.activeInTerminal, 'the keyboard back on the terminal');
    const lines = await page.evaluate(() => fourierTutor.lines());
    assert.ok(!lines.some((l) => l.includes('How many samples')), 'no key of the guide reached the program');
    assert.equal(requests.length, loaded, 'nothing loaded for the guide');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('opened from the keyboard, Esc gives the keyboard back to the button', async () => {
    const { page } = await openPage(browser);
    await page.focus('#about-lesson');
    await page.keyboard.press('Enter');
    await until(page, () => document.getElementById('guide').open);
    assert.equal((await guideState(page)).activeId, 'guide-title');
    await page.keyboard.press('Escape');
    await until(page, () => !document.getElementById('guide').open);
    assert.equal((await guideState(page)).activeId, 'about-lesson');
    // And its Close button does the same.
    await page.keyboard.press('Enter');
    await until(page, () => document.getElementById('guide').open);
    await page.click('#guide-close');
    await until(page, () => !document.getElementById('guide').open);
    assert.equal((await guideState(page)).activeId, 'about-lesson');
    await page.close();
  });
});
