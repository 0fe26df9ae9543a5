// The program: its command line, the devices it shows its screens on, then the menu.
#include "app/arguments.h"
#include "graph/screen.h"
#if defined(__EMSCRIPTEN__)
#include "screens/page_screen.h"
#include "text/page_console.h"
#elif defined(FT_DEVICES)
#include "screens/terminal_screen.h"
#include "screens/window.h"
#endif
#include "shell/menu.h"
#if !defined(__EMSCRIPTEN__)
#include "text/standard_descriptors.h"
#endif

int main(int argc, char** argv) {
#if defined(__EMSCRIPTEN__)
    // In a web page: its terminal and its canvas.
    (void)argc;
    (void)argv;
    graph::SetProbes({screens::PageScreenProbe()});
    text::UsePageConsole();
#else
    // Before anything opens a descriptor: none of the program's own may take
    // the place of a standard one that is closed.
    text::HoldStandardDescriptors();
    if (const auto status = app::HandleArguments(argc, argv)) return *status;
#ifdef FT_DEVICES
    // A window where there is a desktop, else the terminal itself.
    graph::SetProbes({screens::WindowProbe(), screens::TerminalProbe()});
#endif
#endif
    MainMenu();
}
