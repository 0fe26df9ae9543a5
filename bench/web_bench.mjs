// The web page's speed and size, in the same headless Chromium as its tests:
// page opened -> menu shown, Enter -> the next graphics screen on the canvas,
// option 1 with 200/200, and the size of the single file.
// Usage: node bench/web_bench.mjs [web build folder]
import { statSync } from 'node:fs';
import { join } from 'node:path';

process.env.FT_WEB_BUILD = process.argv[2] || process.env.FT_WEB_BUILD || 'build-web';
const { launch, openPage, settled, webBuild } = await import('../tests/web/browser.mjs');

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const report = (name, values, target, unit = 'ms') => {
  const m = median(values);
  const worst = Math.max(...values);
  console.log(`${name.padEnd(44)} median ${m.toFixed(2).padStart(8)} ${unit}  worst ${worst.toFixed(2).padStart(8)} ${unit}` +
    `  (target under ${target} ${unit}: ${m < target ? 'met' : 'NOT met'})`);
};

// Types keys and returns when they were handed to the program (page time).
const typeAt = (page, keys) => page.evaluate((k) => {
  const t = performance.now();
  fourierTutor.type(k);
  return t;
}, keys);

const browser = await launch();
try {
  const open = [];
  for (let k = 0; k < 10; k++) {
    const { page } = await openPage(browser, { query: '' });
    open.push(await page.evaluate(() => fourierTutor.state.firstWaitAt));
    await page.close();
  }
  report('page opened -> menu shown', open, 300);

  const next = [];
  const { page } = await openPage(browser, { query: '' });
  for (const [option, screens] of [['2', 4], ['3', 4], ['4', 4], ['5', 8]]) {
    for (let k = 0; k <= screens; k++) {
      const before = await page.evaluate(() => fourierTutor.state.presents);
      const t = await typeAt(page, k === 0 ? `${option}\r` : '\r');
      await settled(page);
      const s = await page.evaluate(() => fourierTutor.state);
      if (s.presents > before) next.push(s.presentedAt - t);
    }
  }
  report('Enter -> next graphics screen on the canvas', next, 20);

  const sampling = [];
  for (let k = 0; k < 10; k++) {
    await typeAt(page, '1\r');
    await settled(page);
    await typeAt(page, '200\r');
    await settled(page);
    // Until the program waits again and the terminal has shown all it wrote.
    sampling.push(await page.evaluate(async () => {
      const t = performance.now();
      fourierTutor.type('200\r');
      await new Promise((resolve) => {
        const check = () => (fourierTutor.state.waiting ? resolve() : setTimeout(check, 0));
        check();
      });
      await fourierTutor.flushed();
      return performance.now() - t;
    }));
    await typeAt(page, '\r');
    await settled(page);
  }
  report('option 1 with 200/200 (reply -> lists on view)', sampling, 50);
  await page.close();

  const size = statSync(join(webBuild, 'fourier-tutor.html')).size;
  console.log(`${'the single file'.padEnd(44)} ${(size / 1e6).toFixed(3)} MB (target under 1.5 MB: ${size < 1.5e6 ? 'met' : 'NOT met'})`);
} finally {
  await browser.close();
}
