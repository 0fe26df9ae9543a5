// Option 1's sound: what H computes before the first sound is heard (the
// three parts of a window's tables, in sequence), the WAV file of it, and the
// speaker's opening and start through SDL's disk driver.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstddef>
#include <string>

#include "sound/synthesis.h"
#include "sound/wav.h"
#include "speaker/speaker.h"

namespace {

// 8 samples of 5 periods: a true signal, the samples held and a rebuild
// overshooting to 1.25, made with plain arithmetic.
sound::WindowTables Tables() {
    sound::WindowTables tables{sound::Table{}, sound::Table{}, sound::Table{}};
    for (std::size_t k = 0; k < sound::WindowPoints; ++k) {
        const double x = static_cast<double>(k) / sound::WindowPoints;
        (*tables.signal)[k] = 4 * x * (1 - x) - 0.5;
        (*tables.held)[k] = static_cast<double>(k / 25) / 8 - 0.5;
        (*tables.rebuilt)[k] = 2.5 * x * x * x - 1.25;
    }
    return tables;
}

void BM_SoundParts(benchmark::State& state) {
    const sound::WindowTables tables = Tables();
    for (auto _ : state) benchmark::DoNotOptimize(sound::InSequence(sound::Parts(tables)));
}
BENCHMARK(BM_SoundParts)->Unit(benchmark::kMicrosecond);

void BM_SoundWavFile(benchmark::State& state) {
    const sound::Pcm pcm = sound::InSequence(sound::Parts(Tables()));
    for (auto _ : state) benchmark::DoNotOptimize(sound::WavFile(pcm));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(pcm.size() * 2 + sound::WavHeaderBytes));
}
BENCHMARK(BM_SoundWavFile)->Unit(benchmark::kMicrosecond);

// H on a speaker not yet open: the parts computed, the device opened, the
// sound started (the device closed again outside the time). Through SDL's disk
// driver into a file of its own; an error where the build has no sound device.
void BM_SoundFirstPlay(benchmark::State& state) {
    char file[] = "/tmp/ft-sound-bench-XXXXXX";
    const int fd = ::mkstemp(file);
    if (fd < 0) {
        state.SkipWithError("no file for the disk driver");
        return;
    }
    ::close(fd);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file, 1);
    const sound::WindowTables tables = Tables();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto speaker = speaker::NewSpeaker();
        const bool heard = speaker->Play(sound::InSequence(sound::Parts(tables))).heard;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!heard) {
            state.SkipWithError(("no sound: " + speaker->Unheard()).c_str());
            break;
        }
    }
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::unlink(file);
}
BENCHMARK(BM_SoundFirstPlay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
