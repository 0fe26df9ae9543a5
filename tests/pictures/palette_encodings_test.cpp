// Every encoding of the screen shows the frame's indices in the colours it is
// given: the same picture as in the standard colours, each index's colour
// replaced by its colour in the set given.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/palettes.h"
#include "pictures/character_plot.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "tests/support/cell_terminal.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/sample_screens.h"
#include "tests/support/sixel_decoder.h"
#include "text/control_sequences.h"

namespace {

using graph::Palette;

// The name has to be one that Find knows: its result is dereferenced unchecked and then serves as
// the index into All.
const graph::Colours& Set(const char* name) {
    return palettes::All[static_cast<std::size_t>(*palettes::Find(name))].colours;
}

class Encodings : public testing::TestWithParam<const char*> {};

TEST_P(Encodings, SixelRegistersHoldTheColoursAndThePixelsTheIndices) {
    const graph::Colours& colours = Set(GetParam());
    const auto screen = support::TypicalScreen();
    const std::string standard = screens::EncodeSixel(*screen.frame, 1);
    const std::string shown = screens::EncodeSixel(*screen.frame, 1, colours);
    const support::SixelImage a = support::DecodeSixel(standard), b = support::DecodeSixel(shown);
    // Pixels are compared as register numbers, not as colours. Another colour set may change what
    // the registers hold but never which one a pixel uses.
    EXPECT_EQ(a.pixels, b.pixels);
    ASSERT_EQ(b.registers.size(), 16u);
    for (int n = 0; n < 16; ++n) {
        const auto& pct = b.registers.at(n);
        const auto& c = colours[static_cast<std::size_t>(n)];
        // Sixel registers hold percentages, and the 127 rounds to the nearest: 170 gives (17000 +
        // 127) / 255 = 67, where plain division would give 66.
        EXPECT_EQ(pct[0], (c.r * 100 + 127) / 255) << n;
        EXPECT_EQ(pct[1], (c.g * 100 + 127) / 255) << n;
        EXPECT_EQ(pct[2], (c.b * 100 + 127) / 255) << n;
    }
    // The form at the cursor must be the same bytes without the leading CursorHome, so that length
    // is cut off the full output.
    EXPECT_EQ(screens::EncodeSixelAtCursor(*screen.frame, 2, colours),
              screens::EncodeSixel(*screen.frame, 2, colours).substr(std::string(text::CursorHome).size()));
}

TEST_P(Encodings, KittyImagesCarryTheColoursAsTheirPalette) {
    const graph::Colours& colours = Set(GetParam());
    const auto screen = support::TypicalScreen();
    for (const bool home : {true, false}) {
        const std::string bytes = home ? screens::EncodeKitty(*screen.frame, 0, 0, 1, colours)
                                       : screens::EncodeKittyAtCursor(*screen.frame, 0, 0, 1, colours);
        // The home form opens with three bytes of cursor movement and then the delete command,
        // which starts at offset 3. Searching from 4 steps over that start and finds the
        // transmission. The other form is read from its first command.
        const auto out = support::ReadKitty(bytes.substr(bytes.find("\x1b_G", home ? 4 : 0)));
        std::string payload;
        for (const auto& c : out.commands) payload += c.payload;
        const auto png = support::ReadIndexedPng(support::DecodeBase64(payload));
        // Sixteen entries of three bytes each.
        ASSERT_EQ(png.palette.size(), 48u);
        for (std::size_t n = 0; n < 16; ++n) {
            EXPECT_EQ(png.palette[3 * n], colours[n].r) << n;
            EXPECT_EQ(png.palette[3 * n + 1], colours[n].g) << n;
            EXPECT_EQ(png.palette[3 * n + 2], colours[n].b) << n;
        }
        // The sizes must agree before the comparison below, which reads as many frame pixels as
        // there are indices.
        ASSERT_EQ(png.indices.size(), screen.frame->size());
        EXPECT_TRUE(std::equal(png.indices.begin(), png.indices.end(), screen.frame->begin()));
    }
}

// The colour a cell terminal shows for index k in these colours: 24-bit, or
// the colour of the 256 chosen for it.
support::CellColour Shown(const graph::Colours& colours, std::size_t k, bool trueColour) {
    const auto& c = colours[k];
    return trueColour ? support::Rgb(c.r, c.g, c.b) : support::ColourOf256(screens::ColoursOf256(colours)[k]);
}

TEST_P(Encodings, TextCellsShowEachIndexInItsColour) {
    const graph::Colours& colours = Set(GetParam());
    const auto screen = support::TypicalScreen();
    for (const bool trueColour : {true, false}) {
        SCOPED_TRACE(trueColour ? "24-bit" : "256 colours");
        // The standard colours' cells as indices, then the same cells in the set's colours.
        std::map<std::tuple<bool, int, int, int>, std::size_t> indexOf;
        for (std::size_t k = 0; k < 16; ++k) {
            const auto c = Shown(Palette, k, trueColour);
            // Going back from a colour to its index works only if the sixteen standard colours
            // come out distinct. emplace reports a duplicate, such as two colours falling on the
            // same one of the 256, and the test stops there.
            ASSERT_TRUE(indexOf.emplace(std::tuple{c.isDefault, c.r, c.g, c.b}, k).second) << k;
        }
        support::CellTerminal standard(100, 40), shown(100, 40);
        standard.Feed(screens::EncodeTextCells(*screen.frame, 100, 40, trueColour, screen.texts, screen.lines));
        shown.Feed(screens::EncodeTextCells(*screen.frame, 100, 40, trueColour, screen.texts, screen.lines, colours));
        // Turns a standard cell's colour into its index and that into the set's colour. The
        // terminal's default belongs to no index and stays as it is. A colour outside the sixteen
        // makes at() throw, so a blended one can't go unnoticed.
        const auto expected = [&](const support::CellColour& c) {
            if (c.isDefault) return c;
            return Shown(colours, indexOf.at({c.isDefault, c.r, c.g, c.b}), trueColour);
        };
        int cells = 0;
        for (int r = 0; r < 40; ++r)
            for (int col = 0; col < 100; ++col) {
                const auto& a = standard.At(col, r);
                const auto& b = shown.At(col, r);
                ASSERT_EQ(a.text, b.text);
                // A space on the default background shows no colour, so its foreground is of no
                // account.
                if (a.text == " " && a.bg.isDefault) continue;
                ++cells;
                EXPECT_EQ(b.fg, expected(a.fg)) << col << "," << r;
                EXPECT_EQ(b.bg, expected(a.bg)) << col << "," << r;
            }
        // Keeps the test from passing with nearly all of the 4000 cells skipped as blank.
        EXPECT_GT(cells, 1000);
    }
}

// Each SGR sequence of a text, through `map`.
template <typename Map>
std::string MapSgr(const std::string& text, Map map) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 2, "\x1b[") == 0) {
            // Whatever starts with ESC [ is taken to run to the next m, so the text may hold no
            // control sequence with another ending. For ESC [31mA at offset 0 the m is at 4, the
            // parameters are the 2 characters from offset 2, and reading goes on at A.
            const std::size_t end = text.find('m', at);
            const std::string params = text.substr(at + 2, end - at - 2);
            // The map gets the bare parameters but returns a whole sequence, with its ESC [ and m.
            out += map(params);
            at = end + 1;
        } else {
            out += text[at++];
        }
    }
    return out;
}

TEST_P(Encodings, TheCharacterPlotShowsEachIndexInItsColour) {
    const graph::Colours& colours = Set(GetParam());
    const auto screen = support::TypicalScreen();
    for (const bool trueColour : {true, false}) {
        SCOPED_TRACE(trueColour ? "24-bit" : "256 colours");
        std::map<std::string, std::string> into;  // a standard colour's SGR -> the set's
        for (std::size_t k = 0; k < 16; ++k) {
            const auto& c = colours[k];
            const std::string theirs = std::string(text::ForegroundParameter) +
                                       (trueColour ? text::DirectColour(c.r, c.g, c.b)
                                                   : text::IndexedColour(screens::ColoursOf256(colours)[k]));
            // The two sides differ in form in 256 colours: the standard palette is written with
            // the basic ANSI foreground codes, a given set with indexed colours. In 24-bit both
            // use direct colours.
            const std::string ours = trueColour ? std::string(text::ForegroundParameter) +
                                                      text::DirectColour(Palette[k].r, Palette[k].g, Palette[k].b)
                                                : std::to_string(screens::AnsiForeground(static_cast<int>(k)));
            into[ours] = "\x1b[" + theirs + "m";
        }
        const std::string standard = screens::EncodeCharacterPlot(*screen.frame, 72, 16, trueColour, screen.texts);
        const std::string shown =
            screens::EncodeCharacterPlot(*screen.frame, 72, 16, trueColour, screen.texts, colours);
        const std::string expected = MapSgr(standard, [&](const std::string& p) {
            const auto found = into.find(p);
            // Sequences that set none of the sixteen foregrounds are put back unchanged.
            return found == into.end() ? "\x1b[" + p + "m" : found->second;
        });
        // If no sequence matched the map, the expected text would just be the standard one, and an
        // encoder that ignores the set would pass the next check.
        EXPECT_NE(expected, standard);
        EXPECT_EQ(shown, expected);
    }
}

// Without a name generator the runs are numbered: /0 is grey and /1 is ordered.
INSTANTIATE_TEST_SUITE_P(Palettes, Encodings, testing::Values("grey", "ordered"));

}  // namespace
