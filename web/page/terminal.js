// The terminal of 80 x 25 the program writes to, light grey on black, in its
// screen-reader mode (the rows are read out, new lines announced); its lines
// as text, and the page's title as the program names itself.
function createTerminal() {
  const terminalBox = document.getElementById('terminal');
  const terminal = new Terminal({
    cols: Columns,
    rows: Rows,
    scrollback: 10000,
    fontFamily: 'monospace',
    fontSize: 16,
    screenReaderMode: true,
    theme: { foreground: '#aaaaaa', background: '#000000', cursor: '#aaaaaa' },
  });
  terminal.open(terminalBox);
  terminal.textarea.setAttribute('aria-describedby', 'help');
  // The program names itself in the terminal's title: the page's title.
  terminal.onTitleChange((title) => {
    document.title = title || 'fourier-tutor';
  });

  return {
    terminal,
    terminalBox,
    // The terminal's lines, the scrolled-off ones first, without trailing blanks.
    lines() {
      const b = terminal.buffer.active;
      const out = [];
      for (let y = 0; y < b.length; y++) out.push(b.getLine(y).translateToString(true));
      return out;
    },
    // Resolves once the terminal has shown everything written to it.
    flushed: () => new Promise((resolve) => terminal.write('', resolve)),
  };
}
