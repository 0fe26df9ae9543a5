#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "demos/screen_steps.h"
#include "tests/support/extended_values.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/screen_reading.h"

namespace {

using namespace support;

// The colour of each level by its name, as the standard 16-colour palette
// shows it: the dark colours with 170 in the channels they name, the light
// ones 85 brighter in every channel, brown the dark yellow with half its
// green, and the greys.
struct NamedColour {
    const char* name;
    graph::Rgb rgb;
};
const NamedColour LevelColours[16] = {
    {"black", {0, 0, 0}},
    {"dark grey", {85, 85, 85}},
    {"blue", {0, 0, 170}},
    {"light blue", {85, 85, 255}},
    {"green", {0, 170, 0}},
    {"light green", {85, 255, 85}},
    {"cyan", {0, 170, 170}},
    {"light cyan", {85, 255, 255}},
    {"magenta", {170, 0, 170}},
    {"light magenta", {255, 85, 255}},
    {"brown", {170, 85, 0}},
    {"red", {170, 0, 0}},
    {"light red", {255, 85, 85}},
    {"yellow", {255, 255, 85}},
    {"light grey", {170, 170, 170}},
    {"white", {255, 255, 255}},
};

TEST(GreyLevelColour, EachLevelShowsTheColourOfItsName) {
    for (std::int16_t m = 0; m < 16; ++m) {
        const std::int16_t index = GreyLevelColour(m);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 16);
        const graph::Rgb rgb = graph::Palette[static_cast<std::size_t>(index)];
        const graph::Rgb want = LevelColours[m].rgb;
        EXPECT_TRUE(rgb.r == want.r && rgb.g == want.g && rgb.b == want.b)
            << "level " << m << " should be " << LevelColours[m].name << ", is colour " << index << " (" << int{rgb.r}
            << ", " << int{rgb.g} << ", " << int{rgb.b} << ")";
    }
}

class DisplayTest : public testing::Test {
protected:
    void SetUp() override { OpenGraphics(); }
    MemoryScreenSession screen_;
    MemoryConsole console_{false};
};

struct LevelCase {
    const char* name;
    std::vector<Extended> values;  // laid over the cells in turn
    std::vector<int> levels;       // the level of each value
    std::string label0, label1, label15;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelRule : public DisplayTest, public testing::WithParamInterface<LevelCase> {};

// A grid with the values laid over its cells in turn.
struct Image {
    Grid g;
};

Image Filled(const std::vector<Extended>& values, int n) {
    Image im{};
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) im.g[i][j] = values[(i * n + j) % values.size()];
    return im;
}

TEST_P(LevelRule, LevelsAndLabelsOnBothSides) {
    const LevelCase& c = GetParam();
    const Grid& g = Filled(c.values, 16).g;
    // The same image on the left and, as magnitudes of (0, v) for v >= 0, on the right.
    ShowRealPair(g, g, 16);
    const auto& f = graph::Current();
    for (int side = 0; side < 2; ++side) {
        for (std::size_t k = 0; k < c.values.size(); ++k) {
            const int i = static_cast<int>(k) / 16, j = static_cast<int>(k) % 16;
            EXPECT_EQ(CellLevel(f, side, 16, i, j), c.levels[k]) << "side " << side << " value " << k;
        }
        EXPECT_TRUE(LabelIs(f, side, 0, c.label0));
        EXPECT_TRUE(LabelIs(f, side, 1, c.label1));
        EXPECT_TRUE(LabelIs(f, side, 15, c.label15));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Display, LevelRule,
    testing::Values(
        LevelCase{"AllZero", {0}, {0}, " 0.00", " 0.00", " 0.00"},
        LevelCase{"ConstantFive", {5}, {15}, " 5.00", " 5.00", " 5.00"},
        LevelCase{"ConstantMinusFive", {-5}, {15}, "-5.00", "-5.00", "-5.00"},
        LevelCase{"SmallRangeAgainstMinimumIsFlat", {Ext(1.0L), Ext(1.1L)}, {15, 15}, " 1.00", " 1.00", " 1.00"},
        LevelCase{"ZeroAndThree", {0, 3}, {0, 15}, " 0.00", " 0.20", " 3.00"},
        LevelCase{"ZeroToThree", {0, 1, 2, 3}, {0, 5, 10, 15}, " 0.00", " 0.20", " 3.00"},
        LevelCase{"PowerOfTwoRangeTopsAtFourteen", {0, 256}, {0, 14}, " 0.00", "17.07", "256.00"},
        LevelCase{"NegativeMinimumKeepsItsStep", {-1, 1}, {0, 14}, "-1.00", "-0.87", " 1.00"},
        // Flat would be against the maximum (0.01 x 11.6 > 1.6 / 15), not against the minimum.
        LevelCase{"TenAndElevenSixAreNotFlat", {10, Ext(11.6L)}, {0, 15}, "10.00", "10.11", "11.60"},
        LevelCase{"PhaseContrastMagnitudes",
                  {2, Sqrt(Extended(18)), Sqrt(Extended(26))},
                  {0, 10, 15},
                  " 2.00",
                  " 2.21",
                  " 5.10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TheTwoImagesAreScaledIndependently) {
    const Grid& left = Filled({0, 1}, 16).g;
    const Grid& right = Filled({0, 1, 2}, 16).g;
    ShowRealPair(left, right, 16);
    const auto& f = graph::Current();
    EXPECT_EQ(CellLevel(f, 0, 16, 0, 1), 14);  // 1 of a range 1
    EXPECT_EQ(CellLevel(f, 1, 16, 0, 1), 7);   // 1 of a range 2
}

TEST_F(DisplayTest, MagnitudesOfFields) {
    Grid re{}, im{};
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            re[i][j] = (j % 2) ? 3 : 1;
            im[i][j] = (j % 2) ? 1 : 3;
        }
    Grid zero{};
    // Left: sqrt(10) everywhere, flat and white. Right: the same grid as both parts.
    ShowMagnitudePair(re, im, re, re, 16);
    const auto& f = graph::Current();
    for (int j = 0; j < 16; ++j) EXPECT_EQ(CellLevel(f, 0, 16, 3, j), 15);
    EXPECT_EQ(CellLevel(f, 1, 16, 3, 0), 0);   // sqrt(2): the minimum
    EXPECT_GE(CellLevel(f, 1, 16, 3, 1), 14);  // sqrt(18): the maximum, at the top of the scale
    EXPECT_TRUE(LabelIs(f, 0, 0, " 3.16"));
    ShowMagnitudePair(zero, zero, zero, zero, 16);
    EXPECT_EQ(CellLevel(f, 1, 16, 3, 1), 0);
}

class CellExtents : public DisplayTest, public testing::WithParamInterface<int> {};

TEST_P(CellExtents, CellsCoverTheImageAreasExactly) {
    const int n = GetParam();
    const int h = layout::ImageSide / n;
    const Grid& g = Filled({0, 1}, n).g;  // neighbours differ: a checkerboard when n is even
    ShowRealPair(g, g, static_cast<std::int16_t>(n));
    const auto& f = graph::Current();
    for (int side = 0; side < 2; ++side) {
        const int x0 = layout::ImageLeft(side), y0 = layout::ImageTop;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const int colour = GreyLevelColour((i * n + j) % 2 ? 14 : 0);
                for (int x : {x0 + i * h, x0 + i * h + h - 1})
                    for (int y : {y0 + j * h, y0 + j * h + h - 1})
                        ASSERT_EQ(Pixel(f, x, y), colour) << side << " " << i << " " << j << " " << x << "," << y;
            }
        // The outlines around the image areas are untouched.
        for (int y = layout::LeftBox.top; y <= layout::LeftBox.bottom; ++y) {
            EXPECT_EQ(Pixel(f, x0 - 1, y), 15);
            EXPECT_EQ(Pixel(f, x0 + layout::ImageSide, y), 15);
        }
    }
    // Nothing in the gap between the boxes.
    for (int x = layout::LeftBox.right + 1; x < layout::RightBox.left; ++x)
        for (int y = layout::LeftBox.top; y <= layout::LeftBox.bottom; ++y) ASSERT_EQ(Pixel(f, x, y), 0);
}

INSTANTIATE_TEST_SUITE_P(Display, CellExtents, testing::Values(8, 16));

TEST_F(DisplayTest, LegendBandSwatchesAndLabelPlaces) {
    SetFillStyle(SolidFill, 4);
    Bar(0, layout::LeftBox.bottom + 1, 639, 479);  // something to be painted over, or not
    const Grid& g = Filled({0, 3}, 16).g;
    ShowRealPair(g, g, 16);
    const auto& f = graph::Current();
    for (int m = 0; m < 16; ++m)
        for (int x = layout::Swatch(m).left; x <= layout::Swatch(m).right; ++x)
            for (int y = layout::SwatchTop; y <= layout::SwatchBottom; ++y) {
                // The right image's labels start on the swatches' last row.
                if (y == layout::LabelTop(1) && x >= layout::LabelLeft(m) && x <= layout::LabelLeft(m) + 7) continue;
                ASSERT_EQ(Pixel(f, x, y), GreyLevelColour(static_cast<std::int16_t>(m))) << m << " " << x << "," << y;
            }
    // The band is blacked out across the whole width and to the bottom of the
    // screen; only the labels draw on it.
    for (int y = layout::LegendBand.top; y <= 479; ++y) {
        if (y >= layout::SwatchTop && y <= layout::SwatchBottom) continue;
        for (int x = 0; x <= 639; ++x) {
            const int p = Pixel(f, x, y);
            const int inset = layout::LabelInset, lowest = layout::LabelTop(1) + 5 * 8 - 1;  // five characters
            const bool inLabel = (x - inset) % layout::SwatchWidth < 8 && x >= inset && y <= lowest;
            if (!inLabel) ASSERT_EQ(p, 0) << x << "," << y;
            else ASSERT_TRUE(p == 0 || p == 15) << x << "," << y;
        }
    }
    // The rows between the boxes and the band keep what was there.
    for (int y = layout::LeftBox.bottom + 1; y < layout::LegendBand.top; ++y)
        for (int x = 0; x <= 639; ++x) EXPECT_EQ(Pixel(f, x, y), 4) << x << "," << y;
}

// The device is handed the legend's 32 texts, each with its place and the
// label it reads: 0 to 3 in steps of 0.2 on the left, -1 to 1 in steps of
// 2/15 on the right.
TEST_F(DisplayTest, TheDeviceIsGivenEveryLabelWithItsPlaceAndText) {
    ShowRealPair(Filled({0, 3}, 16).g, Filled({-1, 1}, 16).g, 16);
    graph::Present();
    ASSERT_FALSE(screen_->texts.empty());
    const auto& texts = screen_->texts.back();
    ASSERT_EQ(texts.size(), 32u);
    const char* right[16] = {"-1.00", "-0.87", "-0.73", "-0.60", "-0.47", "-0.33", "-0.20", "-0.07",
                             " 0.07", " 0.20", " 0.33", " 0.47", " 0.60", " 0.73", " 0.87", " 1.00"};
    for (int m = 0; m < 16; ++m) {
        char left[8];
        std::snprintf(left, sizeof left, "%5.2f", 0.2 * m);
        for (const auto& [y, label] :
             {std::pair<int, std::string>{layout::LabelTop(0), left}, {layout::LabelTop(1), right[m]}}) {
            const auto it = std::find_if(texts.begin(), texts.end(),
                                         [&](const graph::Text& t) { return t.x == layout::LabelLeft(m) && t.y == y; });
            ASSERT_NE(it, texts.end()) << m << " at y " << y;
            EXPECT_EQ(it->text, label) << m << " at y " << y;
            EXPECT_TRUE(it->vertical);
            EXPECT_EQ(it->size, 1);
        }
    }
}

TEST_F(DisplayTest, CallersGridsAreNotChanged) {
    Image image = Filled({1, 2, 3}, 16);
    Grid& g = image.g;
    const Image before = image;
    ShowMagnitudePair(g, g, g, g, 16);
    ShowRealPair(g, g, 16);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) EXPECT_EQ(static_cast<Extended>(g[i][j]), static_cast<Extended>(before.g[i][j]));
}

}  // namespace
