// The web page in headless Chromium, opened from a file: address, held to the
// native program: option 1's text byte for byte as the program writes it on a
// terminal (and as the page's terminal then shows it), every graphics screen
// pixel for pixel as the native build draws it, and the ways out.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { canvasIndices, launch, native, nativeBuild, openPage, pageUrl, rendered, settled, type, webBuild } from './browser.mjs';
import { samplingTheorem, screensPerOption, toScreen, typeEach } from './typing.mjs';

// The same steps in the page: what the program wrote there and how it ended.
async function inPage(browser, steps) {
  const { page, requests, errors } = await openPage(browser);
  await typeEach(page, steps);
  const result = await page.evaluate(() => ({
    bytes: fourierTutor.transcript(),
    lines: fourierTutor.probe.running ? fourierTutor.lines() : fourierTutor.probe.finalLines,
    running: fourierTutor.probe.running,
    status: fourierTutor.probe.status,
  }));
  return { page, requests, errors, ...result };
}

// Every frame of options 2 to 5, as the native build draws them in process.
const FrameSize = 640 * 480;
function nativeFrames() {
  const dump = execFileSync(join(nativeBuild, 'ft-screens-dump'), { maxBuffer: 64 << 20 });
  const frames = {};
  let at = 0;
  for (const [option, count] of Object.entries(screensPerOption)) {
    frames[option] = [];
    for (let k = 0; k < count; k++, at += FrameSize) frames[option].push(dump.subarray(at, at + FrameSize));
  }
  return frames;
}

function assertSameFrame(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: size`);
  const first = actual.findIndex((v, k) => v !== expected[k]);
  assert.equal(first, -1, `${what}: first different pixel at x ${first % 640}, y ${Math.floor(first / 640)}`);
}

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

describe('the terminal', () => {
  // [name, steps]; each pair of counts ends with its lists on the screen.
  const cases = [
    ['the menu and option 0', ['0\r']],
    ['5 samples, 10 values', samplingTheorem(5, 10)],
    ['4 samples, 10 values', samplingTheorem(4, 10)],
    ['10 samples, 10 values', samplingTheorem(10, 10)],
    ['1 sample, 1 value', samplingTheorem(1, 1)],
    ['200 samples, 200 values', samplingTheorem(200, 200)],
    ['7 samples, 150 values', samplingTheorem(7, 150)],
    ['fewer values than samples, asked again', ['1\r', '200\r', '1\r', '200\r']],
    ['a word at a prompt: the hint and the question again', ['1\r', 'five\r', '5\r', '10\r']],
    ['Ctrl-C at the menu', ['\x03']],
    ['Ctrl-C at a prompt, after Backspace editing', ['1\r', '12\x7f\x7f5', '\x03']],
  ];
  for (const [name, steps] of cases) {
    test(name, async () => {
      const ends = name.includes('option 0') || name.includes('Ctrl-C');
      const expected = native(steps, { running: !ends });
      const got = await inPage(browser, steps);
      try {
        assert.equal(got.bytes, expected.text, 'the bytes the program wrote');
        assert.deepEqual(got.lines, await rendered(got.page, expected.text), "the page's terminal");
        if (ends) {
          assert.equal(got.running, false);
          assert.equal(String(got.status), expected.status, 'the exit status');
        } else {
          assert.equal(got.running, true);
        }
        assert.deepEqual(got.errors, []);
      } finally {
        await got.page.close();
      }
    });
  }
});

describe('the canvas', () => {
  let frames;
  before(() => {
    frames = nativeFrames();
  });

  test('every screen of options 2 to 5 equals the native frame, pixel for pixel', async () => {
    const { page, errors } = await openPage(browser);
    try {
      for (const option of Object.keys(screensPerOption)) {
        await type(page, `${option}\r`);
        for (let k = 0; k < screensPerOption[option]; k++) {
          assert.equal(await page.evaluate(() => fourierTutor.probe.canvasShown), true);
          assertSameFrame(await canvasIndices(page), frames[option][k], `option ${option}, screen ${k + 1}`);
          await type(page, '\r');
        }
        // The menu again, in the terminal.
        assert.equal(await page.evaluate(() => fourierTutor.probe.canvasShown), false);
        assert.equal((await page.evaluate(() => fourierTutor.lines())).includes('Option:  '), true);
      }
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });

  test('the caption above the canvas; Esc on screen 2 of option 5 brings the menu back', async () => {
    const { page } = await openPage(browser);
    try {
      await toScreen(page, 5, 2);
      const shown = await page.evaluate(() => {
        const line = document.getElementById('caption');
        const box = line.getBoundingClientRect();
        return { text: line.textContent, bottom: box.bottom,
          top: document.getElementById('screen').getBoundingClientRect().top };
      });
      assert.match(shown.text, /^Amplitude Filter - screen 2 of 8: .+\. Enter: next, Esc: back to the menu$/);
      assert.ok(shown.bottom <= shown.top, 'the caption stands above the canvas');
      await page.keyboard.press('Escape');
      await settled(page);
      const after = await page.evaluate(() => ({ canvas: fourierTutor.probe.canvasShown, presents: fourierTutor.probe.presents,
        caption: document.getElementById('caption').textContent, lines: fourierTutor.lines() }));
      assert.deepEqual([after.canvas, after.presents, after.caption], [false, 2, '']);
      assert.equal(after.lines[7], 'Option:  ');
      await type(page, '0\r');
      assert.equal(await page.evaluate(() => fourierTutor.probe.status), 0);
    } finally {
      await page.close();
    }
  });

  test('keys typed ahead during a screen are thrown away', async () => {
    const { page } = await openPage(browser);
    try {
      await toScreen(page, 2);
      // Three Enters at once: the first ends screen 1, the others were typed
      // ahead of screen 2 and go.
      await type(page, '\r\r\r');
      assert.equal(await page.evaluate(() => fourierTutor.probe.presents), 2);
      assertSameFrame(await canvasIndices(page), frames[2][1], 'option 2, screen 2');
      await type(page, '\r');
      assertSameFrame(await canvasIndices(page), frames[2][2], 'option 2, screen 3');
    } finally {
      await page.close();
    }
  });

  test('real key presses: Enter on the canvas, Ctrl-C twice there stops with "^C"', async () => {
    const { page } = await openPage(browser);
    try {
      await page.keyboard.type('4');
      await page.keyboard.press('Enter');
      await settled(page);
      assertSameFrame(await canvasIndices(page), frames[4][0], 'option 4, screen 1');
      await page.keyboard.press('Enter');
      await settled(page);
      assertSameFrame(await canvasIndices(page), frames[4][1], 'option 4, screen 2');
      // The first Ctrl-C only asks; the second, at once, breaks.
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      assert.equal(await page.evaluate(() => fourierTutor.probe.running), true);
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await settled(page);
      const state = await page.evaluate(() => ({ ...fourierTutor.probe, runs: undefined, lines: fourierTutor.probe.finalLines }));
      assert.equal(state.running, false);
      assert.equal(state.status, 255);
      assert.equal(state.canvasShown, false);
      assert.ok(state.lines.includes('^C'), state.lines.join('\n'));
    } finally {
      await page.close();
    }
  });
});

describe('the page', () => {
  test('the bell rings once for an option that names no demonstration', async () => {
    const { page } = await openPage(browser);
    try {
      await type(page, '9\r');
      assert.equal(await page.evaluate(() => fourierTutor.probe.bells), 1);
      assert.equal(await page.evaluate(() => fourierTutor.lines()[7]), 'Option:  ');
    } finally {
      await page.close();
    }
  });

  test('says how the program ended and starts it again on Enter', async () => {
    const { page } = await openPage(browser);
    try {
      await type(page, '0\r');
      const lines = await page.evaluate(() => fourierTutor.lines().filter((l) => l));
      assert.deepEqual(lines.slice(-2), ['fourier-tutor quit (exit status 0).', 'Press Enter to start it again.']);
      await type(page, 'x');  // anything but Enter leaves it ended
      assert.equal(await page.evaluate(() => fourierTutor.probe.started), 1);
      await page.keyboard.press('Enter');
      await settled(page);
      const again = await page.evaluate(() => ({ started: fourierTutor.probe.started, lines: fourierTutor.lines() }));
      assert.equal(again.started, 2);
      assert.equal(again.lines[7], 'Option:  ');
      // The new run works as the first did.
      await typeEach(page, samplingTheorem(5, 10));
      assert.equal(
        await page.evaluate(() => fourierTutor.transcript(1)),
        native(samplingTheorem(5, 10), { running: true }).text,
      );
    } finally {
      await page.close();
    }
  });

  test('an error in the page stops the program with a message, and Enter starts it again', async () => {
    const { page } = await openPage(browser);
    try {
      // The canvas cannot take frames any more.
      await page.evaluate(() => {
        window.ImageData = undefined;
      });
      await type(page, '2\r');
      const state = await page.evaluate(() => ({ error: fourierTutor.probe.error, running: fourierTutor.probe.running,
        lines: fourierTutor.lines().filter((l) => l) }));
      assert.equal(state.running, false);
      assert.match(state.error, /^fourier-tutor ran into an error: .*ImageData/);
      assert.equal(state.lines.at(-1), 'Press Enter to start it again.');
      await type(page, '\r');
      assert.equal(await page.evaluate(() => fourierTutor.probe.running), true);
    } finally {
      await page.close();
    }
  });

  test('served as separate files from a web server, it works the same', async () => {
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
    const server = createServer(async (request, response) => {
      const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
      try {
        const body = await readFile(join(webBuild, 'site', name.replace(/\.\./g, '')));
        response.writeHead(200, { 'content-type': types[extname(name)] || 'application/octet-stream' });
        response.end(body);
      } catch {
        response.writeHead(404);
        response.end();
      }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const page = await browser.newPage();
    try {
      await page.setViewport({ width: 1024, height: 768 });
      await page.goto(`http://127.0.0.1:${server.address().port}/?record`);
      await settled(page);
      await toScreen(page, 5);
      assertSameFrame(await canvasIndices(page), nativeFrames()[5][0], 'option 5, screen 1');
    } finally {
      await page.close();
      server.close();
    }
  });

  test('on a tablet, a row of on-screen keys types into the program', async () => {
    const page = await browser.newPage();
    try {
      await page.emulate({
        viewport: { width: 1024, height: 768, isMobile: true, hasTouch: true },
        userAgent: await browser.userAgent(),
      });
      await page.goto(pageUrl());
      await settled(page);
      const shown = await page.evaluate(() => !document.getElementById('keys').hidden);
      assert.equal(shown, true);
      for (const key of ['1', 'Enter', '5', '0', 'Backspace', 'Enter']) {
        await page.tap(`#keys button[aria-label="${key}"]`);
        await settled(page);
      }
      assert.equal(await page.evaluate(() => fourierTutor.lines()[0].trimEnd()),
        'How many samples of the sine wave do you want to take?  5');
    } finally {
      await page.close();
    }
  });

  test('asks for nothing from the network and stores nothing', async () => {
    const { page, requests } = await openPage(browser);
    try {
      await toScreen(page, 5, 2);
      assert.deepEqual(requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:')), []);
      assert.equal(requests.filter((url) => url.startsWith('file:')).length, 1, requests.join('\n'));
      const stored = await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]);
      assert.deepEqual(stored, [0, 0, '']);
    } finally {
      await page.close();
    }
  });
});
