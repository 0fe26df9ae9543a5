#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
        con.Run([] { SamplingTheorem1D(); });
        bytes = con.Out().text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SamplingTheorem1D_200_200)->Unit(benchmark::kMicrosecond);

// From the start of the program to its menu on the screen, with "0" piped in;
// also the peak resident memory of the text-mode program.
void BM_StartUpToMenu(benchmark::State& state) {
    const std::string path = support::ProgramPath();
    long peakKb = 0;
    for (auto _ : state) {
        int in[2], out[2];
        if (::pipe(in) || ::pipe(out)) {
            state.SkipWithError("pipe");
            return;
        }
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
        (void)!::write(in[1], "0\n", 2);
        ::close(in[1]);
        std::string shown;
        char buf[1024];
        while (shown.find("Option:  ") == std::string::npos) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            shown.append(buf, n);
        }
        state.PauseTiming();
        ::close(out[0]);
        int status = 0;
        rusage usage{};
        ::wait4(pid, &status, 0, &usage);
        if (usage.ru_maxrss > peakKb) peakKb = usage.ru_maxrss;
        state.ResumeTiming();
    }
    state.counters["peak_rss_kB"] = static_cast<double>(peakKb);
}
BENCHMARK(BM_StartUpToMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
