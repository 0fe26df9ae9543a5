// The kitty graphics protocol encoding of the screen, split back into its
// commands and unpacked.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/sample_screens.h"

namespace {

using graph::Frame;
using graph::Palette;
using graph::Width;
using support::KittyCommand;
namespace tg = screens;

using Keys = std::map<std::string, std::string>;

// Holds a maker instead of a ready frame, so each test gets a frame of its own and may draw on it,
// as the chunk test does.
struct FrameCase {
    const char* name;
    std::unique_ptr<Frame> (*make)();
};

const FrameCase frameCases[] = {
    {"Typical", [] { return support::TypicalScreen().frame; }},
    // Packs badly: many chunks.
    {"Random", [] { return support::RandomFrame(11); }},
    // Packs into a single chunk.
    {"Black", [] { return support::BlankFrame(); }},
    {"Quarters",
     [] {
         // Covers three quarters of rows 0 to 349; the top left one stays as BlankFrame made it.
         auto f = support::BlankFrame();
         support::FillRect(*f, 320, 0, 639, 174, 9);
         support::FillRect(*f, 0, 175, 319, 349, 14);
         support::FillRect(*f, 320, 175, 639, 349, 6);
         return f;
     }},
};

// The image's pixels as the terminal gets them: RGB of each pixel.
std::vector<unsigned char> ExpectedRgb(const Frame& frame) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < Width * graph::Height; ++i) {
        // The standard palette applies because the tests here call EncodeKitty without colours. A
        // frame gives 640 x 480 x 3 = 921600 bytes.
        const auto c = Palette[frame[i]];
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
    return rgb;
}

class TermGraphicsKitty : public ::testing::TestWithParam<FrameCase> {};

// The first command deletes, the others together carry one PNG in base64. The framing of the
// chunks is checked first, then their payloads are joined and decoded, so the pixels are compared
// as a terminal would see them.
TEST_P(TermGraphicsKitty, DeletesThenTransmitsTheFrameInChunks) {
    auto frame = GetParam().make();
    // The whole frame is sent, the rows below the layout's 350 too.
    support::FillRect(*frame, 0, 430, Width - 1, graph::Height - 1, 13);
    const support::KittyOutput out = support::ReadKitty(tg::EncodeKitty(*frame, 80, 24));

    EXPECT_EQ(out.prefix, "\x1b[H");
    ASSERT_GE(out.commands.size(), 2u);
    EXPECT_EQ(out.commands[0].keys, (Keys{{"a", "d"}, {"d", "I"}, {"i", "1"}, {"q", "2"}}));
    EXPECT_EQ(out.commands[0].payload, "");

    const Keys& first = out.commands[1].keys;
    // The keys are looked up one by one instead of comparing the whole map, because m depends on
    // the frame: 0 if one chunk holds it all, 1 if more follow. C=1 leaves the cursor where it is,
    // and f=100 marks PNG data.
    for (const auto& [key, value] :
         Keys{{"a", "T"}, {"f", "100"}, {"i", "1"}, {"q", "2"}, {"C", "1"}, {"c", "80"}, {"r", "24"}}) {
        ASSERT_TRUE(first.count(key)) << key;
        EXPECT_EQ(first.at(key), value) << key;
    }
    std::string payload;
    for (std::size_t i = 1; i < out.commands.size(); ++i) {
        const KittyCommand& c = out.commands[i];
        const bool last = i + 1 == out.commands.size();
        ASSERT_TRUE(c.keys.count("m")) << "chunk " << i;
        // With three commands in all, chunk 1 must say m=1 and chunk 2 m=0. A wrong 1 at the end
        // would leave the terminal waiting for more.
        EXPECT_EQ(c.keys.at("m"), last ? "0" : "1") << "chunk " << i;
        // The first chunk's keys stand for the whole transmission, so later ones may carry nothing
        // but m.
        if (i > 1) {
            EXPECT_EQ(c.keys, (Keys{{"m", last ? "0" : "1"}})) << "chunk " << i;
        }
        EXPECT_LE(c.payload.size(), 4096u) << "chunk " << i;
        EXPECT_FALSE(c.payload.empty()) << "chunk " << i;
        // 4096 is the protocol's limit for a chunk. As a multiple of 4 it also ends on a whole
        // base64 group, so a full chunk stands for 3072 bytes of PNG.
        if (!last) {
            EXPECT_EQ(c.payload.size(), 4096u) << "full chunks but the last: " << i;
        }
        payload += c.payload;
    }
    const support::PngImage image = support::ReadIndexedPng(support::DecodeBase64(payload));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    // The frame still holds the band drawn from row 430 down, so an encoder that dropped or
    // blanked those rows fails here.
    EXPECT_TRUE(image.rgb == ExpectedRgb(*frame));
}

// The case's name becomes the end of the test's name, so names must differ and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(TermGraphics, TermGraphicsKitty, ::testing::ValuesIn(frameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TermGraphicsKittyEncoding, SizeInCellsOnlyWhereGiven) {
    struct Case {
        int columns, rows;
        const char* c;  // "": no key
        const char* r;
    };
    // A 0 leaves that side open and its key out, and one side may be given without the other: {80,
    // 0} sends c=80 and no r.
    const Case cases[] = {{0, 0, "", ""}, {80, 0, "80", ""}, {0, 43, "", "43"}, {132, 43, "132", "43"}};
    const auto valueOf = [](const Keys& keys, const char* key) {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    };
    const auto frame = support::BlankFrame();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.columns) + "x" + std::to_string(k.rows));
        const auto out = support::ReadKitty(tg::EncodeKitty(*frame, k.columns, k.rows));
        // A blank frame packs into a single chunk, which leaves exactly the delete and one
        // transmission to look at.
        ASSERT_EQ(out.commands.size(), 2u);
        EXPECT_EQ(valueOf(out.commands[1].keys, "c"), k.c);
        EXPECT_EQ(valueOf(out.commands[1].keys, "r"), k.r);
    }
}

TEST(TermGraphicsKittyEncoding, NegativeSizeIsRejected) {
    const auto frame = support::BlankFrame();
    // Each side is negative on its own, with the other valid, so a check on just one of them isn't
    // enough.
    EXPECT_THROW(tg::EncodeKitty(*frame, -1, 0), std::invalid_argument);
    EXPECT_THROW(tg::EncodeKitty(*frame, 0, -1), std::invalid_argument);
}

// At a whole scale the image is the frame with every pixel as a square of
// scale x scale image pixels, shown unstretched (no size in cells).
TEST(TermGraphicsKittyEncoding, WholeScaleMakesEachPixelASquare) {
    // In random pixels most neighbours differ, so a shift by one or a smoothed edge shows up as
    // wrong pixels.
    const auto frame = support::RandomFrame(5);
    for (int scale : {1, 2, 3, tg::MaxKittyScale}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const auto out = support::ReadKitty(tg::EncodeKitty(*frame, 0, 0, scale));
        ASSERT_GE(out.commands.size(), 2u);
        EXPECT_EQ(out.commands[1].keys.count("c"), 0u);
        EXPECT_EQ(out.commands[1].keys.count("r"), 0u);
        std::string payload;
        for (std::size_t i = 1; i < out.commands.size(); ++i) payload += out.commands[i].payload;
        const support::PngImage image = support::ReadIndexedPng(support::DecodeBase64(payload));
        ASSERT_EQ(image.width, Width * scale);
        ASSERT_EQ(image.height, graph::Height * scale);
        // Mismatches are counted and checked once. At scale 2 there are already 1228800 pixels,
        // and a message for each would bury the result.
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Integer division maps each square back to its pixel: at scale 3, columns 0 to 2
                // come from frame column 0 and columns 3 to 5 from column 1.
                const auto want = Palette[(*frame)[static_cast<std::size_t>(y / scale) * Width + x / scale]];
                const unsigned char* got = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    // The loop has shown 1 and MaxKittyScale to work, so these are the nearest values outside the
    // range.
    EXPECT_THROW(tg::EncodeKitty(*frame, 0, 0, 0), std::invalid_argument);
    EXPECT_THROW(tg::EncodeKitty(*frame, 0, 0, tg::MaxKittyScale + 1), std::invalid_argument);
}

// The readers the test above relies on, on input written by hand.
TEST(TermGraphicsKittyReader, ReadsHandWrittenInput) {
    EXPECT_EQ(support::DecodeBase64("TWFu"), (std::vector<unsigned char>{'M', 'a', 'n'}));
    EXPECT_EQ(support::DecodeBase64("TWE="), (std::vector<unsigned char>{'M', 'a'}));
    EXPECT_EQ(support::DecodeBase64("TQ=="), (std::vector<unsigned char>{'M'}));
    EXPECT_EQ(support::DecodeBase64("//8A"), (std::vector<unsigned char>{0xff, 0xff, 0x00}));
    // Three characters aren't a whole group of four, and padding may not stand before further
    // digits. Both must throw, or a damaged payload could pass as a shorter one.
    EXPECT_THROW(support::DecodeBase64("TWF"), std::runtime_error);
    EXPECT_THROW(support::DecodeBase64("T=Fu"), std::runtime_error);

    const auto out = support::ReadKitty("\x1b[H\x1b_Ga=T,m=1;QUJD\x1b\\\x1b_Gm=0;\x1b\\");
    EXPECT_EQ(out.prefix, "\x1b[H");
    ASSERT_EQ(out.commands.size(), 2u);
    EXPECT_EQ(out.commands[0].keys, (Keys{{"a", "T"}, {"m", "1"}}));
    EXPECT_EQ(out.commands[0].payload, "QUJD");
    EXPECT_EQ(out.commands[1].keys, (Keys{{"m", "0"}}));
    // Text after a command and a key given twice are errors to the reader, so such output from the
    // encoder can't slip through the tests above.
    EXPECT_THROW(support::ReadKitty("\x1b_Gm=0;\x1b\\x"), std::runtime_error);
    EXPECT_THROW(support::ReadKitty("\x1b_Gm=0,m=1;\x1b\\"), std::runtime_error);
}

}  // namespace
