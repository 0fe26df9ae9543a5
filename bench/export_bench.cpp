#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.h"

namespace {

// The built program exporting the whole lesson (20 screens, the index pages,
// the default lists) into a fresh directory: from its start to its end.
void BM_ExportWholeLesson(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / ("ft-export-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
        support::PipeOptions o;
        o.arguments = {"--export", out.string()};
        const auto f = support::RunWithPipes(o);
        if (f.status != 0) {
            state.SkipWithError(("the export ended with " + std::to_string(f.status) + ": " + f.err).c_str());
            break;
        }
    }
    fs::remove_all(out);
}
BENCHMARK(BM_ExportWholeLesson)->Unit(benchmark::kMillisecond);

}  // namespace
