/*
 * Paints sample pictures straight into frames and, for the typical screen, also gathers the lines
 * and texts that go with them. Both picture makers start from a blank frame and set pixels in row
 * order, y * Width + x. They use colours 0 to 15; the typical screen works in levels, which a
 * table turns into colours.
 */
#include "tests/support/sample_screens.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "display/layout.h"
#include "graph/font8x8.h"

namespace support {

using graph::Width;

std::unique_ptr<Frame> BlankFrame() {
    auto frame = std::make_unique<Frame>();
    frame->fill(0);
    return frame;
}

// Bounds are not checked here: the rectangle must lie inside the frame.
void FillRect(Frame& frame, int x0, int y0, int x1, int y1, std::uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) frame[y * Width + x] = colour;
}

graph::Text DrawVerticalText(Frame& frame, int x, int y, const std::string& text, std::uint8_t colour) {
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        const auto& glyph = graph::GlyphOf(static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
        // For "AB" at y = 300, A has its lowest row at 315 and B at 307, so the text reads
        // upwards.
        const int bottom = y + 8 * (size - i) - 1;  // character i's lowest row
        // Glyph row r is column x + r; glyph column c lies c rows above the bottom.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const int px = x + r, py = bottom - c;
                // Glyph column 0, bit 0x80, lands at the bottom; pixels outside the frame are
                // skipped.
                if ((glyph[static_cast<std::size_t>(r)] & (0x80 >> c)) && px >= 0 && px < Width && py >= 0 &&
                    py < graph::Height)
                    frame[static_cast<std::size_t>(py) * Width + px] = colour;
            }
    }
    return {x, y, true, 1, colour, text};
}

SampleScreen TypicalScreen() {
    // The order in which the display gives the 16 levels their colours.
    static constexpr std::uint8_t levelColour[16] = {0, 8, 1, 9, 2, 10, 3, 11, 5, 13, 6, 4, 12, 14, 7, 15};
    SampleScreen s{BlankFrame(), {}, {}};
    Frame& f = *s.frame;
    for (const layout::Rect& box : {layout::LeftBox, layout::RightBox}) {
        const int left = box.left, right = box.right, top = box.top, bottom = box.bottom;
        FillRect(f, left, top, right, top, 15);
        FillRect(f, left, bottom, right, bottom, 15);
        FillRect(f, left, top, left, bottom, 15);
        FillRect(f, right, top, right, bottom, 15);
        s.lines.insert(s.lines.end(), {{left, top, right, top},
                                       {left, bottom, right, bottom},
                                       {left, top, left, bottom},
                                       {right, top, right, bottom}});
    }
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            // A smooth pattern on the left, a spectrum-like one of isolated peaks on the right.
            const double wave = std::sin(i * 3.14159265 / 8) * std::cos(j * 3.14159265 / 16);
            // The wave spans -1 to 1, so the level stays within 0 to 15; a wave of 0 gives 7.5,
            // rounded away from zero to 8.
            const int left = static_cast<int>(std::lround(7.5 + 7.5 * wave));
            const int di = i - 8, dj = j - 8;
            // The squared distance from cell (8, 8) is a multiple of 7 only where i and j are each
            // 1, 8 or 15. Of those nine cells the centre gets level 15, those at 49 get 14 and
            // those at 98 get 13; the rest get 0 to 3.
            const int right = (di * di + dj * dj) % 7 == 0 ? 15 - (di * di + dj * dj) % 16 : (i * 5 + j * 3) % 4;
            const int x = i * 16, y = layout::ImageTop + j * 16;
            FillRect(f, layout::ImageLeft(0) + x, y, layout::ImageLeft(0) + x + 15, y + 15, levelColour[left]);
            FillRect(f, layout::ImageLeft(1) + x, y, layout::ImageLeft(1) + x + 15, y + 15, levelColour[right]);
        }
    for (int m = 0; m < 16; ++m) {
        const layout::Rect swatch = layout::Swatch(m);
        FillRect(f, swatch.left, swatch.top, swatch.right, swatch.bottom, levelColour[m]);
        char above[16], below[16];
        // Both rows of values, 0.00 to 1.05 and -1.50 to 2.25, come out five characters wide, so
        // each label is 40 pixels high.
        std::snprintf(above, sizeof above, "%5.2f", m * 0.07);
        std::snprintf(below, sizeof below, "%5.2f", -1.5 + m * 0.25);
        s.texts.push_back(DrawVerticalText(f, layout::LabelLeft(m), layout::LabelTop(0), above, 15));
        s.texts.push_back(DrawVerticalText(f, layout::LabelLeft(m), layout::LabelTop(1), below, 15));
    }
    return s;
}

std::unique_ptr<Frame> RandomFrame(std::uint32_t seed) {
    auto frame = BlankFrame();
    std::mt19937 random(seed);
    // The C++ standard fixes this generator's sequence, so a seed gives the same frame on every
    // platform.
    for (auto& p : *frame) p = static_cast<std::uint8_t>(random() & 15);
    return frame;
}

}  // namespace support
