// The text-cell encoding of the screen, fed to a small terminal of cells.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "display/layout.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "tests/support/cell_terminal.h"
#include "tests/support/sample_screens.h"

namespace {

using graph::Frame;
using graph::Palette;
using graph::Width;
using support::CellColour;
using support::CellTerminal;
namespace tg = screens;

using graph::Height;
using graph::Line;
using graph::Text;

long Distance(const CellColour& a, const graph::Rgb& b) {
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

CellTerminal Show(const Frame& frame, int columns, int rows, bool trueColour, const std::vector<Text>& texts = {},
                  const std::vector<Line>& lines = {}) {
    CellTerminal term(columns, rows);
    const std::string out = tg::EncodeTextCells(frame, columns, rows, trueColour, texts, lines);
    term.Feed(out);
    EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");
    EXPECT_EQ(term.Foreground(), CellColour{});
    EXPECT_EQ(term.Background(), CellColour{});
    return term;
}

// Blocks of 40 x 50 pixels, each a colour different from its neighbours, and
// a last strip of 30 rows in a colour of its own.
std::unique_ptr<Frame> Blocks() {
    auto f = support::BlankFrame();
    for (int by = 0; by < Height / 50; ++by)
        for (int bx = 0; bx < Width / 40; ++bx)
            support::FillRect(*f, 40 * bx, 50 * by, 40 * bx + 39, 50 * by + 49,
                              static_cast<std::uint8_t>((bx + 3 * by) % 16));
    support::FillRect(*f, 0, Height / 50 * 50, Width - 1, Height - 1, 12);
    return f;
}

// The colours of the frame pixels under one target pixel of a columns x
// pixelRows sampling.
std::set<int> Footprint(const Frame& frame, int column, int pixelRow, int columns, int pixelRows) {
    const int x0 = column * Width / columns, x1 = ((column + 1) * Width + columns - 1) / columns;
    const int y0 = pixelRow * Height / pixelRows, y1 = ((pixelRow + 1) * Height + pixelRows - 1) / pixelRows;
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
    // Two pixels a cell: 640 x 480 pixels take columns x columns * 3 / 8 cells,
    // or rows * 8 / 3 x rows where that is too high.
    const Case cases[] = {{80, 24, 64, 24},     {80, 44, 80, 30}, {120, 50, 120, 45}, {200, 60, 160, 60},
                          {40, 12, 32, 12},     {40, 20, 40, 15}, {200, 30, 80, 30},  {20, 3, 8, 3},
                          {640, 240, 640, 240}, {1, 1, 1, 1}};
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

// At 640 x 240 cells each cell is exactly two frame pixels.
TEST_P(TermGraphicsTextColours, OneCellPerPixelPairAtFullSize) {
    const bool trueColour = GetParam();
    const auto frame = support::RandomFrame(3);
    const CellTerminal term = Show(*frame, 640, 240, trueColour);
    int wrong = 0;
    for (int r = 0; r < 240; ++r)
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
    support::FillRect(*frame, 0, 0, Width - 1, Height - 1, 5);
    const CellTerminal term = Show(*frame, 80, 30, GetParam());
    EXPECT_EQ(term.ColourSets(), 2);
    CellColour top, bottom;
    ASSERT_TRUE(HalfColours(term.At(79, 29), top, bottom));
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

const SizeCase sizeCases[] = {{80, 24}, {80, 44}, {120, 50}, {200, 60}, {40, 12}, {200, 30}};

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTextSizes,
                         ::testing::Combine(::testing::ValuesIn(sizeCases), ::testing::Bool()), [](const auto& info) {
                             const SizeCase s = std::get<0>(info.param);
                             return std::to_string(s.columns) + "x" + std::to_string(s.rows) +
                                    (std::get<1>(info.param) ? "_TrueColour" : "_Colours256");
                         });

// ---- Lines ---------------------------------------------------------------

// The box outlines of the screen on black, the maps blue, and the lines as the
// graphics layer reports them.
struct Outlined {
    std::unique_ptr<Frame> frame = support::BlankFrame();
    std::vector<Line> lines;
    Outlined() {
        for (const layout::Rect& box : {layout::LeftBox, layout::RightBox}) {
            const int left = box.left, top = box.top, right = box.right, bottom = box.bottom;
            support::FillRect(*frame, left + 1, top + 1, right - 1, bottom - 1, 1);
            for (const Line& l : std::vector<Line>{{left, top, right, top},
                                                   {left, bottom, right, bottom},
                                                   {left, top, left, bottom},
                                                   {right, top, right, bottom}}) {
                support::FillRect(*frame, l.x1, l.y1, l.x2, l.y2, 15);
                lines.push_back(l);
            }
        }
        // A bar one pixel high across the bottom.
        support::FillRect(*frame, 20, 400, 600, 400, 14);
        lines.push_back({20, 400, 600, 400});
    }
};

class TermGraphicsTextLines : public ::testing::TestWithParam<SizeCase> {};

// Every line shows along its whole length in the cells its pixels fall into,
// however few pixels of the frame a cell stands for.
TEST_P(TermGraphicsTextLines, StayVisibleAtEverySize) {
    const SizeCase size = GetParam();
    const Outlined screen;
    const CellTerminal term = Show(*screen.frame, size.columns, size.rows, true, {}, screen.lines);
    const tg::CellArea area = tg::TextCellArea(size.columns, size.rows);
    const int pixelRows = 2 * area.rows;
    const auto half = [&](int column, int pixelRow) {
        CellColour top, bottom;
        EXPECT_TRUE(HalfColours(term.At(column, pixelRow / 2), top, bottom));
        return pixelRow % 2 == 0 ? top : bottom;
    };
    // The target pixels whose part of the frame lies wholly on the line's extent.
    const auto inside = [](int t, int n, int length, int from, int to) {
        const int lo = static_cast<int>(static_cast<long>(t) * length / n);
        const int hi = static_cast<int>(static_cast<long>(t + 1) * length / n) - 1;
        return lo >= from && hi <= to;
    };
    for (const Line& l : screen.lines) {
        SCOPED_TRACE(std::to_string(l.x1) + "," + std::to_string(l.y1) + " to " + std::to_string(l.x2) + "," +
                     std::to_string(l.y2));
        const int colour = (*screen.frame)[static_cast<std::size_t>(l.y1) * Width + l.x1];
        int shown = 0;
        if (l.x1 == l.x2) {
            const int column = l.x1 * area.columns / Width;
            for (int j = 0; j < pixelRows; ++j)
                if (inside(j, pixelRows, Height, l.y1, l.y2)) {
                    EXPECT_TRUE(Shows(half(column, j), colour, true)) << "pixel row " << j;
                    ++shown;
                }
        } else {
            const int pixelRow = l.y1 * pixelRows / Height;
            for (int c = 0; c < area.columns; ++c)
                if (inside(c, area.columns, Width, l.x1, l.x2)) {
                    EXPECT_TRUE(Shows(half(c, pixelRow), colour, true)) << "column " << c;
                    ++shown;
                }
        }
        EXPECT_GT(shown, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTextLines,
                         ::testing::Values(SizeCase{40, 12}, SizeCase{80, 24}, SizeCase{100, 40}, SizeCase{120, 50},
                                           SizeCase{200, 60}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// ---- Texts ---------------------------------------------------------------

// Texts on a frame of blue with a green block, each drawn with the font.
struct Written {
    std::unique_ptr<Frame> frame = support::BlankFrame();
    std::vector<Text> texts;
    explicit Written(const std::vector<std::pair<int, int>>& corners, const std::vector<std::string>& strings) {
        support::FillRect(*frame, 0, 0, Width - 1, Height - 1, 1);
        support::FillRect(*frame, 200, 0, 380, 149, 2);
        for (std::size_t k = 0; k < strings.size(); ++k)
            texts.push_back(support::DrawVerticalText(*frame, corners[k].first, corners[k].second, strings[k], 15));
    }
};

// The cell rows a text's box covers on the picture.
std::pair<int, int> BoxRows(const Text& t, const tg::CellArea& area) {
    const int y1 = t.y + 8 * static_cast<int>(t.text.size()) - 1;
    return {t.y * area.rows / Height, y1 * area.rows / Height};
}

// Where a text must be found: whole, read upwards in the column over its
// middle, or across from the column under its left edge (or ending on the
// terminal's last column) on a row of its box, without its leading blanks.
// Gives the index of the word not used yet that shows it, or -1.
int WordShowing(const std::vector<support::CellWord>& words, const Text& t, const tg::CellArea& area, int columns,
                std::set<std::size_t>& used) {
    const std::string shown = t.text.substr(std::min(t.text.find_first_not_of(' '), t.text.size()));
    const auto [top, bottom] = BoxRows(t, area);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const support::CellWord& w = words[k];
        if (used.count(k)) continue;
        bool fits;
        if (w.upwards && w.text == t.text)
            fits = w.column == (2 * t.x + 7) * area.columns / (2 * Width);  // under the middle, x + 3.5
        else if (w.text == shown)
            fits = w.row >= top && w.row <= bottom &&
                   (w.column == t.x * area.columns / Width || w.column + static_cast<int>(shown.size()) == columns);
        else continue;
        if (fits) {
            used.insert(k);
            return static_cast<int>(k);
        }
    }
    return -1;
}

testing::AssertionResult ShownWhole(const std::vector<support::CellWord>& words, const Text& t,
                                    const tg::CellArea& area, int columns, std::set<std::size_t>& used) {
    if (WordShowing(words, t, area, columns, used) >= 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << t.text << "\" at " << t.x << "," << t.y << " is not shown whole";
}

class TermGraphicsTexts : public ::testing::TestWithParam<std::tuple<SizeCase, bool>> {};

// Texts written as characters, whole, in white on what they stood on, and
// their glyphs nowhere among the half blocks.
TEST_P(TermGraphicsTexts, ShownWholeOnTheirBackground) {
    const auto& [size, trueColour] = GetParam();
    // The second text stands on the green block, the others on blue.
    const Written w({{100, 40}, {290, 20}, {560, 250}, {20, 0}, {400, 100}},
                    {"AB", "12.50", "-0.75", "TOPMOST", "a\x1b"});
    std::vector<Text> all = w.texts;
    // Texts with nothing to show, or off the picture: no characters.
    for (const Text& off : std::vector<Text>{{200, 300, true, 1, 15, ""},
                                             {-50, 10, true, 1, 15, "Z"},
                                             {700, 10, true, 1, 15, "Z"},
                                             {10, 476, true, 1, 15, "Z"},
                                             {INT_MAX - 2, INT_MAX - 3, true, 1, 15, "ZZ"},
                                             {INT_MIN, INT_MIN, true, 1, 15, "Z"}})
        all.push_back(off);
    const CellTerminal term = Show(*w.frame, size.columns, size.rows, trueColour, all);
    const tg::CellArea area = tg::TextCellArea(size.columns, size.rows);
    const auto words = support::Words(term);
    std::set<std::size_t> used;
    int whole = 0;
    for (std::size_t n = 0; n < w.texts.size(); ++n) {
        Text t = w.texts[n];
        for (char& c : t.text)
            if (c < 0x20) c = '?';  // how the terminal is given what it cannot show
        const int k = WordShowing(words, t, area, size.columns, used);
        if (k < 0) continue;
        ++whole;
        for (const auto& [c, r] : words[static_cast<std::size_t>(k)].cells) {
            EXPECT_TRUE(Shows(term.At(c, r).fg, 15, trueColour)) << t.text << " " << c << "," << r;
            EXPECT_TRUE(Shows(term.At(c, r).bg, n == 1 ? 2 : 1, trueColour)) << t.text << " " << c << "," << r;
        }
    }
    // Nothing else is written.
    EXPECT_EQ(used.size(), words.size());
    // No half block shows a glyph's white.
    for (int r = 0; r < area.rows; ++r)
        for (int c = 0; c < area.columns; ++c) {
            CellColour top, bottom;
            if (HalfColours(term.At(c, r), top, bottom)) {
                EXPECT_FALSE(Shows(top, 15, trueColour) || Shows(bottom, 15, trueColour)) << c << "," << r;
            }
        }
    // Where the rows are big enough, all five are shown; only the smallest
    // terminal may have to leave some out.
    if (size.columns >= 80) {
        EXPECT_EQ(whole, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsTexts,
                         ::testing::Combine(::testing::ValuesIn(sizeCases), ::testing::Bool()), [](const auto& info) {
                             const SizeCase s = std::get<0>(info.param);
                             return std::to_string(s.columns) + "x" + std::to_string(s.rows) +
                                    (std::get<1>(info.param) ? "_TrueColour" : "_Colours256");
                         });

// Upwards where a cell row is no taller than a character, across otherwise.
TEST(TermGraphicsTextPlacement, UpwardsWhereTheRowsAllowIt) {
    const Written w({{300, 200}}, {"1.25"});
    for (const SizeCase size : {SizeCase{80, 24}, SizeCase{120, 50}, SizeCase{200, 60}, SizeCase{300, 120}}) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        const auto words = support::Words(Show(*w.frame, size.columns, size.rows, true, w.texts));
        ASSERT_EQ(words.size(), 1u);
        const bool smallRows = tg::TextCellArea(size.columns, size.rows).rows >= Height / 8;
        EXPECT_EQ(words[0].upwards, smallRows);
        EXPECT_EQ(words[0].text, "1.25");
    }
}

// Neighbours whose words would touch go on different rows of their boxes,
// and a word near the right edge runs on past the picture where the terminal
// has room, or ends on its last column where it has not.
TEST(TermGraphicsTextPlacement, NeighboursKeepAGapAndTheEdgeIsNoLimit) {
    std::vector<std::pair<int, int>> corners;
    std::vector<std::string> strings;
    for (int m = 0; m < 16; ++m) {
        corners.emplace_back(layout::LabelLeft(m), layout::LabelTop(0));
        strings.push_back(m % 2 ? "1024.00" : "3584.00");
    }
    const Written w(corners, strings);
    for (const int columns : {80, 64}) {
        SCOPED_TRACE(columns);
        const CellTerminal term = Show(*w.frame, columns, 24, true, w.texts);
        const auto words = support::Words(term);
        const tg::CellArea area = tg::TextCellArea(columns, 24);
        std::set<std::size_t> used;
        for (const Text& t : w.texts) EXPECT_TRUE(ShownWhole(words, t, area, columns, used));
        EXPECT_EQ(used.size(), words.size());
        for (std::size_t a = 0; a < words.size(); ++a)
            for (std::size_t b = a + 1; b < words.size(); ++b)
                if (words[a].row == words[b].row) {
                    const int aEnd = words[a].column + static_cast<int>(words[a].text.size());
                    const int bEnd = words[b].column + static_cast<int>(words[b].text.size());
                    EXPECT_TRUE(aEnd < words[b].column || bEnd < words[a].column)
                        << words[a].text << " and " << words[b].text << " touch on row " << words[a].row;
                }
    }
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
