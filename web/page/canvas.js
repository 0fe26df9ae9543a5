// The canvas of the graphics screens and of option 1's picture: shown in the
// terminal's place or beside it (the caption's line then above it, in the
// picture's column, and the value buttons in a row of their own above the
// page's, across the page: the picture's column is narrow, and its height
// the picture's), hidden and cleared, and the frames put on it. Whether it is
// shown, and where, is kept here; the other modules ask.
// Uses ctx.readout, ctx.buttons, ctx.touch, ctx.fitting, ctx.access; notes
// in ctx.probe.
function createCanvas(ctx) {
  const { probe } = ctx;
  const whole = document.getElementById('page');
  const area = document.getElementById('area');
  const picture = document.getElementById('picture');
  const head = document.getElementById('head');
  const valuesRow = document.getElementById('values');
  const bar = document.getElementById('bar');
  const view = document.getElementById('view');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  let shown = false;
  let beside = false;  // beside the terminal, which stays

  // How: 0 (or false) hidden, 1 in the terminal's place, 2 beside it;
  // `reader` reads out the frame's values under a point of it.
  function show(how, reader) {
    const focused = ctx.access.programHasFocus();
    if (how && !shown) probe.shows++;
    shown = Boolean(how);
    beside = how === 2;
    probe.canvasShown = shown;
    probe.beside = beside;
    ctx.readout.canvasShown(shown, reader);
    view.hidden = !shown;
    ctx.buttons.canvasShown(shown, beside);
    ctx.terminalBox.hidden = shown && !beside;
    area.classList.toggle('beside', beside);
    // The caption stands above the picture: beside the terminal, in the
    // picture's column.
    if (beside) {
      picture.prepend(head);
      bar.prepend(valuesRow);
    } else if (head.parentNode !== whole) {
      whole.insertBefore(head, area);
      head.appendChild(valuesRow);
      head.style.maxWidth = '';
    }
    if (!shown) {
      ctx.readout.caption('', null);
      context.fillStyle = '#000';
      context.fillRect(0, 0, Width, Height);
      ctx.touch.zoomTo(1, 0, 0);
    }
    ctx.readout.newScreen(true);
    ctx.fitting.fit();
    // The keyboard stays with the program as it moves between the two.
    if (focused || !ctx.access.onButtons(document.activeElement)) ctx.access.focusProgram();
  }

  // `anew`: a screen drawn anew, not the same one shown again.
  function present(rgba, anew) {
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), Width, Height), 0, 0);
    probe.presents++;
    probe.presentedAt = performance.now();
    ctx.readout.newScreen(anew);
  }

  return { show, present, shown: () => shown, beside: () => beside };
}
