// The web page's speed and size, in the same headless Chromium as its tests:
// page opened -> menu shown (at 1024 x 768, and on a phone), Enter -> the next
// graphics screen on the canvas, option 1 with 200/200 (its lists, its picture
// beside them, a value key there to the picture anew, H to its sound), a
// pointer move to a new caption, the processor time a page's renderer uses
// while the program waits for a key (at the menu, at a prompt, on a screen),
// and the size of the single file.
// Usage: node bench/web_bench.mjs [web build folder]
import { statSync } from 'node:fs';
import { join } from 'node:path';

process.env.FT_WEB_BUILD = process.argv[2] || process.env.FT_WEB_BUILD || 'build-web';
const { launch, openInOwnRenderer, openPage, pageRenderers, rendererLoad, settled, type, webBuild } =
  await import('../tests/web/browser.mjs');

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
    open.push(await page.evaluate(() => fourierTutor.probe.firstWaitAt));
    await page.close();
  }
  report('page opened -> menu shown', open, 300);

  const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  const openOnPhone = [];
  for (let k = 0; k < 10; k++) {
    const { page } = await openPage(browser, { query: '', viewport: phone });
    openOnPhone.push(await page.evaluate(() => fourierTutor.probe.firstWaitAt));
    await page.close();
  }
  report('page opened -> menu shown (390 x 844 phone)', openOnPhone, 300);

  const next = [];
  const { page } = await openPage(browser, { query: '' });
  for (const [option, screens] of [['2', 4], ['3', 4], ['4', 4], ['5', 8]]) {
    for (let k = 0; k <= screens; k++) {
      const before = await page.evaluate(() => fourierTutor.probe.presents);
      const t = await typeAt(page, k === 0 ? `${option}\r` : '\r');
      await settled(page);
      const s = await page.evaluate(() => fourierTutor.probe);
      if (s.presents > before) next.push(s.presentedAt - t);
    }
  }
  report('Enter -> next graphics screen on the canvas', next, 20);

  // A key that changes a value -> the screen on view computed anew and shown,
  // for the slowest screens: options 2 and 3, screen 4 (its sinc
  // interpolation), and option 5, screen 8.
  for (const [option, screens] of [['2', 4], ['3', 4], ['5', 8]]) {
    await typeAt(page, `${option}\r`);
    await settled(page);
    for (let k = 1; k < screens; k++) {
      await typeAt(page, '\r');
      await settled(page);
    }
    const changed = [];
    for (let k = 0; k < 20; k++) {
      const t = await typeAt(page, k % 2 ? '\x1b[D' : '\x1b[C');
      await settled(page);
      changed.push(await page.evaluate(() => fourierTutor.probe.presentedAt) - t);
    }
    report(`value changed -> option ${option}, screen ${screens} anew`, changed, 16);
    await typeAt(page, '\x1b');
    await settled(page);
  }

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
        const check = () => (fourierTutor.probe.waiting ? resolve() : setTimeout(check, 0));
        check();
      });
      await fourierTutor.flushed();
      return performance.now() - t;
    }));
    await typeAt(page, '\r');
    await settled(page);
  }
  report('option 1 with 200/200 (reply -> lists on view)', sampling, 50);

  // Option 1's picture: the last reply -> the lists printed, the picture
  // drawn, the canvas put beside the terminal and the frame on it.
  const picture = [];
  for (let k = 0; k < 10; k++) {
    await typeAt(page, '1\r');
    await settled(page);
    await typeAt(page, '200\r');
    await settled(page);
    const t = await typeAt(page, '200\r');
    await settled(page);
    const s = await page.evaluate(() => fourierTutor.probe);
    if (s.beside) picture.push(s.presentedAt - t);
    await typeAt(page, '\r');
    await settled(page);
  }
  report('option 1 with 200/200 (reply -> picture shown)', picture, 60);

  // Option 1's lab at 200/200: a value key (the periods up, then down) -> the
  // picture drawn anew and on the canvas; H -> its sound started through Web
  // Audio (H again stops it).
  await typeAt(page, '1\r');
  await settled(page);
  await typeAt(page, '200\r');
  await settled(page);
  await typeAt(page, '200\r');
  await settled(page);
  const lab = [];
  for (let k = 0; k < 20; k++) {
    const t = await typeAt(page, k % 2 ? '\x1b[B' : '\x1b[A');
    await settled(page);
    lab.push(await page.evaluate(() => fourierTutor.probe.presentedAt) - t);
  }
  report("value key -> option 1's picture anew (200/200)", lab, 16);
  const heard = [];
  for (let k = 0; k < 10; k++) {
    const t = await typeAt(page, 'H');
    await settled(page);
    const s = await page.evaluate(() => ({ playing: fourierTutor.probe.soundPlaying, at: fourierTutor.probe.soundStartedAt }));
    if (!s.playing) throw new Error('H started no sound');
    heard.push(s.at - t);
    await typeAt(page, 'H');
    await settled(page);
  }
  report("H -> option 1's sound started (200/200)", heard, 100);
  await typeAt(page, '\r');
  await settled(page);

  // A mouse move over a level map to a cell of another value: the program
  // reads it out, the line above the canvas shows it (handled in the page;
  // the browser paints it with its next frame).
  await typeAt(page, '2\r');
  await settled(page);
  const moves = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    const point = (x, y) => ({ clientX: box.left + ((x + 0.5) * box.width) / 640, clientY: box.top + ((y + 0.5) * box.height) / 480 });
    const out = [];
    for (let round = 0; round < 20; round++) {
      const n = 200;
      const t = performance.now();
      for (let k = 0; k < n; k++) {
        // Cells [i][j] across both images, one after another: each a new text.
        const x = k % 2 ? 383 + 16 + 32 * (k % 8) : 16 + 32 * (k % 8);
        canvas.dispatchEvent(new PointerEvent('pointermove', { pointerType: 'mouse', bubbles: true, ...point(x, 16 + 32 * ((k >> 3) % 8)) }));
      }
      out.push(((performance.now() - t) * 1000) / n);
    }
    return { out, caption: fourierTutor.probe.reading };
  });
  if (!moves.caption) throw new Error('the pointer moves read nothing out');
  report('pointer moved -> a new caption', moves.out, 100, 'us');
  await typeAt(page, '\x1b');
  await settled(page);
  await page.close();

  // Three pages waiting for a key, each in a renderer of its own, watched together.
  const IdleSeconds = 30;
  const idle = [];
  for (const [name, keys] of [['idle at the menu', []], ['idle at a prompt (option 1)', ['1\r']],
    ['idle on a screen (option 2)', ['2\r']]]) {
    const opened = await openInOwnRenderer(browser, { query: '' });
    for (const k of keys) await type(opened.page, k);
    idle.push({ name, ...opened });
  }
  const cpu = await pageRenderers(browser);
  const since = performance.now();
  await new Promise((resolve) => setTimeout(resolve, IdleSeconds * 1000));
  const load = await rendererLoad(browser, cpu, (performance.now() - since) / 1000);
  for (const { name, renderer, context } of idle) {
    report(`renderer CPU, ${name}`, [100 * load.get(renderer)], 0.5, '%');
    await context.close();
  }

  const size = statSync(join(webBuild, 'fourier-tutor.html')).size;
  console.log(`${'the single file'.padEnd(44)} ${(size / 1e6).toFixed(3)} MB (target under 1.5 MB: ${size < 1.5e6 ? 'met' : 'NOT met'})`);
} finally {
  await browser.close();
}
