// Option 1's sound: the curves of one window, as tables, heard as the window
// repeated 220 times a second. A curve of f periods a window sounds at 220 f Hz.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace sound {

// The window is heard 220 times a second, as 200 samples: the audio rate is
// 44,000 samples a second, and a sample is one point of a window's table.
constexpr int WindowsPerSecond = 220;
constexpr int WindowPoints = 200;
constexpr int Rate = WindowsPerSecond * WindowPoints;

// A part (one curve) lasts 220 windows, one second; its first and last 220
// samples (5 ms) fade in and out, so that it starts and ends without a click.
constexpr int PartWindows = WindowsPerSecond;
constexpr int PartSamples = PartWindows * WindowPoints;
constexpr int FadeSamples = 220;
// Between parts played one after another: a fifth of a second of silence.
constexpr int GapSamples = Rate / 5;

// The loudest value a curve reaches (a rebuild can overshoot the signal's 1);
// it is heard at the loudest sample, and so is any value further out, should
// one come, with the other values of the tables scaled down with it.
constexpr double Loudest = 1.25;
constexpr std::int16_t FullScale = 32767;

// One window of a curve at x = k / 200 (k = 0 .. 199), values in -1.25 .. 1.25.
using Table = std::array<double, WindowPoints>;

// The curves of a window that are to be heard, any of them absent: the true
// signal, the samples held (each kept until the next), and the rebuild.
struct WindowTables {
    std::optional<Table> signal = std::nullopt;
    std::optional<Table> held = std::nullopt;
    std::optional<Table> rebuilt = std::nullopt;
};

// 16-bit mono samples at Rate.
using Pcm = std::vector<std::int16_t>;

// The parts of the tables given, each PartSamples long (empty where its table
// is absent).
struct PartsPcm {
    Pcm signal;
    Pcm held;
    Pcm rebuilt;
};

// The factor from a table's value to a sample, the same for all the tables
// given: FullScale / Loudest, or less where a value lies further out than
// Loudest, so that no sample clips. A value that is not a number counts as 0.
double PeakScale(const WindowTables& tables);

// One table repeated over PartWindows windows, times scale, with the fade at
// both ends; each sample rounded to the nearest integer (a half away from 0).
// A value that is not a number is heard as 0.
Pcm Part(const Table& table, double scale);

// The parts of the tables given, at their common PeakScale.
PartsPcm Parts(const WindowTables& tables);

// The parts present, in the order signal, held, rebuilt, with GapSamples of
// silence between two of them: what the student hears.
Pcm InSequence(const PartsPcm& parts);

}  // namespace sound
