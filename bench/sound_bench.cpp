// Option 1's sound: what H computes before the first sound is heard (the
// three parts of a window's tables, in sequence), the WAV file of it, the
// speaker's opening and start through SDL's disk driver, and H at option 1's
// picture from the lab to the sound started (target: within 100 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstddef>
#include <string>

#include "demos/sampling_lab.h"
#include "demos/sampling_sound.h"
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

// SDL's disk driver writing into a file of its own while this lives.
class DiskDriver {
public:
    DiskDriver() {
        const int fd = ::mkstemp(file_);
        if (fd < 0) return;
        ::close(fd);
        made_ = true;
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_, 1);
    }
    ~DiskDriver() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        if (made_) ::unlink(file_);
    }
    DiskDriver(const DiskDriver&) = delete;
    DiskDriver& operator=(const DiskDriver&) = delete;
    bool Made() const { return made_; }

private:
    char file_[32] = "/tmp/ft-sound-bench-XXXXXX";
    bool made_ = false;
};

// H at option 1's picture at 200/200 (20 periods, 105 degrees), from the lab
// on view to the sound started: the window's tables from the lab, the parts,
// and the start on the program's speaker. `open`: the device opened at the
// first H (a new speaker each time, closed outside the time), else already
// open from an H before.
void LabHear(benchmark::State& state, LabRebuild kind, bool open) {
    const DiskDriver driver;
    if (!driver.Made()) {
        state.SkipWithError("no file for the disk driver");
        return;
    }
    const Lab lab = ComputeLab({200, 200, 20, 7, kind});
    speaker::UseSpeaker(speaker::NewSpeaker());
    (void)speaker::TheSpeaker().Ready();
    for (auto _ : state) {
        if (open) speaker::UseSpeaker(speaker::NewSpeaker());
        const auto start = std::chrono::steady_clock::now();
        const std::string said = Hear(lab);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (said != HearingMessage) {
            state.SkipWithError(("no sound: " + speaker::TheSpeaker().Unheard()).c_str());
            break;
        }
    }
    speaker::UseSpeaker(nullptr);
}
void BM_LabHearSum(benchmark::State& state) { LabHear(state, LabRebuild::Sum, false); }
void BM_LabHearPeriodic(benchmark::State& state) { LabHear(state, LabRebuild::Periodic, false); }
void BM_LabHearPeriodicOpeningTheDevice(benchmark::State& state) { LabHear(state, LabRebuild::Periodic, true); }
BENCHMARK(BM_LabHearSum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LabHearPeriodic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LabHearPeriodicOpeningTheDevice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
