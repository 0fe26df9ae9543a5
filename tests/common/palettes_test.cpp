#include "common/palettes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "tests/support/colour_difference.h"

namespace {

using support::DeltaE2000;
using support::Lab;
using support::SeenAs;
using support::Vision;

// The difference is the expected result for one and other in either order.
struct Pair {
    Lab one, other;
    double difference;
};

// The 34 pairs published with the formula's reference implementation notes
// (Sharma, Wu and Dalal, 2005), each with its difference to four places.
constexpr std::array<Pair, 34> PublishedPairs = {{
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
}};

// The tolerance is half a unit of the fourth place, so 2.0425 accepts 2.04245 to 2.04255. Swapping
// the arguments catches a sign or hue average that depends on order. The rows with a = 2.49 and
// -2.49 sit where the hues are 180 degrees apart: moving b from 0.0010 to 0.0011 crosses that
// angle and the result jumps from 7.1792 to 7.2195.
TEST(ColourDifference, GivesThePublishedDifferencesBothWaysRound) {
    for (const Pair& p : PublishedPairs) {
        EXPECT_NEAR(DeltaE2000(p.one, p.other), p.difference, 5e-5) << p.one.l << " " << p.one.a << " " << p.one.b;
        EXPECT_NEAR(DeltaE2000(p.other, p.one), p.difference, 5e-5) << p.one.l << " " << p.one.a << " " << p.one.b;
    }
}

// White must come out neutral, with a and b near 0, and red checks all three coordinates away from
// the grey axis.
TEST(ColourDifference, TakesSrgbToLabAndSimulatesDichromats) {
    const Lab white = support::LabOf({255, 255, 255});
    EXPECT_NEAR(white.l, 100, 0.01);
    EXPECT_NEAR(white.a, 0, 0.02);
    EXPECT_NEAR(white.b, 0, 0.02);
    const Lab red = support::LabOf({255, 0, 0});
    EXPECT_NEAR(red.l, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.1);
    EXPECT_NEAR(red.b, 67.20, 0.1);
    // Red and green, far apart to most readers, come close for a deuteranope
    // and a protanope; blue and yellow stay apart for them and not for a tritanope.
    const pc_colours::Rgb r{200, 60, 40}, g{80, 130, 40};
    EXPECT_GT(DeltaE2000(SeenAs(r, Vision::Normal), SeenAs(g, Vision::Normal)), 40);
    EXPECT_LT(DeltaE2000(SeenAs(r, Vision::Deuteranopia), SeenAs(g, Vision::Deuteranopia)), 12);
    EXPECT_LT(DeltaE2000(SeenAs(r, Vision::Protanopia), SeenAs(g, Vision::Protanopia)), 25);
    const pc_colours::Rgb b{40, 60, 200}, y{150, 150, 20};
    EXPECT_GT(DeltaE2000(SeenAs(b, Vision::Deuteranopia), SeenAs(y, Vision::Deuteranopia)), 40);
    // This bound is relative: the pair must lose more than half of the difference that normal
    // vision sees.
    EXPECT_LT(DeltaE2000(SeenAs(b, Vision::Tritanopia), SeenAs(y, Vision::Tritanopia)),
              DeltaE2000(SeenAs(b, Vision::Normal), SeenAs(y, Vision::Normal)) / 2);
}

// The least difference between neighbouring levels, as a reader with that vision sees them.
double LeastNeighbourDifference(const palettes::NamedColours& set, Vision vision) {
    double least = 1e9;
    for (std::size_t m = 0; m + 1 < set.levels.size(); ++m)
        least = std::min(least, DeltaE2000(SeenAs(set.levels[m], vision), SeenAs(set.levels[m + 1], vision)));
    return least;
}

bool Same(const pc_colours::Rgb& a, const pc_colours::Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(Palettes, StandardFirstThenTheRampsByName) {
    ASSERT_EQ(palettes::All.size(), 3u);
    EXPECT_EQ(palettes::All[0].name, "standard");
    EXPECT_EQ(palettes::All[0].caption, "");
    for (std::size_t i = 0; i < 16; ++i) EXPECT_TRUE(Same(palettes::All[0].colours[i], pc_colours::Palette[i])) << i;
    EXPECT_EQ(palettes::Find("standard"), 0);
    EXPECT_EQ(palettes::Find("grey"), 1);
    EXPECT_EQ(palettes::Find("ordered"), 2);
    EXPECT_EQ(palettes::Find("Grey"), std::nullopt);
    EXPECT_EQ(palettes::Find(""), std::nullopt);
    EXPECT_EQ(palettes::Next(0), 1);
    EXPECT_EQ(palettes::Next(1), 2);
    EXPECT_EQ(palettes::Next(2), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(palettes::Of(palettes::All[static_cast<std::size_t>(i)].colours), i);
    auto other = palettes::All[1].colours;
    other[7].g ^= 1;
    EXPECT_EQ(palettes::Of(other), std::nullopt);
}

// Each set's index colours show every level in the set's colour of that
// level: the index that draws level m is shown in levels[m].
TEST(Palettes, EachIndexShowsTheColourOfTheLevelItDraws) {
    for (const auto& set : palettes::All) {
        SCOPED_TRACE(set.name);
        for (std::size_t m = 0; m < 16; ++m)
            EXPECT_TRUE(Same(set.colours[static_cast<std::size_t>(pc_colours::LevelIndex[m])], set.levels[m])) << m;
    }
    // The standard set's levels are the PC's colours in the level maps' order.
    const auto& standard = palettes::All[0].levels;
    EXPECT_TRUE(Same(standard[1], {85, 85, 85}));      // dark grey
    EXPECT_TRUE(Same(standard[2], {0, 0, 170}));       // blue
    EXPECT_TRUE(Same(standard[14], {170, 170, 170}));  // light grey
    EXPECT_TRUE(Same(standard[15], {255, 255, 255}));  // white
}

struct RampCase {
    const char* name;
    double leastLightnessStep;  // L* from one level to the next
    double leastDifference;     // between neighbouring levels, with normal vision and both red-green dichromacies
};

// A grey ramp has lightness alone: black to white is about 75 in CIEDE2000
// summed over its 1-level steps, so 15 steps can be at most about 5.0 apart;
// evenly spaced in 8-bit levels they are 4.8 at the least.
constexpr std::array<RampCase, 2> Ramps = {{{"grey", 4.0, 4.8}, {"ordered", 4.0, 5.0}}};

TEST(Palettes, RampsRiseInLightnessLevelByLevelWithNeighboursApartForEveryReader) {
    for (const RampCase& ramp : Ramps) {
        SCOPED_TRACE(ramp.name);
        const auto& set = palettes::All[static_cast<std::size_t>(*palettes::Find(ramp.name))];
        for (std::size_t m = 0; m + 1 < 16; ++m)
            EXPECT_GE(support::LabOf(set.levels[m + 1]).l - support::LabOf(set.levels[m]).l, ramp.leastLightnessStep)
                << m;
        // The frame's background (level 0's index) and its outlines and texts (level 15's).
        EXPECT_LT(support::LabOf(set.levels[0]).l, 5);
        EXPECT_GT(support::LabOf(set.levels[15]).l, 97);
        for (const Vision vision : {Vision::Normal, Vision::Deuteranopia, Vision::Protanopia})
            EXPECT_GE(LeastNeighbourDifference(set, vision), ramp.leastDifference) << static_cast<int>(vision);
    }
}

TEST(Palettes, GreyIsGreyFromBlackToWhiteSpacedEvenly) {
    const auto& grey = palettes::All[1].levels;
    double least = 1e9, most = 0;
    for (std::size_t m = 0; m < 16; ++m) {
        EXPECT_EQ(grey[m].r, grey[m].g);
        EXPECT_EQ(grey[m].g, grey[m].b);
        if (m == 0) continue;
        EXPECT_GT(grey[m].r, grey[m - 1].r) << m;
        const double d = DeltaE2000(support::LabOf(grey[m - 1]), support::LabOf(grey[m]));
        least = std::min(least, d);
        most = std::max(most, d);
    }
    EXPECT_EQ(grey[0].r, 0);
    EXPECT_EQ(grey[15].r, 255);
    EXPECT_LT(most - least, 0.5);
}

// Where blue and yellow are confused, the ordered ramp's neighbours are told
// apart by their lightness and what red-green difference they have left.
TEST(Palettes, OrderedNeighboursApartUnderTritanopia) {
    EXPECT_GE(LeastNeighbourDifference(palettes::All[2], Vision::Tritanopia), 5.0);
}

}  // namespace
