// The page around the program: the terminal (80 x 25) and the canvas that
// takes its place while a graphics screen is open (or stands beside it, for
// option 1's picture), the values read out under the pointer, the keyboard
// they share, the on-screen keys for touch screens, the bell, the fitting to
// every size of screen, and the program started, and started again after it
// ends.
//
// Each concern is a module of web/page/, a factory that keeps its state to
// itself and is handed the page's context `ctx`: what the modules share, and
// all they share (web/assemble.mjs joins them and this file in one closure).
// The modules call one another only through the context's members, once
// every one is made (at an event, or from the start below):
//   probe        what the tests read (probe.js), noted by the modules
//   terminal, terminalBox, lines, flushed   the terminal (terminal.js)
//   access       the keyboard's place, F6, what is said (access.js)
//   buttons      how buttons are pressed; the page's row, the guide (buttons.js)
//   values       the value buttons beside the caption (values.js)
//   status       the status line (status.js)
//   breakAsked   a Ctrl-C waits for its confirmation (to the status line and the Ctrl-C key)
//   keyboard     the keys, Ctrl-C's break (keyboard.js)
//   readout      the caption's line, readings, the chosen cell (readout.js)
//   fitting      the terminal's font, the canvas's scale (fitting.js)
//   touch        the on-screen keys, zoom, taps (touch.js)
//   canvas       the canvas shown, where, and its frames (canvas.js)
//   sound        option 1's sound, through Web Audio (sound.js)
//   run          the program's runs, its keys and waits (run.js)
//   bridge       what the program calls, Module.page (bridge.js)
const ctx = { probe: createProbe(), ...createTerminal() };
ctx.access = createAccess(ctx);
ctx.buttons = createButtons(ctx);
ctx.values = createValues(ctx);
ctx.status = createStatus();
ctx.keyboard = createKeyboard(ctx);
createBell(ctx);
ctx.readout = createReadout(ctx);
ctx.fitting = createFitting(ctx);
ctx.touch = createTouch(ctx);
ctx.breakAsked = (asked) => {
  ctx.touch.breakAsked(asked);
  ctx.status.breakAsked(asked);
};
ctx.canvas = createCanvas(ctx);
ctx.sound = createSound(ctx);
ctx.run = createRun(ctx);
ctx.bridge = createBridge(ctx);
Object.freeze(ctx);
exposeProbe(ctx.probe, { type: ctx.run.type, lines: ctx.lines, flushed: ctx.flushed });

ctx.touch.showKeys();
ctx.status.show();
ctx.run.start();
