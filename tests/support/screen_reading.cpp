#include "tests/support/screen_reading.h"

#include "display/layout.h"
#include "graph/font8x8.h"

namespace support {
namespace {

const int Levels[16] = {0, 8, 1, 9, 2, 10, 3, 11, 5, 13, 6, 4, 12, 14, 7, 15};

int LevelOfColour(int colour) {
    for (int m = 0; m < 16; ++m)
        if (Levels[m] == colour) return m;
    return -1;
}

// What lies under the labels: the swatches on their rows, black elsewhere in the band.
int Background(int x, int y) {
    if (y >= layout::SwatchTop && y <= layout::SwatchBottom) return Levels[x / layout::SwatchWidth];
    return 0;
}

}  // namespace

int Pixel(const Frame& f, int x, int y) { return f[static_cast<std::size_t>(y) * graph::Width + x]; }

int CellLevel(const Frame& f, int side, int n, int i, int j) {
    const int h = layout::ImageSide / n;
    const int x0 = layout::ImageLeft(side) + i * h;
    const int y0 = layout::ImageTop + j * h;
    const int colour = Pixel(f, x0, y0);
    for (int x = x0; x < x0 + h; ++x)
        for (int y = y0; y < y0 + h; ++y)
            if (Pixel(f, x, y) != colour) return -1;
    return LevelOfColour(colour);
}

std::vector<std::vector<int>> ImageLevels(const Frame& f, int side, int n) {
    std::vector<std::vector<int>> levels(n, std::vector<int>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) levels[i][j] = CellLevel(f, side, n, i, j);
    return levels;
}

testing::AssertionResult LabelIs(const Frame& f, int side, int m, const std::string& text) {
    const int x = layout::LabelLeft(m);
    const int top = layout::LabelTop(side);
    const int k = static_cast<int>(text.size());
    // The label's column, from its top to at least five characters down.
    const int rows = std::max(k, 5) * 8;
    for (int dy = 0; dy < rows; ++dy) {
        const int y = top + dy;
        // Character c (0 = first) stands at the bottom and the text reads upward.
        const int fromBottom = (k * 8 - 1 - dy);
        const int c = fromBottom >= 0 ? fromBottom / 8 : -1;
        for (int dx = 0; dx < 8; ++dx) {
            int want = Background(x + dx, y);
            if (c >= 0 && c < k) {
                // Glyph row r maps to column x + r; glyph column col to the row
                // that lies col above the character's bottom.
                const auto& glyph = graph::GlyphOf(static_cast<unsigned char>(text[c]));
                const int col = fromBottom % 8;
                if (glyph[dx] & (0x80 >> col)) want = 15;
            }
            const int got = Pixel(f, x + dx, y);
            if (got != want)
                return testing::AssertionFailure() << "label " << m << " of side " << side << " differs from \"" << text
                                                   << "\" at (" << x + dx << ", " << y << ")";
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace support
