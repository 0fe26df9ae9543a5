// The keyboard's keys for the program: typed in the terminal (which hands
// them on), on the canvas, or while nothing on the page has the keyboard; F11
// and Alt-Enter on the canvas for full screen; Ctrl-C copying a selection,
// else the break key, confirmed by a second press within two seconds.
// Uses ctx.terminal, ctx.run (the keys typed), ctx.canvas, ctx.access,
// ctx.buttons (full screen, the guide), and ctx.breakAsked (the confirmation
// shown while it is asked for).
function createKeyboard(ctx) {
  const { terminal } = ctx;
  const canvas = document.getElementById('screen');

  // Ctrl-C from the user (the keyboard without a selection, or the on-screen
  // key): a copy habit or a stray tap must not end a lesson, so the first
  // only asks, and a second within two seconds breaks.
  const BreakConfirmMs = 2000;
  let breakArmed = null;
  function breakKey() {
    if (!ctx.run.running()) return;
    if (breakArmed) {
      disarmBreak();
      ctx.run.type(new Uint8Array([CtrlC]));
      return;
    }
    breakArmed = setTimeout(disarmBreak, BreakConfirmMs);
    ctx.breakAsked(true);
  }
  function disarmBreak() {
    if (!breakArmed) return;
    clearTimeout(breakArmed);
    breakArmed = null;
    ctx.breakAsked(false);
  }

  // The bytes a terminal sends for a key pressed while the canvas shows.
  function keyBytes(e) {
    if (e.metaKey) return null;
    if (e.ctrlKey && !e.altKey && e.key.length === 1) {
      const c = e.key.toUpperCase().charCodeAt(0);
      return c >= 64 && c < 96 ? new Uint8Array([c - 64]) : null;
    }
    if (e.key === 'Tab' && e.shiftKey) return textEncoder.encode('\x1b[Z');
    if (KeyBytes[e.key] !== undefined) return textEncoder.encode(KeyBytes[e.key]);
    if (e.key.length === 1 && !e.ctrlKey) return textEncoder.encode(e.key);
    return null;
  }
  const isBreak = (e) => e.ctrlKey && !e.altKey && !e.metaKey && (e.key === 'c' || e.key === 'C');
  // F11 and Alt-Enter on the canvas: the page's full screen, as its button.
  const isFullScreenKey = (e) => !e.ctrlKey && !e.metaKey &&
    ((e.key === 'F11' && !e.altKey) || (e.key === 'Enter' && e.altKey));

  // The keys typed on the canvas, and those typed while nothing on the page
  // has the keyboard (a click beside the program): they go to the program,
  // which takes the keyboard back.
  document.addEventListener('keydown', (e) => {
    const target = e.target;
    if (ctx.buttons.guideOpen()) return;  // the guide's own keys (Esc closes it)
    const onCanvas = ctx.canvas.shown() && target === canvas;
    const nowhere = target === document.body || target === document.documentElement || !target.closest('button, .xterm');
    if (!onCanvas && !nowhere) return;
    if (onCanvas && isFullScreenKey(e)) {
      // A key pressed is a gesture of the user's: the browser lets it ask.
      e.preventDefault();
      if (!e.repeat) ctx.buttons.toggleFullScreen();
      return;
    }
    if (isBreak(e)) {
      e.preventDefault();
      breakKey();
    } else {
      const bytes = keyBytes(e);
      if (!bytes) return;
      e.preventDefault();
      ctx.run.type(bytes);
    }
    if (!onCanvas) ctx.access.focusProgram();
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
  terminal.onData((data) => ctx.run.type(textEncoder.encode(data)));
  terminal.onBinary((data) => ctx.run.type(Uint8Array.from(data, (c) => c.charCodeAt(0) & 255)));

  return { breakKey, disarmBreak };
}
