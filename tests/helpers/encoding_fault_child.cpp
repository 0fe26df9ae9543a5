// The program as it runs without a display, its menu and its graphics screens
// in the terminal, with faults put into the terminal's picture encodings: the
// arguments name them (kitty-stream, kitty, sixel, text-cells), and a number
// among them spares that many encodings before the faults strike.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "graph/screen.h"
#include "graph/session.h"
#include "pictures/encoding_faults.h"
#include "screens/terminal_screen.h"
#include "shell/menu.h"
#include "text/keyboard.h"

int main(int argc, char** argv) {
    namespace faults = screens::encoding_faults;
    unsigned injected = faults::None;
    int spared = 0;
    for (int k = 1; k < argc; ++k) {
        const std::string_view a = argv[k];
        if (a == "kitty-stream") injected |= faults::KittyStream;
        else if (a == "kitty") injected |= faults::Kitty;
        else if (a == "sixel") injected |= faults::Sixel;
        else if (a == "text-cells") injected |= faults::TextCells;
        else if (!a.empty() && a.find_first_not_of("0123456789") == std::string_view::npos) spared = std::atoi(argv[k]);
        else {
            std::fprintf(stderr, "encoding-fault-child: unknown fault '%s'\n", argv[k]);
            return 2;
        }
    }
    faults::Inject(injected, spared);
    text::Keyboard& keyboard = text::TheKeyboard();
    graph::Session screen(keyboard, {screens::TerminalProbe()});  // on this stack, as the program keeps it
    MainMenu(keyboard, screen);
}
