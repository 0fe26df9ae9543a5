// Writes what the program shows, in one stream, so that two builds of it can
// be compared byte for byte: every frame of options 2 to 5 (drawn through the
// in-memory devices), then option 1's text for a table of count pairs.
//
//   ft-screens-dump --parameters
//       instead every frame of options 2 to 5 for a table of the values the
//       student changes with keys: each value reached by Left, Right and Up
//       typed at the option's first screen, then every screen at that value.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "text/scan_codes.h"

namespace {

bool Put(const void* data, std::size_t size) { return std::fwrite(data, 1, size, stdout) == size; }

// One run of an option: the keys typed at its first screen, each when the
// screen is on view, then Enter at each screen; the frame on view at each
// screen's Enter is written.
bool PutScreensAfterKeys(const support::GraphicsOption& option, const std::vector<std::uint8_t>& keys) {
    auto log = support::InstallMemoryScreen();
    support::MemoryConsole con(true);
    std::vector<graph::Frame> shown;
    con.Keys().Batch(std::string(1, option.key) + "\r");
    for (std::uint8_t key : keys) con.Keys().Batch("").Extended(key);
    for (int s = 0; s < option.screens; ++s)
        con.Keys().Batch("\r").OnArrival([&] { shown.push_back(log->frames.back()); });
    con.Keys().Batch("0\r");
    if (con.Run([] { MainMenu(); }) != 0 || static_cast<int>(shown.size()) != option.screens) return false;
    for (const auto& frame : shown)
        if (!Put(frame.data(), frame.size())) return false;
    return true;
}

// The keys taking a first value from `from` to `to`, one step each, and Up
// for the second where it is wanted.
std::vector<std::uint8_t> Steps(int from, int to, bool up = false) {
    using text::ExtendedKey, text::ScanCode;
    std::vector<std::uint8_t> keys(static_cast<std::size_t>(std::abs(to - from)),
                                   ScanCode(to > from ? ExtendedKey::Right : ExtendedKey::Left));
    if (up) keys.push_back(ScanCode(ExtendedKey::Up));
    return keys;
}

// Options 2 and 3 for 1 to 7 periods; option 4 for -4 to 4 added, in half
// steps; option 5 for every half-width of the block, 0 to 7, stopped and
// passed.
int PutParameterTable() {
    const auto& options = support::GraphicsOptions;
    for (int option = 0; option < 2; ++option)
        for (int m = 1; m <= 7; ++m)
            if (!PutScreensAfterKeys(options[option], Steps(1, m))) return 2;
    for (int halves = -8; halves <= 8; ++halves)
        if (!PutScreensAfterKeys(options[2], Steps(4, halves))) return 2;
    for (bool pass : {false, true})
        for (int h = 0; h <= 7; ++h)
            if (!PutScreensAfterKeys(options[3], Steps(1, h, pass))) return 2;
    return std::fflush(stdout) == 0 ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--parameters") return PutParameterTable();
    if (argc != 1) {
        std::fputs("usage: ft-screens-dump [--parameters]\n", stderr);
        return 2;
    }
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
