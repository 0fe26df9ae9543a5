// The page while the program waits for a key: at the menu, at a prompt and on
// a graphics screen, three pages each in a renderer process of its own,
// watched together. Nothing but a key wakes the waiting program (no timer
// resumes it), and the renderers use next to no processor time meanwhile.
import assert from 'node:assert/strict';
import { setTimeout as delay } from 'node:timers/promises';
import { after, before, test } from 'node:test';

import { launch, openInOwnRenderer, pageRenderers, rendererLoad, type } from './browser.mjs';

// How long the waiting pages are watched, and the share of one core a page's
// renderer may use meanwhile (a wait woken by a timer every few milliseconds
// costs several per cent).
const WatchSeconds = 30;
const MostLoad = 0.02;

const prompt = (s) => !s.canvasShown && s.lines.some((l) => l.startsWith('How many samples'));
// Each place, the keys that lead there, and a key that leads on from there.
const places = [
  { name: 'the menu', keys: [], shows: (s) => !s.canvasShown && s.lines.includes('Option:  '),
    next: '1\r', then: prompt },
  { name: "option 1's first prompt", keys: ['1\r'], shows: prompt,
    next: '5\r', then: (s) => s.lines.some((l) => l.startsWith('How many samples') && l.trimEnd().endsWith('5')) },
  { name: "option 2's first screen", keys: ['2\r'], shows: (s) => s.canvasShown && s.presents > 0,
    next: '\x1b', then: (s) => !s.canvasShown },
];

const look = (page) => page.evaluate(() => ({ ...fourierTutor.probe, runs: undefined, lines: fourierTutor.lines() }));

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

test(`waiting for a key, the page is not woken and its renderer idles (${WatchSeconds} s)`, async () => {
  const opened = [];
  for (const place of places) {
    const { page, errors, renderer } = await openInOwnRenderer(browser, { query: '' });
    for (const keys of place.keys) await type(page, keys);
    const state = await look(page);
    assert.equal(state.running && state.waiting, true, `${place.name}: the program waits for a key`);
    assert.equal(place.shows(state), true, `${place.name} is shown`);
    opened.push({ ...place, page, errors, renderer });
  }
  assert.equal(new Set(opened.map((o) => o.renderer)).size, places.length, 'a renderer process per page');

  const cpuBefore = await pageRenderers(browser);
  const resumesBefore = await Promise.all(opened.map((o) => o.page.evaluate(() => fourierTutor.probe.resumes)));
  const start = performance.now();
  await delay(WatchSeconds * 1000);  // the span watched, not a wait for something to happen
  const load = await rendererLoad(browser, cpuBefore, (performance.now() - start) / 1000);

  const states = [];
  for (const [k, o] of opened.entries()) {
    const state = await look(o.page);
    states.push(state);
    console.log(`${o.name.padEnd(24)} renderer ${o.renderer}: ${(100 * load.get(o.renderer)).toFixed(2)} % of a core, ` +
      `woken ${state.resumes - resumesBefore[k]} times`);
  }
  for (const [k, o] of opened.entries()) {
    assert.equal(states[k].resumes, resumesBefore[k], `${o.name}: the program was woken without a key`);
    assert.equal(states[k].waiting, true, `${o.name}: still waiting`);
    assert.equal(o.shows(states[k]), true, `${o.name}: still shown`);
  }
  // Every page's renderer, whichever page it shows.
  for (const [pid, share] of load) {
    assert.ok(share <= MostLoad, `renderer ${pid}: ${(100 * share).toFixed(2)} % of a core, over ${100 * MostLoad} %`);
  }

  // A key still wakes each of them at once.
  for (const o of opened) {
    const resumes = await o.page.evaluate(() => fourierTutor.probe.resumes);
    await type(o.page, o.next);
    const state = await look(o.page);
    assert.ok(state.resumes > resumes, `${o.name}: woken by the key`);
    assert.equal(o.then(state), true, `${o.name}: the key was answered`);
    assert.deepEqual(o.errors, []);
  }
});
