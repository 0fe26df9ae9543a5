// Writes what the program shows, in one stream, so that two builds of it can
// be compared byte for byte: every frame of options 2 to 5 (drawn through the
// in-memory devices), then option 1's text for a table of count pairs.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

bool Put(const void* data, std::size_t size) { return std::fwrite(data, 1, size, stdout) == size; }

}  // namespace

int main() {
    for (const auto& option : support::GraphicsOptions) {
        auto log = support::InstallMemoryScreen();
        support::MemoryConsole con(true);
        support::TypeOption(con.Keys(), option);
        con.Keys().Batch("0\r");
        if (con.Run([] { MainMenu(); }) != 0 || static_cast<int>(log->frames.size()) != option.screens) return 2;
        for (const auto& frame : log->frames)
            if (!Put(frame.data(), frame.size())) return 3;
    }
    graph::ResetDetection();
    const char* pairs[] = {"5\r10",  "4\r10",   "10\r10",   "3\r10",  "1\r1",       "200\r200",
                           "7\r150", "13\r199", "199\r200", "1\r200", "200\r1\r200"};
    for (const char* pair : pairs) {
        support::MemoryConsole con(false);
        con.Keys().Batch(std::string("1\r") + pair + "\r\r0\r");
        if (con.Run([] { MainMenu(); }) != 0) return 4;
        if (!Put(con.Out().text.data(), con.Out().text.size())) return 3;
    }
    return std::fflush(stdout) == 0 ? 0 : 3;
}
