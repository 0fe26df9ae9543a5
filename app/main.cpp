// The program: its command line, the devices it shows its screens on, then the menu.
#include "app/arguments.h"
#include "graph/screen.h"
#ifdef FT_DEVICES
#include "screens/terminal_screen.h"
#include "screens/window.h"
#endif
#include "shell/menu.h"

int main(int argc, char** argv) {
    if (const auto status = app::HandleArguments(argc, argv)) return *status;
#ifdef FT_DEVICES
    // A window where there is a desktop, else the terminal itself.
    graph::SetProbes({screens::WindowProbe(), screens::TerminalProbe()});
#endif
    MainMenu();
}
