// Every graphics screen of the program, through the in-memory devices.
#include <benchmark/benchmark.h>

#include "common/plain_forms.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

// Options 2 to 5, all 20 screens computed and drawn in process; with the fast
// paths, or with the plain forms they stand for.
template <bool Plain>
void BM_AllGraphics(benchmark::State& state) {
    auto screen = support::InstallMemoryScreen();
    plain_forms::Use(Plain);
    screen->keepFrames = false;  // count the presents, copy nothing
    for (auto _ : state) {
        support::MemoryConsole con(true);
        // Options 2, 3, 4 and 5 with all their Enters, then 0.
        for (const auto& option : support::GraphicsOptions) support::TypeOption(con.Keys(), option);
        con.Keys().Batch("0\r");
        const int status = con.Run([] { MainMenu(); });
        if (status != 0 || screen->presents != 20) state.SkipWithError("the scripted run went wrong");
        screen->presents = 0;
    }
    plain_forms::Use(false);
}
void BM_AllGraphicsOptions(benchmark::State& state) { BM_AllGraphics<false>(state); }
void BM_AllGraphicsOptionsPlainForms(benchmark::State& state) { BM_AllGraphics<true>(state); }
BENCHMARK(BM_AllGraphicsOptions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllGraphicsOptionsPlainForms)->Unit(benchmark::kMicrosecond);

}  // namespace
