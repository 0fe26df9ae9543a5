// Option 1's lab: the values a student changes at option 1's picture (the
// samples, the signal's periods across the window, its phase, the kind of
// rebuild) and everything the picture and the sound show for them, computed
// with no input, output or drawing. The three lists come in a SamplingLists,
// so that what prints or draws option 1's lists takes the lab's unchanged; at
// the first values they are option 1's own, bit for bit.
//
// Where things lie. The window is one period of the first values' sine, x from
// 0 to 1. The counts place the samples and points as option 1 does: sample L
// at L / sampleDivisor (the samples per window, the lab's sampling rate R,
// which is the samples typed wherever the points are a multiple of them), the
// samples 0 .. lastSample (one more, at the window's end, where the step
// N div S does not divide the points), point I at (I + 1/2) / points. The
// signal is sin(2 pi f x + phi), f the periods, phi the phase.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "demos/sampling_lists.h"

// The two ways back from the samples to the signal. Sum: option 1's, the sinc
// sum over the samples taken. Periodic: the samples repeated over every
// period, summed with the periodic kernel (trigonometric interpolation), which
// rebuilds every signal below half the rate exactly and above it the alias's
// curve (where the alias is R / 2, the part the samples show of it:
// sin(phi') cos(2 pi a x)).
enum class LabRebuild : std::uint8_t { Sum, Periodic };

struct LabValues {
    std::int16_t samples = 1;    // as typed: 1 .. points
    std::int16_t points = 1;     // as typed: 1 .. LabMaxCount
    std::int16_t periods = 1;    // of the signal across the window: 1 .. LabMaxPeriods
    std::int16_t phaseStep = 0;  // the phase in steps of 15 degrees: 0 .. 23 (6: a cosine)
    LabRebuild kind = LabRebuild::Sum;
    bool operator==(const LabValues&) const = default;
};

inline constexpr std::int16_t LabMaxCount = SamplingLists::TableSize;
inline constexpr std::int16_t LabMaxPeriods = 20;
inline constexpr std::int16_t LabPhaseSteps = 24;
inline constexpr int LabPhaseStepDegrees = 15;

// The values at the start: the counts typed, 1 period, phase 0, the sinc sum
// (option 1's own sine and lists).
LabValues FirstLabValues(std::int16_t samples, std::int16_t points);
// The values brought into their ranges: points 1 .. 200, samples 1 .. points,
// periods 1 .. 20 (each the nearer end), the phase step taken round the
// circle (24 is 0, -1 is 23).
LabValues WithinRanges(LabValues values);
bool InRanges(const LabValues& values);

// Whether the periodic sum is offered for these counts: where the points are a
// multiple of the samples, so that the samples lie evenly over the window
// (sampleDivisor == samples) and the points between them alike. Where it is
// not, `reason` is a short sentence for the caption; empty where it is.
struct LabOffer {
    bool offered;
    std::string_view reason;
};
LabOffer PeriodicOffer(const LabValues& values);
// The rebuild the values get: their kind, or the sinc sum where the periodic
// sum is not offered.
LabRebuild RebuildInEffect(const LabValues& values);

// One entry of each list for the values, given the counts
// (SamplingCounts(values.samples, values.points)) and, for the rebuilt value,
// the samples in lists.sampled. At 1 period and phase 0 the first two are
// SampleValue and ActualValue to the bit, and the rebuilt value of the sinc
// sum is RetrievedValue itself. The rebuilt value is the kind in effect.
Extended LabSampleValue(const LabValues& values, const SamplingLists& lists, std::int16_t L);
Extended LabActualValue(const LabValues& values, const SamplingLists& lists, std::int16_t I);
Extended LabRebuiltValue(const LabValues& values, const SamplingLists& lists, std::int16_t I);

// The alias: the frequency the samples show. r = f mod R; the alias is r, or
// R - r (folded at R / 2) where r is above R / 2, so always in 0 .. R / 2, the
// distance from f to its nearest multiple of R. The curve
// sin(2 pi a x + phaseStep * 15 degrees) passes through every sample: the
// signal's phase, or 180 degrees less it where the fold turned the frequency
// round. Undersampled: 2 f > R; at the Nyquist rate: 2 f == R (the alias is
// then the signal itself).
struct LabAlias {
    int frequency = 0;
    std::int16_t phaseStep = 0;
    bool undersampled = false;
    bool atNyquist = false;
};
LabAlias AliasOf(int periods, int phaseStep, int rate);

// The samples' spectrum: the R-point discrete transform of samples 0 .. R - 1
// (one period; a sample at the window's end repeats sample 0 and is left
// out), as amplitudes at the frequencies 0 .. R / 2 (bin k: k periods across
// the window, `bins` = R / 2 + 1 of them). A sine of amplitude 1 at a
// frequency between 0 and R / 2 shows 1 at its bin; bins 0 and R / 2 (R even)
// hold the magnitude of the samples' mean and alternating part.
struct LabSpectrum {
    int bins = 0;
    std::array<Extended, LabMaxCount / 2 + 1> amplitude{};
};
LabSpectrum SampleSpectrum(const SamplingLists& lists);

// The point of the largest error |rebuilt - true| (0-based), as the picture
// names it (sampling_picture::LargestErrorPoint: errors that print the same to
// 3 decimals are one), and that error.
struct LabError {
    int point = 0;
    Extended error = 0;
};
LabError LargestError(const SamplingLists& lists);

// Everything the lab shows for one set of values.
struct Lab {
    LabValues values;
    LabRebuild rebuilt = LabRebuild::Sum;  // the kind in effect
    int rate = 0;                          // R: samples per window (lists.sampleDivisor)
    SamplingLists lists;                   // samples, true values, rebuilt values
    LabAlias alias;
    LabSpectrum spectrum;
    LabError largest;
};
// The values must be InRanges.
Lab ComputeLab(const LabValues& values);

// Anywhere in the window (0 <= x < 1): the signal; the samples held (each
// sample from its place until the next one's); either rebuild (the periodic
// one only where it is offered); the kind in effect; the alias's curve.
Extended SignalAt(const LabValues& values, Extended x);
Extended HeldAt(const Lab& lab, Extended x);
Extended RebuiltAt(const Lab& lab, LabRebuild kind, Extended x);
Extended RebuiltAt(const Lab& lab, Extended x);
Extended AliasAt(const Lab& lab, Extended x);
// R / 2: the highest frequency the samples hold.
Extended NyquistFrequency(const Lab& lab);

// What is seen, as pieces for a caption: the case, the samples per window, the
// periods, the alias, and at the Nyquist rate the samples' size |sin phi|.
enum class LabSeen : std::uint8_t {
    WellSampled,      // 2 f < R
    NyquistSine,      // 2 f == R, phase 0 or 180: every sample 0
    NyquistCosine,    // 2 f == R, phase 90 or 270: the samples +1 and -1 by turns
    NyquistOther,     // 2 f == R, any other phase: +-|sin phi| by turns
    Aliased,          // 2 f > R, alias above 0
    AliasedConstant,  // 2 f > R, alias 0: every sample the same
};
struct LabScene {
    LabSeen seen = LabSeen::WellSampled;
    int samples = 0;
    int periods = 0;
    int alias = 0;
    Extended sampleSize = 0;
    bool aliasAtNyquist = false;  // aliased to half the rate: the samples +-sampleSize by turns
};
LabScene SceneOf(const Lab& lab);
// The scene as one short sentence (plain ASCII, as every caption):
// "well sampled: 8 samples of 1 period, below the Nyquist limit of 4",
// "at the Nyquist rate: a sine's samples are all zero",
// "at the Nyquist rate: a cosine's samples are +-1",
// "at the Nyquist rate: the samples are +-0.707",
// "aliased: 5 periods sampled 8 times look like 3",
// "aliased: 20 periods sampled 8 times look like 4, whose samples are all
// zero" (an alias at half the rate: its samples as at the Nyquist rate),
// "aliased: 8 periods sampled 8 times look constant".
std::string SceneSentence(const LabScene& scene);

// The presets, in the order they are offered: well sampled, at the Nyquist
// rate with a sine and with a cosine, undersampled, aliased, and the first
// values again (`first`: the counts typed, the rest as FirstLabValues).
struct LabPreset {
    std::string_view name;
    std::int16_t samples;
    std::int16_t periods;
    std::int16_t phaseStep;
    bool first;
};
std::span<const LabPreset> LabPresets();
// The points a preset of `samples` samples takes: the points typed where they
// are a multiple of the samples, else the largest multiple of the samples up
// to 200; either way the periodic sum is offered.
std::int16_t PresetPoints(std::int16_t samples, std::int16_t typedPoints);
// A preset's values: its samples, periods and phase with PresetPoints, and the
// kind the student had; the first values where `first`.
LabValues PresetValues(const LabPreset& preset, std::int16_t typedSamples, std::int16_t typedPoints, LabRebuild kind);
