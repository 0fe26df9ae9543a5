// Saving a screen as S does: the frame encoded as a PNG with its caption,
// then written as a new file (temporary name, link to the free name) in a
// scratch directory. The files are removed between iterations, off the clock.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "graph/screen.h"
#include "pictures/png.h"
#include "tests/support/sample_screens.h"
#include "text/kept_files.h"

namespace {

void BM_SaveScreen(benchmark::State& state) {
    const support::SampleScreen screen = support::TypicalScreen();
    std::string dir = "/tmp/ft-save-bench-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string caption = "2-D Sampling Theorem Demo 1 - screen 1 of 4: a typical screen";
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = screens::IndexedPng(*screen.frame, 1, graph::Palette, caption);
        const text::KeptFile kept = text::KeepNewFile(dir, "fourier-tutor-2-1", ".png", png);
        bytes = png.size();
        state.PauseTiming();
        if (!kept.kept) state.SkipWithError(kept.error.c_str());
        ::unlink(kept.path.c_str());
        state.ResumeTiming();
    }
    ::rmdir(dir.c_str());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
