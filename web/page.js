// The page around the program: the terminal (80 x 25) and the canvas that
// takes its place while a graphics screen is open (or stands beside it, for
// option 1's picture), the values read out under the pointer, the keyboard
// they share,
// the on-screen keys for touch screens, the bell, the fitting to every size
// of screen, and the program started, and started again after it ends.
(function () {
  'use strict';

  const Columns = 80;
  const Rows = 25;
  const Width = 640;
  const Height = 480;
  const Enter = 13;
  const CtrlC = 3;
  const textEncoder = new TextEncoder();

  const area = document.getElementById('area');
  const terminalBox = document.getElementById('terminal');
  const view = document.getElementById('view');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const marks = document.getElementById('marks');
  const marksContext = marks.getContext('2d');
  const picture = document.getElementById('picture');
  const bar = document.getElementById('bar');
  const keysRow = document.getElementById('keys');
  const captionLine = document.getElementById('caption');
  const readingLine = document.getElementById('reading');
  const saidLine = document.getElementById('said');
  const head = document.getElementById('head');
  const valuesRow = document.getElementById('values');
  const statusLine = document.getElementById('status');
  const showKeysButton = document.getElementById('show-keys');
  const fitButton = document.getElementById('fit-picture');
  const fullScreenButton = document.getElementById('full-screen');
  const savePictureButton = document.getElementById('save-picture');
  const coloursButton = document.getElementById('colours');
  // What the program wrote, run by run, kept only when the address asks for
  // it (?record): the tests compare it with what the native program writes.
  const recording = new URLSearchParams(location.search).has('record');

  const terminal = new Terminal({
    cols: Columns,
    rows: Rows,
    scrollback: 10000,
    fontFamily: 'monospace',
    fontSize: 16,
    // The rows are read out and new lines announced.
    screenReaderMode: true,
    theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
  });
  terminal.open(terminalBox);
  terminal.textarea.setAttribute('aria-describedby', 'help');

  // The state the tests and the benchmark look at, and the page's own.
  const state = {
    running: false,
    status: null,      // the exit status of the last run, once it has ended
    error: null,       // the message of an error that stopped the program
    waiting: false,    // the program waits for a key and none is queued
    canvasShown: false,
    beside: false,     // the canvas stands beside the terminal (which stays)
    layout: '',        // beside it: 'side' (side by side) or 'below'
    reading: '',       // what the caption's line shows in the caption's place ('' for the caption)
    readingFrom: '',   // who asked for it: 'pointer', 'tap' or 'keyboard'
    chosen: null,      // the outlined cell, in frame pixels (both corners included)
    presents: 0,       // frames put on the canvas
    shows: 0,          // times the canvas was put on the page
    bells: 0,          // bells rung by the program
    sounded: [],       // when the bell was flashed and sounded (performance.now())
    bellPending: false,  // a ring waits to be sounded
    caption: '',       // the line above the canvas
    presentedAt: 0,    // when the last frame was put on the canvas (performance.now())
    waitedAt: 0,       // when the program last began to wait for a key
    firstWaitAt: 0,    // when it first did after the page opened (the menu is shown)
    runs: [],          // per run: the bytes written, when recording
    finalLines: null,  // the terminal's lines when the last run ended
    started: 0,        // runs started
    fontSize: 16,      // the terminal's
    scale: 1,          // CSS pixels per pixel of the canvas, as fitted
    zoom: 1,           // the pinch zoom on top of that
    resumes: 0,        // times the waiting program was woken (a key, or the timer of its wait)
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
    stopped(e && e.message ? e.message : String(e), true);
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
      // A negative time: no timer, only a key (or the page) wakes it.
      const timer = timeoutMs < 0 ? null : setTimeout(() => resume(), timeoutMs);
      waiter = { wakeUp, timer };
    },
    // How: 0 (or false) hidden, 1 in the terminal's place, 2 beside it;
    // `reader` reads out the frame's values under a point of it.
    showCanvas(how, reader) {
      const shown = Boolean(how);
      const beside = how === 2;
      const focused = programHasFocus();
      if (shown && !state.canvasShown) state.shows++;
      state.canvasShown = shown;
      state.beside = beside;
      readoutAt = shown && reader ? reader : null;
      view.hidden = !shown;
      // S saves a graphics screen, not a picture beside the text; P colours it.
      savePictureButton.hidden = !shown || beside;
      coloursButton.hidden = !shown || beside;
      // The guide is offered at the menu and the prompts: on a small phone a
      // row of buttons less leaves the picture its room.
      document.getElementById('about-lesson').hidden = shown;
      terminalBox.hidden = shown && !beside;
      area.classList.toggle('beside', beside);
      // The caption stands above the picture: beside the terminal, in the
      // picture's column.
      if (beside) picture.prepend(head);
      else if (head.parentNode !== whole) {
        whole.insertBefore(head, area);
        head.style.maxWidth = '';
      }
      if (!beside) {
        state.layout = '';
        area.classList.remove('below');
      }
      if (!shown) {
        page.caption('');
        context.fillStyle = '#000';
        context.fillRect(0, 0, Width, Height);
        zoomTo(1, 0, 0);
        pointerAt = null;
      }
      newScreen(true);
      fit();
      // The keyboard stays with the program as it moves between the two.
      if (focused || !onButtons(document.activeElement)) focusProgram();
    },
    // The bytes of a file the program keeps, saved by the browser as a
    // download under the name; 0 when offered.
    keepFile(name, bytes) {
      try {
        const url = URL.createObjectURL(new Blob([bytes], { type: 'image/png' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = name;
        link.hidden = true;
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        return 0;
      } catch (e) {
        console.error(e);
        return 1;
      }
    },
    // `anew`: a screen drawn anew, not the same one shown again (in other
    // colours, with another caption).
    present(rgba, anew) {
      context.putImageData(new ImageData(new Uint8ClampedArray(rgba), Width, Height), 0, 0);
      state.presents++;
      state.presentedAt = performance.now();
      newScreen(anew);
    },
    // The cell the keyboard chose ("" and null for none): outlined above the
    // picture, its text in the caption's place.
    chosenCell(text, rect) {
      drawOutline(rect);
      if (text) showReading(text, 'keyboard', true);
      else if (state.readingFrom === 'keyboard') showReading('', '');
    },
    // What the screen shows, on the line above the canvas (announced to a
    // screen reader), and the picture's name.
    caption(text) {
      state.caption = text;
      captionLine.textContent = text;
      canvas.setAttribute('aria-label', text);
      showValues(text);
      fit();
    },
    ended(status) {
      state.status = status;
      stopped(status, false);
    },
  };

  function resume() {
    if (!waiter) return;
    const { wakeUp, timer } = waiter;
    waiter = null;
    clearTimeout(timer);
    state.waiting = false;
    state.resumes++;
    later(wakeUp);
  }

  // How the program ended, in words, for its exit status.
  const errors = {
    1: 'the graphics screen could not be opened',
    100: 'its keys could not be read',
    101: 'its output could not be written',
    106: 'a reply was not a number',
  };
  function endMessage(status) {
    const words = status === 0 ? 'quit'
      : status === 255 ? 'stopped with Ctrl-C'
      : 'ran into an error: ' + (errors[status] || 'run-time error ' + status);
    return `fourier-tutor ${words} (exit status ${status}).`;
  }

  // The program is over (its end with a status, or an error of the page's,
  // a text): the terminal shows it, and Enter starts it again.
  function stopped(how, error) {
    if (!state.running) return;
    state.running = false;
    const message = error ? 'fourier-tutor ran into an error: ' + how : endMessage(how);
    if (error) state.error = message;
    waiter = null;
    queued = [];
    disarmBreak();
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
    focusProgram();
    createFourierTutor({
      page,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => stopped(String(what), true),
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

  // Ctrl-C from the user (the keyboard without a selection, or the on-screen
  // key): a copy habit or a stray tap must not end a lesson, so the first
  // only asks, and a second within two seconds breaks.
  const BreakConfirmMs = 2000;
  let breakArmed = null;
  function breakKey() {
    if (!state.running) return;
    if (breakArmed) {
      disarmBreak();
      type(new Uint8Array([CtrlC]));
      return;
    }
    breakArmed = setTimeout(disarmBreak, BreakConfirmMs);
    ctrlCButton.classList.add('armed');
    showStatus();
  }
  function disarmBreak() {
    if (!breakArmed) return;
    clearTimeout(breakArmed);
    breakArmed = null;
    ctrlCButton.classList.remove('armed');
    showStatus();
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
    if (e.key === 'Tab' && e.shiftKey) return textEncoder.encode('\x1b[Z');
    if (special[e.key] !== undefined) return textEncoder.encode(special[e.key]);
    if (e.key.length === 1 && !e.ctrlKey) return textEncoder.encode(e.key);
    return null;
  }
  const isBreak = (e) => e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'c' || e.key === 'C');
  // F11 and Alt-Enter on the canvas: the page's full screen, as its button.
  const isFullScreenKey = (e) => !e.ctrlKey && !e.metaKey &&
    ((e.key === 'F11' && !e.altKey) || (e.key === 'Enter' && e.altKey));

  // F6 moves the keyboard between the program and the page's buttons, before
  // the terminal sees it (Tab is a key of the program).
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'F6' || e.ctrlKey || e.altKey || e.metaKey || guide.open) return;
    e.preventDefault();
    e.stopPropagation();
    if (onButtons(document.activeElement)) focusProgram();
    else firstButton().focus();
  }, true);
  // The keys typed on the canvas, and those typed while nothing on the page
  // has the keyboard (a click beside the program): they go to the program,
  // which takes the keyboard back.
  document.addEventListener('keydown', (e) => {
    const target = e.target;
    if (guide.open) return;  // the guide's own keys (Esc closes it)
    const onCanvas = state.canvasShown && target === canvas;
    const nowhere = target === document.body || target === document.documentElement || !target.closest('button, .xterm');
    if (!onCanvas && !nowhere) return;
    if (onCanvas && isFullScreenKey(e)) {
      // A key pressed is a gesture of the user's: the browser lets it ask.
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (isBreak(e)) {
      e.preventDefault();
      breakKey();
    } else {
      const bytes = keyBytes(e);
      if (!bytes) return;
      e.preventDefault();
      type(bytes);
    }
    if (!onCanvas) focusProgram();
  });

  function copySelection() {
    const text = terminal.getSelection();
    terminal.clearSelection();
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => {});
    }
  }
  // Ctrl-C copies where text is selected (and Ctrl-Shift-C always); else it
  // is the break key, once confirmed.
  terminal.attachCustomKeyEventHandler((e) => {
    if (!isBreak(e)) return true;
    if (e.type === 'keydown') {
      if (e.shiftKey || terminal.hasSelection()) copySelection();
      else breakKey();
    }
    e.preventDefault();
    return false;
  });
  terminal.onData((data) => type(textEncoder.encode(data)));
  terminal.onBinary((data) => type(Uint8Array.from(data, (c) => c.charCodeAt(0) & 255)));

  // ---- The keyboard's place ------------------------------------------------

  function programHasFocus() {
    const active = document.activeElement;
    return active === canvas || terminalBox.contains(active);
  }
  // Beside the picture, the terminal keeps the keyboard (its lists, its Enter).
  function focusProgram() {
    if (state.canvasShown && !state.beside) canvas.focus({ preventScroll: true });
    else terminal.focus();
  }
  const onButtons = (element) => bar.contains(element) || valuesRow.contains(element) || element === fitButton;
  function firstButton() {
    return [...bar.querySelectorAll('button')].find((b) => b.offsetParent !== null) || showKeysButton;
  }
  // A click or tap anywhere but on the program or a button gives the
  // keyboard back to the program.
  document.addEventListener('click', (e) => {
    if (!e.target.closest('button, .xterm, #view, #guide')) focusProgram();
  });

  // ---- The on-screen keys and the page's buttons ---------------------------

  // A button pressed by a pointer leaves the keyboard where it was; pressed
  // from the keyboard (Enter or Space on it), it keeps it. A tap acts when
  // the finger lifts: the browser may eat the click of a tap that follows a
  // swipe (it only stops the swipe), and the click that does come is the
  // same press.
  let tappedAt = -Infinity;  // when a finger last pressed a button (the buttons may be new since)
  function pressed(button, action) {
    let downOn = null;
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('pointerdown', (e) => {
      downOn = e.pointerType === 'mouse' ? null : e.pointerId;
    });
    button.addEventListener('pointerup', (e) => {
      if (e.pointerId !== downOn) return;
      downOn = null;
      tappedAt = e.timeStamp;
      action();
      focusProgram();
    });
    button.addEventListener('click', (e) => {
      e.preventDefault();
      if (e.timeStamp - tappedAt < 1000) return;
      action();
      if (e.detail !== 0) focusProgram();
    });
  }
  const keyLabels = [['0'], ['1'], ['2'], ['3'], ['4'], ['5'], ['6'], ['7'], ['8'], ['9'],
    ['Backspace', '\u232b'], ['Enter', '\u21b5 Enter'], ['Escape', 'Esc'], ['Ctrl-C', 'Ctrl-C']];
  let ctrlCButton = null;
  for (const [name, label] of keyLabels) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label || name;
    button.setAttribute('aria-label', name);
    if (name === 'Ctrl-C') {
      ctrlCButton = button;
      button.title = 'Stops the program: tap twice';
      pressed(button, breakKey);
    } else {
      pressed(button, () => type(textEncoder.encode(special[name] || name)));
    }
    keysRow.appendChild(button);
  }

  // The keys are shown where there is a touch screen (a tablet, a phone, a
  // laptop with one), and shown or hidden by their button.
  const touchScreen = window.matchMedia('(any-pointer: coarse)');
  const hasTouch = () => touchScreen.matches || navigator.maxTouchPoints > 0;
  let keysChosen = null;  // the user's own choice, once made
  function showKeys() {
    const shown = keysChosen === null ? hasTouch() : keysChosen;
    keysRow.hidden = !shown;
    showKeysButton.setAttribute('aria-pressed', String(shown));
    showKeysButton.textContent = shown ? 'Hide keys' : 'Keys';
    // With the keys on the page, the terminal calls up no keyboard of its own.
    terminal.textarea.setAttribute('inputmode', shown ? 'none' : 'text');
    view.classList.toggle('touch', hasTouch());
    fit();
  }
  touchScreen.addEventListener('change', showKeys);
  pressed(showKeysButton, () => {
    keysChosen = keysRow.hidden;
    showKeys();
  });

  // Full screen, where the browser offers it: the program and its keys.
  const whole = document.getElementById('page');
  fullScreenButton.hidden = !(document.fullscreenEnabled && whole.requestFullscreen);
  function toggleFullScreen() {
    if (fullScreenButton.hidden) return;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else whole.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }
  pressed(fullScreenButton, toggleFullScreen);
  // The screen on view as a file, as S typed on the canvas saves it.
  pressed(savePictureButton, () => type(new Uint8Array([0x53])));
  // The next set of colours, as P typed on the canvas shows it (the program
  // shows the screen again in them).
  pressed(coloursButton, () => type(new Uint8Array([0x50])));
  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fit();
  });

  // "About this lesson": the teacher's guide in a dialog over the page. The
  // keyboard goes into it and, when it closes (Esc, or its button), back to
  // where it was.
  const guide = document.getElementById('guide');
  const aboutButton = document.getElementById('about-lesson');
  let focusBeforeGuide = null;
  aboutButton.addEventListener('mousedown', (e) => e.preventDefault());
  aboutButton.addEventListener('click', (e) => {
    // Not the click that follows a tap on another button: the buttons may
    // have moved under the finger since (the picture's own come and go).
    if (guide.open || e.timeStamp - tappedAt < 1000) return;
    focusBeforeGuide = document.activeElement && document.activeElement !== document.body
      ? document.activeElement : aboutButton;
    guide.showModal();
    guide.scrollTop = 0;
    document.getElementById('guide-title').focus();
  });
  guide.addEventListener('close', () => {
    const back = focusBeforeGuide || aboutButton;
    focusBeforeGuide = null;
    if (back === canvas || terminalBox.contains(back)) focusProgram();
    else back.focus();
  });

  // ---- What the screen shows, changed by buttons -------------------------

  // A screen that can be changed names its values and their keys in its
  // caption ("... screen 2 of 4: 3 periods: ... Left/Right: periods, Home:
  // first values. ..."): the buttons beside it show the program's own values
  // and send the keys, as typed. On a screen the values do not change, the
  // caption says after them where they act ("2i added (the constant acts from
  // screen 3): ..."): their buttons are shown inactive, the note beside them
  // (a key still changes the value, as on the keyboard).
  const valueKeys = [
    { keys: 'Left/Right', less: '\x1b[D', more: '\x1b[C' },
    { keys: 'Up/Down', less: '\x1b[B', more: '\x1b[A' },
  ];
  const Home = '\x1b[H';
  let valuesShown = '';
  function parseValues(text) {
    const m = /^.+? - screen \d+ of \d+: (.*)$/.exec(text);
    if (!m) return null;
    const rest = m[1];
    let said = rest.slice(0, Math.max(0, rest.indexOf(': ')));
    const acts = / \(the [^()]+ (acts from screen \d+)\)$/.exec(said);
    if (acts) said = said.slice(0, acts.index);
    const values = said.split(', ');
    const parameters = [];
    valueKeys.forEach((k, n) => {
      const named = new RegExp(`${k.keys}: ([^,.]+)`).exec(rest);
      if (named && values[n]) parameters.push({ ...k, name: named[1], value: values[n], acts: acts ? acts[1] : '' });
    });
    return parameters.length && /Home: /.test(rest) ? parameters : null;
  }
  const ActsId = 'values-acts';
  function showValues(text) {
    const parameters = parseValues(text);
    const names = parameters ? parameters.map((p) => p.name).join('\n') : '';
    valuesRow.hidden = !parameters;
    // The same parameters: only their values and where they act change (the
    // buttons stay, and with them the keyboard on one).
    if (names === valuesShown) {
      if (parameters) {
        valuesRow.querySelectorAll('output').forEach((o, n) => { o.textContent = parameters[n].value; });
        showActs(parameters[0].acts);
      }
      return;
    }
    valuesShown = names;
    valuesRow.replaceChildren();
    if (!parameters) return;
    for (const p of parameters) {
      const group = document.createElement('span');
      group.className = 'value';
      const less = valueButton('\u25c0', `${p.name}: less`, p.less);
      const more = valueButton('\u25b6', `${p.name}: more`, p.more);
      less.classList.add('step');
      more.classList.add('step');
      const shown = document.createElement('output');
      shown.textContent = p.value;
      shown.setAttribute('aria-label', p.name);
      group.append(less, shown, more);
      valuesRow.appendChild(group);
    }
    const note = document.createElement('span');
    note.id = ActsId;
    note.className = 'acts';
    valuesRow.appendChild(note);
    valuesRow.appendChild(valueButton('Reset', 'First values', Home));
    showActs(parameters[0].acts);
  }
  // Where the values act, on a screen they do not change ("acts from screen
  // 3"): their buttons inactive (still focusable, still pressed), described
  // by the note; nothing where they act.
  function showActs(acts) {
    const note = document.getElementById(ActsId);
    note.textContent = acts;
    note.hidden = !acts;
    for (const button of valuesRow.querySelectorAll('button.step')) {
      if (acts) {
        button.setAttribute('aria-disabled', 'true');
        button.setAttribute('aria-describedby', ActsId);
      } else {
        button.removeAttribute('aria-disabled');
        button.removeAttribute('aria-describedby');
      }
    }
  }
  function valueButton(label, name, keys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.setAttribute('aria-label', name);
    pressed(button, () => type(textEncoder.encode(keys)));
    return button;
  }

  // ---- The status line -----------------------------------------------------

  // A phone held upright: the pictures are larger the other way round.
  const upright = window.matchMedia('(pointer: coarse) and (orientation: portrait) and (max-width: 599px)');
  upright.addEventListener('change', () => showStatus());
  function showStatus() {
    const text = breakArmed ? 'Press Ctrl-C again to stop the program'
      : upright.matches ? 'Turn the phone sideways for larger pictures.' : '';
    if (statusLine.textContent !== text) statusLine.textContent = text;
  }

  // ---- The bell ------------------------------------------------------------

  // Flashed and sounded at most four times a second: rings in between are
  // merged into the next one.
  const BellGapMs = 250;
  let lastSound = -Infinity;
  let pendingBell = null;
  let audio = null;
  function bell() {
    state.bells++;
    if (pendingBell) return;
    const wait = lastSound + BellGapMs - performance.now();
    if (wait <= 0) sound();
    else {
      state.bellPending = true;
      pendingBell = setTimeout(() => {
        pendingBell = null;
        sound();
      }, wait);
    }
  }
  function sound() {
    state.bellPending = false;
    lastSound = performance.now();
    state.sounded.push(lastSound);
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

  // The room the terminal or the canvas has: the page's width (the layout
  // viewport, which on a phone is the screen's) and its height less the lines
  // and the buttons around it.
  function room() {
    const root = document.documentElement;
    const style = getComputedStyle(whole);
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const around = bar.offsetHeight + statusLine.offsetHeight + (state.canvasShown && !state.beside ? head.offsetHeight : 0);
    return { width: root.clientWidth - across - 6, height: root.clientHeight - down - around - 6 };
  }

  // The terminal: the largest font at which its 80 x 25 cells fit, measured
  // as drawn (never below 6 px, about 13 device pixels a line on a phone).
  const MinFont = 6;
  function setFont(size) {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    state.fontSize = size;
  }
  function grid() {
    return terminal.element.querySelector('.xterm-screen').getBoundingClientRect();
  }
  // The grid's size at each font size once measured, while the pixel ratio
  // stays: a fit looks sizes up rather than trying them on the terminal, each
  // change of its font costing it a new layout (some 10 ms).
  const gridSizes = new Map();
  let gridSizesRatio = 0;
  function forgetGridSizes() {
    gridSizes.clear();
  }
  function fitTerminal(r) {
    if (gridSizesRatio !== window.devicePixelRatio) {
      forgetGridSizes();
      gridSizesRatio = window.devicePixelRatio;
    }
    // A font size, and whether the grid it gives fits; the grid is measured as
    // the terminal lays it out (a page in the background may not re-lay it:
    // then the size that was there stays).
    const tryFont = (size) => {
      const known = gridSizes.get(size);
      if (known) return { changed: true, fits: known.width <= r.width && known.height <= r.height, g: known };
      const before = grid();
      setFont(size);
      const g = grid();
      const changed = g.width !== before.width || g.height !== before.height;
      if (changed) gridSizes.set(size, { width: g.width, height: g.height });
      return { changed, fits: g.width <= r.width && g.height <= r.height, g };
    };
    if (!gridSizes.has(terminal.options.fontSize)) {
      const now = grid();
      if (now.width && now.height) gridSizes.set(terminal.options.fontSize, { width: now.width, height: now.height });
    }
    let size = terminal.options.fontSize;
    let g = grid();
    if (!g.width || !g.height) return;
    for (let k = 0; k < 4; k++) {
      const next = Math.max(MinFont, Math.floor(size * Math.min(r.width / g.width, r.height / g.height)));
      if (next === size) break;
      const t = tryFont(next);
      if (!t.changed) return;
      size = next;
      g = t.g;
    }
    while (size > MinFont && !(g.width <= r.width && g.height <= r.height)) {
      const t = tryFont(size - 1);
      size--;
      g = t.g;
      if (!t.changed) break;
    }
    for (let k = 0; k < 8; k++) {
      const t = tryFont(size + 1);
      if (!t.changed || !t.fits) break;
      size++;
    }
    setFont(size);
    // Sizes known from before that the terminal no longer gives (its font's
    // metrics changed): measured anew from the next fit on.
    const known = gridSizes.get(size);
    const now = grid();
    if (known && (known.width !== now.width || known.height !== now.height)) forgetGridSizes();
  }

  // The canvas: the largest scale at which the frame fits; a whole number of
  // device pixels per pixel where that fills at least 85 % of the room, else
  // the fit itself (sharp pixels above one device pixel each, smooth below).
  function fitCanvas(r) {
    const ratio = window.devicePixelRatio || 1;
    const fitted = Math.max(0.1, Math.min(r.width / Width, r.height / Height));
    const wholePixels = Math.floor(fitted * ratio);
    const scale = wholePixels >= 1 && wholePixels >= 0.85 * fitted * ratio ? wholePixels / ratio : fitted;
    state.scale = scale;
    for (const box of [view, canvas, marks]) {
      box.style.width = Width * scale + 'px';
      box.style.height = Height * scale + 'px';
    }
    canvas.classList.toggle('sharp', scale * ratio > 1);
    marks.classList.toggle('sharp', scale * ratio > 1);
    zoomTo(state.zoom, zoomAt.x, zoomAt.y);
  }

  // Beside the terminal: side by side where that gives the picture at least
  // the size it has below the terminal, else below it. The split gives both
  // the same height side by side, the same width one below the other (as the
  // terminal's grid measures at its font now); then the terminal takes the
  // largest font that fits its share, and the canvas fits what is left, by
  // the rules above. The caption above the canvas wraps in the width the
  // picture has: what the terminal leaves beside it, or the page's below it.
  const Gap = 8;  // between the terminal and the picture (#area.beside)
  function fitBeside(r) {
    const g0 = grid();
    if (!g0.width || !g0.height) return;
    const across = g0.width / state.fontSize;
    const down = g0.height / state.fontSize;
    let layout = 'side';
    let scale = 0.1;
    let headHeight = head.offsetHeight;
    for (let k = 0; k < 3; k++) {
      const side = Math.min((r.width - Gap - (across * headHeight) / down) / ((across * Height) / down + Width),
        (r.height - headHeight) / Height);
      const below = Math.min(r.width / Width, (r.height - Gap - headHeight) / ((down * Width) / across + Height));
      layout = side >= below ? 'side' : 'below';
      scale = Math.max(0.1, side, below);
      head.style.maxWidth = layout === 'side' ? Width * scale + 'px' : '';
      const h = head.offsetHeight;
      if (h === headHeight) break;
      headHeight = h;
    }
    state.layout = layout;
    area.classList.toggle('below', layout === 'below');
    fitTerminal(layout === 'side' ? { width: r.width - Gap - Width * scale, height: r.height }
      : { width: r.width, height: r.height - Gap - headHeight - Height * scale });
    // The terminal's box, as laid out (its grid, and a scroll bar where it has one).
    const t = terminalBox.getBoundingClientRect();
    const width = layout === 'side' ? r.width - Gap - t.width : r.width;
    head.style.maxWidth = layout === 'side' ? width + 'px' : '';
    fitCanvas({ width, height: (layout === 'side' ? r.height : r.height - Gap - t.height) - head.offsetHeight });
  }

  function fit() {
    if (state.beside) fitBeside(room());
    else if (state.canvasShown) fitCanvas(room());
    else fitTerminal(room());
  }
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  new ResizeObserver(() => fit()).observe(bar);
  if (document.fonts) {
    document.fonts.ready.then(() => {
      forgetGridSizes();
      fit();
    });
  }
  document.addEventListener('visibilitychange', fit);

  // ---- Zoom and pan on a touch screen --------------------------------------

  // Two fingers zoom the picture (1 to 8 times) about the point between them,
  // one moves a zoomed picture, a tap is Enter; "Fit picture" goes back.
  const MaxZoom = 8;
  const TapSlop = 10;
  const zoomAt = { x: 0, y: 0 };  // the picture's offset in the view, CSS pixels
  const touches = new Map();
  let gesture = null;
  function zoomTo(zoom, x, y) {
    const w = view.clientWidth || Width * state.scale;
    const h = view.clientHeight || Height * state.scale;
    zoom = Math.min(MaxZoom, Math.max(1, zoom));
    if (zoom < 1.01) zoom = 1;
    zoomAt.x = Math.min(0, Math.max(w - w * zoom, x));
    zoomAt.y = Math.min(0, Math.max(h - h * zoom, y));
    if (zoom === 1) zoomAt.x = zoomAt.y = 0;
    state.zoom = zoom;
    canvas.style.transform = zoom === 1 ? '' : `translate(${zoomAt.x}px, ${zoomAt.y}px) scale(${zoom})`;
    marks.style.transform = canvas.style.transform;
    fitButton.hidden = zoom === 1;
  }
  function spread() {
    const points = [...touches.values()];
    const box = view.getBoundingClientRect();
    const x = points.reduce((s, p) => s + p.x, 0) / points.length - box.left;
    const y = points.reduce((s, p) => s + p.y, 0) / points.length - box.top;
    const apart = points.length > 1 ? Math.hypot(points[0].x - points[1].x, points[0].y - points[1].y) : 0;
    return { x, y, apart };
  }
  function beginGesture(moved, several) {
    gesture = { ...spread(), zoom: state.zoom, left: zoomAt.x, top: zoomAt.y, moved, several };
  }
  view.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse') return;
    view.setPointerCapture(e.pointerId);
    touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    beginGesture(touches.size > 1 || (gesture !== null && gesture.moved), touches.size > 1 || (gesture !== null && gesture.several));
  });
  view.addEventListener('pointermove', (e) => {
    if (!touches.has(e.pointerId) || !gesture) return;
    touches.set(e.pointerId, { x: e.clientX, y: e.clientY });
    const now = spread();
    if (Math.hypot(now.x - gesture.x, now.y - gesture.y) > TapSlop) gesture.moved = true;
    if (touches.size > 1 && gesture.apart > 0) {
      const zoom = Math.min(MaxZoom, Math.max(1, gesture.zoom * (now.apart / gesture.apart)));
      // The point of the picture under the fingers stays under them.
      const px = (gesture.x - gesture.left) / gesture.zoom;
      const py = (gesture.y - gesture.top) / gesture.zoom;
      zoomTo(zoom, now.x - px * zoom, now.y - py * zoom);
    } else if (gesture.moved) {
      zoomTo(state.zoom, gesture.left + now.x - gesture.x, gesture.top + now.y - gesture.y);
    }
  });
  function endTouch(e) {
    if (!touches.delete(e.pointerId)) return;
    if (touches.size > 0) {
      beginGesture(true, true);
      return;
    }
    const tap = gesture && !gesture.moved && !gesture.several && e.type === 'pointerup';
    gesture = null;
    if (tap) {
      // A tap on a cell or a swatch shows its value (until the next tap or
      // screen); anywhere else it is Enter.
      const text = readAt(framePoint(e.clientX, e.clientY));
      if (text) showReading(text, 'tap', true);
      else type(new Uint8Array([Enter]));
      focusProgram();
    }
  }
  view.addEventListener('pointerup', endTouch);
  view.addEventListener('pointercancel', endTouch);
  pressed(fitButton, () => zoomTo(1, 0, 0));

  // ---- The values under the pointer ------------------------------------------

  // The program reads them out (the reader handed over with the canvas); the
  // line above the canvas shows the text where there is one, the screen's
  // caption otherwise. The latest of the pointer, a tap and the keyboard's
  // cell decides; a screen drawn anew shows its caption until the mouse moves
  // from where it rests. Only what is asked for on purpose (a tap, a key) is
  // said to a screen reader: a mouse moved across the picture would otherwise
  // talk at every cell it passes, over the caption said for each new screen.
  let readoutAt = null;  // (x, y) of the frame -> text, while the canvas shows
  let pointerAt = null;  // where the mouse is over the picture (client coordinates)
  let pointerText = '';  // what it read out there
  let mouseAt = null;    // where the mouse was last seen on the page (client coordinates)
  let restingAt = null;  // where it was when the screen on view was drawn anew, until it moves
  function framePoint(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    if (!box.width || !box.height) return null;
    return { x: Math.floor(((clientX - box.left) * Width) / box.width), y: Math.floor(((clientY - box.top) * Height) / box.height) };
  }
  function readAt(p) {
    if (!p || !readoutAt || p.x < 0 || p.y < 0 || p.x >= Width || p.y >= Height) return '';
    return readoutAt(p.x, p.y);
  }
  function showReading(text, from, say) {
    state.reading = text;
    state.readingFrom = text ? from : '';
    if (readingLine.textContent !== text) readingLine.textContent = text;
    readingLine.hidden = !text;
    if (say) saidLine.textContent = text;
  }
  function pointerMoved(clientX, clientY) {
    pointerAt = { x: clientX, y: clientY };
    const text = readAt(framePoint(clientX, clientY));
    if (text === pointerText) return;
    pointerText = text;
    if (text || state.readingFrom === 'pointer') showReading(text, 'pointer');
    else if (state.readingFrom === 'keyboard' || state.readingFrom === 'tap') showReading('', '');
  }
  document.addEventListener('pointermove', (e) => {
    if (e.pointerType === 'mouse') mouseAt = { x: e.clientX, y: e.clientY };
  }, true);
  view.addEventListener('pointermove', (e) => {
    if (e.pointerType !== 'mouse') return;
    if (restingAt) {
      // A move to where the mouse rests (as a browser may report one when
      // the page changes under it) is none.
      if (e.clientX === restingAt.x && e.clientY === restingAt.y) return;
      restingAt = null;
    }
    pointerMoved(e.clientX, e.clientY);
  });
  view.addEventListener('pointerleave', (e) => {
    if (e.pointerType !== 'mouse') return;
    pointerAt = null;
    pointerText = '';
    if (state.readingFrom === 'pointer') showReading('', '');
  });
  // A new frame (or none): nothing chosen, nothing tapped. A screen drawn
  // anew has its caption until the mouse moves; the same one shown again is
  // read where the mouse is (unless it still rests since the last was drawn).
  function newScreen(anew) {
    drawOutline(null);
    pointerText = '';
    showReading('', '');
    saidLine.textContent = '';
    if (anew) restingAt = mouseAt;
    else if (pointerAt && !restingAt) pointerMoved(pointerAt.x, pointerAt.y);
  }
  // The keyboard's cell outlined on the overlay: a white ring round it and a
  // black one round that, so that it shows on every colour.
  function drawOutline(rect) {
    if (state.chosen) marksContext.clearRect(0, 0, Width, Height);
    state.chosen = rect;
    if (!rect) return;
    const ring = (d, colour) => {
      marksContext.strokeStyle = colour;
      marksContext.lineWidth = 1;
      marksContext.strokeRect(rect.left - d + 0.5, rect.top - d + 0.5, rect.right - rect.left + 2 * d, rect.bottom - rect.top + 2 * d);
    };
    ring(1, '#fff');
    ring(2, '#fff');
    ring(3, '#000');
  }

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
    // Bytes straight to the program, as the terminal hands them on.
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
  showStatus();
  start();
})();
