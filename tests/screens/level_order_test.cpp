// The ramps as a student sees them in every encoding: a screen drawn by the
// level-map display whose images hold every level, read back from what each
// encoding writes at the places of the levels (the legend's swatches, a cell
// of each level in both images), must show level 0 to level 15 in the set's
// colours of those levels, their lightness rising level by level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/palettes.h"
#include "demos/screen_steps.h"
#include "display/display.h"
#include "display/layout.h"
#include "graph/graph.h"
#include "pictures/character_plot.h"
#include "pictures/kitty.h"
#include "pictures/png.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "tests/support/cell_terminal.h"
#include "tests/support/colour_difference.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/sixel_decoder.h"

namespace {

using pc_colours::Rgb;

// The display's screen of two 16 x 16 images: the left one holds i in column
// i, the right one j in row j, so that (the range being 15, the step 1) the
// column, or row, m is at level m.
struct Ladder {
    graph::Frame frame;
    std::vector<graph::Text> texts;
    std::vector<graph::Line> lines;
};

Ladder DrawLadder() {
    support::MemoryConsole console(false);
    support::MemoryScreenSession log;
    ::OpenGraphics();
    Grid left{}, right{};
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            left[i][j] = Extended(i);
            right[i][j] = Extended(j);
        }
    ::ShowRealPair(left, right, 16);
    graph::Present();
    Ladder ladder{log->frames.back(), log->texts.back(), log->lines.back()};
    RestoreCrtMode();
    return ladder;
}

const Ladder& TheLadder() {
    static const Ladder ladder = DrawLadder();
    return ladder;
}

struct Point {
    int x, y;
};

// Where the screen shows level m: its swatch (clear of the labels), a cell of
// column m of the left image and a cell of row m of the right image.
std::vector<Point> PlacesOfLevel(int m) {
    const int h = layout::ImageSide / 16;
    return {{layout::Swatch(m).left + 20, layout::SwatchTop + 3},
            {layout::ImageLeft(0) + m * h + h / 2, layout::ImageTop + 3 * h + h / 2},
            {layout::ImageLeft(1) + 5 * h + h / 2, layout::ImageTop + m * h + h / 2}};
}

// What an encoding shows at a point of the frame.
using ColourAt = std::function<Rgb(Point)>;

struct Exactness {
    bool exact;          // shows the set's colours themselves
    int firstLevel = 0;  // the lowest level it shows (a plot shows no black)
};

// Level by level, the colour every place of the level shows, in the set's
// colour of that level where the encoding is exact, each lighter than the last.
void ExpectLevelsInOrder(const ColourAt& at, const palettes::NamedColours& set, Exactness how,
                         const std::function<std::vector<Point>(int)>& places = PlacesOfLevel) {
    double lastLightness = -1;
    for (int m = how.firstLevel; m < 16; ++m) {
        const auto where = places(m);
        ASSERT_FALSE(where.empty()) << "level " << m;
        const Rgb shown = at(where[0]);
        for (const Point& p : where) {
            const Rgb c = at(p);
            EXPECT_TRUE(c.r == shown.r && c.g == shown.g && c.b == shown.b)
                << "level " << m << " at " << p.x << "," << p.y << " differs from its other places";
        }
        if (how.exact) {
            const Rgb& want = set.levels[static_cast<std::size_t>(m)];
            EXPECT_TRUE(shown.r == want.r && shown.g == want.g && shown.b == want.b)
                << "level " << m << " is shown as " << int{shown.r} << "," << int{shown.g} << "," << int{shown.b};
        }
        const double lightness = support::LabOf(shown).l;
        EXPECT_GT(lightness, lastLightness) << "level " << m << " is no lighter than level " << m - 1;
        lastLightness = lightness;
    }
}

Rgb FromCell(const support::CellColour& c) { return {c.r, c.g, c.b}; }

class LevelOrder : public testing::TestWithParam<const char*> {
protected:
    const palettes::NamedColours& Set() const {
        return palettes::All[static_cast<std::size_t>(*palettes::Find(GetParam()))];
    }
};

TEST_P(LevelOrder, SixelRegisters) {
    const auto image = support::DecodeSixel(screens::EncodeSixel(TheLadder().frame, 1, Set().colours));
    ExpectLevelsInOrder(
        [&](Point p) {
            const auto& pct = image.registers.at(image.pixels[static_cast<std::size_t>(p.y * image.width + p.x)]);
            const auto eight = [](int percent) { return static_cast<std::uint8_t>((percent * 255 + 50) / 100); };
            return Rgb{eight(pct[0]), eight(pct[1]), eight(pct[2])};
        },
        Set(), {false});
    // The registers hold the levels' colours to the percent.
    for (int m = 0; m < 16; ++m) {
        const Point p = PlacesOfLevel(m)[0];
        const auto& pct = image.registers.at(image.pixels[static_cast<std::size_t>(p.y * image.width + p.x)]);
        const Rgb& want = Set().levels[static_cast<std::size_t>(m)];
        EXPECT_EQ(pct[0], (want.r * 100 + 127) / 255) << m;
        EXPECT_EQ(pct[1], (want.g * 100 + 127) / 255) << m;
        EXPECT_EQ(pct[2], (want.b * 100 + 127) / 255) << m;
    }
}

// An indexed PNG's colour at a point.
ColourAt InPng(const support::PngImage& png) {
    return [&png](Point p) {
        const std::size_t k = png.indices[static_cast<std::size_t>(p.y * graph::Width + p.x)];
        return Rgb{png.palette[3 * k], png.palette[3 * k + 1], png.palette[3 * k + 2]};
    };
}

TEST_P(LevelOrder, KittyPicturePalette) {
    const std::string bytes = screens::EncodeKittyAtCursor(TheLadder().frame, 0, 0, 1, Set().colours);
    std::string payload;
    for (const auto& c : support::ReadKitty(bytes).commands) payload += c.payload;
    const auto png = support::ReadIndexedPng(support::DecodeBase64(payload));
    ASSERT_EQ(png.indices.size(), TheLadder().frame.size());
    ExpectLevelsInOrder(InPng(png), Set(), {true});
}

TEST_P(LevelOrder, SavedPicturePalette) {
    const auto png = support::ReadIndexedPng(screens::IndexedPng(TheLadder().frame, 1, Set().colours, "ladder"));
    ASSERT_EQ(png.indices.size(), TheLadder().frame.size());
    ExpectLevelsInOrder(InPng(png), Set(), {true});
}

// Text cells on a terminal of 160 x 60: each cell shows two pixels of four
// frame pixels square, the top one in the foreground colour.
TEST_P(LevelOrder, TextCells) {
    for (const bool trueColour : {true, false}) {
        SCOPED_TRACE(trueColour ? "24-bit" : "256 colours");
        support::CellTerminal term(160, 60);
        term.Feed(screens::EncodeTextCells(TheLadder().frame, 160, 60, trueColour, TheLadder().texts, TheLadder().lines,
                                           Set().colours));
        ExpectLevelsInOrder(
            [&](Point p) {
                const auto& cell = term.At(p.x / 4, p.y / 8);
                support::CellColour top, bottom;
                EXPECT_TRUE(support::HalfColours(cell, top, bottom)) << p.x << "," << p.y;
                return FromCell(p.y / 4 % 2 == 0 ? top : bottom);
            },
            Set(), {trueColour});
    }
}

// A cell of the braille plot: the colour its dots are shown in (none for a
// blank), or a character of a text.
struct PlotCell {
    bool text = false;
    std::optional<Rgb> dots;
};

// The braille plot's rows of cells, their colours from its SGR 38 sequences.
std::vector<std::vector<PlotCell>> PlotCells(const std::string& plot) {
    std::vector<std::vector<PlotCell>> rows;
    std::istringstream lines(plot);
    for (std::string line; std::getline(lines, line);) {
        auto& row = rows.emplace_back();
        std::optional<Rgb> colour;
        for (std::size_t at = 0; at < line.size();) {
            if (line.compare(at, 2, "\x1b[") == 0) {
                const std::size_t end = line.find('m', at);
                std::vector<int> p;
                std::istringstream params(line.substr(at + 2, end - at - 2));
                for (std::string n; std::getline(params, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
                if (p.size() == 5 && p[0] == 38 && p[1] == 2)
                    colour = Rgb{static_cast<std::uint8_t>(p[2]), static_cast<std::uint8_t>(p[3]),
                                 static_cast<std::uint8_t>(p[4])};
                else if (p.size() == 3 && p[0] == 38 && p[1] == 5) colour = FromCell(support::ColourOf256(p[2]));
                at = end + 1;
            } else if (line[at] == ' ') {
                row.emplace_back();
                ++at;
            } else if (line.compare(at, 1, "\xe2") == 0) {  // U+2800 and up: dots
                row.push_back({false, colour});
                at += 3;
            } else {
                row.push_back({true, std::nullopt});
                ++at;
            }
        }
    }
    return rows;
}

// A plot of 72 x 16 cells: the cells wholly inside column m of the left image
// (a plot cell is less than 9 pixels wide and 30 high; level 0, black, raises
// no dots), but those where the legend's labels, set as characters, went.
TEST_P(LevelOrder, BraillePlot) {
    constexpr int columns = 72, rows = 16;
    for (const bool trueColour : {true, false}) {
        SCOPED_TRACE(trueColour ? "24-bit" : "256 colours");
        const auto plot = PlotCells(screens::EncodeCharacterPlot(TheLadder().frame, columns, rows, trueColour,
                                                                 TheLadder().texts, Set().colours));
        const auto cellsOfLevel = [&](int m) {
            const int h = layout::ImageSide / 16;
            const int x0 = layout::ImageLeft(0) + m * h, x1 = x0 + h - 1;
            std::vector<Point> cells;
            for (int c = 0; c < columns; ++c) {
                const int left = c * graph::Width / columns, right = (c + 1) * graph::Width / columns - 1;
                if (left < x0 || right > x1) continue;
                for (int r = 1; (r + 1) * graph::Height / rows <= layout::ImageTop + layout::ImageSide - 1; ++r)
                    if (!plot.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)).text)
                        cells.push_back({c, r});
            }
            return cells;
        };
        ExpectLevelsInOrder(
            [&](Point cell) {
                const auto& dots = plot.at(static_cast<std::size_t>(cell.y)).at(static_cast<std::size_t>(cell.x)).dots;
                EXPECT_TRUE(dots.has_value()) << "plot cell " << cell.x << "," << cell.y << " is blank";
                return dots.value_or(Rgb{0, 0, 0});
            },
            Set(), {trueColour, 1}, cellsOfLevel);
    }
}

// In 256 colours the ramps keep 16 distinct colours rising in lightness
// (each level's nearest alone would give levels 8 and 9 of the ordered ramp
// one colour), each near its level's colour.
TEST_P(LevelOrder, TheChoiceOf256KeepsTheLevelsApartAndNear) {
    const auto chosen = screens::ColoursOf256(Set().colours);
    double last = -1;
    for (std::size_t m = 0; m < 16; ++m) {
        const auto index = chosen[static_cast<std::size_t>(pc_colours::LevelIndex[m])];
        ASSERT_GE(index, 16);
        ASSERT_LE(index, 255);
        const Rgb shown = FromCell(support::ColourOf256(index));
        const double l = support::LabOf(shown).l;
        EXPECT_GT(l, last) << "level " << m;
        last = l;
        // Recognisably its level's colour still, where the cube has nothing nearer
        // that keeps the order.
        EXPECT_LT(support::DeltaE2000(support::LabOf(shown), support::LabOf(Set().levels[m])), 20) << "level " << m;
    }
}

INSTANTIATE_TEST_SUITE_P(Ramps, LevelOrder, testing::Values("grey", "ordered"));

// The standard colours in 256 colours: each index its nearest, as always.
TEST(LevelOrderStandard, TheChoiceOf256IsEachIndexsNearest) {
    const auto chosen = screens::ColoursOf256(graph::Palette);
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(chosen[i], screens::NearestOf256(graph::Palette[i])) << i;
}

}  // namespace
