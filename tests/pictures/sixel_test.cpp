// The sixel encoding of the screen, read back by a decoder of its own.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>

#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "tests/support/sample_screens.h"
#include "tests/support/sixel_decoder.h"

namespace {

using graph::Frame;
using graph::Palette;
using graph::Width;
namespace tg = screens;

// The name ends up in the test's name, so it must be unique and made of letters and digits. The
// function is a plain pointer, so a lambda in the table can't capture anything.
struct FrameCase {
    const char* name;
    std::unique_ptr<Frame> (*make)();
};

const FrameCase frameCases[] = {
    {"Typical", [] { return support::TypicalScreen().frame; }},
    {"Random", [] { return support::RandomFrame(7); }},
    // One-pixel columns of every colour: no runs at all.
    {"Stripes",
     [] {
         // At scale 3 a stripe is three pixels wide, still one short of the four from which
         // RunsAreCompressed accepts a repeat.
         auto f = support::BlankFrame();
         for (int y = 0; y < graph::Height; ++y)
             for (int x = 0; x < Width; ++x) (*f)[y * Width + x] = static_cast<std::uint8_t>(x % 16);
         return f;
     }},
    // Each row its own colour: six colours in each band, two in the last.
    {"RowColours",
     [] {
         // 5 and 16 share no factor, so neighbouring rows differ: the first six get 0, 5, 10, 15,
         // 4 and 9. At scale 2 a band covers only three frame rows, at scale 3 two.
         auto f = support::BlankFrame();
         for (int y = 0; y < graph::Height; ++y)
             support::FillRect(*f, 0, y, Width - 1, y, static_cast<std::uint8_t>(y * 5 % 16));
         return f;
     }},
    {"Black", [] { return support::BlankFrame(); }},
    // White but for the last column and the last row, which are black.
    {"WhiteFramedRightAndBottom",
     [] {
         auto f = support::BlankFrame();
         // Both corners are inclusive, hence Width - 2 and Height - 2. White then stops short of
         // the right edge, which tempts an encoder to write empty sixels there.
         support::FillRect(*f, 0, 0, Width - 2, graph::Height - 2, 15);
         return f;
     }},
};

std::unique_ptr<Frame> MakeFrame(const FrameCase& c) { return c.make(); }

// The parameter is a frame case and a scale. Each test builds its own frame, so nothing is shared
// between runs.
class TermGraphicsSixel : public ::testing::TestWithParam<std::tuple<FrameCase, int>> {};

TEST_P(TermGraphicsSixel, DecodesBackToTheFrame) {
    const auto& [frameCase, scale] = GetParam();
    const auto frame = MakeFrame(frameCase);
    const support::SixelImage image = support::DecodeSixel(tg::EncodeSixel(*frame, scale));

    EXPECT_EQ(image.prefix, "\x1b[H");
    EXPECT_EQ(image.aspectNumerator, 1);
    EXPECT_EQ(image.aspectDenominator, 1);
    EXPECT_EQ(image.rasterWidth, 640 * scale);
    EXPECT_EQ(image.rasterHeight, 480 * scale);
    // Fatal, unlike the checks above: the loop below indexes the frame by the image's size, and a
    // larger image would read past its end.
    ASSERT_EQ(image.width, 640 * scale);
    ASSERT_EQ(image.height, 480 * scale);
    // A pixel painted twice could still end up in the right colour, so comparing the pixels would
    // not notice it.
    EXPECT_EQ(image.timesPainted, 0) << "each pixel is drawn by one colour only";
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Integer division maps a scale x scale block back to one frame pixel: at scale 3,
            // columns 3 to 5 all come from column 1.
            const int expected = (*frame)[y / scale * Width + x / scale];
            // The increment runs only on a mismatch, so every wrong pixel is counted but just the
            // first is reported. An unpainted pixel reads as -1 and counts as wrong.
            if (image.At(x, y) != expected && wrong++ == 0)
                ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": " << image.At(x, y) << " for "
                              << expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_P(TermGraphicsSixel, EachBandSelectsTheColoursOfItsRows) {
    const auto& [frameCase, scale] = GetParam();
    const auto frame = MakeFrame(frameCase);
    const support::SixelImage image = support::DecodeSixel(tg::EncodeSixel(*frame, scale));
    // Rounded up, so that a last band of fewer than six rows would count too. At scale 1 this is
    // 485 / 6 = 80.
    const int bands = (480 * scale + 5) / 6;
    ASSERT_EQ(static_cast<int>(image.bandColours.size()), bands);
    for (int b = 0; b < bands; ++b) {
        std::set<int> present;
        for (int y = 6 * b; y < std::min(6 * b + 6, 480 * scale); ++y)
            for (int x = 0; x < Width; ++x) present.insert((*frame)[y / scale * Width + x]);
        // Comparing whole sets catches a colour that is missing as well as one listed without a
        // pixel in the band.
        EXPECT_EQ(image.bandColours[b], present) << "band " << b;
    }
}

// Repeats wherever they are shorter, every run as long as it can be, and no
// empty sixels at the end of a line.
TEST_P(TermGraphicsSixel, RunsAreCompressed) {
    const auto& [frameCase, scale] = GetParam();
    const std::string out = tg::EncodeSixel(*MakeFrame(frameCase), scale);
    // The first q ends the introducer of the sixel string. The raster size and the registers after
    // it use characters below '?', so the loop takes them as breaks between runs.
    const std::size_t start = out.find('q');
    ASSERT_NE(start, std::string::npos);
    char lastChar = 0;  // of the run before, 0 when something else came between
    int literal = 0;    // length of the literal run going on
    for (std::size_t i = start + 1; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '!') {
            std::size_t end = i + 1;
            const int count = std::atoi(out.c_str() + end);
            while (std::isdigit(static_cast<unsigned char>(out[end]))) ++end;
            const char s = out[end];
            // "!3~" is no shorter than "~~~"; from four on a repeat saves at least one character.
            EXPECT_GE(count, 4) << "a repeat longer than its characters at " << i;
            EXPECT_NE(s, lastChar) << "a run split in two at " << i;
            lastChar = s;
            literal = 0;
            // Leaves i on the repeated character, which the loop's own increment then steps over,
            // so it isn't counted as a literal.
            i = end;
        } else if (c >= '?' && c <= '~') {
            // literal is 0 after a repeat, so "!5~~" goes to the other branch and fails there.
            // "~~~~" counts 1, 2, 3 and fails at the fourth.
            if (c == lastChar && literal > 0) {
                EXPECT_LT(++literal, 4) << "a long literal run at " << i;
            } else {
                EXPECT_NE(c, lastChar) << "a repeat followed by the same character at " << i;
                literal = 1;
            }
            lastChar = c;
        } else {
            // These end a colour's pass over the band, the band, or the image. '?' is a sixel with
            // no bit set, so one just before them paints nothing.
            if (c == '$' || c == '-' || c == '\x1b') {
                EXPECT_NE(lastChar, '?') << "an empty end of line at " << i;
            }
            // After a colour change the same character may follow without being a split run.
            lastChar = 0;
            literal = 0;
        }
    }
}

// Gives names such as Typical_x2; GoogleTest allows only letters, digits and underscores here.
std::string FrameScaleName(const ::testing::TestParamInfo<std::tuple<FrameCase, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "_x" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsSixel,
                         ::testing::Combine(::testing::ValuesIn(frameCases), ::testing::Values(1, 2, 3)),
                         FrameScaleName);

TEST(TermGraphicsSixelEncoding, RegistersHoldThePalette) {
    // A blank frame needs few colours, yet all sixteen registers must be defined.
    const support::SixelImage image = support::DecodeSixel(tg::EncodeSixel(*support::BlankFrame(), 1));
    ASSERT_EQ(image.registers.size(), 16u);
    for (int n = 0; n < 16; ++n) {
        // Fatal because at() below would throw for a register that is missing.
        ASSERT_TRUE(image.registers.count(n)) << n;
        const auto& pct = image.registers.at(n);
        const int palette[3] = {Palette[n].r, Palette[n].g, Palette[n].b};
        // Within half a percent step of the colour, so the nearest palette colour is that one.
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(pct[k] * 255.0 / 100 - palette[k]), 255.0 / 200) << n;
        int nearest = -1;
        double best = 1e9;
        for (int m = 0; m < 16; ++m) {
            const double dr = pct[0] * 2.55 - Palette[m].r, dg = pct[1] * 2.55 - Palette[m].g,
                         db = pct[2] * 2.55 - Palette[m].b;
            // The comma makes both assignments depend on the if. With a strict comparison the
            // lower index wins a tie, so two equal palette entries would fail the check for the
            // second.
            if (dr * dr + dg * dg + db * db < best) best = dr * dr + dg * dg + db * db, nearest = m;
        }
        EXPECT_EQ(nearest, n);
    }
}

TEST(TermGraphicsSixelEncoding, TypicalScreenUnderFortyKilobytes) {
    EXPECT_LT(tg::EncodeSixel(*support::TypicalScreen().frame, 1).size(), 40u * 1024);
}

// Tries both sides of the range: 0 and a negative scale, then the maximum, which is still allowed,
// and one above it.
TEST(TermGraphicsSixelEncoding, ScaleOutOfRangeIsRejected) {
    const auto frame = support::BlankFrame();
    EXPECT_THROW(tg::EncodeSixel(*frame, 0), std::invalid_argument);
    EXPECT_THROW(tg::EncodeSixel(*frame, -2), std::invalid_argument);
    EXPECT_THROW(tg::EncodeSixel(*frame, tg::MaxSixelScale + 1), std::invalid_argument);
    EXPECT_NO_THROW(tg::EncodeSixel(*frame, tg::MaxSixelScale));
}

// The decoder on an image written by hand: bits from the top, carriage return
// and next band, repeats, registers.
TEST(TermGraphicsSixelDecoder, ReadsAHandWrittenImage) {
    const support::SixelImage image =
        support::DecodeSixel("\x1b[H\x1bPq\"1;1;5;8#1;2;100;0;0#2;2;0;0;100#1!4@A$#2~-#2??C\x1b\\");
    EXPECT_EQ(image.prefix, "\x1b[H");
    EXPECT_EQ(image.rasterWidth, 5);
    EXPECT_EQ(image.rasterHeight, 8);
    ASSERT_EQ(image.width, 5);   // four repeated, one more
    // One more than the 8 rows declared: the size follows what is painted, not the raster
    // attributes.
    ASSERT_EQ(image.height, 9);  // band 1, bit 2
    // Column 0: colour 2 over all six rows of band 0, painted over the 1 of row 0.
    for (int y = 0; y < 6; ++y) EXPECT_EQ(image.At(0, y), 2) << y;
    // Only pixel 0,0 is hit twice, first by colour 1 and then by colour 2, which stays.
    EXPECT_EQ(image.timesPainted, 1);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(image.At(x, 0), 1) << x;
    EXPECT_EQ(image.At(4, 1), 1);
    EXPECT_EQ(image.At(4, 0), -1);
    EXPECT_EQ(image.At(1, 1), -1);
    EXPECT_EQ(image.At(2, 8), 2);
    EXPECT_EQ(image.At(2, 7), -1);
    EXPECT_EQ((image.registers.at(2)), (std::array<int, 3>{0, 0, 100}));
    EXPECT_EQ(image.bandColours[0], (std::set<int>{1, 2}));
    EXPECT_EQ(image.bandColours[1], (std::set<int>{2}));
    // Malformed input must throw: here a space among the sixels, next a sixel before any colour is
    // selected, last a string without its closing escape.
    EXPECT_THROW(support::DecodeSixel("\x1bPq#1;2;0;0;0~ \x1b\\"), std::runtime_error);
    EXPECT_THROW(support::DecodeSixel("\x1bPq~\x1b\\"), std::runtime_error);
    EXPECT_THROW(support::DecodeSixel("\x1bPq#1~"), std::runtime_error);
}

}  // namespace
