#include "shell/menu.h"

int main() {
    MainMenu();
}
