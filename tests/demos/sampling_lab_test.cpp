#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixed_text.h"
#include "common/plain_forms.h"
#include "demos/sampling_lab.h"
#include "demos/sampling_lists.h"
#include "demos/sampling_picture.h"
#include "tests/support/extended_values.h"

// Beside LabValues, where GoogleTest looks for it.
void PrintTo(const LabValues& v, std::ostream* os) {
    *os << v.samples << "/" << v.points << " f=" << v.periods << " phase=" << v.phaseStep * 15
        << (v.kind == LabRebuild::Sum ? " sum" : " periodic");
}

namespace {

// The test's own forms, in long double with the C library's sine: the counts
// as option 1 derives them, the phases reduced in whole numbers before the
// sine, the periodic rebuild as the Fourier series of the samples (not its
// kernel), the spectrum straight from its definition.
constexpr long double RefPi = 3.141592653589793238462643383279502884L;

struct Placing {
    int step, rate, last;  // N div S, samples per window, the last sample
};
Placing PlacingOf(int samples, int points) {
    const int step = points / samples;
    return {step, points / step, (points - 1) / step};
}

long double PhaseOf(int phaseStep) { return phaseStep * RefPi / 12; }

// sin(2 pi num / den + phi), num / den reduced to its fraction first.
long double SineAt(long long num, long long den, int phaseStep) {
    return sinl(2 * RefPi * static_cast<long double>(num % den) / static_cast<long double>(den) + PhaseOf(phaseStep));
}

long double RefSinc(long double y) { return y == 0 ? 1 : sinl(y) / y; }

struct Reference {
    Placing at;
    std::vector<long double> samples;  // 0 .. last
    std::vector<long double> re, im;   // X_k of samples 0 .. R - 1, k = 0 .. R / 2

    Reference(const LabValues& v) : at(PlacingOf(v.samples, v.points)) {
        for (int L = 0; L <= at.last; ++L) samples.push_back(SineAt(1LL * v.periods * L, at.rate, v.phaseStep));
        for (int k = 0; 2 * k <= at.rate; ++k) {
            long double x = 0, y = 0;
            for (int L = 0; L < at.rate; ++L) {
                const long double angle = 2 * RefPi * k * L / at.rate;
                x += samples[static_cast<std::size_t>(L)] * cosl(angle);
                y -= samples[static_cast<std::size_t>(L)] * sinl(angle);
            }
            re.push_back(x);
            im.push_back(y);
        }
    }
    // The sinc sum at x, sample L placed at L step / N.
    long double Sum(const LabValues& v, long double x) const {
        const long double u = x * v.points / at.step;
        long double sum = 0;
        for (int L = 0; L <= at.last; ++L) sum += RefSinc(RefPi * (u - L)) * samples[static_cast<std::size_t>(L)];
        return sum;
    }
    // The trigonometric polynomial through the samples: frequencies below
    // R / 2, and for even R the alternating part as cos(pi R x).
    long double Periodic(long double x) const {
        long double sum = re[0];
        for (int k = 1; 2 * k < at.rate; ++k) {
            const auto K = static_cast<std::size_t>(k);
            sum += 2 * (re[K] * cosl(2 * RefPi * k * x) - im[K] * sinl(2 * RefPi * k * x));
        }
        if (at.rate % 2 == 0) sum += re[static_cast<std::size_t>(at.rate / 2)] * cosl(RefPi * at.rate * x);
        return sum / at.rate;
    }
    long double Amplitude(int k) const {
        const auto K = static_cast<std::size_t>(k);
        return sqrtl(re[K] * re[K] + im[K] * im[K]) * (k == 0 || 2 * k == at.rate ? 1 : 2) / at.rate;
    }
};

// Within `tolerance` of each other, compared in long double (EXPECT_NEAR
// compares doubles).
testing::AssertionResult Near(long double got, long double expected, long double tolerance) {
    if (fabsl(got - expected) <= tolerance) return testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "%.21Lg, expected %.21Lg: %.3Lg apart", got, expected, fabsl(got - expected));
    return testing::AssertionFailure() << text;
}

long double PointX(const LabValues& v, int I) { return (I + 0.5L) / v.points; }

LabValues Values(int samples, int points, int periods, int phaseStep, LabRebuild kind) {
    return {static_cast<std::int16_t>(samples), static_cast<std::int16_t>(points), static_cast<std::int16_t>(periods),
            static_cast<std::int16_t>(phaseStep), kind};
}

// Values and sums of magnitude near 1: the x87's rounding and the library's
// long double leave them less than 2e-17 apart in every case here.
constexpr long double ValueTolerance = 1e-16L;
constexpr long double SumTolerance = 1e-15L;

class SamplingLabCase : public testing::TestWithParam<LabValues> {};

TEST_P(SamplingLabCase, ListsAreTheSignalItsSamplesAndTheirRebuild) {
    const LabValues& v = GetParam();
    ASSERT_TRUE(InRanges(v));
    const Lab lab = ComputeLab(v);
    const Reference ref(v);
    ASSERT_EQ(lab.rate, ref.at.rate);
    ASSERT_EQ(lab.lists.lastSample, ref.at.last);
    for (int L = 0; L <= ref.at.last; ++L)
        EXPECT_TRUE(Near(Native(lab.lists.sampled[static_cast<std::size_t>(L)]),
                         ref.samples[static_cast<std::size_t>(L)], ValueTolerance))
            << "sample " << L;
    const bool periodic = v.kind == LabRebuild::Periodic && v.points % v.samples == 0;
    EXPECT_EQ(lab.rebuilt, periodic ? LabRebuild::Periodic : LabRebuild::Sum);
    for (int I = 0; I < v.points; ++I) {
        const auto i = static_cast<std::size_t>(I);
        EXPECT_TRUE(Near(Native(lab.lists.actual[i]),
                         SineAt(1LL * v.periods * (2 * I + 1), 2LL * v.points, v.phaseStep), ValueTolerance))
            << "point " << I;
        const long double rebuilt = periodic ? ref.Periodic(PointX(v, I)) : ref.Sum(v, PointX(v, I));
        EXPECT_TRUE(Near(Native(lab.lists.retrieved[i]), rebuilt, SumTolerance)) << "point " << I;
    }
    ASSERT_EQ(lab.spectrum.bins, ref.at.rate / 2 + 1);
    for (int k = 0; k < lab.spectrum.bins; ++k)
        EXPECT_TRUE(Near(Native(lab.spectrum.amplitude[static_cast<std::size_t>(k)]), ref.Amplitude(k), SumTolerance))
            << "bin " << k;
}

// Between the points, at the 200 places a window the sound takes: the signal,
// both rebuilds (the periodic one where offered) and the alias's curve.
TEST_P(SamplingLabCase, AnywhereInTheWindow) {
    const LabValues& v = GetParam();
    const Lab lab = ComputeLab(v);
    const Reference ref(v);
    const bool offered = v.points % v.samples == 0;
    for (int k = 0; k < 200; ++k) {
        const Extended x = Extended(k) / 200;
        EXPECT_TRUE(Near(Native(SignalAt(v, x)), SineAt(1LL * v.periods * k, 200, v.phaseStep), ValueTolerance)) << k;
        EXPECT_TRUE(Near(Native(RebuiltAt(lab, LabRebuild::Sum, x)), ref.Sum(v, Native(x)), SumTolerance)) << k;
        if (offered) {
            EXPECT_TRUE(Near(Native(RebuiltAt(lab, LabRebuild::Periodic, x)), ref.Periodic(Native(x)), SumTolerance))
                << k;
        }
    }
    // The alias's curve passes through every sample.
    for (int L = 0; L <= lab.lists.lastSample; ++L)
        EXPECT_TRUE(
            Near(Native(AliasAt(lab, Extended(L) / lab.rate)), ref.samples[static_cast<std::size_t>(L)], SumTolerance))
            << "sample " << L;
}

// The rebuilt list and the rebuild anywhere agree at the points.
TEST_P(SamplingLabCase, RebuiltAtThePointsIsTheList) {
    const Lab lab = ComputeLab(GetParam());
    for (int I = 0; I < lab.lists.intermediateCount; ++I) {
        const Extended x = (Extended(I) + 0.5) / lab.lists.intermediateCount;
        EXPECT_TRUE(
            Near(Native(RebuiltAt(lab, x)), Native(lab.lists.retrieved[static_cast<std::size_t>(I)]), ValueTolerance))
            << "point " << I;
    }
}

constexpr LabRebuild Sum = LabRebuild::Sum;
constexpr LabRebuild Per = LabRebuild::Periodic;

INSTANTIATE_TEST_SUITE_P(SamplingLab, SamplingLabCase,
                         testing::Values(Values(5, 10, 1, 0, Sum), Values(4, 10, 3, 2, Sum), Values(3, 10, 2, 7, Sum),
                                         Values(1, 1, 1, 0, Sum), Values(1, 7, 3, 6, Per), Values(2, 2, 1, 6, Per),
                                         Values(8, 200, 1, 0, Per), Values(8, 200, 5, 0, Per), Values(8, 8, 4, 6, Per),
                                         Values(8, 16, 4, 0, Per), Values(3, 198, 2, 0, Per), Values(7, 7, 3, 5, Per),
                                         Values(9, 27, 13, 17, Per), Values(40, 200, 19, 9, Per),
                                         Values(40, 200, 20, 6, Per), Values(13, 199, 7, 11, Sum),
                                         Values(13, 199, 7, 11, Per), Values(101, 200, 20, 3, Sum),
                                         Values(200, 200, 20, 23, Sum), Values(200, 200, 20, 7, Per),
                                         Values(199, 199, 1, 0, Per), Values(64, 192, 12, 18, Per)));

// Every entry of two lists, bit for bit.
void ExpectSameLists(const SamplingLists& got, const SamplingLists& expected, const std::string& where) {
    EXPECT_EQ(got.sampleCount, expected.sampleCount) << where;
    EXPECT_EQ(got.intermediateCount, expected.intermediateCount) << where;
    EXPECT_EQ(got.sampleStep, expected.sampleStep) << where;
    EXPECT_EQ(got.lastSample, expected.lastSample) << where;
    EXPECT_EQ(got.sampleDivisor, expected.sampleDivisor) << where;
    for (std::size_t i = 0; i < SamplingLists::TableSize; ++i) {
        ASSERT_EQ(BitsOf(got.sampled[i]), BitsOf(expected.sampled[i])) << where << " sample " << i;
        ASSERT_EQ(BitsOf(got.actual[i]), BitsOf(expected.actual[i])) << where << " actual " << i;
        ASSERT_EQ(BitsOf(got.retrieved[i]), BitsOf(expected.retrieved[i])) << where << " retrieved " << i;
    }
}

// At 1 period and phase 0 the lab's lists are option 1's, bit for bit, for
// every pair of counts: each sample and true value entry by entry, and the
// whole lists as the lab computes them. The lists depend on the samples only
// through the step N div S, so the whole lists are computed once for each
// step (the first sample count that gives it) and the rest of its pairs
// checked against those entry by entry at the first, middle and last points.
TEST(SamplingLab, FirstValuesAreOptionOnesListsForEveryPair) {
    int pairs = 0;
    for (std::int16_t N = 1; N <= LabMaxCount; ++N) {
        int lastStep = 0;
        for (std::int16_t S = 1; S <= N; ++S, ++pairs) {
            const LabValues first = FirstLabValues(S, N);
            const std::string where = std::to_string(S) + "/" + std::to_string(N);
            if (N / S != lastStep) {
                lastStep = N / S;
                const Lab lab = ComputeLab(first);
                ExpectSameLists(lab.lists, ComputeSamplingLists(S, N), where);
            }
            SamplingLists lists = SamplingCounts(S, N);
            for (std::int16_t L = 0; L <= lists.lastSample; ++L) {
                const Extended v = LabSampleValue(first, lists, L);
                ASSERT_EQ(BitsOf(v), BitsOf(SampleValue(lists, L))) << where << " sample " << L;
                lists.sampled[static_cast<std::size_t>(L)] = v;
            }
            for (std::int16_t I = 0; I < N; ++I)
                ASSERT_EQ(BitsOf(LabActualValue(first, lists, I)), BitsOf(ActualValue(lists, I)))
                    << where << " point " << I;
            for (const std::int16_t I :
                 {std::int16_t{0}, static_cast<std::int16_t>(N / 2), static_cast<std::int16_t>(N - 1)})
                ASSERT_EQ(BitsOf(LabRebuiltValue(first, lists, I)), BitsOf(RetrievedValue(lists, I)))
                    << where << " point " << I;
        }
    }
    EXPECT_EQ(pairs, 20100);
}

// The largest error at the first values, as option 1's caption names it.
TEST(SamplingLab, LargestErrorAsOptionOnesCaptionNamesIt) {
    const std::pair<std::int16_t, std::int16_t> pairs[] = {{1, 1},   {3, 10},   {4, 10},    {5, 10},    {7, 150},
                                                           {10, 10}, {13, 199}, {101, 200}, {200, 200}, {8, 200}};
    for (const auto& [S, N] : pairs) {
        const Lab lab = ComputeLab(FirstLabValues(S, N));
        const std::string caption = SamplingCaption(ComputeSamplingLists(S, N));
        EXPECT_NE(caption.find("largest error " + FixedText(lab.largest.error, 1, 3) + " at point " +
                               std::to_string(lab.largest.point + 1)),
                  std::string::npos)
            << caption;
    }
}

// The alias, by brute force: the frequencies 0 .. R / 2 whose curve, at some
// phase of 15-degree steps, gives the signal's samples. The one named is among
// them, and is the only one unless every sample is 0 (then a = 0 at phase 0
// matches too). The signal is undersampled just where its own frequency is not
// among them, and the curve the lab names passes through the samples.
std::set<int> MatchingFrequencies(int rate, const std::vector<long double>& samples) {
    std::set<int> found;
    for (int a = 0; 2 * a <= rate; ++a)
        for (int p = 0; p < LabPhaseSteps; ++p) {
            bool all = true;
            for (int L = 0; L < rate && all; ++L)
                all = std::fabs(SineAt(1LL * a * L, rate, p) - samples[static_cast<std::size_t>(L)]) < 1e-12L;
            if (all) found.insert(a);
        }
    return found;
}

TEST(SamplingLab, AliasIsTheFrequencyTheSamplesShow) {
    for (int rate = 1; rate <= 40; ++rate) {
        for (int f = 1; f <= LabMaxPeriods; ++f) {
            for (const int p : {0, 5, 6, 13, 18}) {
                std::vector<long double> samples;
                bool zero = true;
                for (int L = 0; L < rate; ++L) {
                    samples.push_back(SineAt(1LL * f * L, rate, p));
                    zero = zero && std::fabs(samples.back()) < 1e-12L;
                }
                const std::set<int> found = MatchingFrequencies(rate, samples);
                const LabAlias alias = AliasOf(f, p, rate);
                const std::string where = std::to_string(f) + " periods, " + std::to_string(rate) + " samples, phase " +
                                          std::to_string(15 * p);
                EXPECT_TRUE(found.count(alias.frequency)) << where << ": named " << alias.frequency;
                if (!zero) {
                    EXPECT_EQ(found.size(), 1u) << where;
                }
                EXPECT_EQ(alias.undersampled, found.count(f) == 0) << where;
                for (int L = 0; L < rate; ++L)
                    EXPECT_TRUE(Near(SineAt(1LL * alias.frequency * L, rate, alias.phaseStep),
                                     samples[static_cast<std::size_t>(L)], 1e-12L))
                        << where << ", sample " << L;
            }
        }
    }
}

// The periodic sum rebuilds every signal below half the rate exactly, and
// above it the alias's curve; where the alias falls on half the rate, the part
// of it the samples show, sin(phi') cos(2 pi a x).
TEST(SamplingLab, PeriodicSumIsTheSignalBelowNyquistAndTheAliasAbove) {
    for (int S = 1; S <= 40; ++S) {
        for (const int N : {S, LabMaxCount / S * S}) {
            for (int f = 1; f <= LabMaxPeriods; ++f) {
                for (const int p : {0, 6, 17}) {
                    const Lab lab = ComputeLab(Values(S, N, f, p, Per));
                    ASSERT_EQ(lab.rebuilt, LabRebuild::Periodic);
                    const int a = lab.alias.frequency;
                    for (int I = 0; I < N; ++I) {
                        const long double x = PointX(lab.values, I);
                        long double expected = 0;
                        if (2 * f < S) expected = sinl(2 * RefPi * f * x + PhaseOf(p));
                        else if (2 * a < S) expected = sinl(2 * RefPi * a * x + PhaseOf(lab.alias.phaseStep));
                        else expected = sinl(PhaseOf(lab.alias.phaseStep)) * cosl(2 * RefPi * a * x);
                        EXPECT_TRUE(Near(Native(lab.lists.retrieved[static_cast<std::size_t>(I)]), expected, 1e-12L))
                            << S << "/" << N << " f=" << f << " phase " << 15 * p << " point " << I;
                    }
                }
            }
        }
    }
}

// At the Nyquist rate a sine's samples are all 0 and a cosine's +1 and -1 by
// turns; the periodic sum rebuilds the cosine as itself.
TEST(SamplingLab, AtTheNyquistRateASineVanishesAndACosineAlternates) {
    for (int S = 2; S <= 40; S += 2) {
        const int N = LabMaxCount / S * S;
        for (const int p : {0, 6, 12, 18}) {
            const Lab lab = ComputeLab(Values(S, N, S / 2, p, Per));
            const bool cosine = p % 12 == 6;
            EXPECT_EQ(SceneOf(lab).seen, cosine ? LabSeen::NyquistCosine : LabSeen::NyquistSine);
            for (int L = 0; L < S; ++L) {
                const long double expected = cosine ? ((L % 2 == 0) == (p == 6) ? 1 : -1) : 0;
                EXPECT_TRUE(Near(Native(lab.lists.sampled[static_cast<std::size_t>(L)]), expected, ValueTolerance))
                    << S << " samples, phase " << 15 * p << ", sample " << L;
            }
            for (int I = 0; I < N; ++I)
                EXPECT_TRUE(Near(Native(lab.lists.retrieved[static_cast<std::size_t>(I)]),
                                 Native(lab.lists.actual[static_cast<std::size_t>(I)]) * (cosine ? 1 : 0), 1e-12L))
                    << S << " samples, phase " << 15 * p << ", point " << I;
        }
    }
}

// The kept tables (the periodic kernel by offset, the sinc by offset) give
// the same bits as the sums term by term, the plain forms.
TEST(SamplingLab, KeptTablesAreTermByTerm) {
    for (const LabValues& v : {Values(8, 200, 5, 0, Per), Values(7, 21, 3, 5, Per), Values(200, 200, 20, 7, Per),
                               Values(1, 9, 2, 6, Per), Values(6, 6, 3, 6, Per), Values(25, 175, 11, 19, Per),
                               Values(200, 200, 20, 7, Sum), Values(100, 200, 3, 1, Sum), Values(50, 200, 9, 13, Sum),
                               Values(3, 10, 2, 7, Sum), Values(60, 190, 17, 4, Sum), Values(1, 1, 1, 0, Sum),
                               Values(13, 199, 7, 11, Sum), Values(64, 128, 1, 0, Sum)}) {
        const Lab fast = ComputeLab(v);
        Lab plain;
        {
            plain_forms::Scope scope;
            plain = ComputeLab(v);
        }
        std::ostringstream where;
        PrintTo(v, &where);
        ExpectSameLists(fast.lists, plain.lists, where.str());
        for (std::int16_t I = 0; I < v.points; ++I)
            EXPECT_EQ(BitsOf(fast.lists.retrieved[static_cast<std::size_t>(I)]),
                      BitsOf(LabRebuiltValue(v, fast.lists, I)))
                << where.str() << " point " << I;
    }
}

// Offered where the points are a multiple of the samples; elsewhere the reason,
// and the sinc sum in its place.
TEST(SamplingLab, PeriodicSumOfferedWhereThePointsAreAMultiple) {
    struct Case {
        int samples, points;
        bool offered;
    };
    for (const Case& c :
         {Case{1, 1, true}, Case{1, 200, true}, Case{8, 200, true}, Case{3, 10, false}, Case{4, 10, false},
          Case{5, 10, true}, Case{101, 200, false}, Case{200, 200, true}, Case{7, 150, false}, Case{50, 150, true}}) {
        const LabValues v = Values(c.samples, c.points, 3, 2, Per);
        const LabOffer offer = PeriodicOffer(v);
        EXPECT_EQ(offer.offered, c.offered) << c.samples << "/" << c.points;
        EXPECT_EQ(offer.reason.empty(), c.offered) << c.samples << "/" << c.points;
        EXPECT_EQ(RebuildInEffect(v), c.offered ? LabRebuild::Periodic : LabRebuild::Sum);
        if (c.offered) continue;
        const Lab withheld = ComputeLab(v);
        LabValues sum = v;
        sum.kind = LabRebuild::Sum;
        const Lab summed = ComputeLab(sum);
        for (std::size_t i = 0; i < SamplingLists::TableSize; ++i)
            EXPECT_EQ(BitsOf(withheld.lists.retrieved[i]), BitsOf(summed.lists.retrieved[i])) << "point " << i;
    }
    EXPECT_EQ(PeriodicOffer(Values(3, 10, 1, 0, Per)).reason,
              "the periodic sum needs the points a multiple of the samples");
}

// The value next below a positive x.
Extended Below(Extended x) {
    X87Bits b = BitsOf(x);
    if (b.significand == std::uint64_t{1} << 63) {
        b.significand = ~std::uint64_t{0};
        --b.signExponent;
    } else {
        --b.significand;
    }
    return FromBits(b);
}

// Each sample held from its place, L / R, until the next one's: at every
// 200th of the window, at the samples' places themselves and just before them.
TEST(SamplingLab, SamplesHeldUntilTheNext) {
    for (int S = 1; S <= LabMaxCount; ++S) {
        for (const int N : {S, std::min(2 * S + 1, 200), 200}) {
            const Lab lab = ComputeLab(Values(S, N, 3, 1, S == N ? Per : Sum));
            const int rate = lab.rate;
            for (int k = 0; k < 200; ++k) {
                const int L = k * rate / 200;  // the last place at or before k / 200
                EXPECT_EQ(BitsOf(HeldAt(lab, Extended(k) / 200)),
                          BitsOf(lab.lists.sampled[static_cast<std::size_t>(L)]))
                    << S << "/" << N << " at " << k << "/200";
            }
            for (int L = 0; L < rate; ++L) {
                const auto l = static_cast<std::size_t>(L);
                const Extended place = Extended(L) / rate;
                EXPECT_EQ(BitsOf(HeldAt(lab, place)), BitsOf(lab.lists.sampled[l]))
                    << S << "/" << N << " at sample " << L;
                if (L > 0) {
                    EXPECT_EQ(BitsOf(HeldAt(lab, Below(place))), BitsOf(lab.lists.sampled[l - 1]))
                        << S << "/" << N << " just before sample " << L;
                }
            }
        }
    }
}

// What is seen, said in a sentence.
struct SceneCase {
    LabValues values;
    LabSeen seen;
    const char* sentence;
};
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.sentence; }

class SamplingLabScene : public testing::TestWithParam<SceneCase> {};

TEST_P(SamplingLabScene, SaysWhatIsSeen) {
    const LabScene scene = SceneOf(ComputeLab(GetParam().values));
    EXPECT_EQ(scene.seen, GetParam().seen);
    EXPECT_EQ(SceneSentence(scene), GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(
    SamplingLab, SamplingLabScene,
    testing::Values(
        SceneCase{Values(8, 200, 1, 0, Sum), LabSeen::WellSampled,
                  "well sampled: 8 samples of 1 period, below the Nyquist limit of 4"},
        SceneCase{Values(3, 3, 1, 4, Per), LabSeen::WellSampled,
                  "well sampled: 3 samples of 1 period, below the Nyquist limit of 1.5"},
        // Four of ten points take five samples a window (the step is 2).
        SceneCase{Values(4, 10, 2, 0, Sum), LabSeen::WellSampled,
                  "well sampled: 5 samples of 2 periods, below the Nyquist limit of 2.5"},
        SceneCase{Values(8, 200, 4, 0, Per), LabSeen::NyquistSine,
                  "at the Nyquist rate: a sine's samples are all zero"},
        SceneCase{Values(8, 200, 4, 12, Per), LabSeen::NyquistSine,
                  "at the Nyquist rate: a sine's samples are all zero"},
        SceneCase{Values(8, 200, 4, 6, Per), LabSeen::NyquistCosine, "at the Nyquist rate: a cosine's samples are +-1"},
        SceneCase{Values(2, 2, 1, 18, Per), LabSeen::NyquistCosine, "at the Nyquist rate: a cosine's samples are +-1"},
        SceneCase{Values(8, 200, 4, 2, Per), LabSeen::NyquistOther, "at the Nyquist rate: the samples are +-0.500"},
        SceneCase{Values(8, 200, 4, 21, Per), LabSeen::NyquistOther, "at the Nyquist rate: the samples are +-0.707"},
        SceneCase{Values(8, 200, 5, 0, Per), LabSeen::Aliased, "aliased: 5 periods sampled 8 times look like 3"},
        SceneCase{Values(3, 198, 2, 0, Per), LabSeen::Aliased, "aliased: 2 periods sampled 3 times look like 1"},
        // Aliased to half the rate: the samples are those of the Nyquist rate.
        SceneCase{Values(8, 200, 12, 0, Per), LabSeen::Aliased,
                  "aliased: 12 periods sampled 8 times look like 4, whose samples are all zero"},
        SceneCase{Values(8, 200, 20, 0, Sum), LabSeen::Aliased,
                  "aliased: 20 periods sampled 8 times look like 4, whose samples are all zero"},
        SceneCase{Values(8, 200, 12, 6, Per), LabSeen::Aliased,
                  "aliased: 12 periods sampled 8 times look like 4, whose samples are +-1"},
        SceneCase{Values(8, 200, 12, 2, Per), LabSeen::Aliased,
                  "aliased: 12 periods sampled 8 times look like 4, whose samples are +-0.500"},
        SceneCase{Values(8, 200, 13, 0, Per), LabSeen::Aliased, "aliased: 13 periods sampled 8 times look like 3"},
        SceneCase{Values(8, 200, 8, 3, Per), LabSeen::AliasedConstant,
                  "aliased: 8 periods sampled 8 times look constant"},
        SceneCase{Values(1, 1, 1, 0, Sum), LabSeen::AliasedConstant, "aliased: 1 period sampled once looks constant"}));

// The presets: each what its name says, the periodic sum offered, with the
// points typed where they are a multiple of its samples and else the largest
// multiple up to 200; the last is the first values again.
TEST(SamplingLab, PresetsAreWhatTheirNamesSay) {
    const auto presets = LabPresets();
    ASSERT_EQ(presets.size(), 6u);
    const LabSeen seen[] = {LabSeen::WellSampled, LabSeen::NyquistSine, LabSeen::NyquistCosine, LabSeen::Aliased,
                            LabSeen::Aliased};
    const char* const names[] = {
        "well sampled", "at the Nyquist rate, a sine", "at the Nyquist rate, a cosine", "undersampled", "aliased",
        "first values"};
    for (std::size_t k = 0; k < presets.size(); ++k) {
        EXPECT_EQ(presets[k].name, names[k]);
        if (presets[k].first) continue;
        for (const std::int16_t typed : {std::int16_t{5}, std::int16_t{10}, std::int16_t{16}, std::int16_t{200}}) {
            const LabValues v = PresetValues(presets[k], 7, typed, Per);
            ASSERT_TRUE(InRanges(v));
            EXPECT_TRUE(PeriodicOffer(v).offered) << presets[k].name << " from " << typed;
            const Lab lab = ComputeLab(v);
            EXPECT_EQ(lab.rebuilt, LabRebuild::Periodic);
            EXPECT_EQ(lab.rate, presets[k].samples);
            EXPECT_EQ(SceneOf(lab).seen, seen[k]) << presets[k].name;
        }
    }
    const LabPreset& well = presets[0];
    EXPECT_EQ(PresetValues(well, 7, 200, Sum), Values(8, 200, 1, 0, Sum));
    EXPECT_EQ(PresetValues(presets[2], 7, 16, Per), Values(8, 16, 4, 6, Per));
    EXPECT_EQ(PresetValues(presets[3], 7, 200, Per), Values(3, 198, 2, 0, Per));
    EXPECT_EQ(PresetValues(presets[4], 7, 10, Sum), Values(8, 200, 5, 0, Sum));
    EXPECT_EQ(PresetValues(presets[4], 7, 5, Sum), Values(8, 200, 5, 0, Sum));
    EXPECT_EQ(PresetValues(presets[5], 7, 10, Per), FirstLabValues(7, 10));
    EXPECT_EQ(FirstLabValues(7, 10), Values(7, 10, 1, 0, Sum));
}

TEST(SamplingLab, PresetPointsKeepATypedMultiple) {
    struct Case {
        std::int16_t samples, typed, points;
    };
    for (const Case& c : {Case{8, 200, 200}, Case{8, 16, 16}, Case{8, 8, 8}, Case{8, 10, 200}, Case{8, 5, 200},
                          Case{3, 200, 198}, Case{3, 9, 9}, Case{7, 200, 196}, Case{200, 199, 200}, Case{1, 37, 37}})
        EXPECT_EQ(PresetPoints(c.samples, c.typed), c.points) << c.samples << " samples, " << c.typed << " typed";
}

TEST(SamplingLab, ValuesBroughtIntoTheirRanges) {
    struct Case {
        LabValues given, within;
    };
    for (const Case& c : {
             Case{Values(8, 200, 1, 0, Sum), Values(8, 200, 1, 0, Sum)},
             Case{Values(0, 200, 0, 24, Per), Values(1, 200, 1, 0, Per)},
             Case{Values(201, 201, 21, -1, Sum), Values(200, 200, 20, 23, Sum)},
             Case{Values(50, 10, 20, 47, Sum), Values(10, 10, 20, 23, Sum)},
             Case{Values(5, 0, 3, -25, Sum), Values(1, 1, 3, 23, Sum)},
         }) {
        EXPECT_EQ(WithinRanges(c.given), c.within);
        EXPECT_EQ(InRanges(c.given), c.given == c.within);
    }
}

}  // namespace
