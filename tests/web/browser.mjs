// The headless browser of the page's tests and benchmark: the system's
// Chromium (found on PATH, or named by CHROMIUM), driven by puppeteer-core
// from the web build's npm folder. Nothing is downloaded.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

export const webBuild = resolve(process.env.FT_WEB_BUILD || 'build-web');
export const nativeBuild = resolve(process.env.FT_BUILD || 'build');

// The native program on a pseudo-terminal, each step typed once it waits:
// what it wrote and its exit status ('running' when left waiting); `text`
// is what it wrote up to where a terminal's picture of option 1 begins, right
// after the lists (what follows on a terminal, its picture, is on the page's
// canvas instead): all of it where no picture follows.
export function native(steps, { running = false } = {}) {
  const out = execFileSync(join(nativeBuild, 'ft-pty-transcript'), [...(running ? ['--running'] : []), ...steps], {
    encoding: 'latin1',
    timeout: 60000,
  });
  const end = out.lastIndexOf('\n', out.length - 2);
  const bytes = out.slice(0, end);
  const lists = bytes.lastIndexOf('Intermediate values retrieved using the Sampling Theorem:\r\n');
  const text = lists < 0 ? bytes : bytes.slice(0, bytes.indexOf('\r\n', bytes.indexOf('\r\n', lists) + 2) + 2);
  return { bytes, text, status: out.slice(end + 1, -1) };
}
const puppeteer = createRequire(join(webBuild, 'npm', 'package.json'))('puppeteer-core');

function chromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no Chromium found on PATH (set CHROMIUM to its path)');
}

export async function launch() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--mute-audio'];
  // Chromium's sandbox does not start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromium(), headless: true, args });
}

// The single-file page, from a file: address; `record` keeps what the program writes.
export const pageUrl = (query = '?record') => pathToFileURL(join(webBuild, 'fourier-tutor.html')).href + query;

// Opens the page at 1024 x 768 (scale 1 for the canvas) and waits for the menu;
// `requests` collects every address the page asks for.
export async function openPage(browser, { query = '?record', viewport = { width: 1024, height: 768 } } = {}) {
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport(viewport);
  await page.goto(pageUrl(query));
  await settled(page);
  return { page, requests, errors };
}

// A fresh page emulating a device (`viewport` with its scale, touch and
// mobile flags), the menu shown; `errors` collects the page's own errors.
export async function freshPage(browser, viewport) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  await page.goto(pageUrl());
  await settled(page);
  return { page, errors };
}

// The canvas read back, one palette index per pixel (255 for a colour that is
// none of the 16).
export async function canvasIndices(page) {
  const text = await page.evaluate(() => {
    const palette = [[0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0],
      [170, 170, 170], [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255],
      [255, 255, 85], [255, 255, 255]];
    const index = new Map(palette.map(([r, g, b], k) => [(r << 16) | (g << 8) | b, k]));
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const out = new Uint8Array(data.length / 4);
    for (let p = 0; p < out.length; p++) {
      const k = index.get((data[4 * p] << 16) | (data[4 * p + 1] << 8) | data[4 * p + 2]);
      out[p] = k === undefined ? 255 : k;
    }
    let s = '';
    for (let k = 0; k < out.length; k += 8192) s += String.fromCharCode.apply(null, out.subarray(k, k + 8192));
    return s;
  });
  return Buffer.from(text, 'latin1');
}

// Native bytes as the page's terminal component shows them: its lines, the
// scrolled-off ones first.
export async function rendered(page, bytes) {
  return page.evaluate(async (b) => {
    const t = new Terminal({ cols: 80, rows: 25, scrollback: 10000 });
    await new Promise((resolve) => t.write(Uint8Array.from(b, (c) => c.charCodeAt(0)), resolve));
    const out = [];
    for (let y = 0; y < t.buffer.active.length; y++) out.push(t.buffer.active.getLine(y).translateToString(true));
    t.dispose();
    return out;
  }, bytes);
}

// Waits until the program has taken every key and waits for more, or has ended.
export async function settled(page, timeout = 30000) {
  await page.waitForFunction(
    () => window.fourierTutor && (!fourierTutor.probe.running || fourierTutor.probe.waiting),
    { timeout, polling: 5 },
  );
  await page.evaluate(() => fourierTutor.flushed());
}

// Types `keys` into the page's keyboard at once, then waits as settled() does.
export async function type(page, keys) {
  await page.evaluate((k) => fourierTutor.type(k), keys);
  await settled(page);
}

// ---- Processor time of the pages' renderers ----------------------------------

const { readFileSync } = await import('node:fs');

// The renderer processes that show pages, each with the processor time it has
// used so far (seconds, all its threads), as Chromium reports them; those of
// the browser's own user interface (--top-chrome-webui) are left out.
export async function pageRenderers(browser) {
  const session = await browser.target().createCDPSession();
  try {
    const { processInfo } = await session.send('SystemInfo.getProcessInfo');
    const ownInterface = (pid) => {
      try {
        return readFileSync(`/proc/${pid}/cmdline`, 'latin1').includes('--top-chrome-webui');
      } catch {
        return false;  // gone, or no /proc: counted
      }
    };
    return new Map(processInfo.filter((p) => p.type === 'renderer' && !ownInterface(p.id)).map((p) => [p.id, p.cpuTime]));
  } finally {
    await session.detach();
  }
}

// Opens the page (as openPage does) in a browser context of its own, so in a
// renderer process of its own; `renderer` is that process: the one whose
// processor time grows by a busy loop run in the page. The loop runs a third
// of a second at a time until one renderer has used at least a quarter of a
// second more than the others (a busy machine gives the loop less of a core
// than the time it runs).
export async function openInOwnRenderer(browser, options) {
  const context = await browser.createBrowserContext();
  const opened = await openPage(context, options);
  const before = await pageRenderers(browser);
  const deadline = Date.now() + 30000;
  for (;;) {
    await opened.page.evaluate(() => {
      const start = performance.now();
      while (performance.now() - start < 300);
    });
    const used = [...(await pageRenderers(browser))].map(([pid, cpu]) => ({ pid, used: cpu - (before.get(pid) ?? 0) }))
      .sort((a, b) => b.used - a.used);
    if (used.length > 0 && used[0].used - (used[1]?.used ?? 0) >= 0.25) return { ...opened, context, renderer: used[0].pid };
    if (Date.now() > deadline) throw new Error('the page\'s renderer process is not to be found');
  }
}

// The processor time the renderers used from `before` (a pageRenderers map)
// to now, as a share of one core over `seconds`, per process.
export async function rendererLoad(browser, before, seconds) {
  const load = new Map();
  for (const [pid, cpu] of await pageRenderers(browser)) load.set(pid, (cpu - (before.get(pid) ?? 0)) / seconds);
  return load;
}
