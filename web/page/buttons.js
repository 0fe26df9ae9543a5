// The page's buttons: how any of them is pressed (by a pointer, a finger or
// the keyboard), and the page's own row: Full screen, Save picture and
// Colours (on a graphics screen, and on option 1's picture once it has
// values), About this lesson (the teacher's guide in a dialog, at the menu
// and the prompts).
// Uses ctx.run (the keys typed), ctx.access (the keyboard's place),
// ctx.touch (the on-screen keys at option 1's lab) and ctx.fitting.
function createButtons(ctx) {
  const whole = document.getElementById('page');
  const fullScreenButton = document.getElementById('full-screen');
  const savePictureButton = document.getElementById('save-picture');
  const coloursButton = document.getElementById('colours');
  const aboutButton = document.getElementById('about-lesson');
  const guide = document.getElementById('guide');

  // A button pressed by a pointer leaves the keyboard where it was; pressed
  // from the keyboard (Enter or Space on it), it keeps it. A tap acts when
  // the finger lifts: the browser may eat the click of a tap that follows a
  // swipe (it only stops the swipe), and the click that does come is the
  // same press.
  let tappedAt = -Infinity;  // when a finger last pressed a button (the buttons may be new since)
  function pressed(button, action) {
    let downOn = null;
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('pointerdown', (e) => {
      downOn = e.pointerType === 'mouse' ? null : e.pointerId;
    });
    button.addEventListener('pointerup', (e) => {
      if (e.pointerId !== downOn) return;
      downOn = null;
      tappedAt = e.timeStamp;
      action();
      ctx.access.focusProgram();
    });
    button.addEventListener('click', (e) => {
      e.preventDefault();
      if (e.timeStamp - tappedAt < 1000) return;
      action();
      if (e.detail !== 0) ctx.access.focusProgram();
    });
  }

  // Full screen, where the browser offers it: the program and its keys.
  fullScreenButton.hidden = !(document.fullscreenEnabled && whole.requestFullscreen);
  function toggleFullScreen() {
    if (fullScreenButton.hidden) return;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else whole.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }
  pressed(fullScreenButton, toggleFullScreen);
  // The screen on view as a file, as S typed on the canvas saves it.
  pressed(savePictureButton, () => ctx.run.type(new Uint8Array([0x53])));
  // The next set of colours, as P typed on the canvas shows it (the program
  // shows the screen again in them).
  pressed(coloursButton, () => ctx.run.type(new Uint8Array([0x50])));
  document.addEventListener('fullscreenchange', () => {
    fullScreenButton.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    ctx.fitting.fit();
  });

  // S saves a graphics screen, P colours it; a picture beside the text takes
  // them where its screen has values the student changes (option 1's lab).
  // The guide is offered at the menu and the prompts: on a small phone a row
  // of buttons less leaves the picture its room.
  let canvasOn = false;
  let canvasBeside = false;
  let hasValues = false;
  function showScreenButtons() {
    const offered = canvasOn && (!canvasBeside || hasValues);
    savePictureButton.hidden = !offered;
    coloursButton.hidden = !offered;
    ctx.touch.atLab(canvasOn && canvasBeside && hasValues);
  }
  function canvasShown(shown, beside) {
    canvasOn = shown;
    canvasBeside = beside;
    aboutButton.hidden = shown;
    showScreenButtons();
  }
  function screenHasValues(has) {
    hasValues = has;
    showScreenButtons();
  }

  // "About this lesson": the teacher's guide in a dialog over the page. The
  // keyboard goes into it and, when it closes (Esc, or its button), back to
  // where it was.
  let focusBeforeGuide = null;
  aboutButton.addEventListener('mousedown', (e) => e.preventDefault());
  aboutButton.addEventListener('click', (e) => {
    // Not the click that follows a tap on another button: the buttons may
    // have moved under the finger since (the picture's own come and go).
    if (guide.open || e.timeStamp - tappedAt < 1000) return;
    focusBeforeGuide = document.activeElement && document.activeElement !== document.body
      ? document.activeElement : aboutButton;
    guide.showModal();
    guide.scrollTop = 0;
    document.getElementById('guide-title').focus();
  });
  guide.addEventListener('close', () => {
    const back = focusBeforeGuide || aboutButton;
    focusBeforeGuide = null;
    if (ctx.access.isProgram(back)) ctx.access.focusProgram();
    else back.focus();
  });

  return { pressed, toggleFullScreen, canvasShown, screenHasValues, guideOpen: () => guide.open };
}
