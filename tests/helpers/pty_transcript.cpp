// Runs the program on a pseudo-terminal of 80 x 25 that announces 24-bit
// colour, types each argument once the program has taken everything before it
// and waits, and writes everything the program showed, byte for byte, then its
// exit status on the last line ("running" after --running, where the program is
// left waiting after the last keys). The web page's tests hold the page's
// terminal to it.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/child_process.h"

namespace {

// The bytes the process has read so far (its /proc io counter): a step is
// taken once the program has read at least as many bytes more as were typed,
// even when the terminal hands them over a moment after they were written.
long long BytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool running = argc > 1 && std::string(argv[1]) == "--running";
    const int first = running ? 2 : 1;
    support::PtyChild child({"DISPLAY", "WAYLAND_DISPLAY"}, {"COLORTERM=truecolor", "TERM=xterm-256color"});
    if (!child.Expect("Option:  ") || !child.Idle()) return 2;
    // The last keys of a run that ends are typed without waiting for the
    // program to sleep again: it ends instead.
    for (int k = first; k < argc; ++k) {
        const std::string keys = argv[k];
        const long long before = BytesRead(child.Pid());
        if (!child.Type(keys)) return 2;
        if (!running && k + 1 == argc) break;
        if (!support::Eventually(
                [&] { return BytesRead(child.Pid()) >= before + static_cast<long long>(keys.size()); }) ||
            !child.Idle())
            return 2;
    }
    if (running) {
        const std::string& shown = child.Shown();
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::printf("\nrunning\n");
        return 0;
    }
    const support::Finished f = child.Wait();
    if (f.timedOut) return 2;
    const std::string& shown = child.Shown();
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::printf("\n%d\n", f.status);
    return 0;
}
