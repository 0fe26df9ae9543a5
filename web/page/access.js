// Keyboard alone and screen readers: where the keyboard is (the program's
// part, the terminal or the canvas, or the page's buttons), F6 to move it
// between the two (Tab is a key of the program), a click beside them giving
// it back to the program, and the live line that says to a screen reader
// what was asked for (a tap's reading, the cell chosen with Tab). The
// caption's line and the status line are live regions of their own (in
// page.html).
// Uses ctx.canvas (where the program's part is), ctx.terminal and
// ctx.buttons (whether the guide is open).
function createAccess(ctx) {
  const bar = document.getElementById('bar');
  const valuesRow = document.getElementById('values');
  const fitButton = document.getElementById('fit-picture');
  const showKeysButton = document.getElementById('show-keys');
  const canvas = document.getElementById('screen');
  const saidLine = document.getElementById('said');

  // The program's part of the page: the canvas, or the terminal.
  const isProgram = (element) => element === canvas || ctx.terminalBox.contains(element);
  const programHasFocus = () => isProgram(document.activeElement);
  // Beside the picture, the terminal keeps the keyboard (its lists, its Enter).
  function focusProgram() {
    if (ctx.canvas.shown() && !ctx.canvas.beside()) canvas.focus({ preventScroll: true });
    else ctx.terminal.focus();
  }
  const onButtons = (element) => bar.contains(element) || valuesRow.contains(element) || element === fitButton;
  function firstButton() {
    return [...bar.querySelectorAll('button')].find((b) => b.offsetParent !== null) || showKeysButton;
  }

  // F6 moves the keyboard between the program and the page's buttons, before
  // the terminal sees it.
  document.addEventListener('keydown', (e) => {
    if (e.key !== 'F6' || e.ctrlKey || e.altKey || e.metaKey || ctx.buttons.guideOpen()) return;
    e.preventDefault();
    e.stopPropagation();
    if (onButtons(document.activeElement)) focusProgram();
    else firstButton().focus();
  }, true);
  // A click or tap anywhere but on the program or a button gives the
  // keyboard back to the program.
  document.addEventListener('click', (e) => {
    if (!e.target.closest('button, .xterm, #view, #guide')) focusProgram();
  });

  // Said to a screen reader once ('' says nothing).
  function say(text) {
    saidLine.textContent = text;
  }

  return { isProgram, programHasFocus, focusProgram, onButtons, say };
}
