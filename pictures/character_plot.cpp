#include "pictures/character_plot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/font8x8.h"
#include "pictures/text_cells.h"
#include "text/control_sequences.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Text;
using graph::Width;

// The bit of a braille character for the dot in column u (0, 1) and row v
// (0 to 3) of its cell.
constexpr std::array<std::array<std::uint8_t, 4>, 2> DotBit = {{{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}}};

struct Cell {
    std::uint8_t dots = 0;
    std::array<int, 16> pixels{};  // of the raised dots, by colour
    char character = 0;            // a text's character, or 0
    std::uint8_t textColour = 0;
};

char Shown(char c) { return c >= 0x20 && c < 0x7f ? c : '?'; }

// The colour of a cell's dots: most pixels, a tie to the higher index.
int DotColour(const Cell& cell) {
    int best = 0;
    for (int c = 1; c < 16; ++c)
        if (cell.pixels[static_cast<std::size_t>(c)] >= cell.pixels[static_cast<std::size_t>(best)]) best = c;
    return best;
}

class Plot {
public:
    Plot(int columns, int rows) : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

    Cell& At(int column, int row) {
        if (row >= rows_) {
            rows_ = row + 1;
            cells_.resize(static_cast<std::size_t>(columns_ * rows_));
        }
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

    // Whether the cells from `from` to `to` (included) of a row, and one
    // either side, hold no text.
    bool Free(int row, int from, int to) {
        if (row >= rows_) return true;
        for (int c = std::max(0, from - 1); c <= std::min(columns_ - 1, to + 1); ++c)
            if (At(c, row).character != 0) return false;
        return true;
    }

private:
    int columns_, rows_;
    std::vector<Cell> cells_;
};

// The text written into the plot, across or upwards; its glyph's pixels are
// cleared in `frame` (a copy).
void PlaceText(const Text& t, Plot& plot, Frame& frame, int baseRows) {
    const int n = static_cast<int>(t.text.size());
    if (n == 0) return;
    const int size = std::max(1, t.size);
    const int w = t.vertical ? graph::GlyphSize * size : graph::GlyphSize * size * n;
    const int h = t.vertical ? graph::GlyphSize * size * n : graph::GlyphSize * size;
    for (int y = std::max(0, t.y); y < std::min(Height, t.y + h); ++y)
        for (int x = std::max(0, t.x); x < std::min(Width, t.x + w); ++x)
            frame[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)] = 0;
    const int columns = plot.Columns();
    if (t.vertical) {
        const int column = std::clamp((t.x + w / 2) * columns / Width, 0, columns - 1);
        const int bottom = std::clamp((t.y + h - 1) * baseRows / Height, 0, baseRows - 1);
        for (int k = 0; k < n && bottom - k >= 0; ++k) {
            Cell& cell = plot.At(column, bottom - k);
            cell.character = Shown(t.text[static_cast<std::size_t>(k)]);
            cell.textColour = t.colour;
        }
        return;
    }
    const int length = std::min(n, columns);
    int column = std::clamp(t.x * columns / Width, 0, columns - 1);
    column = std::max(0, std::min(column, columns - length));
    int row = std::clamp((t.y + h / 2) * baseRows / Height, 0, baseRows - 1);
    while (!plot.Free(row, column, column + length - 1)) ++row;
    for (int k = 0; k < length; ++k) {
        Cell& cell = plot.At(column + k, row);
        cell.character = Shown(t.text[static_cast<std::size_t>(k)]);
        cell.textColour = t.colour;
    }
}

void AppendColour(std::string& out, int colour, bool trueColour, const graph::Colours& colours, bool standard,
                  const std::array<int, 16>& of256) {
    if (!standard && !trueColour) {
        out += text::SelectGraphicRendition(std::string(text::ForegroundParameter) +
                                            text::IndexedColour(of256[static_cast<std::size_t>(colour)]));
    } else if (trueColour) {
        const auto& rgb = colours[static_cast<std::size_t>(colour)];
        out += text::SelectGraphicRendition(std::string(text::ForegroundParameter) +
                                            text::DirectColour(rgb.r, rgb.g, rgb.b));
    } else {
        out += "\x1b[";
        text::AppendNumber(out, AnsiForeground(colour));
        out += 'm';
    }
}

// Sets the dots of the plot's cells where the frame's pixels are not black,
// counting each cell's pixels by colour.
void MarkDots(const Frame& frame, Plot& plot, int columns, int rows) {
    // The dot column of each x and the dot row of each y.
    const int dotsAcross = 2 * columns, dotsDown = 4 * rows;
    std::vector<int> dotOfX(Width);
    for (int x = 0; x < Width; ++x) dotOfX[static_cast<std::size_t>(x)] = x * dotsAcross / Width;
    for (int y = 0; y < Height; ++y) {
        const int v = y * dotsDown / Height;
        const std::uint8_t* row = frame.data() + static_cast<std::size_t>(y) * Width;
        for (int x = 0; x < Width; ++x) {
            const std::uint8_t colour = row[x];
            if (colour == 0) continue;
            const int u = dotOfX[static_cast<std::size_t>(x)];
            Cell& cell = plot.At(u / 2, v / 4);
            cell.dots |= DotBit[static_cast<std::size_t>(u % 2)][static_cast<std::size_t>(v % 4)];
            ++cell.pixels[colour & 15];
        }
    }
}

// The sequence that selects each of the 16 colours, worked out once a picture.
std::array<std::string, 16> ColourSequences(bool trueColour, const graph::Colours& colours, bool standard) {
    std::array<std::string, 16> sequences;
    const std::array<int, 16> of256 = standard || trueColour ? std::array<int, 16>{} : ColoursOf256(colours);
    for (int c = 0; c < 16; ++c)
        AppendColour(sequences[static_cast<std::size_t>(c)], c, trueColour, colours, standard, of256);
    return sequences;
}

}  // namespace

int AnsiForeground(int paletteIndex) {
    // The PC's order (blue first) against the terminal's (red first).
    static constexpr int Ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int c = paletteIndex & 15;
    return c < 8 ? 30 + Ansi[c] : 90 + Ansi[c - 8];
}

std::string EncodeCharacterPlot(const Frame& frame, int columns, int rows, bool trueColour, std::span<const Text> texts,
                                const graph::Colours& colours) {
    const bool standard =
        std::equal(colours.begin(), colours.end(), graph::Palette.begin(),
                   [](const graph::Rgb& a, const graph::Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; });
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    Plot plot(columns, rows);
    static thread_local Frame copy;
    copy = frame;
    for (const Text& t : texts) PlaceText(t, plot, copy, rows);

    MarkDots(copy, plot, columns, rows);
    const auto sequences = ColourSequences(trueColour, colours, standard);

    std::string out;
    out.reserve(static_cast<std::size_t>(plot.Rows() * (columns * 4 + 16)));
    for (int r = 0; r < plot.Rows(); ++r) {
        int colour = -1;  // the foreground in force on this row
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = plot.At(c, r);
            if (cell.character == 0 && cell.dots == 0) {
                out += ' ';
                continue;
            }
            const int want = cell.character != 0 ? cell.textColour : DotColour(cell);
            if (want != colour) {
                out += sequences[static_cast<std::size_t>(want & 15)];
                colour = want;
            }
            if (cell.character != 0) {
                out += cell.character;
            } else {  // U+2800 + the dots, in UTF-8
                out += '\xe2';
                out += static_cast<char>(0xa0 | (cell.dots >> 6));
                out += static_cast<char>(0x80 | (cell.dots & 0x3f));
            }
        }
        out += text::ResetAttributes;
        out += "\n";
    }
    return out;
}

}  // namespace screens
