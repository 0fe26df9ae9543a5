// The probe: everything the page's tests and its benchmark read, in one
// record (window.fourierTutor.probe), beside their ways to drive the page.
// The modules note in it what happens (counts, times, what was shown) and
// never go by it: the page's own state stays in its modules.
function createProbe() {
  return {
    // The program's runs.
    started: 0,         // runs started
    running: false,     // a run is under way
    status: null,       // the exit status of the last run, once it has ended
    error: null,        // the message of an error that stopped the program
    finalLines: null,   // the terminal's lines when the last run ended
    runs: [],           // per run: the bytes written, when the address asks for it (?record)
    // Its waits for a key.
    waiting: false,     // the program waits for a key and none is queued
    waitedAt: 0,        // when it last began to wait (performance.now())
    firstWaitAt: 0,     // when it first did after the page opened (the menu is shown)
    resumes: 0,         // times the waiting program was woken (a key, or the timer of its wait)
    // The canvas and the line above it.
    canvasShown: false,
    beside: false,      // the canvas stands beside the terminal (which stays)
    layout: '',         // beside it: 'side' (side by side) or 'below'
    shows: 0,           // times the canvas was put on the page
    presents: 0,        // frames put on the canvas
    presentedAt: 0,     // when the last one was (performance.now())
    caption: '',        // the line above the canvas
    reading: '',        // what that line shows in the caption's place ('' for the caption)
    // The fit and the zoom.
    fontSize: 16,       // the terminal's
    zoom: 1,            // the pinch zoom on top of the canvas's fitted scale
    // The bell.
    bells: 0,           // bells rung by the program
    sounded: [],        // when the bell was flashed and sounded (performance.now())
    bellPending: false, // a ring waits to be sounded
    // Option 1's sound.
    sounds: 0,          // sounds the program started
    soundsStopped: 0,   // of those, stopped before their end
    soundPlaying: false,
    soundStartedAt: 0,  // when the last was started (performance.now())
    soundBuffer: null,  // the last one as played: { rate, samples } (a Float32Array, -1 to 1)
  };
}

// window.fourierTutor: the probe, and the tests' ways to drive the page and
// read its terminal. `type` takes bytes, `lines` and `flushed` are the
// terminal's (web/page/terminal.js).
function exposeProbe(probe, { type, lines, flushed }) {
  window.fourierTutor = {
    probe,
    // Bytes straight to the program, as the terminal hands them on.
    type: (text) => type(textEncoder.encode(text)),
    // The bytes the program wrote in a run (the last one by default), as a
    // string of character codes 0..255.
    transcript(run) {
      const chunks = probe.runs[run === undefined ? probe.runs.length - 1 : run] || [];
      let s = '';
      for (const c of chunks) for (let k = 0; k < c.length; k += 8192) s += String.fromCharCode.apply(null, c.subarray(k, k + 8192));
      return s;
    },
    lines,
    // Resolves once the terminal has shown everything written to it.
    flushed,
  };
}
