// The fast paths of the computations and the drawing against the plain forms
// they stand for: every screen of the program, seeded random images, and the
// edges of the level rule and of the labels' rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/fixed_text.h"
#include "common/plain_forms.h"
#include "display/display.h"
#include "display/level_map.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "shell/menu.h"
#include "demos/screen_steps.h"
#include "tests/support/extended_values.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/typing.h"

namespace {

using namespace support;

// What a device was shown: every frame with its texts, lines and caption.
struct Shown {
    std::vector<graph::Frame> frames;
    std::vector<std::vector<graph::Text>> texts;
    std::vector<std::vector<graph::Line>> lines;
    std::vector<std::string> captions;
};

Shown ShownBy(const MemoryScreenLog& log) { return {log.frames, log.texts, log.lines, log.captions}; }

// Where two records differ first, or success.
testing::AssertionResult SameShown(const Shown& plain, const Shown& fast) {
    if (plain.frames.size() != fast.frames.size())
        return testing::AssertionFailure() << plain.frames.size() << " frames, then " << fast.frames.size();
    for (std::size_t k = 0; k < plain.frames.size(); ++k) {
        if (plain.frames[k] != fast.frames[k]) {
            std::size_t p = 0;
            while (plain.frames[k][p] == fast.frames[k][p]) ++p;
            return testing::AssertionFailure()
                   << "frame " << k << " differs first at (" << p % graph::Width << ", " << p / graph::Width << ")";
        }
        if (plain.texts[k].size() != fast.texts[k].size())
            return testing::AssertionFailure()
                   << "frame " << k << ": " << plain.texts[k].size() << " texts, then " << fast.texts[k].size();
        for (std::size_t t = 0; t < plain.texts[k].size(); ++t) {
            const graph::Text &a = plain.texts[k][t], &b = fast.texts[k][t];
            if (a.x != b.x || a.y != b.y || a.text != b.text || a.vertical != b.vertical || a.size != b.size ||
                a.colour != b.colour)
                return testing::AssertionFailure()
                       << "frame " << k << ", text " << t << ": \"" << a.text << "\" at " << a.x << "," << a.y
                       << ", then \"" << b.text << "\" at " << b.x << "," << b.y;
        }
        if (plain.lines[k] != fast.lines[k])
            return testing::AssertionFailure() << "frame " << k << ": the lines differ";
        if (plain.captions[k] != fast.captions[k])
            return testing::AssertionFailure() << "frame " << k << ": the caption differs";
    }
    return testing::AssertionSuccess();
}

// Options 2 to 5 with all their screens, as the memory device is shown them.
Shown EveryScreen() {
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    for (const auto& option : GraphicsOptions) TypeOption(con.Keys(), option);
    con.Keys().Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    EXPECT_EQ(log->frames.size(), 20u);
    return ShownBy(*log);
}

// Every frame, label, line and caption of the program's 20 graphics screens,
// from the demonstrations' sines through the transforms and the sinc
// interpolation to the level maps, drawn once by the plain forms and once by
// the fast paths.
TEST(FastPaths, EveryScreenAsThePlainFormsDrawIt) {
    Shown plain;
    {
        plain_forms::Scope scope;
        plain = EveryScreen();
    }
    ASSERT_FALSE(plain_forms::On());
    const Shown fast = EveryScreen();
    EXPECT_TRUE(SameShown(plain, fast));
}

// ---- The display on seeded random images ----

// One display of a pair, through a fresh memory screen.
Shown Displayed(const std::function<void()>& draw) {
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    OpenGraphics();
    draw();
    graph::Present();
    Shown shown = ShownBy(*log);
    RestoreCrtMode();
    return shown;
}

Shown BothWays(const std::function<void()>& draw, Shown& plain) {
    {
        plain_forms::Scope scope;
        plain = Displayed(draw);
    }
    return Displayed(draw);
}

// Values of a kind that the fast paths treat apart: repeats and zeros (no
// square root), ranges of a power of two (the maximum below the top level),
// a narrow range above a large minimum (near flat), negative minima, and
// magnitudes over many orders.
enum class Kind { Uniform, FewWithZeros, PowerOfTwoRange, NearlyFlat, Negative, WideExponents };

Real RandomValue(Kind kind, std::mt19937& gen) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    switch (kind) {
        case Kind::Uniform: return Extended(unit(gen) * 20 - 3);
        case Kind::FewWithZeros: return Extended(static_cast<double>(static_cast<int>(unit(gen) * 4)) * 0.75);
        case Kind::PowerOfTwoRange: return Extended(static_cast<double>(static_cast<int>(unit(gen) * 257)));
        case Kind::NearlyFlat: return Extended(10 + unit(gen) * 1.6);
        case Kind::Negative: return Extended(-unit(gen) * 7);
        case Kind::WideExponents: return Extended(std::ldexp(unit(gen) - 0.5, static_cast<int>(unit(gen) * 60) - 30));
    }
    return Extended(0);
}

struct RandomCase {
    const char* name;
    Kind kind;
};

void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }

class DisplayFastPaths : public testing::TestWithParam<RandomCase> {};

TEST_P(DisplayFastPaths, RandomImagesAsThePlainFormsDrawThem) {
    std::mt19937 gen(2026);
    for (std::int16_t n : {16, 8, 5, 1}) {
        for (int image = 0; image < 3; ++image) {
            Grid a, b, c, d;
            for (int i = 0; i < GridMax; ++i)
                for (int j = 0; j < GridMax; ++j) {
                    a[i][j] = RandomValue(GetParam().kind, gen);
                    b[i][j] = RandomValue(GetParam().kind, gen);
                    c[i][j] = RandomValue(GetParam().kind, gen);
                    d[i][j] = RandomValue(GetParam().kind, gen);
                }
            // Columns that repeat their element: the magnitudes taken over.
            for (int j = 1; j < GridMax; j += 3) {
                a[3][j] = a[3][j - 1];
                b[3][j] = b[3][j - 1];
            }
            Shown plain;
            Shown fast = BothWays([&] { ShowRealPair(a, b, n); }, plain);
            EXPECT_TRUE(SameShown(plain, fast)) << "real pair, n = " << n << ", image " << image;
            fast = BothWays([&] { ShowMagnitudePair(a, b, c, d, n); }, plain);
            EXPECT_TRUE(SameShown(plain, fast)) << "magnitudes, n = " << n << ", image " << image;
            fast = BothWays([&] { ShowMagnitudePair(a, a, c, c, n); }, plain);
            EXPECT_TRUE(SameShown(plain, fast)) << "magnitudes of one grid twice, n = " << n << ", image " << image;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Display, DisplayFastPaths,
    testing::Values(RandomCase{"Uniform", Kind::Uniform}, RandomCase{"FewWithZeros", Kind::FewWithZeros},
                    RandomCase{"PowerOfTwoRange", Kind::PowerOfTwoRange}, RandomCase{"NearlyFlat", Kind::NearlyFlat},
                    RandomCase{"Negative", Kind::Negative}, RandomCase{"WideExponents", Kind::WideExponents}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The thresholds against the level rule ----

// The Reals next to a Real value, from its binary exponent: a Real has 40
// significant bits, and none lies between zero and 2^-128.
double NextReal(double v) {
    if (v == 0) return std::ldexp(1.0, -128);
    int e;
    const double f = std::frexp(std::fabs(v), &e);  // |v| = f 2^e, 1/2 <= f < 1
    if (v > 0) return v + std::ldexp(1.0, e - 40);
    if (v == -std::ldexp(1.0, -128)) return 0;
    return v + (f == 0.5 ? std::ldexp(1.0, e - 41) : std::ldexp(1.0, e - 40));
}
double PreviousReal(double v) { return -NextReal(-v); }

struct ThresholdCase {
    const char* name;
    std::vector<long double> values;
};
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class LevelThresholds : public testing::TestWithParam<ThresholdCase> {};

// Each threshold is the least Real of its level: the rule gives that Real the
// level or more and the Real below it less; and the levels from the
// thresholds are the rule's at both, at the Real above, and at every value
// of the image.
TEST_P(LevelThresholds, AreTheLeastRealOfEachLevel) {
    std::vector<double> values;
    for (long double v : GetParam().values) values.push_back(Real(Ext(v)).ToDouble());
    double min = values[0], max = values[0];
    for (double v : values) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    const level_map::Scale scale = level_map::ScaleOf(min, max);
    const level_map::Thresholds levels(scale);
    const auto rule = [&](double v) { return level_map::LevelOf(Extended(v), scale); };
    for (double v : values) EXPECT_EQ(levels.LevelOfDouble(v), rule(v)) << v;
    EXPECT_EQ(levels.LevelOfDouble(min), rule(min));
    EXPECT_EQ(levels.LevelOfDouble(max), rule(max));
    if (scale.step == 0) return;
    const auto& least = levels.Least();
    for (std::size_t m = 1; m < 16; ++m) {
        const double t = least[m];
        if (std::isinf(t)) {
            EXPECT_LT(rule(max), static_cast<int>(m)) << "no Real of the range reaches level " << m;
            continue;
        }
        EXPECT_GE(rule(t), static_cast<int>(m)) << "threshold " << m << " = " << t;
        EXPECT_LT(rule(PreviousReal(t)), static_cast<int>(m)) << "below threshold " << m;
        for (double v : {PreviousReal(t), t, NextReal(t)}) {
            if (v < min || v > max) continue;
            EXPECT_EQ(levels.LevelOfDouble(v), rule(v)) << "at " << v << ", level " << m;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Display, LevelThresholds,
    testing::Values(
        ThresholdCase{"PowerOfTwoRange256", {0, 256, 17.0L, 255.9L}},
        ThresholdCase{"PowerOfTwoRangeMinusOneToOne", {-1, 1, 0, -0.0667L}},
        ThresholdCase{"PowerOfTwoRangeAnEighth", {0, 0.125L}},
        ThresholdCase{"PowerOfTwoRangeFourAboveThree", {3, 7, 5}}, ThresholdCase{"RangeOfThree", {0, 1, 2, 3}},
        ThresholdCase{"RangeOfTen", {0, 10, 6.6666L}}, ThresholdCase{"RangeOfAHundred", {-50, 50}},
        ThresholdCase{"SquareRoots", {2, 4.242640687119285146L, 5.099019513592784830L}},
        ThresholdCase{"NegativeMaximum", {-3, -1, -2}}, ThresholdCase{"NegativeMinimum", {-7.3L, 2.2L}},
        ThresholdCase{"FlatAllZero", {0, 0}}, ThresholdCase{"FlatFive", {5}}, ThresholdCase{"FlatMinusFive", {-5}},
        ThresholdCase{"FlatOneAndOneTenth", {1.0L, 1.1L}}, ThresholdCase{"TenAndElevenSixIsNotFlat", {10, 11.6L}},
        ThresholdCase{"JustNotFlat", {1, 1.1500000001L}}, ThresholdCase{"TinyValues", {1e-30L, 3e-30L}},
        ThresholdCase{"NearTheSmallestReal", {0, 2.938735877055718770e-39L, 1e-38L}},
        ThresholdCase{"LargeValues", {1e30L, 7e37L}}, ThresholdCase{"TwoAdjacentReals", {1, 1.0000000000018189894L}}),
    [](const auto& info) { return std::string(info.param.name); });

// Seeded random ranges: every Real near each threshold.
TEST(LevelThresholdsRandom, MatchTheRuleNearEveryThreshold) {
    std::mt19937 gen(15);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int checked = 0;
    for (int image = 0; image < 300; ++image) {
        const double a = Real(Extended(std::ldexp(unit(gen), static_cast<int>(unit(gen) * 20)))).ToDouble();
        const double b = Real(Extended(std::ldexp(unit(gen), static_cast<int>(unit(gen) * 20)))).ToDouble();
        const double min = std::min(a, b), max = std::max(a, b);
        const level_map::Scale scale = level_map::ScaleOf(min, max);
        const level_map::Thresholds levels(scale);
        for (std::size_t m = 1; m < 16; ++m) {
            const double t = levels.Least()[m];
            if (std::isinf(t)) continue;
            double v = PreviousReal(PreviousReal(t));
            for (int k = 0; k < 5; ++k, v = NextReal(v)) {
                if (v < min || v > max) continue;
                ASSERT_EQ(levels.LevelOfDouble(v), level_map::LevelOf(Extended(v), scale))
                    << "range " << min << " .. " << max << ", value " << v;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

// ---- The labels' short path against the general conversion ----

Extended FromParts(bool negative, int power, std::uint64_t fraction) {
    const auto field = static_cast<std::uint16_t>(power + 16383);
    return FromBits(
        X87Bits{fraction | (std::uint64_t{1} << 63), static_cast<std::uint16_t>(field | (negative ? 0x8000 : 0))});
}

Extended Next(Extended v, int units) {
    X87Bits b = BitsOf(v);
    b.significand += static_cast<std::uint64_t>(units);
    return FromBits(b);
}

TEST(LegendLabel, IsTheFixedTextOfTheValue) {
    std::vector<Extended> values = {Ext(0.0L),
                                    Ext(-0.0L),
                                    Ext(0.125L),
                                    Ext(-0.125L),
                                    Ext(0.375L),
                                    Ext(1.125L),
                                    Ext(17.625L),
                                    Ext(-99.875L),
                                    Ext(0.005L),
                                    Ext(0.015L),
                                    Ext(1.005L),
                                    Ext(2.675L),
                                    Ext(-2.675L),
                                    Ext(0.045L),
                                    Ext(17.066666666666666667L),
                                    Ext(256.0L),
                                    Ext(-1.0L),
                                    Ext(-0.0666666666666666667L),
                                    Ext(0.004999999L),
                                    Ext(-0.004L),
                                    Ext(-0.006L),
                                    Ext(1048575.995L),
                                    Ext(1048576.0L),
                                    Ext(1e6L),
                                    Ext(123456.785L),
                                    Ext(-99999.995L),
                                    Ext(1e12L),
                                    Ext(9.5367431640625e-7L),
                                    Ext(4.76837158203125e-7L),
                                    Ext(-1e-10L),
                                    Ext(1e-4940L),
                                    Ext(-1e-4940L),
                                    Ext(std::numeric_limits<long double>::max()),
                                    Ext(99.995L),
                                    Ext(999.995L),
                                    Ext(9999.995L)};
    // Each exact half of a hundredth and the values one and two units of the
    // last place beside it, which the short path leaves to the general one.
    for (long double half : {0.125L, 0.375L, 1.125L, 17.625L, 1000.005L, 0.625L, 524287.125L}) {
        for (int units : {-2, -1, 0, 1, 2}) {
            values.push_back(Next(Ext(half), units));
            values.push_back(Next(Ext(-half), units));
        }
    }
    // Every binary exponent near the short path's bounds.
    for (int power = -23; power <= 22; ++power)
        for (std::uint64_t fraction :
             {std::uint64_t{0}, std::uint64_t{0x7fffffffffffffff}, std::uint64_t{0x123456789abcdef}})
            for (bool negative : {false, true}) values.push_back(FromParts(negative, power, fraction));
    for (const Extended& v : values) EXPECT_EQ(level_map::Label(v), FixedText(v, 5, 2)) << FixedText(v, 30, 25);

    std::mt19937_64 gen(12);
    for (int k = 0; k < 200000; ++k) {
        const Extended v = FromParts(gen() & 1, static_cast<int>(gen() % 50) - 25, gen() >> 1);
        ASSERT_EQ(level_map::Label(v), FixedText(v, 5, 2)) << FixedText(v, 30, 25);
    }
}

}  // namespace
