#include "shell/shell.h"

int main() {
    MainMenu();
}
