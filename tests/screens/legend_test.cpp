// The legend of every graphics screen, read back from every form the screen
// takes: the frame a window shows, sixel, the kitty graphics protocol, and text
// cells at three terminal sizes. Each screen's 32 value labels must be there,
// whole, and nothing else in the band; no screen keeps anything of the one
// before.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/layout.h"
#include "graph/graph.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "shell/menu.h"
#include "demos/screen_steps.h"
#include "tests/support/cell_terminal.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/sample_screens.h"
#include "tests/support/sixel_decoder.h"

namespace {

using graph::Frame;
using graph::Height;
using graph::Line;
using graph::Palette;
using graph::Text;
using graph::Width;
namespace tg = screens;

// The colours of the levels, from the lowest.
const int LevelColour[16] = {0, 8, 1, 9, 2, 10, 3, 11, 5, 13, 6, 4, 12, 14, 7, 15};
// The first row below the boxes: the legend's part of the screen from there down.
constexpr int BelowTheBoxes = layout::LeftBox.bottom + 1;

struct Screen {
    std::string name;
    Frame frame;
    std::vector<Text> texts;
    std::vector<Line> lines;
};

// The graphics options and their number of screens.
const std::pair<char, int> Options[] = {{'2', 4}, {'3', 4}, {'4', 4}, {'5', 8}};

// The keys of an option run through all its screens; `fresh` reopens the
// graphics screen when the Enter after screen `fresh` arrives (0: never).
std::shared_ptr<support::MemoryScreenLog> RunOption(char option, int screens, int fresh = 0) {
    support::MemoryScreenSession log;
    support::MemoryConsole con(true);
    con.Keys().Batch(std::string(1, option) + "\r");
    for (int k = 1; k <= screens; ++k) {
        con.Keys().Batch("\r");
        if (k == fresh) con.Keys().OnArrival([] { OpenGraphics(); });
    }
    con.Keys().Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    return log.log;
}

const std::vector<Screen>& AllScreens() {
    static const std::vector<Screen> screens = [] {
        std::vector<Screen> all;
        for (const auto& [option, count] : Options) {
            const auto log = RunOption(option, count);
            for (std::size_t k = 0; k < log->frames.size(); ++k)
                all.push_back({std::string("option ") + option + " screen " + std::to_string(k + 1), log->frames[k],
                               log->texts[k], log->lines[k]});
        }
        return all;
    }();
    return screens;
}

// The screen's own labels: 16 for each image, over and under the swatches.
testing::AssertionResult AreTheLegend(const std::vector<Text>& texts) {
    std::set<std::pair<int, int>> corners;
    for (const Text& t : texts) {
        if (!t.vertical || t.colour != 15 || t.size != 1 || (t.x - layout::LabelInset) % layout::SwatchWidth != 0 ||
            (t.y != layout::LabelTop(0) && t.y != layout::LabelTop(1)))
            return testing::AssertionFailure() << "a text \"" << t.text << "\" at " << t.x << "," << t.y;
        corners.emplace(t.x, t.y);
    }
    if (texts.size() != 32 || corners.size() != 32)
        return testing::AssertionFailure() << texts.size() << " texts at " << corners.size() << " places";
    return testing::AssertionSuccess();
}

// The band below the boxes as it must be: black, the 16 swatches, and the
// screen's labels in white, nothing else.
testing::AssertionResult BandIs(const Frame& shown, const Screen& screen) {
    auto want = support::BlankFrame();
    for (int m = 0; m < 16; ++m) {
        const layout::Rect swatch = layout::Swatch(m);
        support::FillRect(*want, swatch.left, swatch.top, swatch.right, swatch.bottom,
                          static_cast<std::uint8_t>(LevelColour[m]));
    }
    for (const Text& t : screen.texts) support::DrawVerticalText(*want, t.x, t.y, t.text, 15);
    for (int y = BelowTheBoxes; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * Width + x;
            if (shown[at] != (*want)[at])
                return testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << int(shown[at]) << ", not " << int((*want)[at]);
        }
    return testing::AssertionSuccess();
}

// The frame read back from an encoding, at one image pixel a frame pixel.
Frame FromSixel(const Frame& frame) {
    const support::SixelImage image = support::DecodeSixel(tg::EncodeSixel(frame, 1));
    EXPECT_EQ(image.width, Width);
    EXPECT_EQ(image.height, Height);
    Frame back{};
    for (int y = 0; y < std::min(image.height, Height); ++y)
        for (int x = 0; x < std::min(image.width, Width); ++x)
            back[static_cast<std::size_t>(y) * Width + x] = static_cast<std::uint8_t>(image.At(x, y));
    return back;
}

Frame FromKitty(const Frame& frame) {
    const support::KittyOutput out = support::ReadKitty(tg::EncodeKitty(frame, 0, 0));
    std::string payload;
    for (std::size_t i = 1; i < out.commands.size(); ++i) payload += out.commands[i].payload;
    const support::PngImage image = support::ReadIndexedPng(support::DecodeBase64(payload));
    EXPECT_EQ(image.width, Width);
    EXPECT_EQ(image.height, Height);
    Frame back{};
    for (int i = 0; i < std::min(image.width * image.height, Width * Height); ++i)
        for (int c = 0; c < 16; ++c)
            if (image.rgb[3 * i] == Palette[c].r && image.rgb[3 * i + 1] == Palette[c].g &&
                image.rgb[3 * i + 2] == Palette[c].b)
                back[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(c);
    return back;
}

bool IsPalette(const support::CellColour& shown, int colour) {
    return shown == support::Rgb(Palette[colour].r, Palette[colour].g, Palette[colour].b);
}

// The legend in text cells: every label a word of its own, whole, starting
// under its swatch (or, at the terminal's right edge, ending on its last
// column over its swatch), every label of the left image on a row above
// every label of the right image; no other word anywhere, and the band's half
// blocks show only black and the colours of the swatches under them.
// `lower`: the legend is drawn that many pixels lower than the display draws it.
testing::AssertionResult CellsShowTheLegend(const Screen& screen, int columns, int rows, int lower = 0) {
    support::CellTerminal term(columns, rows);
    term.Feed(tg::EncodeTextCells(screen.frame, columns, rows, true, screen.texts, screen.lines));
    const tg::CellArea area = tg::TextCellArea(columns, rows);
    const auto words = support::Words(term);
    std::set<std::size_t> used;
    int lowestLeft = -1, highestRight = rows;
    for (const Text& t : screen.texts) {
        const int m = (t.x - layout::LabelInset) / layout::SwatchWidth;
        const bool left = t.y == layout::LabelTop(0) + lower;
        const std::string across = t.text.substr(t.text.find_first_not_of(' '));
        const layout::Rect swatch = layout::Swatch(m);
        const int first = swatch.left * area.columns / Width, last = swatch.right * area.columns / Width;
        // Of the words that show the label under its swatch, the one nearest
        // the label's own place (two labels may read the same).
        const double boxMiddle = (t.y + 4.0 * t.text.size()) * area.rows / Height;
        std::size_t best = words.size();
        double bestDistance = 0;
        for (std::size_t k = 0; k < words.size(); ++k) {
            const support::CellWord& w = words[k];
            if (used.count(k) || (w.text != t.text && w.text != across)) continue;
            // Upwards in the column over the label's middle, or across from the
            // column under its left edge, or ending on the last column where
            // it would run past it; either way under its swatch.
            const int end = w.upwards ? w.column : w.column + static_cast<int>(w.text.size()) - 1;
            const int leftEdge = t.x * area.columns / Width;
            const bool placed = w.upwards ? w.column == (2 * t.x + 7) * area.columns / (2 * Width)
                                          : w.column == leftEdge || (end == columns - 1 && w.column < leftEdge);
            const bool under = (w.column >= first && w.column <= last) || (end >= first && w.column <= last);
            if (!placed || !under) continue;
            const double middle = (w.cells.front().second + w.cells.back().second) / 2.0;
            if (best == words.size() || std::abs(middle - boxMiddle) < bestDistance) {
                best = k;
                bestDistance = std::abs(middle - boxMiddle);
            }
        }
        const bool found = best < words.size();
        if (found) {
            used.insert(best);
            for (const auto& cell : words[best].cells) {
                if (left) lowestLeft = std::max(lowestLeft, cell.second);
                else highestRight = std::min(highestRight, cell.second);
            }
        }
        if (!found)
            return testing::AssertionFailure() << "label " << m << (left ? " above" : " below") << ", \"" << t.text
                                               << "\", is not shown whole under its swatch";
    }
    if (lowestLeft >= highestRight)
        return testing::AssertionFailure() << "labels of the left image on row " << lowestLeft
                                           << ", of the right image already on row " << highestRight;
    for (std::size_t k = 0; k < words.size(); ++k)
        if (!used.count(k)) return testing::AssertionFailure() << "a stray word \"" << words[k].text << "\"";
    for (int r = 0; r < area.rows; ++r) {
        if (r * Height / area.rows < BelowTheBoxes + lower) continue;
        for (int c = 0; c < area.columns; ++c) {
            support::CellColour top, bottom;
            if (!support::HalfColours(term.At(c, r), top, bottom)) continue;
            // The swatches under the cell's part of the band.
            const int left = LevelColour[c * Width / area.columns / layout::SwatchWidth];
            const int right = LevelColour[((c + 1) * Width / area.columns - 1) / layout::SwatchWidth];
            for (const auto& half : {top, bottom})
                if (!IsPalette(half, 0) && !IsPalette(half, left) && !IsPalette(half, right))
                    return testing::AssertionFailure() << "cell " << c << "," << r << " shows a colour of neither "
                                                       << "the band nor its swatch";
        }
    }
    return testing::AssertionSuccess();
}

enum class Form { Frame, Sixel, Kitty, Cells80x24, Cells120x50, Cells200x60 };

class LegendForms : public testing::TestWithParam<Form> {};

TEST_P(LegendForms, EveryLabelWholeAndNothingElse) {
    const auto& screens = AllScreens();
    ASSERT_EQ(screens.size(), 20u);
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(AreTheLegend(s.texts));
        switch (GetParam()) {
            case Form::Frame: EXPECT_TRUE(BandIs(s.frame, s)); break;
            case Form::Sixel: {
                const Frame back = FromSixel(s.frame);
                EXPECT_TRUE(back == s.frame);
                EXPECT_TRUE(BandIs(back, s));
                break;
            }
            case Form::Kitty: {
                const Frame back = FromKitty(s.frame);
                EXPECT_TRUE(back == s.frame);
                EXPECT_TRUE(BandIs(back, s));
                break;
            }
            case Form::Cells80x24: EXPECT_TRUE(CellsShowTheLegend(s, 80, 24)); break;
            case Form::Cells120x50: EXPECT_TRUE(CellsShowTheLegend(s, 120, 50)); break;
            case Form::Cells200x60: EXPECT_TRUE(CellsShowTheLegend(s, 200, 60)); break;
        }
    }
}

std::string FormName(const testing::TestParamInfo<Form>& info) {
    static const char* const names[] = {"WindowFrame", "Sixel", "Kitty", "Cells80x24", "Cells120x50", "Cells200x60"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Legend, LegendForms,
                         testing::Values(Form::Frame, Form::Sixel, Form::Kitty, Form::Cells80x24, Form::Cells120x50,
                                         Form::Cells200x60),
                         FormName);

// The screen with its legend drawn `lower` pixels lower: the band below the
// boxes moved down, its texts with it.
Screen Lowered(const Screen& screen, int lower) {
    Screen s = screen;
    for (int y = Height - 1; y >= BelowTheBoxes; --y)
        for (int x = 0; x < Width; ++x)
            s.frame[static_cast<std::size_t>(y) * Width + x] =
                y - lower >= BelowTheBoxes ? screen.frame[static_cast<std::size_t>(y - lower) * Width + x] : 0;
    for (Text& t : s.texts) t.y += lower;
    return s;
}

// The text cells place the labels from the texts they are given, wherever the
// legend is drawn: 40 pixels lower, every label is whole under its swatch.
TEST(LegendPlaces, ALowerLegendIsShownJustAsWell) {
    for (const Screen& s : AllScreens())
        for (const auto& [columns, rows] : {std::pair{80, 24}, {120, 50}, {200, 60}}) {
            const auto shown = CellsShowTheLegend(Lowered(s, 40), columns, rows, 40);
            EXPECT_TRUE(shown) << columns << "x" << rows << " " << s.name;
        }
}

// Each screen drawn after the ones before it is the same as that screen drawn
// on a screen opened afresh just before it.
TEST(LegendResidue, NoScreenKeepsAnythingOfTheOneBefore) {
    for (const auto& [option, count] : Options) {
        const auto run = RunOption(option, count);
        ASSERT_EQ(static_cast<int>(run->frames.size()), count);
        for (int k = 1; k < count; ++k) {
            SCOPED_TRACE(std::string("option ") + option + " screen " + std::to_string(k + 1));
            const auto fresh = RunOption(option, count, k);
            ASSERT_EQ(static_cast<int>(fresh->frames.size()), count);
            EXPECT_TRUE(fresh->frames[static_cast<std::size_t>(k)] == run->frames[static_cast<std::size_t>(k)]);
        }
    }
}

// A key typed while a screen waits for Enter shows nothing new: the screen is
// shown again only after something has been drawn on it.
TEST(LegendPresents, TypedKeysShowNothingNew) {
    support::MemoryScreenSession log;
    {
        support::MemoryConsole con(true);
        con.Keys().Batch("4\r");
        for (int k = 0; k < 4; ++k) con.Keys().Batch("x").Batch("y").Batch("\r");
        con.Keys().Batch("0\r");
        EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    }
    EXPECT_EQ(log->presents, 4);
}

// From 80 x 24 up, whatever the shape: every label of every screen whole in
// text cells. The sizes cover the full-width and the full-height pictures,
// the sizes where the boxes' bottom line shares a row with the space above the
// swatches, and the first sizes that write the labels upwards.
TEST(LegendSizes, EveryLabelFromEightyByTwentyFourUp) {
    for (const int columns : {80, 81, 83, 87, 95, 100, 111, 120, 132, 150, 159, 160, 161, 180, 200, 240})
        for (const int rows : {24, 25, 26, 27, 30, 33, 40, 44, 50, 60, 61, 70})
            for (const Screen& s : AllScreens()) {
                const auto shown = CellsShowTheLegend(s, columns, rows);
                ASSERT_TRUE(shown) << columns << "x" << rows << " " << s.name;
            }
}

}  // namespace
