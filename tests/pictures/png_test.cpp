// The frame as a PNG file: its indices, the colours on view, its description.
#include <gtest/gtest.h>

#include <string>

#include "pictures/png.h"
#include "tests/support/kitty_reader.h"

namespace {

// Blocks 7 wide and 5 high step through all sixteen indices along both axes, with different widths
// so that swapped axes show up. Pixel (20, 12) gets 2 + 2 = 4.
graph::Frame Stripes() {
    graph::Frame frame{};
    for (int y = 0; y < graph::Height; ++y)
        for (int x = 0; x < graph::Width; ++x)
            frame[static_cast<std::size_t>(y) * graph::Width + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((x / 7 + y / 5) % 16);
    return frame;
}

// Steps of 17 spread sixteen greys over the whole byte, since 17 x 15 = 255, and give each index a
// colour of its own.
graph::Colours Greys() {
    graph::Colours c{};
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = {static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(17 * i),
                static_cast<std::uint8_t>(17 * i)};
    return c;
}

struct DescriptionCase {
    const char* name;
    std::string description;
};
// gtest finds this by argument type, so it must stay in the struct's namespace. Failures then show
// the case's name instead of the struct's raw bytes.
void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }

class PngFile : public testing::TestWithParam<DescriptionCase> {};

// Every pixel's index comes back, the palette is the colours given, and the
// description is the text chunk, whole, in any characters.
TEST_P(PngFile, KeepsIndicesColoursAndDescription) {
    const graph::Frame frame = Stripes();
    const graph::Colours colours = Greys();
    const auto png = screens::IndexedPng(frame, 1, colours, GetParam().description);
    const support::PngImage image = support::ReadIndexedPng(png);
    ASSERT_EQ(image.width, graph::Width);
    ASSERT_EQ(image.height, graph::Height);
    // Given both ends, equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), image.indices.begin(), image.indices.end()));
    ASSERT_EQ(image.palette.size(), 48u);
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(image.palette[3 * i], colours[i].r) << i;
        EXPECT_EQ(image.palette[3 * i + 2], colours[i].b) << i;
    }
    // No description must mean no text chunk at all, not one with nothing in it.
    if (GetParam().description.empty()) {
        EXPECT_TRUE(image.texts.empty());
    } else {
        ASSERT_EQ(image.texts.count("Description"), 1u);
        EXPECT_EQ(image.texts.at("Description"), GetParam().description);
    }
}

// The Utf8 case has characters of two and three bytes, so a cut or recoded description shows. Its
// literal is split before the last 2 because a hex escape would otherwise take that digit in as
// well.
INSTANTIATE_TEST_SUITE_P(Descriptions, PngFile,
                         testing::Values(DescriptionCase{"None", ""},
                                         DescriptionCase{"Ascii", "Phase Contrast - screen 2 of 3: constant 2"},
                                         DescriptionCase{"Utf8",
                                                         "Amplitude Filter - block 14 \xc3\x97 14, \xe2\x88\x92"
                                                         "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without colours given, the standard palette: what the kitty picture sends.
TEST(PngFile, StandardColoursByDefault) {
    const auto image = support::ReadIndexedPng(screens::IndexedPng(Stripes()));
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(image.palette[3 * i + 1], graph::Palette[i].g) << i;
}

}  // namespace
