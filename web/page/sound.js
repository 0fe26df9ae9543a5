// Option 1's sound, through the browser's Web Audio: the program's samples
// (16-bit, mono, at its rate) as one buffer played from its start, in place of
// any sound playing, and stopped when the program says (a key or a button at
// the picture) or its run ends. A browser lets a page's sound start only after
// a gesture of the user's: a key or a press while option 1's picture is shown
// makes the audio context (at the first) and resumes it, so that the sound the
// program starts a moment later, from a task of its own, is heard. Once
// nothing plays the context is suspended again, and costs nothing.
// Uses ctx.canvas (whether option 1's picture is shown); notes in ctx.probe.
function createSound(ctx) {
  const { probe } = ctx;
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  let audio = null;   // the context, once made
  let source = null;  // the buffer playing, while it plays

  function context() {
    if (!audio && AudioContextType) {
      try {
        audio = new AudioContextType();
      } catch (e) {
        audio = null;
      }
    }
    return audio;
  }
  function resume() {
    const a = context();
    if (a && a.state === 'suspended') a.resume().catch(() => {});
  }
  function idle() {
    if (audio && !source && audio.state === 'running') audio.suspend().catch(() => {});
  }
  const gesture = () => {
    if (source || ctx.canvas.beside()) resume();
  };
  for (const event of ['keydown', 'pointerdown', 'pointerup']) document.addEventListener(event, gesture, true);

  // Whether the page can play sound at all.
  const ready = () => Boolean(AudioContextType);

  // `samples`: an Int16Array of the page's own; true where they are on their
  // way to be heard.
  function play(samples, rate) {
    stop();
    const a = context();
    if (!a || !samples.length) return false;
    let buffer;
    try {
      buffer = a.createBuffer(1, samples.length, rate);
    } catch (e) {
      return false;  // a rate the browser does not take
    }
    const data = buffer.getChannelData(0);
    for (let k = 0; k < samples.length; k++) data[k] = samples[k] / 32768;
    const node = a.createBufferSource();
    node.buffer = buffer;
    node.connect(a.destination);
    node.onended = () => {
      if (source !== node) return;
      source = null;
      probe.soundPlaying = false;
      node.disconnect();
      idle();
    };
    resume();
    node.start();
    source = node;
    probe.sounds++;
    probe.soundPlaying = true;
    probe.soundStartedAt = performance.now();
    probe.soundBuffer = { rate: buffer.sampleRate, samples: data };
    return true;
  }
  function stop() {
    if (!source) return;
    const node = source;
    source = null;
    node.onended = null;
    node.stop();
    node.disconnect();
    probe.soundsStopped++;
    probe.soundPlaying = false;
    idle();
  }

  return { ready, play, stop, playing: () => Boolean(source) };
}
