// The console in a web page: output to the page's terminal, keys from its
// keyboard (the terminal's, or the canvas's while the graphics screen shows),
// and the end of the program told to the page, which offers to start it again.
// Built for WebAssembly only; the page's script (web/page.js) is the other side.
#pragma once

namespace text {

// Installs the page's devices; called once, before the menu.
void UsePageConsole();

}  // namespace text
