// Option 1's sound from the window's tables: the pitch of each curve, the
// fade at a part's ends, a scale that never clips, and the parts in sequence.
#include "sound/synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <span>
#include <string>

#include "sound/wav.h"
#include "tests/support/pcm_spectrum.h"

namespace {

using sound::FadeSamples;
using sound::PartSamples;
using sound::Table;
using sound::WindowPoints;

constexpr double Phase = 0.3;

// sin(2 pi f x + phase) at x = k / 200.
Table SignalTable(int periods) {
    Table table{};
    for (int k = 0; k < WindowPoints; ++k)
        table[static_cast<std::size_t>(k)] = std::sin(2 * std::numbers::pi * periods * k / WindowPoints + Phase);
    return table;
}

// The same signal's `samples` samples over the window (at x = j / samples),
// each held until the next.
Table HeldTable(int samples, int periods) {
    Table table{};
    for (int k = 0; k < WindowPoints; ++k) {
        const int j = k * samples / WindowPoints;  // the last sample at or before x
        table[static_cast<std::size_t>(k)] = std::sin(2 * std::numbers::pi * periods * j / samples + Phase);
    }
    return table;
}

// The strongest frequency of a part, read back from its WAV file: over 40
// windows (a fifth of a second, 5 Hz a bin) past the fade-in.
double StrongestInWav(const sound::Pcm& part) {
    const std::vector<std::uint8_t> wav = sound::WavFile(part);
    const std::vector<std::int16_t> samples =
        support::LittleEndianSamples(std::span(wav).subspan(sound::WavHeaderBytes));
    return support::StrongestFrequency(std::span(samples).subspan(2 * WindowPoints, 40 * WindowPoints), sound::Rate);
}

class SignalPitch : public ::testing::TestWithParam<int> {};

TEST_P(SignalPitch, IsTheWindowRateTimesItsPeriods) {
    const int periods = GetParam();
    const sound::PartsPcm parts = sound::Parts({.signal = SignalTable(periods)});
    ASSERT_EQ(parts.signal.size(), static_cast<std::size_t>(PartSamples));
    EXPECT_EQ(StrongestInWav(parts.signal), 220.0 * periods);
}

INSTANTIATE_TEST_SUITE_P(Periods, SignalPitch, ::testing::Values(1, 3, 5, 20));

struct HeldCase {
    int samples;
    int periods;
    double heard;  // Hz: 220 times the periods of the alias the samples show
};

class HeldPitch : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldPitch, IsTheFundamentalOfTheSamplesHeld) {
    const HeldCase c = GetParam();
    const sound::PartsPcm parts = sound::Parts({.held = HeldTable(c.samples, c.periods)});
    ASSERT_EQ(parts.held.size(), static_cast<std::size_t>(PartSamples));
    EXPECT_EQ(StrongestInWav(parts.held), c.heard) << c.samples << " samples of " << c.periods << " periods";
}

INSTANTIATE_TEST_SUITE_P(Samples, HeldPitch,
                         ::testing::Values(HeldCase{20, 1, 220}, HeldCase{8, 3, 660}, HeldCase{8, 5, 660},
                                           HeldCase{6, 5, 220}, HeldCase{10, 7, 660}, HeldCase{50, 20, 4400}));

// A sawtooth from -peak up to peak over the window.
Table Ramp(double peak) {
    Table table{};
    for (int k = 0; k < WindowPoints; ++k)
        table[static_cast<std::size_t>(k)] = -peak + 2 * peak * k / (WindowPoints - 1);
    return table;
}

std::int16_t Loudest(const sound::Pcm& pcm) {
    int loudest = 0;
    for (std::int16_t s : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return static_cast<std::int16_t>(loudest);
}

struct ClipCase {
    std::string name;
    double rebuiltPeak;  // the signal's peak is 1
};

class NoClipping : public ::testing::TestWithParam<ClipCase> {};

// Every value of the rebuild's ramp keeps a sample of its own, in order (none
// flattened at the top of the range), the loudest near full scale where the
// rebuild reaches 1.25 or beyond; the signal is scaled as the rebuild is.
TEST_P(NoClipping, ValuesStayApartAndInProportion) {
    const ClipCase c = GetParam();
    const sound::PartsPcm parts = sound::Parts({.signal = Ramp(1.0), .rebuilt = Ramp(c.rebuiltPeak)});
    const std::span<const std::int16_t> window(parts.rebuilt.data() + PartSamples / 2, WindowPoints);
    for (std::size_t k = 1; k < window.size(); ++k)
        ASSERT_LT(window[k - 1], window[k]) << "at " << k << " of the window";
    EXPECT_GE(window.front(), -sound::FullScale);
    const int loudest = Loudest(parts.rebuilt);
    if (c.rebuiltPeak >= sound::Loudest) {
        EXPECT_GE(loudest, 32700);
    }
    const double expectedSignal = loudest / c.rebuiltPeak;
    EXPECT_NEAR(Loudest(parts.signal), expectedSignal, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Peaks, NoClipping,
                         ::testing::Values(ClipCase{"Signal", 1.0}, ClipCase{"Overshoot", 1.1},
                                           ClipCase{"Loudest", 1.25}, ClipCase{"BeyondLoudest", 1.6}),
                         [](const auto& info) { return info.param.name; });

// A curve held at its loudest starts from silence and ends in it, rising and
// falling in steps of under 1% of full scale, and is at full level between.
TEST(SoundFade, PartsStartAndEndWithoutAClick) {
    Table loud{};
    loud.fill(sound::Loudest);
    const sound::Pcm part = sound::Parts({.signal = loud}).signal;
    ASSERT_EQ(part.size(), static_cast<std::size_t>(PartSamples));
    EXPECT_EQ(part.front(), 0);
    EXPECT_EQ(part.back(), 0);
    int steepest = 0;
    for (std::size_t i = 1; i < part.size(); ++i) steepest = std::max(steepest, std::abs(part[i] - part[i - 1]));
    EXPECT_LT(steepest, sound::FullScale / 100);
    EXPECT_EQ(part[FadeSamples], sound::FullScale);
    EXPECT_EQ(part[part.size() - 1 - FadeSamples], sound::FullScale);
    EXPECT_LT(part[FadeSamples / 2], sound::FullScale);  // still fading: the fade is no shorter
}

// Scaled by exactly 2 (the loudest value being 32767 / 2), each value's
// sample is its double rounded to the nearest integer, a half away from zero.
TEST(SoundRounding, ToTheNearestAHalfAwayFromZero) {
    struct Case {
        double value;
        std::int16_t sample;
    };
    const Case cases[] = {{0.25, 1},
                          {-0.25, -1},
                          {std::nextafter(0.25, 0.0), 0},
                          {std::nextafter(-0.25, 0.0), 0},
                          {0.75, 2},
                          {-0.75, -2},
                          {0.7, 1},
                          {1.0, 2},
                          {3.3, 7},
                          {0.0, 0},
                          {-1.25, -3},
                          {1.2, 2}};
    Table table{};
    table[0] = sound::FullScale / 2.0;
    for (std::size_t k = 0; k < std::size(cases); ++k) table[k + 1] = cases[k].value;
    const sound::WindowTables tables{.signal = table};
    ASSERT_EQ(sound::PeakScale(tables), 2.0);
    const sound::Pcm part = sound::Parts(tables).signal;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(part[PartSamples / 2 + k + 1], cases[k].sample) << "for " << cases[k].value;
}

struct SequenceCase {
    std::string name;
    bool signal, held, rebuilt;
    int parts;
};

class Sequence : public ::testing::TestWithParam<SequenceCase> {};

// The parts present, one after another in their order, with silence between.
TEST_P(Sequence, HoldsThePartsPresentWithGaps) {
    const SequenceCase c = GetParam();
    sound::WindowTables tables;
    if (c.signal) tables.signal = SignalTable(1);
    if (c.held) tables.held = SignalTable(2);
    if (c.rebuilt) tables.rebuilt = SignalTable(3);
    const sound::PartsPcm parts = sound::Parts(tables);
    EXPECT_EQ(parts.signal.empty(), !c.signal);
    EXPECT_EQ(parts.held.empty(), !c.held);
    EXPECT_EQ(parts.rebuilt.empty(), !c.rebuilt);
    const sound::Pcm sequence = sound::InSequence(parts);
    const auto stride = static_cast<std::size_t>(PartSamples + sound::GapSamples);
    ASSERT_EQ(sequence.size(), c.parts == 0 ? 0 : c.parts * stride - sound::GapSamples);
    std::size_t at = 0;
    for (const sound::Pcm* part : {&parts.signal, &parts.held, &parts.rebuilt}) {
        if (part->empty()) continue;
        EXPECT_TRUE(std::equal(part->begin(), part->end(), sequence.begin() + static_cast<std::ptrdiff_t>(at)));
        if (at > 0) {
            const auto gap = sequence.begin() + static_cast<std::ptrdiff_t>(at - sound::GapSamples);
            EXPECT_TRUE(std::all_of(gap, gap + sound::GapSamples, [](std::int16_t s) { return s == 0; }));
        }
        at += stride;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, Sequence,
                         ::testing::Values(SequenceCase{"All", true, true, true, 3},
                                           SequenceCase{"NoHeld", true, false, true, 2},
                                           SequenceCase{"RebuiltOnly", false, false, true, 1},
                                           SequenceCase{"None", false, false, false, 0}),
                         [](const auto& info) { return info.param.name; });

// The samples of tables made without the C library's mathematics, as a
// digest: the same on every machine (the 64-bit ARM build runs this too).
TEST(SoundBits, TheSameSamplesEverywhere) {
    sound::WindowTables tables{Table{}, Table{}, Table{}};
    for (int k = 0; k < WindowPoints; ++k) {
        const double x = static_cast<double>(k) / WindowPoints;
        (*tables.signal)[static_cast<std::size_t>(k)] = 4 * x * (1 - x) * 1.2 - 0.6;
        (*tables.held)[static_cast<std::size_t>(k)] = (k * 37 % WindowPoints) / 80.0 - 1.25;
        (*tables.rebuilt)[static_cast<std::size_t>(k)] = x * x * x * 1.7 - 0.3;  // to 1.4, beyond the loudest
    }
    std::uint64_t digest = 14695981039346656037ULL;  // FNV-1a over the samples' bytes, low first
    for (std::int16_t s : sound::InSequence(sound::Parts(tables)))
        for (int b : {0, 8}) {
            digest ^= static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> b);
            digest *= 1099511628211ULL;
        }
    EXPECT_EQ(digest, 719240537266804246u);  // as x86-64, 64-bit ARM and WebAssembly builds give it
}

}  // namespace
