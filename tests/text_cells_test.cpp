// The text-cell encoding of the screen, fed to a small terminal of cells.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal_graphics.h"
#include "tests/support/cell_terminal.h"
#include "tests/support/sample_screens.h"

namespace {

using platform::screen::Frame;
using platform::screen::Palette;
using platform::screen::Width;
using support::CellColour;
using support::CellTerminal;
namespace tg = platform::termgfx;

constexpr int Shown = tg::ShownHeight;

long Distance(const CellColour& a, const platform::screen::Rgb& b) {
    const long dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Whether a terminal colour is one the palette colour may be shown as: the
// colour itself in 24-bit, else one nearest to it among colours 16..255.
bool Shows(const CellColour& shown, int palette, bool trueColour) {
    const auto p = Palette[palette];
    if (trueColour) return shown == support::Rgb(p.r, p.g, p.b);
    static const auto nearest = [] {
        std::array<std::vector<CellColour>, 16> out;
        for (int n = 0; n < 16; ++n) {
            long best = -1;
            for (int i = 16; i < 256; ++i) {
                const CellColour c = support::ColourOf256(i);
                const long d = Distance(c, Palette[n]);
                if (best < 0 || d < best) out[n].clear();
                if (best < 0 || d <= best) {
                    best = d;
                    out[n].push_back(c);
                }
            }
        }
        return out;
    }();
    for (const CellColour& c : nearest[palette])
        if (shown == c) return true;
    return false;
}

CellTerminal Show(const Frame& frame, int columns, int rows, bool trueColour,
                  const std::vector<tg::CellLabel>& labels = {}) {
    CellTerminal term(columns, rows);
    const std::string out = tg::EncodeTextCells(frame, columns, rows, trueColour, labels);
    term.Feed(out);
    EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
    EXPECT_EQ(term.Foreground(), CellColour{});
    EXPECT_EQ(term.Background(), CellColour{});
    return term;
}

// Blocks of 40 x 50 pixels, each a colour different from its neighbours, and
// colour below the shown rows that must never show.
std::unique_ptr<Frame> Blocks() {
    auto f = support::BlankFrame();
    for (int by = 0; by < Shown / 50; ++by)
        for (int bx = 0; bx < Width / 40; ++bx)
            support::FillRect(*f, 40 * bx, 50 * by, 40 * bx + 39, 50 * by + 49,
                              static_cast<std::uint8_t>((bx + 3 * by) % 16));
    support::FillRect(*f, 0, Shown, Width - 1, platform::screen::Height - 1, 12);
    return f;
}

// The colours of the frame pixels under one target pixel of a columns x
// pixelRows sampling.
std::set<int> Footprint(const Frame& frame, int column, int pixelRow, int columns, int pixelRows) {
    const int x0 = column * Width / columns, x1 = ((column + 1) * Width + columns - 1) / columns;
    const int y0 = pixelRow * Shown / pixelRows, y1 = ((pixelRow + 1) * Shown + pixelRows - 1) / pixelRows;
    std::set<int> colours;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) colours.insert(frame[y * Width + x]);
    return colours;
}

bool ShowsOneOf(const CellColour& shown, const std::set<int>& colours, bool trueColour) {
    for (int c : colours)
        if (Shows(shown, c, trueColour)) return true;
    return false;
}

TEST(TermGraphicsTextArea, LargestAreaOfThePicturesShape) {
    struct Case {
        int columns, rows, areaColumns, areaRows;
    };
    // Two pixels a cell: 640 x 350 pixels take columns x columns * 350 / 1280 cells,
    // or rows * 1280 / 350 x rows where that is too high.
    const Case cases[] = {{80, 25, 80, 22}, {80, 44, 80, 22}, {200, 60, 200, 55}, {40, 20, 40, 11},
                          {200, 30, 110, 30}, {20, 3, 11, 3},  {640, 175, 640, 175}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        const tg::CellArea area = tg::TextCellArea(c.columns, c.rows);
        EXPECT_EQ(area.columns, c.areaColumns) << c.columns << "x" << c.rows;
        EXPECT_EQ(area.rows, c.areaRows) << c.columns << "x" << c.rows;
    }
}

TEST(TermGraphicsTextArea, TerminalWithoutCellsIsRejected) {
    const auto frame = support::BlankFrame();
    EXPECT_THROW(tg::TextCellArea(0, 25), std::invalid_argument);
    EXPECT_THROW(tg::TextCellArea(80, 0), std::invalid_argument);
    EXPECT_THROW(tg::EncodeTextCells(*frame, 80, -1, true), std::invalid_argument);
}

class TermGraphicsTextColours : public ::testing::TestWithParam<bool> {};

// At 640 x 175 cells each cell is exactly two frame pixels.
TEST_P(TermGraphicsTextColours, OneCellPerPixelPairAtFullSize) {
    const bool trueColour = GetParam();
    const auto frame = support::RandomFrame(3);
    const CellTerminal term = Show(*frame, 640, 175, trueColour);
    int wrong = 0;
    for (int r = 0; r < 175; ++r)
        for (int c = 0; c < 640; ++c) {
            CellColour top, bottom;
            ASSERT_TRUE(HalfColours(term.At(c, r), top, bottom)) << c << "," << r;
            if (!Shows(top, (*frame)[2 * r * Width + c], trueColour) ||
                !Shows(bottom, (*frame)[(2 * r + 1) * Width + c], trueColour))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(term.RedundantColourSets(), 0);
}

TEST_P(TermGraphicsTextColours, FlatFrameSetsItsColoursOnce) {
    auto frame = support::BlankFrame();
    support::FillRect(*frame, 0, 0, Width - 1, Shown - 1, 5);
    const CellTerminal term = Show(*frame, 80, 25, GetParam());
    EXPECT_EQ(term.ColourSets(), 2);
    CellColour top, bottom;
    ASSERT_TRUE(HalfColours(term.At(79, 21), top, bottom));
    EXPECT_TRUE(Shows(top, 5, GetParam()));
    EXPECT_TRUE(Shows(bottom, 5, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTextColours, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TrueColour" : "Colours256"; });

struct SizeCase {
    int columns, rows;
};

class TermGraphicsTextSizes : public ::testing::TestWithParam<std::tuple<SizeCase, bool>> {};

// Each half cell shows a colour of the frame pixels it covers, and the cells
// beside and below the picture are cleared.
TEST_P(TermGraphicsTextSizes, CellsShowTheFrameUnderThem) {
    const auto& [size, trueColour] = GetParam();
    const auto frame = Blocks();
    const CellTerminal term = Show(*frame, size.columns, size.rows, trueColour);
    const tg::CellArea area = tg::TextCellArea(size.columns, size.rows);
    int wrong = 0;
    for (int r = 0; r < size.rows; ++r)
        for (int c = 0; c < size.columns; ++c) {
            const support::TermCell& cell = term.At(c, r);
            if (c >= area.columns || r >= area.rows) {
                if (cell.text != " " || !cell.bg.isDefault) ++wrong;
                continue;
            }
            CellColour top, bottom;
            ASSERT_TRUE(HalfColours(cell, top, bottom)) << c << "," << r << ": " << cell.text;
            if (!ShowsOneOf(top, Footprint(*frame, c, 2 * r, area.columns, 2 * area.rows), trueColour) ||
                !ShowsOneOf(bottom, Footprint(*frame, c, 2 * r + 1, area.columns, 2 * area.rows), trueColour)) {
                if (wrong == 0) ADD_FAILURE() << "first wrong cell at " << c << "," << r;
                ++wrong;
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(term.RedundantColourSets(), 0);
}

const SizeCase sizeCases[] = {{80, 25}, {80, 44}, {200, 60}, {40, 20}, {200, 30}};

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTextSizes,
                         ::testing::Combine(::testing::ValuesIn(sizeCases), ::testing::Bool()), [](const auto& info) {
                             const SizeCase s = std::get<0>(info.param);
                             return std::to_string(s.columns) + "x" + std::to_string(s.rows) +
                                    (std::get<1>(info.param) ? "_TrueColour" : "_Colours256");
                         });

// Finds where a label's characters are: reading up from a cell under the text's
// bottom pixel row, in a column under the text's columns, or across. Returns the cells of
// the characters that fit, or nothing when no such place reads the text.
std::vector<std::pair<int, int>> FindLabel(const CellTerminal& term, const tg::CellArea& area,
                                           const tg::CellLabel& label, const std::string& reading) {
    const int size = static_cast<int>(reading.size());
    const int bottom = label.y + 8 * size - 1;
    for (int c = 0; c < area.columns; ++c) {
        const double left = c * double(Width) / area.columns, right = (c + 1) * double(Width) / area.columns;
        if (right <= label.x || left >= label.x + 8) continue;
        for (int r = 0; r < area.rows; ++r) {
            const double top = 2 * r * double(Shown) / (2 * area.rows),
                         low = (2 * r + 2) * double(Shown) / (2 * area.rows);
            if (low <= bottom || top >= bottom + 1) continue;
            std::vector<std::pair<int, int>> cells;
            for (int i = 0; i < size && r - i >= 0; ++i) {
                if (term.At(c, r - i).text != std::string(1, reading[i])) break;
                cells.emplace_back(c, r - i);
            }
            if (!cells.empty() && static_cast<int>(cells.size()) == std::min(size, r + 1)) return cells;
        }
    }
    // Where the rows are too few for it, the label runs across in a row next
    // to the one over its middle, from the column over its left edge, without
    // its leading blanks (as many characters as the picture is wide).
    const std::size_t first = reading.find_first_not_of(' ');
    const std::string across = first == std::string::npos ? "" : reading.substr(first);
    const int c0 = static_cast<int>(static_cast<long long>(std::max(label.x, 0)) * area.columns / Width);
    const int middle = static_cast<int>((label.y + 20LL) * 2 * area.rows / Shown / 2);
    for (int r = std::max(middle - 1, 0); r <= std::min(middle + 1, area.rows - 1); ++r) {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < static_cast<int>(across.size()) && c0 + i < area.columns; ++i) {
            if (term.At(c0 + i, r).text != std::string(1, across[static_cast<std::size_t>(i)])) break;
            cells.emplace_back(c0 + i, r);
        }
        if (!cells.empty() && static_cast<int>(cells.size()) == std::min<int>(across.size(), area.columns - c0))
            return cells;
    }
    return {};
}

// Reads every label, white on the colour behind its text; no other cell holds a character.
void ExpectLabels(const CellTerminal& term, const tg::CellArea& area, bool trueColour,
                  const std::vector<tg::CellLabel>& labels, const std::vector<std::string>& readings,
                  int behind) {
    std::set<std::pair<int, int>> labelCells;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE("label \"" + readings[i] + "\"");
        const auto cells = FindLabel(term, area, labels[i], readings[i]);
        EXPECT_FALSE(cells.empty());
        for (const auto& [c, r] : cells) {
            EXPECT_TRUE(Shows(term.At(c, r).fg, 15, trueColour)) << c << "," << r;
            EXPECT_TRUE(Shows(term.At(c, r).bg, behind, trueColour)) << c << "," << r;
            labelCells.emplace(c, r);
        }
    }
    for (int r = 0; r < area.rows; ++r)
        for (int c = 0; c < area.columns; ++c) {
            CellColour top, bottom;
            if (!labelCells.count({c, r})) {
                EXPECT_TRUE(HalfColours(term.At(c, r), top, bottom)) << "stray " << term.At(c, r).text;
            }
        }
}

class TermGraphicsTextLabels : public ::testing::TestWithParam<std::tuple<SizeCase, bool>> {};

TEST_P(TermGraphicsTextLabels, ReadBottomToTopInWhite) {
    const auto& [size, trueColour] = GetParam();
    // Blue with white text; green above the second label, where its characters
    // reach beyond the text at low sizes.
    auto frame = support::BlankFrame();
    support::FillRect(*frame, 0, 0, Width - 1, Shown - 1, 1);
    support::FillRect(*frame, 280, 0, 330, 149, 2);
    const std::vector<tg::CellLabel> labels = {
        {100, 40, "AB"}, {300, 150, "12.50"}, {560, 250, "-0.75"}, {20, 0, "TOPMOST"}, {400, 100, "a\x1b"}};
    for (const auto& l : labels) support::DrawVerticalText(*frame, l.x, l.y, l.text, 15);
    const std::vector<std::string> readings = {"AB", "12.50", "-0.75", "TOPMOST", "a?"};

    // Labels with nothing to show, or off the picture: no characters.
    std::vector<tg::CellLabel> all = labels;
    all.push_back({200, 300, ""});
    all.push_back({-50, 10, "Z"});
    all.push_back({700, 10, "Z"});
    all.push_back({10, 400, "Z"});
    all.push_back({INT_MAX - 2, INT_MAX - 3, "ZZ"});
    all.push_back({INT_MIN, INT_MIN, "Z"});
    const CellTerminal term = Show(*frame, size.columns, size.rows, trueColour, all);
    ExpectLabels(term, tg::TextCellArea(size.columns, size.rows), trueColour, labels, readings, 1);
}

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTextLabels,
                         ::testing::Combine(::testing::ValuesIn(sizeCases), ::testing::Bool()), [](const auto& info) {
                             const SizeCase s = std::get<0>(info.param);
                             return std::to_string(s.columns) + "x" + std::to_string(s.rows) +
                                    (std::get<1>(info.param) ? "_TrueColour" : "_Colours256");
                         });

// The display's legend: every label readable, one above the other where the
// rows have room (200 x 60), across on narrower terminals.
class TermGraphicsTextLegend : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TermGraphicsTextLegend, LegendLabelsReadable) {
    const SizeCase size = GetParam();
    const support::SampleScreen screen = support::TypicalScreen();
    const CellTerminal term = Show(*screen.frame, size.columns, size.rows, true, screen.labels);
    std::vector<std::string> readings;
    for (const auto& l : screen.labels) readings.push_back(l.text);
    ExpectLabels(term, tg::TextCellArea(size.columns, size.rows), true, screen.labels, readings, 0);
}

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTextLegend,
                         ::testing::Values(SizeCase{200, 60}, SizeCase{80, 25}, SizeCase{100, 40}, SizeCase{80, 44}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

TEST(TermGraphicsTextScreen, TypicalScreenUnderFortyKilobytes) {
    const support::SampleScreen screen = support::TypicalScreen();
    for (bool trueColour : {true, false})
        EXPECT_LT(tg::EncodeTextCells(*screen.frame, 80, 44, trueColour, screen.labels).size(), 40u * 1024)
            << trueColour;
}

// The terminal the tests above rely on, on input written by hand.
TEST(TermGraphicsTextTerminal, ReadsHandWrittenInput) {
    CellTerminal term(4, 3);
    term.Feed("\x1b[1;4H\x1b[J");  // all but the first three cells, in the default colours
    term.Feed("\x1b[2;3H\x1b[38;2;1;2;3;48;5;16mA\xe2\x96\x80\x1b[0m\x1b[3;1H\x1b[48;5;232m\x1b[K");
    EXPECT_EQ(term.At(0, 0).text, "#");
    EXPECT_EQ(term.At(3, 0).text, " ");
    EXPECT_EQ(term.At(3, 0).bg, CellColour{});
    EXPECT_EQ(term.At(0, 1).text, " ");
    EXPECT_EQ(term.At(2, 1).text, "A");
    EXPECT_EQ(term.At(2, 1).fg, support::Rgb(1, 2, 3));
    EXPECT_EQ(term.At(2, 1).bg, support::Rgb(0, 0, 0));
    EXPECT_EQ(term.At(3, 1).text, "\xe2\x96\x80");
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(term.At(c, 2).text, " ");
        EXPECT_EQ(term.At(c, 2).bg, support::Rgb(8, 8, 8));  // erased in the colour set
    }
    EXPECT_EQ(support::ColourOf256(231), support::Rgb(255, 255, 255));
    EXPECT_EQ(support::ColourOf256(17), support::Rgb(0, 0, 95));
    EXPECT_EQ(term.ColourSets(), 3);
    EXPECT_THROW(term.Feed("\x1b[4;1H"), std::runtime_error);
    EXPECT_THROW(term.Feed("\n"), std::runtime_error);
    EXPECT_THROW(term.Feed("\x1b[1m"), std::runtime_error);
    EXPECT_THROW(term.Feed("\x1b[3;4Hxy"), std::runtime_error);  // would scroll
}

}  // namespace
