// The status line below the picture: "Press Ctrl-C again to stop the
// program" while a break waits for its confirmation, else on a phone held
// upright the hint to turn it.
function createStatus() {
  const statusLine = document.getElementById('status');
  // A phone held upright: the pictures are larger the other way round.
  const upright = window.matchMedia('(pointer: coarse) and (orientation: portrait) and (max-width: 599px)');
  let breakAsked = false;
  function show() {
    const text = breakAsked ? 'Press Ctrl-C again to stop the program'
      : upright.matches ? 'Turn the phone sideways for larger pictures.' : '';
    if (statusLine.textContent !== text) statusLine.textContent = text;
  }
  upright.addEventListener('change', () => show());
  // Whether a break waits for its confirmation.
  function breakAskedFor(asked) {
    breakAsked = asked;
    show();
  }
  return { show, breakAsked: breakAskedFor };
}
