// The program's runs: each started with the bridge it calls (ctx.bridge),
// fed the keys typed (queued until it takes them), woken from its waits for
// a key in a task of its own, and ended (its exit status, or an error of the
// page's own): the terminal says how, and Enter starts it again.
// Uses ctx.terminal, ctx.lines, ctx.bridge, ctx.canvas, ctx.sound,
// ctx.keyboard, ctx.access and notes in ctx.probe.
function createRun(ctx) {
  const { terminal, probe } = ctx;
  // What the program wrote, run by run, kept only when the address asks for
  // it (?record): the tests compare it with what the native program writes.
  const recording = new URLSearchParams(location.search).has('record');
  let running = false;
  let queued = [];     // key bytes for the program, oldest first
  let waiter = null;   // the suspended program's wake-up and its timer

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
  window.addEventListener('error', (e) => failure(e.error || e.message));
  window.addEventListener('unhandledrejection', (e) => failure(e.reason));

  function write(bytes) {
    if (recording && probe.runs.length) probe.runs[probe.runs.length - 1].push(bytes);
    terminal.write(bytes);
  }
  function takeKeys(into) {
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
  }
  function waitForKey(timeoutMs, wakeUp) {
    if (queued.length) {
      wakeUp();
      return;
    }
    probe.waiting = true;
    probe.waitedAt = performance.now();
    if (!probe.firstWaitAt) probe.firstWaitAt = probe.waitedAt;
    // A negative time: no timer, only a key (or the page) wakes it.
    const timer = timeoutMs < 0 ? null : setTimeout(() => resume(), timeoutMs);
    waiter = { wakeUp, timer };
  }
  function resume() {
    if (!waiter) return;
    const { wakeUp, timer } = waiter;
    waiter = null;
    clearTimeout(timer);
    probe.waiting = false;
    probe.resumes++;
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
    if (!running) return;
    running = false;
    probe.running = false;
    const message = error ? 'fourier-tutor ran into an error: ' + how : endMessage(how);
    if (error) probe.error = message;
    waiter = null;
    queued = [];
    ctx.keyboard.disarmBreak();
    ctx.sound.stop();
    ctx.canvas.show(false);
    terminal.write('', () => {
      probe.finalLines = ctx.lines();
      const lineStart = terminal.buffer.active.cursorX === 0 ? '' : '\r\n';
      terminal.write(lineStart + '\x1b[0m' + message + '\r\nPress Enter to start it again.\r\n');
    });
  }
  function ended(status) {
    probe.status = status;
    stopped(status, false);
  }

  function start() {
    running = true;
    probe.running = true;
    probe.status = null;
    probe.error = null;
    probe.finalLines = null;
    probe.waiting = false;
    probe.started++;
    if (recording) probe.runs.push([]);
    queued = [];
    waiter = null;
    terminal.reset();
    ctx.access.focusProgram();
    createFourierTutor({
      page: ctx.bridge,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onAbort: (what) => stopped(String(what), true),
    }).catch(failure);
  }

  // Key bytes from the user for the program; after its end, Enter starts it again.
  function type(bytes) {
    if (!running) {
      if (bytes.includes(Enter)) start();
      return;
    }
    queued.push(bytes);
    resume();
  }

  return { start, type, running: () => running, write, takeKeys, waitForKey, ended };
}
