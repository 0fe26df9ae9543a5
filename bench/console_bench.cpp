#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "demos/demos.h"
#include "tests/support/child_process.h"
#include "tests/support/memory_console.h"

namespace {

// The 200/200 demonstration computed and printed into the in-memory console.
void BM_SamplingTheorem1D_200_200(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        support::MemoryConsole con(false);
        con.Keys().Batch("200\r").Batch("200\r").Batch("\r");
        con.Run([] { SamplingTheorem1D(text::TheKeyboard()); });
        bytes = con.Out().text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SamplingTheorem1D_200_200)->Unit(benchmark::kMicrosecond);

// Starts the text-mode program (no display in its environment) with its
// input and output on pipes; -1 when the pipes could not be made.
pid_t StartOnPipes(const std::string& path, int& inWrite, int& outRead) {
    int in[2], out[2];
    if (::pipe(in) || ::pipe(out)) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
        ::execv(path.c_str(), argv);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    inWrite = in[1];
    outRead = out[0];
    return pid;
}

// From the start of the program to its menu on the screen, with "0" piped in;
// also the peak resident memory of the text-mode program.
void BM_StartUpToMenu(benchmark::State& state) {
    const std::string path = support::ProgramPath();
    long peakKb = 0;
    for (auto _ : state) {
        int inWrite, outRead;
        const pid_t pid = StartOnPipes(path, inWrite, outRead);
        if (pid < 0) {
            state.SkipWithError("pipe");
            return;
        }
        (void)!::write(inWrite, "0\n", 2);
        ::close(inWrite);
        std::string shown;
        char buf[1024];
        while (shown.find("Option:  ") == std::string::npos) {
            const ssize_t n = ::read(outRead, buf, sizeof buf);
            if (n <= 0) break;
            shown.append(buf, n);
        }
        state.PauseTiming();
        ::close(outRead);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (usage.ru_maxrss > peakKb) peakKb = usage.ru_maxrss;
        state.ResumeTiming();
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs the program on `input` through pipes, writing the input while reading
// the output; false when it did not end normally.
bool RunPiped(const std::string& path, const std::string& input, std::size_t& outBytes) {
    int inWrite, outRead;
    const pid_t pid = StartOnPipes(path, inWrite, outRead);
    if (pid < 0) return false;
    ::fcntl(inWrite, F_SETFL, O_NONBLOCK);
    std::size_t written = 0;
    outBytes = 0;
    bool open = true;
    static char buf[1 << 16];
    while (open) {
        pollfd fds[2] = {{outRead, POLLIN, 0}, {inWrite, POLLOUT, 0}};
        ::poll(fds, inWrite >= 0 ? 2 : 1, -1);
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(outRead, buf, sizeof buf);
            if (n > 0) outBytes += static_cast<std::size_t>(n);
            else open = false;
        }
        if (inWrite >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(inWrite, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            if (n < 0 && errno != EAGAIN) written = input.size();
            if (written == input.size()) {
                ::close(inWrite);
                inWrite = -1;
            }
        }
    }
    if (inWrite >= 0) ::close(inWrite);
    ::close(outRead);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status);
}

// Ten megabytes piped in, through the whole program from its start to its
// end: lines of digits (each a count out of range, answered and asked again),
// megabyte lines (whole sessions, each reply followed by a long tail that is
// skipped) and empty lines (skipped while a count is awaited).
std::string TenMegabytes(int kind) {
    constexpr std::size_t Size = 10'000'000;
    std::string in = "1\n";
    switch (kind) {
        case 0:
            while (in.size() < Size) in += std::string(999, '0') + "\n";
            break;
        case 1:
            while (in.size() < Size)
                for (const char* head : {"1", "5 ", "10 ", ""}) in += head + std::string(1'000'000, 'x') + "\n";
            in.erase(0, 2);
            in += "0\n";
            break;
        default: in += std::string(Size, '\n'); break;
    }
    return in;
}

void BM_PipedInput10MB(benchmark::State& state) {
    const std::string path = support::ProgramPath();
    const std::string input = TenMegabytes(static_cast<int>(state.range(0)));
    std::size_t out = 0;
    for (auto _ : state) {
        if (!RunPiped(path, input, out)) {
            state.SkipWithError("the program did not end normally");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.counters["output_bytes"] = static_cast<double>(out);
}
BENCHMARK(BM_PipedInput10MB)
    ->ArgName("digits0_megalines1_empty2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A megabyte pasted at the count prompt of a terminal session: from the first
// byte typed to the next question on the screen, the echo of the whole paste
// read on the way.
void BM_PasteAnswered1MB(benchmark::State& state) {
    std::string paste = "5";
    while (paste.size() < 1'000'000) paste += " 123456789";
    paste += "\r";
    for (auto _ : state) {
        state.PauseTiming();
        support::PtyChild p;
        const bool ready = p.Expect("Option:  ") && p.Type("1\r") && p.Expect("take?  ");
        state.ResumeTiming();
        if (!ready || !p.Type(paste) || !p.Expect("estimate?  ")) {
            state.SkipWithError("no answer to the paste");
            return;
        }
        state.PauseTiming();
        p.Signal(SIGTERM);
        p.Wait();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * paste.size()));
}
BENCHMARK(BM_PasteAnswered1MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
