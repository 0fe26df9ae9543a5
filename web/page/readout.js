// The line above the canvas: the screen's caption (announced, and the
// picture's name), or in its place the value read out under the mouse, at a
// tap or at the cell chosen with Tab; that cell outlined over the picture.
// The program reads the values out (the reader handed over with the canvas).
// The latest of the pointer, a tap and the keyboard's cell decides; a screen
// drawn anew shows its caption until the mouse moves from where it rests.
// Only what is asked for on purpose (a tap, a key) is said to a screen
// reader: a mouse moved across the picture would otherwise talk at every
// cell it passes, over the caption said for each new screen.
// Uses ctx.values, ctx.fitting, ctx.access; notes in ctx.probe.
function createReadout(ctx) {
  const { probe } = ctx;
  const captionLine = document.getElementById('caption');
  const readingLine = document.getElementById('reading');
  const view = document.getElementById('view');
  const canvas = document.getElementById('screen');
  const marks = document.getElementById('marks').getContext('2d');
  let readoutAt = null;    // (x, y) of the frame -> text, while the canvas shows
  let readingFrom = '';    // who asked for the reading shown: 'pointer', 'tap' or 'keyboard'
  let chosen = null;       // the outlined cell, in frame pixels (both corners included)
  let pointerAt = null;    // where the mouse is over the picture (client coordinates)
  let pointerText = '';    // what it read out there
  let mouseAt = null;      // where the mouse was last seen on the page (client coordinates)
  let restingAt = null;    // where it was when the screen on view was drawn anew, until it moves

  // What the screen shows, on the line above the canvas (announced to a
  // screen reader), and the picture's name; its values' buttons beside it,
  // from what the screen is (`info`).
  function caption(text, info) {
    probe.caption = text;
    captionLine.textContent = text;
    canvas.setAttribute('aria-label', text);
    ctx.values.show(info);
    ctx.fitting.fit();
  }
  function canvasShown(shown, reader) {
    readoutAt = shown && reader ? reader : null;
    if (!shown) pointerAt = null;
  }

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
    probe.reading = text;
    readingFrom = text ? from : '';
    if (readingLine.textContent !== text) readingLine.textContent = text;
    readingLine.hidden = !text;
    if (say) ctx.access.say(text);
  }
  function pointerMoved(clientX, clientY) {
    pointerAt = { x: clientX, y: clientY };
    const text = readAt(framePoint(clientX, clientY));
    if (text === pointerText) return;
    pointerText = text;
    if (text || readingFrom === 'pointer') showReading(text, 'pointer');
    else if (readingFrom === 'keyboard' || readingFrom === 'tap') showReading('', '');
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
    if (readingFrom === 'pointer') showReading('', '');
  });
  // A tap on a cell or a swatch shows its value (until the next tap or
  // screen), said to a screen reader; false where it reads nothing.
  function tap(clientX, clientY) {
    const text = readAt(framePoint(clientX, clientY));
    if (text) showReading(text, 'tap', true);
    return Boolean(text);
  }

  // A new frame (or none): nothing chosen, nothing tapped. A screen drawn
  // anew has its caption until the mouse moves; the same one shown again is
  // read where the mouse is (unless it still rests since the last was drawn).
  function newScreen(anew) {
    drawOutline(null);
    pointerText = '';
    showReading('', '');
    ctx.access.say('');
    if (anew) restingAt = mouseAt;
    else if (pointerAt && !restingAt) pointerMoved(pointerAt.x, pointerAt.y);
  }
  // The cell the keyboard chose ("" and null for none): outlined above the
  // picture, its text in the caption's place.
  function chosenCell(text, rect) {
    drawOutline(rect);
    if (text) showReading(text, 'keyboard', true);
    else if (readingFrom === 'keyboard') showReading('', '');
  }
  // The keyboard's cell outlined on the overlay: a white ring round it and a
  // black one round that, so that it shows on every colour.
  function drawOutline(rect) {
    if (chosen) marks.clearRect(0, 0, Width, Height);
    chosen = rect;
    if (!rect) return;
    const ring = (d, colour) => {
      marks.strokeStyle = colour;
      marks.lineWidth = 1;
      marks.strokeRect(rect.left - d + 0.5, rect.top - d + 0.5, rect.right - rect.left + 2 * d, rect.bottom - rect.top + 2 * d);
    };
    ring(1, '#fff');
    ring(2, '#fff');
    ring(3, '#000');
  }

  return { caption, canvasShown, tap, newScreen, chosenCell };
}
