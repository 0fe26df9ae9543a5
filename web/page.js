// The page around the program: the terminal (80 x 25) and the canvas that
// takes its place while a graphics screen is open, the keyboard they share,
// the bell, and the program started, and started again after it ends.
(function () {
  'use strict';

  const Columns = 80;
  const Rows = 25;
  const Width = 640;
  const Height = 480;
  const Enter = 13;
  const textEncoder = new TextEncoder();

  const area = document.getElementById('area');
  const terminalBox = document.getElementById('terminal');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const keysRow = document.getElementById('keys');
  const captionLine = document.getElementById('caption');
  // What the program wrote, run by run, kept only when the address asks for
  // it (?record): the tests compare it with what the native program writes.
  const recording = new URLSearchParams(location.search).has('record');

  const terminal = new Terminal({
    cols: Columns,
    rows: Rows,
    scrollback: 10000,
    fontFamily: 'monospace',
    fontSize: 16,
    theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
  });
  terminal.open(terminalBox);

  // The state the tests and the benchmark look at, and the page's own.
  const state = {
    running: false,
    status: null,      // the exit status of the last run, once it has ended
    error: null,       // the message of an error that stopped the program
    waiting: false,    // the program waits for a key and none is queued
    canvasShown: false,
    presents: 0,       // frames put on the canvas
    bells: 0,          // bells rung
    caption: '',       // the line above the canvas
    presentedAt: 0,    // when the last frame was put on the canvas (performance.now())
    waitedAt: 0,       // when the program last began to wait for a key
    firstWaitAt: 0,    // when it first did after the page opened (the menu is shown)
    runs: [],          // per run: the bytes written, when recording
    finalLines: null,  // the terminal's lines when the last run ended
    started: 0,        // runs started
  };

  let queued = [];     // key bytes for the program, oldest first
  let waiter = null;   // the suspended program's wake-up and its timer

  // ---- The program's side (called from web/library.js) -----------------

  // Runs a suspended program's continuation in a task of its own, so that
  // neither a key handler nor the terminal is inside it; the program's end
  // leaves its stack by an exception, which stops here.
  const channel = new MessageChannel();
  const continuations = [];
  channel.port1.onmessage = () => {
    const next = continuations.shift();
    if (next) guarded(next);
  };
  function later(fn) {
    continuations.push(fn);
    channel.port2.postMessage(0);
  }
  function guarded(fn) {
    try {
      fn();
    } catch (e) {
      failure(e);
    }
  }
  function failure(e) {
    if (e && e.name === 'ExitStatus') return;  // the way out after ended()
    stopped('The program stopped on an error: ' + (e && e.message ? e.message : String(e)), true);
  }

  const page = {
    write(bytes) {
      if (recording && state.runs.length) state.runs[state.runs.length - 1].push(bytes);
      terminal.write(bytes);
    },
    takeKeys(into) {
      let n = 0;
      while (queued.length && n < into.length) {
        const chunk = queued[0];
        const take = Math.min(chunk.length, into.length - n);
        into.set(chunk.subarray(0, take), n);
        n += take;
        if (take === chunk.length) queued.shift();
        else queued[0] = chunk.subarray(take);
      }
      return n;
    },
    waitForKey(timeoutMs, wakeUp) {
      if (queued.length) {
        wakeUp();
        return;
      }
      state.waiting = true;
      state.waitedAt = performance.now();
      if (!state.firstWaitAt) state.firstWaitAt = state.waitedAt;
      const timer = setTimeout(() => resume(), timeoutMs);
      waiter = { wakeUp, timer };
    },
    showCanvas(shown) {
      state.canvasShown = shown;
      canvas.hidden = !shown;
      terminalBox.hidden = shown;
      if (!shown) page.caption('');
      if (!shown) {
        context.fillStyle = '#000';
        context.fillRect(0, 0, Width, Height);
        terminal.focus();
      }
      fit();
    },
    present(rgba) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), Width, Height), 0, 0);
      state.presents++;
      state.presentedAt = performance.now();
    },
    // What the screen shows, on the line above the canvas.
    caption(text) {
      state.caption = text;
      captionLine.textContent = text;
      captionLine.hidden = text === '';
      fit();
    },
    ended(status) {
      state.status = status;
      stopped('fourier-tutor ended with exit status ' + status + '.', false);
    },
  };

  function resume() {
    if (!waiter) return;
    const { wakeUp, timer } = waiter;
    waiter = null;
    clearTimeout(timer);
    state.waiting = false;
    later(wakeUp);
  }

  // The program is over (its end, or an error): the terminal shows it, and
  // Enter starts it again.
  function stopped(message, error) {
    if (!state.running) return;
    state.running = false;
    if (error) state.error = message;
    waiter = null;
    queued = [];
    page.showCanvas(false);
    terminal.write('', () => {
      state.finalLines = lines();
      const lineStart = terminal.buffer.active.cursorX === 0 ? '' : '\r\n';
      terminal.write(lineStart + '\x1b[0m' + message + '\r\nPress Enter to start it again.\r\n');
    });
  }

  function start() {
    state.running = true;
    state.status = null;
    state.error = null;
    state.finalLines = null;
    state.waiting = false;
    state.started++;
    if (recording) state.runs.push([]);
    queued = [];
    waiter = null;
    terminal.reset();
    terminal.focus();
    createFourierTutor({
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => stopped('The program stopped on an error: ' + what, true),
    }).catch(failure);
  }

  // ---- Keys ----------------------------------------------------------------

  function type(bytes) {
    if (!state.running) {
      if (bytes.includes(Enter)) start();
      return;
    }
    queued.push(bytes);
    resume();
  }

  // The bytes a terminal sends for a key pressed while the canvas shows.
  const special = {
    Enter: '\r', Backspace: '\x7f', Tab: '\t', Escape: '\x1b',
    ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D',
    Home: '\x1b[H', End: '\x1b[F', Insert: '\x1b[2~', Delete: '\x1b[3~', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
    F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~', F7: '\x1b[18~',
    F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~', F11: '\x1b[23~', F12: '\x1b[24~',
  };
  function keyBytes(e) {
    if (e.metaKey) return null;
    if (e.ctrlKey && !e.altKey && e.key.length === 1) {
      const c = e.key.toUpperCase().charCodeAt(0);
      return c >= 64 && c < 96 ? new Uint8Array([c - 64]) : null;
    }
    if (special[e.key] !== undefined) return textEncoder.encode(special[e.key]);
    if (e.key.length === 1 && !e.ctrlKey) return textEncoder.encode(e.key);
    return null;
  }
  document.addEventListener('keydown', (e) => {
    if (!state.canvasShown) return;  // the terminal has the keys
    const bytes = keyBytes(e);
    if (!bytes) return;
    e.preventDefault();
    type(bytes);
  });

  function copySelection() {
    const text = terminal.getSelection();
    terminal.clearSelection();
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => {});
    }
  }
  // Ctrl-C copies where text is selected (and Ctrl-Shift-C always); else it
  // is the break key.
  terminal.attachCustomKeyEventHandler((e) => {
    if (e.type === 'keydown' && e.ctrlKey && (e.key === 'c' || e.key === 'C')) {
      if (e.shiftKey || terminal.hasSelection()) {
        copySelection();
        e.preventDefault();
        return false;
      }
    }
    return true;
  });
  terminal.onData((data) => type(textEncoder.encode(data)));
  terminal.onBinary((data) => type(Uint8Array.from(data, (c) => c.charCodeAt(0) & 255)));

  // The on-screen keys, where the pointer is coarse and nothing hovers (a tablet).
  const keyLabels = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Backspace', 'Enter'];
  for (const label of keyLabels) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label === 'Backspace' ? '\u232b' : label === 'Enter' ? '\u21b5 Enter' : label;
    button.setAttribute('aria-label', label);
    button.addEventListener('click', (e) => {
      e.preventDefault();
      type(textEncoder.encode(special[label] || label));
    });
    keysRow.appendChild(button);
  }
  const tablet = window.matchMedia('(pointer: coarse) and (hover: none)');
  function showKeys() {
    keysRow.hidden = !tablet.matches;
    fit();
  }
  tablet.addEventListener('change', showKeys);

  // ---- The bell ------------------------------------------------------------

  let audio = null;
  function bell() {
    state.bells++;
    area.classList.add('flash');
    setTimeout(() => area.classList.remove('flash'), 150);
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.value = 0.08;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.12);
    } catch (e) {
      // No sound here: the flash is enough.
    }
  }
  terminal.onBell(bell);
  // The program names itself in the terminal's title: the page's title.
  terminal.onTitleChange((title) => {
    document.title = title || 'fourier-tutor';
  });

  // ---- Fitting to the window -----------------------------------------------

  function fit() {
    const availableWidth = window.innerWidth - 16;
    const availableHeight = window.innerHeight - 16 - (keysRow.hidden ? 0 : keysRow.offsetHeight) -
      (captionLine.hidden ? 0 : captionLine.offsetHeight + 6);
    if (state.canvasShown) {
      // The largest whole number of device pixels per pixel that fits, else a
      // fraction of one.
      const ratio = window.devicePixelRatio || 1;
      const whole = Math.floor(Math.min((availableWidth * ratio) / Width, (availableHeight * ratio) / Height));
      const scale = whole >= 1 ? whole / ratio : Math.min(availableWidth / Width, availableHeight / Height);
      canvas.style.width = Width * scale + 'px';
      canvas.style.height = Height * scale + 'px';
    } else {
      // A font size at which 80 x 25 characters fit.
      const size = Math.max(6, Math.min(20, Math.floor(Math.min(availableWidth / (Columns * 0.62), availableHeight / (Rows * 1.25)))));
      if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    }
  }
  window.addEventListener('resize', fit);

  window.addEventListener('error', (e) => failure(e.error || e.message));
  window.addEventListener('unhandledrejection', (e) => failure(e.reason));

  // The terminal's lines, the scrolled-off ones first, without trailing blanks.
  function lines() {
    const b = terminal.buffer.active;
    const out = [];
    for (let y = 0; y < b.length; y++) out.push(b.getLine(y).translateToString(true));
    return out;
  }

  window.fourierTutor = {
    state,
    type: (text) => type(textEncoder.encode(text)),
    // The bytes the program wrote in a run (the last one by default), as a
    // string of character codes 0..255.
    transcript(run) {
      const chunks = state.runs[run === undefined ? state.runs.length - 1 : run] || [];
      let s = '';
      for (const c of chunks) for (let k = 0; k < c.length; k += 8192) s += String.fromCharCode.apply(null, c.subarray(k, k + 8192));
      return s;
    },
    lines,
    // Resolves once the terminal has shown everything written to it.
    flushed: () => new Promise((resolve) => terminal.write('', resolve)),
  };

  showKeys();
  start();
})();
