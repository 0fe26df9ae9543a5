// Option 1's picture taking keys, through the in-memory devices: what a value
// key costs the student.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "demos/demos.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

// A key typed at option 1's picture for 200 samples of 200 points: the time
// from its arrival until the picture, computed and drawn anew for the new
// values, is shown and the program waits again (target: within 2 ms). Up: 2
// periods; R: the periodic sum; Left: 199 samples; N: the first named case.
void KeyToPicture(benchmark::State& state, const std::string& key) {
    using Clock = std::chrono::steady_clock;
    support::MemoryScreenSession log;
    log->keepFrames = false;
    for (auto _ : state) {
        support::MemoryConsole con(true);
        Clock::time_point typed, shown;
        int presentsBefore = 0;
        con.Keys().Batch("200\r").Batch("200\r");
        support::AddKeyNamed(con.Keys().Batch(""), key);
        con.Keys().OnArrival([&] {
            presentsBefore = log->presents;
            typed = Clock::now();
        });
        con.Keys().Batch("\r").OnArrival([&] { shown = Clock::now(); });
        const int status = con.Run([] { SamplingTheorem1D(text::TheKeyboard()); });
        if (status != -1 || log->presents != presentsBefore + 1) state.SkipWithError("the scripted run went wrong");
        state.SetIterationTime(std::chrono::duration<double>(shown - typed).count());
        log->presents = 0;
    }
}
void BM_LabKeyUp200(benchmark::State& state) { KeyToPicture(state, "Up"); }
void BM_LabKeyPeriodic200(benchmark::State& state) { KeyToPicture(state, "R"); }
void BM_LabKeyLeft200(benchmark::State& state) { KeyToPicture(state, "Left"); }
void BM_LabKeyNextCase200(benchmark::State& state) { KeyToPicture(state, "N"); }
BENCHMARK(BM_LabKeyUp200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabKeyPeriodic200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabKeyLeft200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabKeyNextCase200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
