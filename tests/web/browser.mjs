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
// what it wrote and its exit status ('running' when left waiting).
export function native(steps, { running = false } = {}) {
  const out = execFileSync(join(nativeBuild, 'ft-pty-transcript'), [...(running ? ['--running'] : []), ...steps], {
    encoding: 'latin1',
    timeout: 60000,
  });
  const end = out.lastIndexOf('\n', out.length - 2);
  return { bytes: out.slice(0, end), status: out.slice(end + 1, -1) };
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

// Waits until the program has taken every key and waits for more, or has ended.
export async function settled(page, timeout = 30000) {
  await page.waitForFunction(
    () => window.fourierTutor && (!fourierTutor.state.running || fourierTutor.state.waiting),
    { timeout, polling: 5 },
  );
  await page.evaluate(() => fourierTutor.flushed());
}

// Types `keys` into the page's keyboard at once, then waits as settled() does.
export async function type(page, keys) {
  await page.evaluate((k) => fourierTutor.type(k), keys);
  await settled(page);
}
