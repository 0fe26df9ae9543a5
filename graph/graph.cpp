// The graphics operations: drawing on the canvas bound for the drawing (its
// frame of palette indices, its texts and lines, its drawing state).
#include "graph/graph.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "common/plain_forms.h"
#include "graph/binding.h"
#include "graph/canvas.h"
#include "graph/font8x8.h"
#include "graph/screen.h"

namespace graph {

namespace {

// Forgets the colour of the rows from y1 to y2 (clipped to the screen).
void RowsWritten(CanvasState& canvas, int y1, int y2) {
    y1 = std::max(y1, 0);
    y2 = std::min(y2, Height - 1);
    if (y1 <= y2) std::fill(canvas.rowColour.begin() + y1, canvas.rowColour.begin() + y2 + 1, CanvasState::Mixed);
}

// Fills the whole rows from y1 to y2 (on the screen) with the colour. Runs of
// rows that have the colour already are passed over. Plain form (with the
// plain forms on): every row written; FastPaths.EveryScreenAsThePlainFormsDrawIt
// and GraphTest.RandomDrawingAsThePlainFormsDrawIt prove them equal.
void FillRows(CanvasState& canvas, int y1, int y2, std::uint8_t colour) {
    auto& rowColour = canvas.rowColour;
    const bool plain = plain_forms::On();
    int y = y1;
    while (y <= y2) {
        if (!plain && rowColour[static_cast<std::size_t>(y)] == colour) {
            ++y;
            continue;
        }
        const int from = y;
        while (y <= y2 && (plain || rowColour[static_cast<std::size_t>(y)] != colour))
            rowColour[static_cast<std::size_t>(y++)] = static_cast<std::int16_t>(colour);
        std::memset(canvas.frame.data() + static_cast<std::ptrdiff_t>(from) * Width, colour,
                    static_cast<std::size_t>(Width) * static_cast<std::size_t>(y - from));
    }
}

// Fills a rectangle (corners in any order), clipped to the screen.
void Fill(CanvasState& canvas, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width - 1);
    y2 = std::min(y2, Height - 1);
    if (x1 > x2 || y1 > y2) return;
    canvas.changed = true;
    const int rows = y2 - y1 + 1;
    if (x2 - x1 + 1 == Width) {  // whole rows are one run of pixels
        FillRows(canvas, y1, y2, colour);
        return;
    }
    RowsWritten(canvas, y1, y2);
    // Short rows are stored sixteen pixels at a time, which beats a call or a
    // string-store instruction that starts slowly (the level-map bars of a
    // screen take a sixth of the time of a memset a row); the last sixteen of a
    // row may overlap the ones before.
    // Plain form: each row memset to the colour;
    // GraphTest.BarsOfEveryWidthFillJustTheirRectangle proves them equal.
    std::uint8_t* row = canvas.frame.data() + static_cast<std::ptrdiff_t>(y1) * Width + x1;
    const int length = x2 - x1 + 1;
    if (length < 16) {
        for (int y = 0; y < rows; ++y, row += Width) std::memset(row, colour, static_cast<std::size_t>(length));
        return;
    }
    std::uint8_t pattern[16];
    std::memset(pattern, colour, sizeof pattern);
    if (length <= 32) {  // two stores a row, which overlap on rows shorter than 32; four rows a step
        const auto store = [&](std::uint8_t* at) {
            std::memcpy(at, pattern, 16);
            std::memcpy(at + length - 16, pattern, 16);
        };
        int y = 0;
        for (; y + 4 <= rows; y += 4, row += 4 * Width) {
            store(row);
            store(row + Width);
            store(row + 2 * Width);
            store(row + 3 * Width);
        }
        for (; y < rows; ++y, row += Width) store(row);
        return;
    }
    for (int y = 0; y < rows; ++y, row += Width) {
        for (int k = 0; k + 16 <= length; k += 16) std::memcpy(row + k, pattern, 16);
        std::memcpy(row + length - 16, pattern, 16);  // the rest, overlapping what is done
    }
}

// One pixel of a frame, where it lies on the screen (the text that sets it
// has already forgotten its rows' colours).
inline void Plot(std::uint8_t* frame, int x, int y, std::uint8_t colour) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(Width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(Height))
        frame[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)] = colour;
}

// A glyph turned a quarter turn anticlockwise, as eight masks: mask col has
// byte r (in memory order) all ones where glyph row r has its dot in column
// col, so that it covers the eight pixels of one screen row of the character.
using TurnedGlyph = std::array<std::uint64_t, GlyphSize>;
const TurnedGlyph& VerticalMasks(unsigned char c) {
    static const auto* const table = [] {
        auto* t = new std::array<TurnedGlyph, 256>{};
        for (int ch = 0; ch < 256; ++ch)
            for (int col = 0; col < GlyphSize; ++col) {
                std::uint8_t bytes[8] = {};
                for (int r = 0; r < GlyphSize; ++r)
                    if (GlyphOf(static_cast<unsigned char>(ch))[static_cast<std::size_t>(r)] & (0x80u >> col))
                        bytes[r] = 0xff;
                std::memcpy(&(*t)[static_cast<std::size_t>(ch)][static_cast<std::size_t>(col)], bytes, 8);
            }
        return t;
    }();
    return (*table)[c];
}

// The canvas to draw on: the one bound, where its session's screen is open.
// Otherwise none, the failure recorded (where a session is bound): nothing is
// drawn.
CanvasState* Drawable() {
    const Bound& bound = Internals::bound;
    if (!bound.session) return nullptr;
    if (bound.session->open) return bound.canvas;
    bound.session->result = grNoInitGraph;
    return nullptr;
}

// A refused argument: the failure recorded, nothing changed.
void Refused(std::int16_t code) { Internals::bound.session->result = code; }

// A stroke one pixel wide, clipped to the screen, is kept as a line; one that
// is there already is not kept twice.
void NoteLine(CanvasState& canvas, int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 != x2 && y1 != y2) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, Width - 1);
    y2 = std::min(y2, Height - 1);
    if (x1 > x2 || y1 > y2) return;
    const Line line{x1, y1, x2, y2};
    auto& lines = canvas.lines;
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
}

}  // namespace

Canvas::Canvas() : state_(std::make_unique<CanvasState>()) {}
Canvas::~Canvas() = default;

const Frame& Canvas::Pixels() const { return state_->frame; }
std::span<const Text> Canvas::Texts() const { return state_->texts; }
std::span<const Line> Canvas::Lines() const { return state_->lines; }

void ClearCanvas(CanvasState& canvas) {
    FillRows(canvas, 0, Height - 1, 0);
    canvas.texts.clear();
    canvas.lines.clear();
    canvas.drawing = DrawingState{};
    canvas.changed = true;
}

}  // namespace graph

void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas) return;
    const std::uint8_t c = canvas->drawing.colour;
    graph::Fill(*canvas, x1, y1, x2, y1, c);
    graph::Fill(*canvas, x1, y2, x2, y2, c);
    graph::Fill(*canvas, x1, y1, x1, y2, c);
    graph::Fill(*canvas, x2, y1, x2, y2, c);
    graph::NoteLine(*canvas, x1, y1, x2, y1);
    graph::NoteLine(*canvas, x1, y2, x2, y2);
    graph::NoteLine(*canvas, x1, y1, x1, y2);
    graph::NoteLine(*canvas, x2, y1, x2, y2);
}

void SetColor(std::int16_t colour) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas) return;
    if (colour < 0 || colour > graph::MaxColour) return graph::Refused(grError);
    canvas->drawing.colour = static_cast<std::uint8_t>(colour);
}

void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas || colour < 0 || colour > graph::MaxColour) return;
    if (x < 0 || x >= graph::Width || y < 0 || y >= graph::Height) return;
    graph::RowsWritten(*canvas, y, y);
    canvas->changed = true;
    graph::Plot(canvas->frame.data(), x, y, static_cast<std::uint8_t>(colour));
}

void SetTextStyle(std::int16_t font, std::int16_t direction, std::uint16_t charSize) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas) return;
    if (font != DefaultFont) return graph::Refused(grInvalidFontNum);
    if (direction != HorizDir && direction != VertDir) return graph::Refused(grError);
    auto& drawing = canvas->drawing;
    drawing.textDirection = direction;
    drawing.textSize = std::clamp<int>(charSize, 1, 10);
}

void SetFillStyle(std::int16_t pattern, std::int16_t colour) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas) return;
    if ((pattern != EmptyFill && pattern != SolidFill) || colour < 0 || colour > graph::MaxColour)
        return graph::Refused(grError);
    auto& drawing = canvas->drawing;
    drawing.fillPattern = pattern;
    drawing.fillColour = static_cast<std::uint8_t>(colour);
}

namespace graph {
namespace {

// A bar in a colour: its pixels, and what it does to the lines and texts.
void BarIn(CanvasState& s, int x1, int y1, int x2, int y2, std::uint8_t colour) {
    Fill(s, x1, y1, x2, y2, colour);
    const int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    // A bar takes away the lines it covers whole, and is a line itself when
    // it is one pixel wide or high.
    std::erase_if(s.lines,
                  [&](const Line& l) { return l.x1 >= left && l.x2 <= right && l.y1 >= top && l.y2 <= bottom; });
    NoteLine(s, left, top, right, bottom);
    // A bar over a text's corner takes the text away. Most bars (a map's
    // cells) lie above every text: the texts' rows are kept to skip the scan.
    auto& texts = s.texts;
    if (texts.empty() || bottom < s.textsTop || top > s.textsBottom) return;
    std::erase_if(texts, [&](const Text& t) { return t.x >= left && t.x <= right && t.y >= top && t.y <= bottom; });
}

}  // namespace

// The cells are written a pixel row at a time: a row of the map is formed
// once and copied to each pixel row of its cells, since the frame is row-major
// and the cells do not overlap. Plain form: SetFillStyle and Bar for each cell
// in turn; CellsTest.AreBarsOneByOne proves them equal, lines and texts
// included.
void BarCells(int x0, int y0, int width, int height, int columns, int rows, std::span<const std::uint8_t> colours) {
    CanvasState* const canvas = Drawable();
    if (!canvas || columns <= 0 || rows <= 0) return;
    if (colours.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) return;
    const auto colourOf = [&](int c, int r) {
        return colours[static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r)];
    };
    const bool onScreen = x0 >= 0 && y0 >= 0 && x0 + columns * width <= Width && y0 + rows * height <= Height;
    if (width < 2 || height < 2 || !onScreen) {
        // Cells that are lines, or cut at the screen's edge: one bar each.
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                BarIn(*canvas, x0 + c * width, y0 + r * height, x0 + (c + 1) * width - 1, y0 + (r + 1) * height - 1,
                      colourOf(c, r));
        return;
    }
    CanvasState& s = *canvas;
    s.changed = true;
    RowsWritten(s, y0, y0 + rows * height - 1);
    const int rowLength = columns * width;
    std::uint8_t mapRow[Width];
    std::uint8_t* target = s.frame.data() + static_cast<std::ptrdiff_t>(y0) * Width + x0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            std::memset(mapRow + c * width, colourOf(c, r), static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y, target += Width)
            std::memcpy(target, mapRow, static_cast<std::size_t>(rowLength));
    }
    // A line goes when one cell covers it whole; a text when its corner lies
    // on the map. No cell is a line itself.
    std::erase_if(s.lines, [&](const Line& l) {
        if (l.x1 < x0 || l.y1 < y0 || l.x2 >= x0 + rowLength || l.y2 >= y0 + rows * height) return false;
        return (l.x1 - x0) / width == (l.x2 - x0) / width && (l.y1 - y0) / height == (l.y2 - y0) / height;
    });
    const int bottom = y0 + rows * height - 1;
    if (s.texts.empty() || bottom < s.textsTop || y0 > s.textsBottom) return;
    std::erase_if(s.texts,
                  [&](const Text& t) { return t.x >= x0 && t.x < x0 + rowLength && t.y >= y0 && t.y <= bottom; });
}

}  // namespace graph

void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas) return;
    const auto& d = canvas->drawing;
    graph::BarIn(*canvas, x1, y1, x2, y2, d.fillPattern == SolidFill ? d.fillColour : d.background);
}

namespace graph {
namespace {

// Notes a text as drawn, in place of one at the same corner, and forgets the
// colours of the rows it covers.
void NoteText(CanvasState& s, int x, int y, bool vertical, int size, const std::string& text) {
    auto& texts = s.texts;
    std::erase_if(texts, [&](const Text& t) { return t.x == x && t.y == y; });
    if (texts.empty()) s.textsTop = s.textsBottom = y;
    s.textsTop = std::min(s.textsTop, y);
    s.textsBottom = std::max(s.textsBottom, y);
    texts.push_back({x, y, vertical, size, s.drawing.colour, text});
    s.changed = true;
    const int cell = GlyphSize * size;
    RowsWritten(s, y, y + (vertical ? static_cast<int>(text.size()) * cell : cell) - 1);
}

// The top-left pixel of a character's square.
struct Corner {
    int x, y;
};

// Where character c of a text of `length` characters, each `cell` pixels
// square, stands: rightwards from the text's corner, or for vertical text
// upwards from the bottom, the first character lowest.
Corner CharacterCorner(int x, int y, bool vertical, int cell, int length, int c) {
    if (vertical) return {x, y + (length - 1 - c) * cell};
    return {x + c * cell, y};
}

bool WhollyOnScreen(Corner at, int cell) {
    return at.x >= 0 && at.x + cell <= Width && at.y >= 0 && at.y + cell <= Height;
}

// The set dots of a character, each size x size pixels, clipped to the screen.
// Vertical text is turned a quarter turn anticlockwise: glyph row r becomes
// the r-th column from the left, glyph column col the col-th row from the
// bottom.
void DrawCharacter(CanvasState& canvas, unsigned char ch, Corner at, bool vertical, int size, std::uint8_t colour) {
    const auto& glyph = GlyphOf(ch);
    const int cell = GlyphSize * size;
    std::uint8_t* frame = canvas.frame.data();
    for (int r = 0; r < GlyphSize; ++r)
        for (unsigned bits = glyph[static_cast<std::size_t>(r)]; bits != 0;) {
            // The set dots of the row only, leftmost first.
            const int col = std::countl_zero(static_cast<std::uint8_t>(bits));
            bits &= ~(0x80u >> col);
            // The top-left pixel of this glyph dot.
            const int px = vertical ? at.x + r * size : at.x + col * size;
            const int py = vertical ? at.y + cell - (col + 1) * size : at.y + r * size;
            if (size == 1) Plot(frame, px, py, colour);
            else Fill(canvas, px, py, px + size - 1, py + size - 1, colour);
        }
}

// A character of vertical text at size 1, wholly on the screen, set eight
// pixels at a time: each screen row of it through the mask of its dots there.
void DrawTurnedCharacter(CanvasState& canvas, unsigned char ch, Corner at, std::uint8_t colour) {
    const std::uint64_t colours = 0x0101010101010101ull * colour;
    const auto& masks = VerticalMasks(ch);
    // The character's bottom row, at its left edge.
    std::uint8_t* const bottom =
        canvas.frame.data() + static_cast<std::size_t>(at.y + GlyphSize - 1) * Width + static_cast<std::size_t>(at.x);
    for (int col = 0; col < GlyphSize; ++col) {
        const std::uint64_t mask = masks[static_cast<std::size_t>(col)];
        if (mask == 0) continue;
        std::uint8_t* p = bottom - static_cast<std::ptrdiff_t>(col) * Width;
        std::uint64_t pixels;
        std::memcpy(&pixels, p, 8);
        pixels = (pixels & ~mask) | (colours & mask);
        std::memcpy(p, &pixels, 8);
    }
}

// A text in the drawing colour, noted for the device. With `turned` (vertical
// text at size 1 only), the characters wholly on the screen are set through
// their masks, the rest dot by dot.
void DrawText(CanvasState& canvas, int x, int y, bool vertical, int size, const std::string& text, bool turned) {
    NoteText(canvas, x, y, vertical, size, text);
    const std::uint8_t colour = canvas.drawing.colour;
    const int cell = GlyphSize * size;
    const int length = static_cast<int>(text.size());
    for (int c = 0; c < length; ++c) {
        const auto ch = static_cast<unsigned char>(text[static_cast<std::size_t>(c)]);
        const Corner at = CharacterCorner(x, y, vertical, cell, length, c);
        if (turned && WhollyOnScreen(at, cell)) DrawTurnedCharacter(canvas, ch, at, colour);
        else DrawCharacter(canvas, ch, at, vertical, size, colour);
    }
}

}  // namespace

// Plain form: SetTextStyle(DefaultFont, VertDir, 1) and OutTextXY, which
// draws every character dot by dot; VerticalTextTest.IsOutTextXYAtSizeOne and
// FastPaths.EveryScreenAsThePlainFormsDrawIt prove them equal.
void VerticalText(std::int16_t x, std::int16_t y, const std::string& text) {
    CanvasState* const canvas = Drawable();
    if (!canvas) return;
    DrawText(*canvas, x, y, true, 1, text, true);
}

// Bresenham's steps along the longer axis; horizontal and vertical lines are
// filled as the outlines are, and kept as lines.
void DrawLine(int x1, int y1, int x2, int y2) {
    CanvasState* const canvas = Drawable();
    if (!canvas) return;
    CanvasState& s = *canvas;
    const std::uint8_t c = s.drawing.colour;
    if (x1 == x2 || y1 == y2) {
        Fill(s, x1, y1, x2, y2, c);
        NoteLine(s, x1, y1, x2, y2);
        return;
    }
    s.changed = true;
    RowsWritten(s, std::min(y1, y2), std::max(y1, y2));
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int x = x1, y = y1, error = dx + dy;
    std::uint8_t* frame = s.frame.data();
    for (;;) {
        Plot(frame, x, y, c);
        if (x == x2 && y == y2) return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace graph

// Horizontal text runs left to right from its top-left corner. Vertical text
// is the horizontal text turned a quarter turn anticlockwise: it reads from
// bottom to top, covers x ... x + 8s - 1 and y ... y + 8sk - 1 for k characters
// at size s, and its first character sits at the bottom.
void OutTextXY(std::int16_t x, std::int16_t y, const std::string& text) {
    graph::CanvasState* const canvas = graph::Drawable();
    if (!canvas) return;
    const auto& d = canvas->drawing;
    graph::DrawText(*canvas, x, y, d.textDirection == VertDir, d.textSize, text, false);
}
