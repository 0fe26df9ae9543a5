// What every module of the page's script shares: the sizes of the terminal
// and of a frame, the bytes of a few keys, and the text encoder. Constants
// only: each module keeps its own state inside its factory.
const Columns = 80;
const Rows = 25;
const Width = 640;
const Height = 480;
const Enter = 13;
const CtrlC = 3;
const textEncoder = new TextEncoder();

// The bytes a terminal sends for a key that is not a character (typed on the
// canvas, or an on-screen key).
const KeyBytes = {
  Enter: '\r', Backspace: '\x7f', Tab: '\t', Escape: '\x1b',
  ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D',
  Home: '\x1b[H', End: '\x1b[F', Insert: '\x1b[2~', Delete: '\x1b[3~', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
  F1: '\x1bOP', F2: '\x1bOQ', F3: '\x1bOR', F4: '\x1bOS', F5: '\x1b[15~', F6: '\x1b[17~', F7: '\x1b[18~',
  F8: '\x1b[19~', F9: '\x1b[20~', F10: '\x1b[21~', F11: '\x1b[23~', F12: '\x1b[24~',
};
