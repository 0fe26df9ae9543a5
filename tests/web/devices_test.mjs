// The web page on the screens a class brings, in headless Chromium: phones,
// tablets, laptops and projectors, by touch, by keyboard alone and through
// the accessibility tree a screen reader reads.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { launch, native, pageUrl, settled, type } from './browser.mjs';

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

// A fresh page at `viewport` (touch where it says so), the menu shown.
async function fresh(viewport) {
  const page = await browser.newPage();
  await page.emulate({ viewport, userAgent: await browser.userAgent() });
  await page.goto(pageUrl());
  await settled(page);
  return page;
}
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const desktop = { width: 1024, height: 768 };

// A key (with its modifier: "Alt+Enter") pressed on what has the keyboard.
async function press(page, key) {
  const [modifier, name] = key.includes('+') ? key.split('+') : [null, key];
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(name);
  if (modifier) await page.keyboard.up(modifier);
}

// Waits until `fn` (run in the page) returns something true, and returns it.
async function until(page, fn, arg) {
  const handle = await page.waitForFunction(fn, { timeout: 20000, polling: 10 }, arg);
  return handle.jsonValue();
}

// The terminal and the page around it, as laid out.
const terminalLayout = (page) => page.evaluate(() => {
  const root = document.documentElement;
  const grid = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
  const firstRow = document.querySelector('#terminal .xterm-rows > div').getBoundingClientRect();
  const bar = document.getElementById('bar').getBoundingClientRect();
  return {
    width: root.clientWidth, height: root.clientHeight, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
    grid: grid.toJSON(), firstRowLeft: firstRow.left, bar: bar.toJSON(), font: fourierTutor.probe.fontSize,
    firstLine: fourierTutor.lines()[0], keys: !document.getElementById('keys').hidden,
    status: document.getElementById('status').textContent,
  };
});

// The canvas and the lines and buttons around it.
const canvasLayout = (page) => page.evaluate(() => {
  const root = document.documentElement;
  const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
  return {
    width: root.clientWidth, height: root.clientHeight, scrollWidth: root.scrollWidth, scrollHeight: root.scrollHeight,
    ratio: devicePixelRatio, canvas: box('screen'), caption: box('caption'), status: box('status'), bar: box('bar'),
    sharp: getComputedStyle(document.getElementById('screen')).imageRendering === 'pixelated',
  };
});

// The canvas at the scale at which it would touch the room's limiting side
// (the room is what the lines and buttons leave): a whole number of device
// pixels a pixel where that fills 85 % of it, else the fit itself.
function assertCanvasFits(c, seen) {
  const scale = c.canvas.width / 640;
  assert.ok(Math.abs(c.canvas.height / 480 - scale) < 1e-3, seen);
  const spare = c.height - (c.bar.bottom - c.caption.top) - 18;
  const fit = Math.min((c.width - 14) / 640, (c.canvas.height + spare) / 480);
  const whole = Math.floor(fit * c.ratio + 1e-6);
  const expected = whole >= 1 && whole >= 0.85 * fit * c.ratio ? whole / c.ratio : fit;
  assert.ok(Math.abs(scale - expected) < 0.01, `scale ${scale}, expected ${expected}: ${seen}`);
  assert.equal(c.sharp, scale * c.ratio > 1 + 1e-6, `sharp above one device pixel a pixel: ${seen}`);
}

const inside = (box, width, height) => box.left >= 0 && box.top >= 0 && box.right <= width + 0.5 && box.bottom <= height + 0.5;

describe('every size of screen, on fresh loads', () => {
  // [name, viewport]
  const viewports = [
    ['small phone', { width: 320, height: 568, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ['phone upright', phone],
    ['phone sideways', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
    ['tablet upright', { width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ['tablet sideways', { width: 1024, height: 768, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ['small laptop', { width: 800, height: 600 }],
    ['laptop', { width: 1366, height: 768 }],
    ['desktop, window maximised', { width: 1920, height: 969 }],
    ['laptop at 125 %', { width: 1536, height: 730, deviceScaleFactor: 1.25 }],
    ['projector, 4K at 200 %', { width: 3840, height: 2160, deviceScaleFactor: 2 }],
  ];
  for (const [name, viewport] of viewports) {
    test(`${name}: ${viewport.width} x ${viewport.height}`, async () => {
      for (let load = 1; load <= 5; load++) {
        const page = await fresh(viewport);
        try {
          const t = await terminalLayout(page);
          const what = `load ${load}: ${JSON.stringify(t)}`;
          assert.equal(t.width, viewport.width, what);
          assert.ok(t.scrollWidth <= t.width && t.scrollHeight <= t.height, `no overflow, ${what}`);
          assert.ok(inside(t.grid, t.width, t.height), `80 x 25 inside the viewport, ${what}`);
          assert.ok(t.firstRowLeft >= 0 && Math.abs(t.firstRowLeft - t.grid.left) < 0.5, `first column shown, ${what}`);
          assert.ok(t.font >= 6, what);
          // Grown to fill the room across or down (a projector's large font).
          assert.ok(t.grid.width >= 0.85 * (t.width - 14) || t.bar.bottom >= t.height - 40, `fills the room, ${what}`);
          // The on-screen keys below the terminal, on every touch screen.
          assert.equal(t.keys, Boolean(viewport.hasTouch), what);
          assert.ok(t.bar.top >= t.grid.bottom && t.bar.bottom <= t.height + 0.5, `the buttons below, ${what}`);
          const upright = viewport.hasTouch && viewport.width < 600 && viewport.height > viewport.width;
          assert.equal(t.status, upright ? 'Turn the phone sideways for larger pictures.' : '', what);

          await type(page, '4\r');
          const c = await canvasLayout(page);
          const seen = `load ${load}: ${JSON.stringify(c)}`;
          for (const part of ['canvas', 'caption', 'bar']) assert.ok(inside(c[part], c.width, c.height), `${part} inside, ${seen}`);
          assert.ok(c.scrollWidth <= c.width && c.scrollHeight <= c.height, `no overflow, ${seen}`);
          assert.ok(c.caption.bottom <= c.canvas.top + 0.5, `the caption above the canvas, ${seen}`);
          assertCanvasFits(c, seen);
        } finally {
          await page.close();
        }
      }
    });
  }
});

// The on-screen keys, tapped.
const tap = async (page, key) => {
  await page.tap(`#keys button[aria-label="${key}"]`);
  await settled(page);
};
const tapCanvas = async (page) => {
  await page.tap('#screen');
  await settled(page);
};
const snapshot = (page) => page.evaluate(() => ({
  canvas: fourierTutor.probe.canvasShown, presents: fourierTutor.probe.presents, running: fourierTutor.probe.running,
  lines: fourierTutor.probe.running ? fourierTutor.lines() : fourierTutor.probe.finalLines, caption: fourierTutor.probe.caption,
}));

describe('by touch', () => {
  test('every option, its screens gone through with taps on the picture and left with Esc', async () => {
    const page = await fresh(phone);
    try {
      for (const [option, screens] of [['2', 4], ['3', 4], ['4', 4], ['5', 8]]) {
        await tap(page, option);
        await tap(page, 'Enter');
        for (let k = 1; k < screens; k++) {
          const s = await snapshot(page);
          assert.match(s.caption, new RegExp(`screen ${k} of ${screens}`), `option ${option}`);
          await tapCanvas(page);
        }
        assert.match((await snapshot(page)).caption, new RegExp(`screen ${screens} of ${screens}: .*Enter or Esc`));
        await tap(page, 'Escape');
        const back = await snapshot(page);
        assert.equal(back.canvas, false, `option ${option}: the menu again`);
        assert.equal(back.lines[7], 'Option:  ');
      }
      // Esc halfway through option 5.
      await tap(page, '5');
      await tap(page, 'Enter');
      await tapCanvas(page);
      await tap(page, 'Escape');
      assert.equal((await snapshot(page)).canvas, false);
      // Option 1 to its end, and Esc at its last wait.
      for (const key of ['1', 'Enter', '5', 'Enter', '1', '0', 'Enter']) await tap(page, key);
      assert.ok((await snapshot(page)).lines.includes('Intermediate values retrieved using the Sampling Theorem:'));
      await tap(page, 'Escape');
      assert.equal((await snapshot(page)).lines[7], 'Option:  ');
    } finally {
      await page.close();
    }
  });

  test('Esc at a count prompt leads back to the menu', async () => {
    const page = await fresh(phone);
    try {
      for (const key of ['1', 'Enter', '7']) await tap(page, key);
      assert.match((await snapshot(page)).lines[0], /^How many samples of the sine wave do you want to take\? {2}7$/);
      await tap(page, 'Escape');
      const s = await snapshot(page);
      assert.equal(s.running, true);
      assert.equal(s.lines[7], 'Option:  ');
    } finally {
      await page.close();
    }
  });

  test('Ctrl-C takes two taps within two seconds; one alone is forgotten', async () => {
    const page = await fresh(phone);
    try {
      const status = () => page.evaluate(() => document.getElementById('status').textContent);
      await tap(page, 'Ctrl-C');
      assert.equal(await status(), 'Press Ctrl-C again to stop the program');
      assert.equal((await snapshot(page)).running, true);
      // Forgotten after two seconds: the status line says so, and the next tap asks again.
      await until(page, () => document.getElementById('status').textContent !== 'Press Ctrl-C again to stop the program');
      await tap(page, 'Ctrl-C');
      assert.equal((await snapshot(page)).running, true);
      await tap(page, 'Ctrl-C');
      const s = await snapshot(page);
      assert.equal(s.running, false);
      assert.ok(s.lines.some((l) => l.endsWith('^C')), s.lines.join('\n'));
      const lines = await page.evaluate(() => fourierTutor.lines().filter((l) => l));
      assert.equal(lines.at(-2), 'fourier-tutor stopped with Ctrl-C (exit status 255).');
    } finally {
      await page.close();
    }
  });

  test('after a tapped key the keyboard is the program\'s again', async () => {
    const page = await fresh({ ...desktop, hasTouch: true });
    try {
      await tap(page, '1');
      await page.keyboard.press('Enter');
      await settled(page);
      assert.match((await snapshot(page)).lines[0], /^How many samples/);
      const typed = await page.evaluate(() => fourierTutor.transcript());
      assert.ok(typed.includes('Option:  1\r\n'), JSON.stringify(typed.slice(-80)));
      await type(page, '5\r10\r\r');
      // A tap on the picture is Enter, and the keyboard then types there.
      await page.keyboard.press('2');
      await tap(page, 'Enter');
      await tapCanvas(page);
      assert.equal((await snapshot(page)).presents, 2);
      await page.keyboard.press('Enter');
      await settled(page);
      assert.equal((await snapshot(page)).presents, 3);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
    } finally {
      await page.close();
    }
  });

  test('the keys are hidden and shown again by their button; a mouse-only desktop has them hidden', async () => {
    const page = await fresh({ ...desktop, hasTouch: true });
    const plain = await fresh(desktop);
    try {
      const shown = async (p) => {
        await p.bringToFront();
        return p.evaluate(() => !document.getElementById('keys').hidden);
      };
      assert.equal(await shown(page), true);
      assert.equal(await shown(plain), false);
      await page.bringToFront();
      await page.tap('#show-keys');
      assert.equal(await shown(page), false);
      await page.tap('#show-keys');
      assert.equal(await shown(page), true);
      await plain.bringToFront();
      await plain.click('#show-keys');
      assert.equal(await shown(plain), true);
      // The terminal has the keyboard again after the click.
      assert.equal(await plain.evaluate(() => document.activeElement === document.querySelector('#terminal textarea')), true);
    } finally {
      await page.close();
      await plain.close();
    }
  });

  test('two fingers zoom the picture, one moves it, "Fit picture" goes back; none of it is Enter', async () => {
    const page = await fresh({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      await tap(page, '5');
      await tap(page, 'Enter');
      const box = await page.evaluate(() => document.getElementById('view').getBoundingClientRect().toJSON());
      const cx = box.x + box.width / 2;
      const cy = box.y + box.height / 2;
      const cdp = await page.createCDPSession();
      const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
        type, touchPoints: points.map(([x, y], id) => ({ x, y, id })),
      });
      await touch('touchStart', [[cx - 20, cy], [cx + 20, cy]]);
      for (let k = 1; k <= 10; k++) await touch('touchMove', [[cx - 20 - 6 * k, cy], [cx + 20 + 6 * k, cy]]);
      await touch('touchEnd', []);
      const zoomed = await page.evaluate(() => ({ zoom: fourierTutor.probe.zoom,
        fit: !document.getElementById('fit-picture').hidden, transform: document.getElementById('screen').style.transform }));
      assert.ok(zoomed.zoom > 3.5 && zoomed.zoom < 4.5, JSON.stringify(zoomed));
      assert.equal(zoomed.fit, true);
      // A drag moves the zoomed picture.
      await touch('touchStart', [[cx, cy]]);
      for (let k = 1; k <= 5; k++) await touch('touchMove', [[cx + 10 * k, cy]]);
      await touch('touchEnd', []);
      const moved = await page.evaluate(() => document.getElementById('screen').style.transform);
      assert.notEqual(moved, zoomed.transform);
      await settled(page);
      assert.equal((await snapshot(page)).presents, 1, 'no screen went by');
      await page.tap('#fit-picture');
      const back = await page.evaluate(() => ({ zoom: fourierTutor.probe.zoom, fit: !document.getElementById('fit-picture').hidden,
        transform: document.getElementById('screen').style.transform }));
      assert.deepEqual(back, { zoom: 1, fit: false, transform: '' });
      await tapCanvas(page);
      assert.equal((await snapshot(page)).presents, 2);
    } finally {
      await page.close();
    }
  });
});

describe('by keyboard, and for a screen reader', () => {
  test('the accessibility tree holds the menu, and the picture is named by its caption, announced at each screen', async () => {
    const page = await fresh(desktop);
    try {
      const texts = (node, out = []) => {
        if (node.name) out.push(node.name.trim());
        for (const child of node.children || []) texts(child, out);
        return out;
      };
      // The rows are given to the tree a little after they are drawn.
      const lines = ['0.  Quit', '1.  Sampling Theorem', '5.  Amplitude Filter', 'Option:'];
      let menu = [];
      for (let k = 0; k < 200 && !lines.every((line) => menu.some((t) => t.startsWith(line))); k++) {
        if (k) await new Promise((resolve) => setTimeout(resolve, 50));
        menu = texts(await page.accessibility.snapshot({ interestingOnly: false }));
      }
      for (const line of lines) assert.ok(menu.some((t) => t.startsWith(line)), `${line} in ${JSON.stringify(menu)}`);
      await type(page, '3\r');
      const seen = [];
      for (let k = 1; k <= 4; k++) {
        const now = await page.evaluate(() => {
          const caption = document.getElementById('caption');
          return { caption: caption.textContent, live: caption.getAttribute('aria-live') };
        });
        const tree = await page.accessibility.snapshot({ interestingOnly: true });
        const image = [];
        const find = (node) => {
          if (node.role === 'image' || node.role === 'img') image.push(node.name);
          for (const child of node.children || []) find(child);
        };
        find(tree);
        assert.deepEqual(image, [now.caption], `screen ${k}`);
        assert.equal(now.live, 'polite');
        seen.push(now.caption);
        await type(page, '\r');
      }
      assert.equal(new Set(seen).size, 4, 'a new caption at each screen');
    } finally {
      await page.close();
    }
  });

  test('F6 leaves the program for the page\'s buttons, Tab goes through them, F6 comes back; Tab in the terminal is the program\'s', async () => {
    const page = await fresh(desktop);
    try {
      const focused = () => page.evaluate(() => {
        const a = document.activeElement;
        return a.id || (a.closest('#terminal') ? 'terminal' : a.tagName);
      });
      assert.equal(await focused(), 'terminal');
      const ring = await page.evaluate(() => getComputedStyle(document.getElementById('terminal')).outlineStyle);
      assert.equal(ring, 'solid', 'a visible focus ring');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'terminal');
      await page.keyboard.press('F6');
      assert.equal(await focused(), 'show-keys');
      await page.keyboard.press('Tab');
      assert.equal(await focused(), 'full-screen');
      await page.keyboard.press('F6');
      assert.equal(await focused(), 'terminal');
      // Nothing reached the program but the Tab.
      await settled(page);
      assert.equal(await page.evaluate(() => fourierTutor.lines()[7]), 'Option:  ');
      // Space on the keys button shows the keys and keeps the keyboard there.
      await page.keyboard.press('F6');
      await page.keyboard.press('Space');
      assert.equal(await page.evaluate(() => !document.getElementById('keys').hidden), true);
      assert.equal(await focused(), 'show-keys');
    } finally {
      await page.close();
    }
  });

  test('a click beside the program gives it the keyboard back; keys typed meanwhile reach it', async () => {
    const page = await fresh(desktop);
    try {
      await page.mouse.click(5, 5);
      assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('#terminal textarea')), true);
      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.press('1');
      await page.keyboard.press('Enter');
      await settled(page);
      assert.match((await snapshot(page)).lines[0], /^How many samples/);
    } finally {
      await page.close();
    }
  });

  test('Ctrl-C: with a selection it copies; without, once it asks, twice it stops, with the words', async () => {
    const page = await fresh(desktop);
    const ctrlC = async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
    };
    try {
      await page.evaluate(() => document.querySelector('#terminal textarea').focus());
      const grid = await page.evaluate(() => document.querySelector('#terminal .xterm-screen').getBoundingClientRect().toJSON());
      await page.mouse.click(grid.x + 4, grid.y + 4, { clickCount: 2 });
      await ctrlC();
      assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '');
      await page.mouse.click(grid.x + grid.width / 2, grid.y + grid.height - 4);
      await ctrlC();
      assert.equal(await page.evaluate(() => document.getElementById('status').textContent), 'Press Ctrl-C again to stop the program');
      assert.equal((await snapshot(page)).running, true);
      await ctrlC();
      await settled(page);
      const lines = await page.evaluate(() => fourierTutor.lines().filter((l) => l));
      assert.equal(lines.at(-2), 'fourier-tutor stopped with Ctrl-C (exit status 255).');
      assert.equal(await page.evaluate(() => fourierTutor.probe.status), 255);
    } finally {
      await page.close();
    }
  });

  test('100 Enters at once: every ring reaches the page, at most 4 sounded a second, the bytes unchanged', async () => {
    const page = await fresh(desktop);
    const oneByOne = await fresh(desktop);
    try {
      await page.bringToFront();
      await type(page, '\r'.repeat(100));
      const s = await until(page, () => !fourierTutor.probe.bellPending && fourierTutor.probe);
      const bytes = await page.evaluate(() => fourierTutor.transcript());
      // The bell characters written (a title's string ends with one too).
      const rings = bytes.replace(/\x1b\][^\x07]*\x07/g, '').split('\x07').length - 1;
      assert.equal(rings, 100);
      assert.equal(s.bells, rings);
      assert.ok(s.sounded.length >= 1 && s.sounded.length < rings, `${s.sounded.length} sounded`);
      for (let k = 4; k < s.sounded.length; k++)
        assert.ok(s.sounded[k] - s.sounded[k - 4] >= 999, `five sounded within a second: ${s.sounded.slice(k - 4, k + 1)}`);
      // The same Enters one at a time: the same bytes.
      await oneByOne.bringToFront();
      for (let k = 0; k < 100; k++) await type(oneByOne, '\r');
      assert.equal(bytes, await oneByOne.evaluate(() => fourierTutor.transcript()));
    } finally {
      await page.close();
      await oneByOne.close();
    }
  });

  // Headless Chromium goes to full screen without changing the page's size
  // (its window is the screen's size already): the page fills the screen, and
  // the fits there are those of the screen's size.
  test('full screen by the button and by F11 and Alt-Enter on the canvas: the fits at the screen\'s size', async () => {
    const page = await browser.newPage();
    try {
      await page.goto(pageUrl());
      await settled(page);
      const full = () => page.evaluate(() => {
        const box = document.getElementById('page').getBoundingClientRect();
        return {
          element: document.fullscreenElement && document.fullscreenElement.id,
          covers: box.left === 0 && box.top === 0 && box.width === screen.width && box.height === screen.height,
        };
      });
      // The terminal, by the button: the largest font that fits.
      await page.click('#full-screen');
      await until(page, () => document.fullscreenElement);
      await settled(page);
      assert.deepEqual(await full(), { element: 'page', covers: true });
      const t = await terminalLayout(page);
      assert.ok(inside(t.grid, t.width, t.height), JSON.stringify(t));
      assert.ok(t.grid.width >= 0.85 * (t.width - 14) || t.bar.bottom >= t.height - 40, `fills the room: ${JSON.stringify(t)}`);
      await page.click('#full-screen');
      await until(page, () => document.fullscreenElement === null);

      // The canvas, by its keys, which the program never sees.
      await type(page, '4\r');
      await page.focus('#screen');
      const caption = await page.evaluate(() => fourierTutor.probe.caption);
      const written = await page.evaluate(() => fourierTutor.transcript());
      for (const [on, off] of [['F11', 'F11'], ['Alt+Enter', 'Alt+Enter'], ['F11', 'Alt+Enter']]) {
        const what = `${on}, then ${off}`;
        await press(page, on);
        await until(page, () => document.fullscreenElement);
        await settled(page);
        assert.deepEqual(await full(), { element: 'page', covers: true }, what);
        assertCanvasFits(await canvasLayout(page), what);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', what);
        await press(page, off);
        await until(page, () => document.fullscreenElement === null);
        await settled(page);
      }
      // The button, on the canvas too.
      await page.click('#full-screen');
      await until(page, () => document.fullscreenElement);
      await settled(page);
      assertCanvasFits(await canvasLayout(page), 'the button');
      assert.equal(await page.evaluate(() => fourierTutor.probe.caption), caption);
      assert.equal(await page.evaluate(() => fourierTutor.transcript()), written, 'no key for the program');
      // Its keys still work: Enter goes on.
      await type(page, '\r');
      assert.match(await page.evaluate(() => fourierTutor.probe.caption), /screen 2 of 4/);
      assert.equal(await page.evaluate(() => document.fullscreenElement.id), 'page');
    } finally {
      await page.close();
    }
  });

  test('the full-screen button takes the page to full screen and back', async () => {
    const page = await fresh(desktop);
    try {
      assert.equal(await page.evaluate(() => document.getElementById('full-screen').hidden), false);
      await page.click('#full-screen');
      await until(page, () => document.fullscreenElement && document.fullscreenElement.id === 'page');
      assert.equal(await page.evaluate(() => document.activeElement === document.querySelector('#terminal textarea')), true);
      await page.click('#full-screen');
      await until(page, () => document.fullscreenElement === null);
    } finally {
      await page.close();
    }
  });
});
