// The program: the devices it shows its screens on, then the menu.
#include "graph/screen.h"
#include "screens/terminal_screen.h"
#include "screens/window.h"
#include "shell/menu.h"

int main() {
    // A window where there is a desktop, else the terminal itself.
    graph::SetProbes({screens::WindowProbe(), screens::TerminalProbe()});
    MainMenu();
}
