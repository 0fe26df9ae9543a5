// The terminal's bell: the picture (or the terminal) flashed and a short tone
// sounded, at most four times a second; rings in between are merged into the
// next one. Notes the rings and the sounds in ctx.probe.
function createBell(ctx) {
  const { probe } = ctx;
  const area = document.getElementById('area');
  const BellGapMs = 250;
  let lastSound = -Infinity;
  let pendingBell = null;
  let audio = null;

  function bell() {
    probe.bells++;
    if (pendingBell) return;
    const wait = lastSound + BellGapMs - performance.now();
    if (wait <= 0) sound();
    else {
      probe.bellPending = true;
      pendingBell = setTimeout(() => {
        pendingBell = null;
        sound();
      }, wait);
    }
  }
  function sound() {
    probe.bellPending = false;
    lastSound = performance.now();
    probe.sounded.push(lastSound);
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
  ctx.terminal.onBell(bell);
}
