// The fit to the window, on the first load and whenever the window (or the
// row of buttons, the full screen, the fonts) changes: the terminal's font,
// the canvas's scale, and beside the terminal the split between the two.
// Uses ctx.terminal, ctx.canvas (what is shown) and ctx.touch (the zoom kept
// as the scale changes); notes the font and the layout in ctx.probe.
function createFitting(ctx) {
  const { terminal, probe } = ctx;
  const whole = document.getElementById('page');
  const area = document.getElementById('area');
  const head = document.getElementById('head');
  const captionLine = document.getElementById('caption');
  const bar = document.getElementById('bar');
  const statusLine = document.getElementById('status');
  const view = document.getElementById('view');
  const canvas = document.getElementById('screen');
  const marks = document.getElementById('marks');
  let fontSize = 16;  // the terminal's
  let scale = 1;      // CSS pixels per pixel of the canvas, as fitted

  // The room the terminal or the canvas has: the page's width (the layout
  // viewport, which on a phone is the screen's) and its height less the lines
  // and the buttons around it.
  function room() {
    const root = document.documentElement;
    const style = getComputedStyle(whole);
    const across = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const down = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const inPlace = ctx.canvas.shown() && !ctx.canvas.beside();
    const around = bar.offsetHeight + statusLine.offsetHeight + (inPlace ? head.offsetHeight : 0);
    return { width: root.clientWidth - across - 6, height: root.clientHeight - down - around - 6 };
  }

  // The terminal: the largest font at which its 80 x 25 cells fit, measured
  // as drawn (never below 6 px, about 13 device pixels a line on a phone).
  const MinFont = 6;
  function setFont(size) {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    fontSize = size;
    probe.fontSize = size;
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
  // A font size, and whether the grid it gives fits `r`; the grid is measured
  // as the terminal lays it out (a page in the background may not re-lay it:
  // then the size that was there stays).
  function tryFont(size, r) {
    const known = gridSizes.get(size);
    if (known) return { changed: true, fits: known.width <= r.width && known.height <= r.height, g: known };
    const before = grid();
    setFont(size);
    const g = grid();
    const changed = g.width !== before.width || g.height !== before.height;
    if (changed) gridSizes.set(size, { width: g.width, height: g.height });
    return { changed, fits: g.width <= r.width && g.height <= r.height, g };
  }
  function fitTerminal(r) {
    if (gridSizesRatio !== window.devicePixelRatio) {
      forgetGridSizes();
      gridSizesRatio = window.devicePixelRatio;
    }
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
      const t = tryFont(next, r);
      if (!t.changed) return;
      size = next;
      g = t.g;
    }
    while (size > MinFont && !(g.width <= r.width && g.height <= r.height)) {
      const t = tryFont(size - 1, r);
      size--;
      g = t.g;
      if (!t.changed) break;
    }
    for (let k = 0; k < 8; k++) {
      const t = tryFont(size + 1, r);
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
    scale = wholePixels >= 1 && wholePixels >= 0.85 * fitted * ratio ? wholePixels / ratio : fitted;
    for (const box of [view, canvas, marks]) {
      box.style.width = Width * scale + 'px';
      box.style.height = Height * scale + 'px';
    }
    canvas.classList.toggle('sharp', scale * ratio > 1);
    marks.classList.toggle('sharp', scale * ratio > 1);
    ctx.touch.rezoom();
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
    const across = g0.width / fontSize;
    const down = g0.height / fontSize;
    let layout = 'side';
    let split = 0.1;
    let headHeight = head.offsetHeight;
    for (let k = 0; k < 3; k++) {
      const side = Math.min((r.width - Gap - (across * headHeight) / down) / ((across * Height) / down + Width),
        (r.height - headHeight) / Height);
      const below = Math.min(r.width / Width, (r.height - Gap - headHeight) / ((down * Width) / across + Height));
      layout = side >= below ? 'side' : 'below';
      split = Math.max(0.1, side, below);
      head.style.maxWidth = layout === 'side' ? Width * split + 'px' : '';
      const h = head.offsetHeight;
      if (h === headHeight) break;
      headHeight = h;
    }
    probe.layout = layout;
    area.classList.toggle('below', layout === 'below');
    fitTerminal(layout === 'side' ? { width: r.width - Gap - Width * split, height: r.height }
      : { width: r.width, height: r.height - Gap - headHeight - Height * split });
    fitCanvasBeside(r, layout);
  }
  // The canvas in what the terminal leaves it, as it is laid out (its grid,
  // and a scroll bar where it has one), below the caption.
  function fitCanvasBeside(r, layout) {
    const t = ctx.terminalBox.getBoundingClientRect();
    const width = layout === 'side' ? r.width - Gap - t.width : r.width;
    head.style.maxWidth = layout === 'side' ? width + 'px' : '';
    fitCanvas({ width, height: (layout === 'side' ? r.height : r.height - Gap - t.height) - head.offsetHeight });
  }

  // Not beside the terminal, there is no split. Beside it, the split is made
  // for the room and the picture's first caption; a caption after it (each
  // value key at option 1's picture gives one, of one line or of three) fits
  // the canvas anew in what the terminal leaves, and the terminal keeps its
  // font: its lists stay as they are while the picture changes.
  let besideFit = '';  // the room the split was made for, and whether with a caption
  function fit() {
    if (ctx.canvas.beside()) {
      const r = room();
      const made = `${r.width} ${r.height} ${window.devicePixelRatio} ${captionLine.textContent !== ''}`;
      if (made === besideFit) {
        fitCanvasBeside(r, probe.layout);
        return;
      }
      fitBeside(r);
      besideFit = made;
      return;
    }
    besideFit = '';
    probe.layout = '';
    area.classList.remove('below');
    if (ctx.canvas.shown()) fitCanvas(room());
    else fitTerminal(room());
  }
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  new ResizeObserver(() => fit()).observe(bar);
  // Fonts loaded, or the page seen again (in the background it may not have
  // been laid out): the split made anew.
  const fitAnew = () => {
    besideFit = '';
    fit();
  };
  if (document.fonts) {
    document.fonts.ready.then(() => {
      forgetGridSizes();
      fitAnew();
    });
  }
  document.addEventListener('visibilitychange', fitAnew);

  return { fit, scale: () => scale };
}
