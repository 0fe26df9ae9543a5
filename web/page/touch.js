// Touch: the row of on-screen keys (0-9, Backspace, Enter, Esc, Ctrl-C),
// shown where there is a touch screen and shown or hidden by the Keys
// button, at option 1's lab without the digits (its buttons are its keys,
// and a phone's room is the picture's); on the picture two fingers zoom (1 to 8 times) about the point
// between them, one moves a zoomed picture, a tap reads a cell out or is
// Enter; "Fit picture" goes back.
// Uses ctx.terminal, ctx.run (the keys typed), ctx.keyboard (Ctrl-C),
// ctx.buttons (how a button is pressed), ctx.readout (a tap's reading),
// ctx.fitting and ctx.access; notes the zoom in ctx.probe.
function createTouch(ctx) {
  const { probe } = ctx;
  const keysRow = document.getElementById('keys');
  const showKeysButton = document.getElementById('show-keys');
  const view = document.getElementById('view');
  const canvas = document.getElementById('screen');
  const marks = document.getElementById('marks');
  const fitButton = document.getElementById('fit-picture');

  const keyLabels = [['0'], ['1'], ['2'], ['3'], ['4'], ['5'], ['6'], ['7'], ['8'], ['9'],
    ['Backspace', '\u232b'], ['Enter', '\u21b5 Enter'], ['Escape', 'Esc'], ['Ctrl-C', 'Ctrl-C']];
  let ctrlCButton = null;
  const lineKeys = [];  // the digits and Backspace
  for (const [name, label] of keyLabels) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label || name;
    button.setAttribute('aria-label', name);
    if (name === 'Ctrl-C') {
      ctrlCButton = button;
      button.title = 'Stops the program: tap twice';
      ctx.buttons.pressed(button, () => ctx.keyboard.breakKey());
    } else {
      ctx.buttons.pressed(button, () => ctx.run.type(textEncoder.encode(KeyBytes[name] || name)));
    }
    keysRow.appendChild(button);
    if (name.length === 1 || name === 'Backspace') lineKeys.push(button);
  }
  // At option 1's lab (its picture beside the text, with values) the keys are
  // Enter, Esc and Ctrl-C.
  function atLab(lab) {
    if (lineKeys[0].hidden === lab) return;
    for (const button of lineKeys) button.hidden = lab;
    ctx.fitting.fit();
  }
  // Ctrl-C waits for its confirmation: its key shows it.
  function breakAsked(asked) {
    ctrlCButton.classList.toggle('armed', asked);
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
    ctx.terminal.textarea.setAttribute('inputmode', shown ? 'none' : 'text');
    view.classList.toggle('touch', hasTouch());
    ctx.fitting.fit();
  }
  touchScreen.addEventListener('change', showKeys);
  ctx.buttons.pressed(showKeysButton, () => {
    keysChosen = keysRow.hidden;
    showKeys();
  });

  const MaxZoom = 8;
  const TapSlop = 10;
  let zoom = 1;                   // on top of the canvas's fitted scale
  const zoomAt = { x: 0, y: 0 };  // the picture's offset in the view, CSS pixels
  const touches = new Map();
  let gesture = null;
  function zoomTo(to, x, y) {
    const w = view.clientWidth || Width * ctx.fitting.scale();
    const h = view.clientHeight || Height * ctx.fitting.scale();
    zoom = Math.min(MaxZoom, Math.max(1, to));
    if (zoom < 1.01) zoom = 1;
    zoomAt.x = Math.min(0, Math.max(w - w * zoom, x));
    zoomAt.y = Math.min(0, Math.max(h - h * zoom, y));
    if (zoom === 1) zoomAt.x = zoomAt.y = 0;
    probe.zoom = zoom;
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
    gesture = { ...spread(), zoom, left: zoomAt.x, top: zoomAt.y, moved, several };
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
      const to = Math.min(MaxZoom, Math.max(1, gesture.zoom * (now.apart / gesture.apart)));
      // The point of the picture under the fingers stays under them.
      const px = (gesture.x - gesture.left) / gesture.zoom;
      const py = (gesture.y - gesture.top) / gesture.zoom;
      zoomTo(to, now.x - px * to, now.y - py * to);
    } else if (gesture.moved) {
      zoomTo(zoom, gesture.left + now.x - gesture.x, gesture.top + now.y - gesture.y);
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
      // A tap on a cell or a swatch shows its value; anywhere else it is Enter.
      if (!ctx.readout.tap(e.clientX, e.clientY)) ctx.run.type(new Uint8Array([Enter]));
      ctx.access.focusProgram();
    }
  }
  view.addEventListener('pointerup', endTouch);
  view.addEventListener('pointercancel', endTouch);
  ctx.buttons.pressed(fitButton, () => zoomTo(1, 0, 0));

  return {
    showKeys,
    atLab,
    breakAsked,
    zoomTo,
    // The zoom kept where the picture's scale changed.
    rezoom: () => zoomTo(zoom, zoomAt.x, zoomAt.y),
  };
}
