#include "demos/sampling_lab.h"

#include <algorithm>
#include <array>

#include "common/fixed_text.h"
#include "common/plain_forms.h"
#include "common/sinc.h"
#include "demos/sampling_picture.h"

namespace {

constexpr std::string_view PeriodicWithheld = "the periodic sum needs the points a multiple of the samples";

std::size_t At(int i) { return static_cast<std::size_t>(i); }

Extended Magnitude(Extended v) { return v < 0 ? -v : v; }

// The phase in radians.
Extended Phase(std::int16_t phaseStep) { return Extended(phaseStep) * Pi / 12; }

// The periodic kernel of R samples at the offset v (in sample spacings) from
// a sample, given as a = pi v and b = pi v / R: 1 at v = 0; for odd R the
// Dirichlet kernel sin(pi v) / (R sin(pi v / R)); for even R
// sin(pi v) cos(pi v / R) / (R sin(pi v / R)), whose frequency R / 2 comes in
// as a cosine alone, so that a cosine at the Nyquist rate is rebuilt as itself.
// Both repeat every R spacings.
Extended PeriodicKernel(int rate, Extended a, Extended b) {
    if (b == 0) return 1;
    const Extended ratio = Sin(a) / (Extended(rate) * Sin(b));
    return rate % 2 == 1 ? ratio : ratio * Cos(b);
}

// The offset of point I from sample L in half points (2 I + 1 - 2 L step,
// odd), taken round the kernel's period of 2 N half points into -N .. N - 1.
int HalfPointOffset(const SamplingLists& lists, int I, int L) {
    const int period = 2 * lists.intermediateCount;
    int w = (2 * I + 1 - 2 * L * lists.sampleStep) % period;
    if (w >= lists.intermediateCount) w -= period;
    if (w < -lists.intermediateCount) w += period;
    return w;
}

// The kernel at w half points: v = w / (2 step) spacings, and pi v / R =
// pi w / (2 N) since N = step R where the periodic sum is offered.
Extended PeriodicKernelAtOffset(const SamplingLists& lists, int w) {
    const Extended a = Extended(w) * Pi / (2 * lists.sampleStep);
    const Extended b = Extended(w) * Pi / (2 * lists.intermediateCount);
    return PeriodicKernel(lists.sampleDivisor, a, b);
}

// The kernel at every odd offset -N .. N - 1, by w + N.
using KernelTable = std::array<Extended, 2 * LabMaxCount>;
KernelTable PeriodicKernels(const SamplingLists& lists) {
    KernelTable kernels{};
    for (int w = -lists.intermediateCount; w < lists.intermediateCount; ++w)
        if (w % 2 != 0) kernels[At(w + lists.intermediateCount)] = PeriodicKernelAtOffset(lists, w);
    return kernels;
}

// The periodic sum at point I, over samples 0 .. R - 1, the kernel evaluated
// term by term.
Extended PeriodicValue(const SamplingLists& lists, int I) {
    Extended v = 0;
    for (int L = 0; L < lists.sampleDivisor; ++L)
        v = PeriodicKernelAtOffset(lists, HalfPointOffset(lists, I, L)) * lists.sampled[At(L)] + v;
    return v;
}

// The periodic sum at every point. Fast path of PeriodicValue: the kernel
// depends only on the offset in half points, so it is taken from the table of
// its N values instead of 2 or 3 sines for every term, the same bits;
// SamplingLab.KeptTablesAreTermByTerm holds the two equal.
void FillPeriodic(SamplingLists& lists) {
    if (plain_forms::On()) {
        for (int I = 0; I < lists.intermediateCount; ++I) lists.retrieved[At(I)] = PeriodicValue(lists, I);
        return;
    }
    const KernelTable kernels = PeriodicKernels(lists);
    for (int I = 0; I < lists.intermediateCount; ++I) {
        Extended v = 0;
        for (int L = 0; L < lists.sampleDivisor; ++L)
            v = kernels[At(HalfPointOffset(lists, I, L) + lists.intermediateCount)] * lists.sampled[At(L)] + v;
        lists.retrieved[At(I)] = v;
    }
}

// The sinc sum at every point: option 1's RetrievedValue, whose terms take the
// sinc of (u - L) pi, u = N x the point's place in sample steps. Fast path of
// RetrievedValue term by term (through RememberedSinc): where the step is a
// power of two and u is exactly (2 I + 1) / (2 step), as it is at most
// points, u - L is exactly w / (2 step) for w = 2 I + 1 - 2 L step, so each
// w's sinc is computed once for the whole list from the same argument, the
// same bits; SamplingLab.FirstValuesAreOptionOnesListsForEveryPair and
// SamplingLab.KeptTablesAreTermByTerm hold the two equal.
void FillSum(SamplingLists& lists) {
    const int N = lists.intermediateCount, twoSteps = 2 * lists.sampleStep;
    const bool powerOfTwo = (lists.sampleStep & (lists.sampleStep - 1)) == 0;
    std::array<Extended, 4 * LabMaxCount> sincs{};  // by w + 2 N: w runs from 3 - 2 N to 2 N - 1
    std::array<bool, 4 * LabMaxCount> known{};
    for (std::int16_t I = 0; I < N; ++I) {
        const Extended x = (Extended(I) + 0.5) / (std::int32_t{N} * lists.sampleStep);  // as RetrievedValue forms it
        if (plain_forms::On() || !powerOfTwo || N * x != Extended(2 * I + 1) / twoSteps) {
            lists.retrieved[At(I)] = RetrievedValue(lists, I);
            continue;
        }
        Extended v = 0;
        for (int L = 0; L <= lists.lastSample; ++L) {
            const int w = 2 * I + 1 - L * twoSteps;
            const std::size_t k = At(w + 2 * N);
            if (!known[k]) sincs[k] = Sinc(Extended(w) / twoSteps * Pi);
            known[k] = true;
            v = sincs[k] * lists.sampled[At(L)] + v;
        }
        lists.retrieved[At(I)] = v;
    }
}

// A whole number of halves as a decimal: 8 is "4", 3 is "1.5".
std::string Halves(int halves) { return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : ""); }

std::string Periods(int f) { return std::to_string(f) + (f == 1 ? " period" : " periods"); }

std::string Times(int n) { return n == 1 ? std::string("once") : std::to_string(n) + " times"; }

constexpr std::array<LabPreset, 6> Presets = {{
    {"well sampled", 8, 1, 0, false},
    {"at the Nyquist rate, a sine", 8, 4, 0, false},
    {"at the Nyquist rate, a cosine", 8, 4, 6, false},
    {"undersampled", 3, 2, 0, false},
    {"aliased", 8, 5, 0, false},
    {"first values", 0, 1, 0, true},
}};

}  // namespace

LabValues FirstLabValues(std::int16_t samples, std::int16_t points) { return {samples, points, 1, 0, LabRebuild::Sum}; }

LabValues WithinRanges(LabValues values) {
    values.points = std::clamp<std::int16_t>(values.points, 1, LabMaxCount);
    values.samples = std::clamp<std::int16_t>(values.samples, 1, values.points);
    values.periods = std::clamp<std::int16_t>(values.periods, 1, LabMaxPeriods);
    values.phaseStep = static_cast<std::int16_t>(((values.phaseStep % LabPhaseSteps) + LabPhaseSteps) % LabPhaseSteps);
    return values;
}

bool InRanges(const LabValues& values) { return WithinRanges(values) == values; }

LabOffer PeriodicOffer(const LabValues& values) {
    if (values.points % values.samples == 0) return {true, {}};
    return {false, PeriodicWithheld};
}

LabRebuild RebuildInEffect(const LabValues& values) {
    return values.kind == LabRebuild::Periodic && PeriodicOffer(values).offered ? LabRebuild::Periodic
                                                                                : LabRebuild::Sum;
}

// At 1 period and phase 0 the periods multiply exactly (L by 1, I + 1/2 by 1)
// and the phase adds +0: what is left is SampleValue's and ActualValue's own
// expression, the same bits.
Extended LabSampleValue(const LabValues& values, const SamplingLists& lists, std::int16_t L) {
    const Extended t =
        Extended(std::int32_t{L} * values.periods) * TwoPi / lists.sampleDivisor + Phase(values.phaseStep);
    return Sin(t);
}

Extended LabActualValue(const LabValues& values, const SamplingLists& lists, std::int16_t I) {
    const Extended t =
        (Extended(I) + 0.5) * values.periods * Pi / (Extended(lists.intermediateCount) / 2) + Phase(values.phaseStep);
    return Sin(t);
}

Extended LabRebuiltValue(const LabValues& values, const SamplingLists& lists, std::int16_t I) {
    if (RebuildInEffect(values) == LabRebuild::Sum) return RetrievedValue(lists, I);
    return PeriodicValue(lists, I);
}

LabAlias AliasOf(int periods, int phaseStep, int rate) {
    const int r = periods % rate;
    const bool turned = 2 * r > rate;
    LabAlias alias;
    alias.frequency = turned ? rate - r : r;
    alias.phaseStep =
        static_cast<std::int16_t>(turned ? (LabPhaseSteps + LabPhaseSteps / 2 - phaseStep) % LabPhaseSteps : phaseStep);
    alias.undersampled = 2 * periods > rate;
    alias.atNyquist = 2 * periods == rate;
    return alias;
}

// X_k = sum over L of s_L e^(-2 pi i k L / R), each angle taken from the R
// angles 2 pi m / R at m = k L mod R.
LabSpectrum SampleSpectrum(const SamplingLists& lists) {
    const int rate = lists.sampleDivisor;
    std::array<Extended, LabMaxCount> cosine{}, sine{};
    for (int m = 0; m < rate; ++m) {
        const Extended angle = m * TwoPi / rate;
        cosine[At(m)] = Cos(angle);
        sine[At(m)] = Sin(angle);
    }
    LabSpectrum spectrum;
    spectrum.bins = rate / 2 + 1;
    for (int k = 0; k < spectrum.bins; ++k) {
        Extended re = 0, im = 0;
        for (int L = 0, m = 0; L < rate; ++L, m = m + k < rate ? m + k : m + k - rate) {
            re = re + lists.sampled[At(L)] * cosine[At(m)];
            im = im - lists.sampled[At(L)] * sine[At(m)];
        }
        const int weight = k == 0 || 2 * k == rate ? 1 : 2;
        spectrum.amplitude[At(k)] = Sqrt(re * re + im * im) * weight / rate;
    }
    return spectrum;
}

LabError LargestError(const SamplingLists& lists) {
    const int point = sampling_picture::LargestErrorPoint(lists);
    return {point, Magnitude(lists.retrieved[At(point)] - lists.actual[At(point)])};
}

Lab ComputeLab(const LabValues& values) {
    Lab lab;
    lab.values = values;
    lab.rebuilt = RebuildInEffect(values);
    SamplingLists& lists = lab.lists;
    lists = SamplingCounts(values.samples, values.points);
    lab.rate = lists.sampleDivisor;
    for (std::int16_t L = 0; L <= lists.lastSample; ++L) lists.sampled[At(L)] = LabSampleValue(values, lists, L);
    for (std::int16_t I = 0; I < lists.intermediateCount; ++I) lists.actual[At(I)] = LabActualValue(values, lists, I);
    if (lab.rebuilt == LabRebuild::Sum) FillSum(lists);
    else FillPeriodic(lists);
    lab.alias = AliasOf(values.periods, values.phaseStep, lab.rate);
    lab.spectrum = SampleSpectrum(lists);
    lab.largest = LargestError(lists);
    return lab;
}

Extended SignalAt(const LabValues& values, Extended x) {
    return Sin(x * values.periods * TwoPi + Phase(values.phaseStep));
}

// Sample L lies at L / R, as the picture places it: the last sample whose
// place is at or before x, found from x R and settled on the places
// themselves (x R may round across a whole number).
Extended HeldAt(const Lab& lab, Extended x) {
    const SamplingLists& lists = lab.lists;
    int L = std::clamp(Truncate(x * lists.sampleDivisor), 0, int{lists.lastSample});
    while (L < lists.lastSample && Extended(L + 1) / lists.sampleDivisor <= x) ++L;
    while (L > 0 && Extended(L) / lists.sampleDivisor > x) --L;
    return lists.sampled[At(L)];
}

// The sinc sum places sample L at L step / N of the window, as option 1's
// retrieved values do; the periodic sum at L / R, offsets taken round its
// period into -R / 2 .. R / 2.
Extended RebuiltAt(const Lab& lab, LabRebuild kind, Extended x) {
    const SamplingLists& lists = lab.lists;
    Extended v = 0;
    if (kind == LabRebuild::Sum) {
        const Extended u = Extended(lists.intermediateCount) * x / lists.sampleStep;
        for (int L = 0; L <= lists.lastSample; ++L) v = Sinc((u - L) * Pi) * lists.sampled[At(L)] + v;
        return v;
    }
    const int rate = lists.sampleDivisor;
    const Extended u = x * rate;
    for (int L = 0; L < rate; ++L) {
        Extended offset = u - L;
        if (2 * offset > rate) offset = offset - rate;
        if (2 * offset <= -rate) offset = offset + rate;
        v = PeriodicKernel(rate, offset * Pi, offset * Pi / rate) * lists.sampled[At(L)] + v;
    }
    return v;
}

Extended RebuiltAt(const Lab& lab, Extended x) { return RebuiltAt(lab, lab.rebuilt, x); }

Extended AliasAt(const Lab& lab, Extended x) {
    return Sin(x * lab.alias.frequency * TwoPi + Phase(lab.alias.phaseStep));
}

Extended NyquistFrequency(const Lab& lab) { return Extended(lab.rate) / 2; }

LabScene SceneOf(const Lab& lab) {
    LabScene scene;
    scene.samples = lab.rate;
    scene.periods = lab.values.periods;
    scene.alias = lab.alias.frequency;
    if (lab.alias.atNyquist) {
        const int quarter = lab.values.phaseStep % (LabPhaseSteps / 2);
        scene.seen = quarter == 0                   ? LabSeen::NyquistSine
                     : quarter == LabPhaseSteps / 4 ? LabSeen::NyquistCosine
                                                    : LabSeen::NyquistOther;
        scene.sampleSize = Magnitude(Sin(Phase(lab.values.phaseStep)));
    } else if (lab.alias.undersampled) {
        scene.seen = lab.alias.frequency == 0 ? LabSeen::AliasedConstant : LabSeen::Aliased;
        // An alias at half the rate: its samples are +-|sin phi| by turns, as
        // at the Nyquist rate (all zero for a sine).
        scene.aliasAtNyquist = 2 * lab.alias.frequency == lab.rate;
        if (scene.aliasAtNyquist) scene.sampleSize = Magnitude(Sin(Phase(lab.values.phaseStep)));
    }
    return scene;
}

std::string SceneSentence(const LabScene& scene) {
    const std::string seen = Periods(scene.periods) + " sampled " + Times(scene.samples);
    const char* const look = scene.periods == 1 ? " looks" : " look";
    switch (scene.seen) {
        case LabSeen::WellSampled:
            return "well sampled: " + std::to_string(scene.samples) + " samples of " + Periods(scene.periods) +
                   ", below the Nyquist limit of " + Halves(scene.samples);
        case LabSeen::NyquistSine: return "at the Nyquist rate: a sine's samples are all zero";
        case LabSeen::NyquistCosine: return "at the Nyquist rate: a cosine's samples are +-1";
        case LabSeen::NyquistOther:
            return "at the Nyquist rate: the samples are +-" + FixedText(scene.sampleSize, 1, 3);
        case LabSeen::Aliased: {
            std::string like = "aliased: " + seen + look + " like " + std::to_string(scene.alias);
            if (!scene.aliasAtNyquist) return like;
            if (scene.sampleSize < 0.0005) return like + ", whose samples are all zero";
            if (scene.sampleSize > 0.9995) return like + ", whose samples are +-1";
            return like + ", whose samples are +-" + FixedText(scene.sampleSize, 1, 3);
        }
        case LabSeen::AliasedConstant: break;
    }
    return "aliased: " + seen + look + " constant";
}

std::span<const LabPreset> LabPresets() { return Presets; }

std::int16_t PresetPoints(std::int16_t samples, std::int16_t typedPoints) {
    if (typedPoints % samples == 0) return typedPoints;
    return static_cast<std::int16_t>(LabMaxCount / samples * samples);
}

LabValues PresetValues(const LabPreset& preset, std::int16_t typedSamples, std::int16_t typedPoints, LabRebuild kind) {
    if (preset.first) return FirstLabValues(typedSamples, typedPoints);
    return {preset.samples, PresetPoints(preset.samples, typedPoints), preset.periods, preset.phaseStep, kind};
}
