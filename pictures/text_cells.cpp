#include "pictures/text_cells.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/pc_colours.h"
#include "graph/font8x8.h"
#include "pictures/encoding_faults.h"
#include "text/control_sequences.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Line;
using graph::Palette;
using graph::Rgb;
using graph::Text;
using graph::Width;
using text::AppendCursorTo;
using text::AppendNumber;

// The six levels of each component in the 256-colour set's cube.
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

}  // namespace

int NearestOf256(Rgb c) {
    const auto& levels = CubeLevels;
    int best = 16;
    long long bestDistance = -1;
    const auto consider = [&](int index, int r, int g, int b) {
        const long long dr = r - c.r, dg = g - c.g, db = b - c.b;
        const long long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    };
    for (int i = 0; i < 216; ++i) consider(16 + i, levels[i / 36], levels[i / 6 % 6], levels[i % 6]);
    for (int k = 0; k < 24; ++k) consider(232 + k, 8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
    return best;
}

namespace {

// The colour of an entry of the 256-colour set from 16 on.
Rgb ColourOf256(int index) {
    if (index >= 232) {
        const auto v = static_cast<std::uint8_t>(8 + 10 * (index - 232));
        return {v, v, v};
    }
    const int i = index - 16;
    return {static_cast<std::uint8_t>(CubeLevels[i / 36]), static_cast<std::uint8_t>(CubeLevels[i / 6 % 6]),
            static_cast<std::uint8_t>(CubeLevels[i % 6])};
}

// x^(2/5) for 0 < x <= 1, by Newton's method on y^5 = x^2: plain arithmetic
// in doubles, the same on every machine.
constexpr double TwoFifthsPower(double x) {
    const double square = x * x;
    double y = 1;
    for (int k = 0; k < 200; ++k) {
        const double y4 = y * y * y * y;
        const double next = y - (y4 * y - square) / (5 * y4);
        if (next == y) break;
        y = next;
    }
    return y;
}

// An 8-bit sRGB component as linear light.
constexpr double LinearLight(int value) {
    const double c = value / 255.0;
    if (c <= 0.04045) return c / 12.92;
    const double x = (c + 0.055) / 1.055;
    return x * x * TwoFifthsPower(x);
}

constexpr std::array<double, 256> MakeLinearLight() {
    std::array<double, 256> table{};
    for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = LinearLight(v);
    return table;
}

constexpr std::array<double, 256> Linear = MakeLinearLight();

// The relative luminance of a colour: CIELAB's L* rises with it.
double Luminance(Rgb c) { return 0.2126 * Linear[c.r] + 0.7152 * Linear[c.g] + 0.0722 * Linear[c.b]; }

// The cube root of 0 <= x <= 1.1, by Newton's method.
double CubeRoot(double x) {
    if (x <= 0) return 0;
    double y = 1;
    for (int k = 0; k < 200; ++k) {
        const double next = y - (y * y * y - x) / (3 * y * y);
        if (next == y) break;
        y = next;
    }
    return y;
}

struct Lab {
    double l, a, b;
};

// A colour in CIELAB (white point D65).
Lab LabOf(Rgb c) {
    const double r = Linear[c.r], g = Linear[c.g], b = Linear[c.b];
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? CubeRoot(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The square of the distance of two colours in CIELAB.
double SquaredDistance(const Lab& one, const Lab& other) {
    const double dl = one.l - other.l, da = one.a - other.a, db = one.b - other.b;
    return dl * dl + da * da + db * db;
}

// The levels' colours rise strictly in lightness.
bool RisingByLevel(const graph::Colours& colours) {
    for (std::size_t m = 1; m < 16; ++m)
        if (Luminance(colours[static_cast<std::size_t>(pc_colours::LevelIndex[m - 1])]) >=
            Luminance(colours[static_cast<std::size_t>(pc_colours::LevelIndex[m])]))
            return false;
    return true;
}

// The entries of the 256-colour set from 16 on, darkest first, with their
// luminance and their place in CIELAB.
struct Entries {
    static constexpr int count = 240;
    std::array<int, count> index;
    std::array<double, count> luminance;
    std::array<Lab, count> lab;
};

Entries MakeEntries() {
    Entries e{};
    for (int k = 0; k < Entries::count; ++k) e.index[static_cast<std::size_t>(k)] = 16 + k;
    std::stable_sort(e.index.begin(), e.index.end(),
                     [](int a, int b) { return Luminance(ColourOf256(a)) < Luminance(ColourOf256(b)); });
    for (std::size_t k = 0; k < Entries::count; ++k) {
        e.luminance[k] = Luminance(ColourOf256(e.index[k]));
        e.lab[k] = LabOf(ColourOf256(e.index[k]));
    }
    return e;
}

// The least sums of a path through the entries for one level more, and where
// each came from: cost[k] for the path ending at entry k with the level
// there, an entry lighter than the one before; negative where there is none.
struct LevelStep {
    std::array<double, Entries::count> cost;
    std::array<int, Entries::count> from;
};

LevelStep NextLevel(const Entries& entries, const LevelStep* before, const Lab& want) {
    LevelStep step{};
    double best = -1;  // the least cost before among the entries darker than entry k
    int bestAt = -1;
    std::size_t darker = 0;  // entries 0 .. darker - 1 are darker than entry k
    for (std::size_t k = 0; k < Entries::count; ++k) {
        for (; before != nullptr && darker < k && entries.luminance[darker] < entries.luminance[k]; ++darker) {
            const double c = before->cost[darker];
            if (c >= 0 && (best < 0 || c < best)) {
                best = c;
                bestAt = static_cast<int>(darker);
            }
        }
        const double own = SquaredDistance(entries.lab[k], want);
        step.cost[k] = before == nullptr ? own : best < 0 ? -1 : best + own;
        step.from[k] = bestAt;
    }
    return step;
}

// The choice for rising levels: a shortest path through the 240 entries taken
// by luminance, level after level, each level's entry lighter than the one
// before, its length the sum of the squared distances in CIELAB.
std::array<int, 16> RisingChoice(const graph::Colours& colours) {
    static const Entries entries = MakeEntries();
    std::array<LevelStep, 16> steps{};
    for (std::size_t m = 0; m < 16; ++m)
        steps[m] = NextLevel(entries, m == 0 ? nullptr : &steps[m - 1],
                             LabOf(colours[static_cast<std::size_t>(pc_colours::LevelIndex[m])]));
    std::size_t at = 0;
    for (std::size_t k = 1; k < Entries::count; ++k) {
        const double c = steps[15].cost[k];
        if (c >= 0 && (steps[15].cost[at] < 0 || c < steps[15].cost[at])) at = k;
    }
    std::array<int, 16> chosen{};
    for (std::size_t m = 16; m-- > 0;) {
        chosen[static_cast<std::size_t>(pc_colours::LevelIndex[m])] = entries.index[at];
        if (m > 0) at = static_cast<std::size_t>(steps[m].from[at]);
    }
    return chosen;
}

}  // namespace

std::array<int, 16> ColoursOf256(const graph::Colours& colours) {
    if (RisingByLevel(colours)) return RisingChoice(colours);
    std::array<int, 16> chosen{};
    for (std::size_t i = 0; i < 16; ++i) chosen[i] = NearestOf256(colours[i]);
    return chosen;
}

namespace {

// The colour selections of the text-cell encoding: for every pair of palette
// colours the whole sequence that sets both, and the sequences that set only
// one of them.
struct ColourCodes {
    std::array<std::string, 256> both;  // [foreground * 16 + background]
    std::array<std::string, 16> fg, bg;
};

ColourCodes MakeColourCodes(bool trueColour, const graph::Colours& colours) {
    std::array<std::string, 16> value;
    const std::array<int, 16> of256 = trueColour ? std::array<int, 16>{} : ColoursOf256(colours);
    for (std::size_t i = 0; i < 16; ++i) {
        const Rgb c = colours[i];
        value[i] = trueColour ? text::DirectColour(c.r, c.g, c.b) : text::IndexedColour(of256[i]);
    }
    ColourCodes codes;
    for (std::size_t f = 0; f < 16; ++f) {
        const std::string fg = std::string(text::ForegroundParameter) + value[f];
        codes.fg[f] = text::SelectGraphicRendition(fg);
        codes.bg[f] = text::SelectGraphicRendition(std::string(text::BackgroundParameter) + value[f]);
        for (std::size_t b = 0; b < 16; ++b)
            codes.both[f * 16 + b] =
                text::SelectGraphicRendition(fg + ";" + std::string(text::BackgroundParameter) + value[b]);
    }
    return codes;
}

bool SameColours(const graph::Colours& one, const graph::Colours& other) {
    return std::equal(one.begin(), one.end(), other.begin(),
                      [](const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; });
}

// The standard palette's codes are made once; another set's when it is first
// given after a different one.
const ColourCodes& Codes(bool trueColour, const graph::Colours& colours) {
    static const ColourCodes direct = MakeColourCodes(true, Palette);
    static const ColourCodes indexed = MakeColourCodes(false, Palette);
    if (SameColours(colours, Palette)) return trueColour ? direct : indexed;
    static thread_local struct {
        bool trueColour = false;
        graph::Colours colours{};
        std::optional<ColourCodes> codes;
    } other;
    if (!other.codes || other.trueColour != trueColour || !SameColours(other.colours, colours)) {
        other.codes = MakeColourCodes(trueColour, colours);
        other.trueColour = trueColour;
        other.colours = colours;
    }
    return *other.codes;
}

// Where a text lies on the frame and which of its pixels are glyph dots.
struct TextBox {
    const Text* text;
    int length, cell;          // characters, and pixels a character
    long long x0, y0, x1, y1;  // the pixels it covers, both ends included (not clipped)

    explicit TextBox(const Text& t)
        : text(&t), length(static_cast<int>(t.text.size())), cell(graph::GlyphSize * std::max(t.size, 1)) {
        x0 = t.x;
        y0 = t.y;
        x1 = t.x + static_cast<long long>(t.vertical ? cell : cell * length) - 1;
        y1 = t.y + static_cast<long long>(t.vertical ? cell * length : cell) - 1;
    }
    // Whether the glyph sets pixel (x, y), which the box covers: vertical text is
    // the horizontal text turned a quarter turn anticlockwise, its first
    // character at the bottom.
    bool Dot(int x, int y) const {
        const int size = cell / graph::GlyphSize;
        int c, row, column;
        if (size == 1) {  // the common case, without divisions; plain form: the branches below
            const int along = static_cast<int>(text->vertical ? y1 - y : x - x0);
            const int across = static_cast<int>(text->vertical ? x - x0 : y - y0);
            c = along >> 3;
            column = along & 7;
            row = across;
        } else if (text->vertical) {
            const int up = static_cast<int>(y1 - y);  // pixels above the box's bottom row
            c = up / cell;
            column = up % cell / size;
            row = static_cast<int>(x - x0) / size;
        } else {
            c = static_cast<int>(x - x0) / cell;
            column = static_cast<int>(x - x0) % cell / size;
            row = static_cast<int>(y - y0) / size;
        }
        const auto& glyph = graph::GlyphOf(static_cast<unsigned char>(text->text[static_cast<std::size_t>(c)]));
        return (glyph[static_cast<std::size_t>(row)] & (0x80u >> column)) != 0;
    }
};

// The source pixel each of n target pixels along an axis of `length` pixels
// shows: the one under the target's centre, or where lines cross the target's
// part of the axis, the line nearest the centre. `lines` holds the lines'
// places on this axis, ascending.
std::vector<int> SampleAxis(int n, int length, const std::vector<int>& lines, std::vector<char>& onLine) {
    std::vector<int> at(static_cast<std::size_t>(n));
    onLine.assign(static_cast<std::size_t>(n), 0);
    auto line = lines.begin();
    for (int t = 0; t < n; ++t) {
        const int lo = static_cast<int>(static_cast<long long>(t) * length / n);
        const int hi = std::max(lo + 1, static_cast<int>(static_cast<long long>(t + 1) * length / n));
        const int centre = static_cast<int>((2LL * t + 1) * length / (2LL * n));
        at[static_cast<std::size_t>(t)] = centre;
        while (line != lines.end() && *line < lo) ++line;
        for (auto l = line; l != lines.end() && *l < hi; ++l)
            if (!onLine[static_cast<std::size_t>(t)] ||
                std::abs(*l - centre) < std::abs(at[static_cast<std::size_t>(t)] - centre)) {
                at[static_cast<std::size_t>(t)] = *l;
                onLine[static_cast<std::size_t>(t)] = 1;
            }
    }
    return at;
}

// A row of the text-cell encoding, put together in a buffer of its own (the
// longest colour selection and a half block for every cell), and the colours
// as set on the terminal.
class RowBuffer {
public:
    RowBuffer(const ColourCodes& codes, int cells)
        : codes_(codes), buffer_(static_cast<std::size_t>(cells) * 48 + 64), p_(buffer_.data()) {}

    // Foreground f and background b, with only the selections that change.
    void Select(int f, int b) {
        if (f != fg_ && b != bg_) Put(codes_.both[static_cast<std::size_t>(f * 16 + b)]);
        else if (f != fg_) Put(codes_.fg[static_cast<std::size_t>(f)]);
        else if (b != bg_) Put(codes_.bg[static_cast<std::size_t>(b)]);
        fg_ = f;
        bg_ = b;
    }
    void Put(char c) { *p_++ = c; }
    void PutUpperHalfBlock() {
        *p_++ = '\xe2';
        *p_++ = '\x96';
        *p_++ = '\x80';
    }
    // Appends the bytes put so far to out, and starts the buffer afresh.
    void MoveTo(std::string& out) {
        out.append(buffer_.data(), static_cast<std::size_t>(p_ - buffer_.data()));
        p_ = buffer_.data();
    }
    // After a reset of the attributes: the colours are not known.
    void Forget() { fg_ = bg_ = -1; }
    bool ColoursKnown() const { return fg_ >= 0; }

private:
    void Put(std::string_view bytes) {
        std::memcpy(p_, bytes.data(), bytes.size());
        p_ += bytes.size();
    }

    const ColourCodes& codes_;
    std::vector<char> buffer_;
    char* p_;
    int fg_ = -1, bg_ = -1;  // as set on the terminal; -1: not known
};

// The pixels of the text-cell picture and the characters placed over them.
class CellPicture {
public:
    CellPicture(const Frame& frame, int columns, int rows, std::span<const Text> texts, std::span<const Line> lines)
        : terminalColumns_(columns),
          area_(TextCellArea(columns, rows)),
          columns_(area_.columns),
          pixelRows_(2 * area_.rows) {
        Sample(frame, lines);
        for (const Text& t : texts) {
            if (t.text.empty()) continue;
            boxes_.emplace_back(t);
            backgrounds_.push_back(Behind(frame, boxes_.back()));
        }
        for (std::size_t k = 0; k < boxes_.size(); ++k) LeaveOutGlyphs(boxes_[k], backgrounds_[k]);
        chars_.assign(static_cast<std::size_t>(terminalColumns_) * static_cast<std::size_t>(area_.rows), 0);
        charColours_.assign(chars_.size(), 0);
        owner_.assign(chars_.size(), -1);
        PlaceAll();
    }

    std::string Encode(int rows, bool trueColour, const graph::Colours& colours) const;

private:
    void PutPictureRow(RowBuffer& row, int r) const;
    void AppendBesidePicture(std::string& out, RowBuffer& row, int r) const;

    std::size_t PixelAt(int column, int pixelRow) const {
        return static_cast<std::size_t>(pixelRow) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
    std::size_t CellAt(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(terminalColumns_) +
               static_cast<std::size_t>(column);
    }

    void Sample(const Frame& frame, std::span<const Line> lines) {
        std::vector<int> across, down;  // places of vertical lines on x, of horizontal lines on y
        for (const Line& l : lines) {
            if (l.x1 == l.x2 && l.y2 > l.y1) across.push_back(l.x1);
            if (l.y1 == l.y2 && l.x2 > l.x1) down.push_back(l.y1);
        }
        std::sort(across.begin(), across.end());
        std::sort(down.begin(), down.end());
        std::vector<char> xOnLine, yOnLine;
        sourceX_ = SampleAxis(columns_, Width, across, xOnLine);
        sourceY_ = SampleAxis(pixelRows_, Height, down, yOnLine);
        colours_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(pixelRows_));
        for (int j = 0; j < pixelRows_; ++j) {
            const std::uint8_t* row =
                frame.data() + static_cast<std::size_t>(sourceY_[static_cast<std::size_t>(j)]) * Width;
            std::uint8_t* out = &colours_[PixelAt(0, j)];
            for (int i = 0; i < columns_; ++i) out[i] = row[sourceX_[static_cast<std::size_t>(i)]] & 0x0F;
        }
        // The target pixels that show a pixel of a line: no character may hide them.
        onLine_.assign(colours_.size(), 0);
        for (const Line& l : lines) {
            const auto [i0, i1] = Between(sourceX_, l.x1, l.x2);
            const auto [j0, j1] = Between(sourceY_, l.y1, l.y2);
            for (int j = j0; j < j1; ++j)
                for (int i = i0; i < i1; ++i)
                    if ((l.x1 == l.x2 && xOnLine[static_cast<std::size_t>(i)]) ||
                        (l.y1 == l.y2 && yOnLine[static_cast<std::size_t>(j)]))
                        onLine_[PixelAt(i, j)] = 1;
        }
    }

    // The targets whose source pixel lies in lo..hi: [first, last).
    static std::pair<int, int> Between(const std::vector<int>& at, long long lo, long long hi) {
        const auto first = std::lower_bound(at.begin(), at.end(), lo);
        const auto last = std::upper_bound(first, at.end(), hi);
        return {static_cast<int>(first - at.begin()), static_cast<int>(last - at.begin())};
    }

    // The colour the text was drawn on: the most frequent one among the pixels
    // of its box that are no glyph dots (every third pixel each way is
    // enough), black when there are none.
    static std::uint8_t Behind(const Frame& frame, const TextBox& box) {
        std::array<int, 16> counts{};
        for (long long y = std::max(box.y0, 0LL); y <= std::min<long long>(box.y1, Height - 1); y += 3)
            for (long long x = std::max(box.x0, 0LL); x <= std::min<long long>(box.x1, Width - 1); x += 3)
                if (!box.Dot(static_cast<int>(x), static_cast<int>(y)))
                    ++counts[frame[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)] & 0x0F];
        return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    }

    // A text is shown as characters, never also as pixels of its glyphs.
    void LeaveOutGlyphs(const TextBox& box, std::uint8_t background) {
        const auto [i0, i1] = Between(sourceX_, box.x0, box.x1);
        const auto [j0, j1] = Between(sourceY_, box.y0, box.y1);
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i)
                if (box.Dot(sourceX_[static_cast<std::size_t>(i)], sourceY_[static_cast<std::size_t>(j)]))
                    colours_[PixelAt(i, j)] = background;
    }

    // The cell rows a range of frame rows lies on.
    int RowOf(long long y) const { return static_cast<int>(y * area_.rows / Height); }
    int ColumnOf(long long x) const { return static_cast<int>(x * columns_ / Width); }

    bool Taken(int column, int row, int by) const {
        if (column < 0 || column >= terminalColumns_) return false;
        const int o = owner_[CellAt(column, row)];
        return o >= 0 && o != by;
    }
    bool HidesLine(int column, int row) const {
        return column < columns_ && (onLine_[PixelAt(column, 2 * row)] || onLine_[PixelAt(column, 2 * row + 1)]);
    }
    // Whether a character of text k may stand in the cell when it runs across:
    // no other text's character stands there, and the cell shows nothing but
    // the text's background and no line; beyond the picture only the first
    // counts.
    bool FreeAcross(int k, int column, int row) const {
        if (Taken(column, row, k)) return false;
        if (column >= columns_) return true;
        if (HidesLine(column, row)) return false;
        const std::uint8_t bg = backgrounds_[static_cast<std::size_t>(k)];
        return colours_[PixelAt(column, 2 * row)] == bg && colours_[PixelAt(column, 2 * row + 1)] == bg;
    }

    void Put(int k, int column, int row, char c) {
        const std::size_t at = CellAt(column, row);
        const unsigned char u = static_cast<unsigned char>(c);
        chars_[at] = u >= 0x20 && u < 0x7F ? c : '?';
        charColours_[at] = static_cast<std::uint8_t>(boxes_[static_cast<std::size_t>(k)].text->colour << 4 |
                                                     backgrounds_[static_cast<std::size_t>(k)]);
        owner_[at] = k;
        placed_.push_back(at);
        lowest_ = std::max(lowest_, row);
    }

    // Takes back the characters put since `mark`.
    void TakeBack(std::size_t mark) {
        for (std::size_t i = mark; i < placed_.size(); ++i) {
            chars_[placed_[i]] = 0;
            owner_[placed_[i]] = -1;
        }
        placed_.resize(mark);
    }

    // One character a row, bottom to top, in the column over the text's middle,
    // on consecutive rows around the row of its middle character; where the
    // rows are taller than a character the text's box has too few of them.
    bool PlaceUpwards(int k, int below) {
        const TextBox& box = boxes_[static_cast<std::size_t>(k)];
        if (static_cast<long long>(area_.rows) * box.cell < Height) return false;  // rows taller than a character
        const int column = static_cast<int>((static_cast<long long>(box.x0) + box.x1) * columns_ / (2LL * Width));
        // The row over the middle of character `middle` (counted from the
        // bottom), from twice that middle so that no half pixel is lost.
        const int middle = box.length / 2;
        const long long top2 = 2 * (box.y1 + 1LL - (middle + 1LL) * box.cell) + box.cell;
        const int middleRow = static_cast<int>(top2 * area_.rows / (2LL * Height));
        const int bottomRow = middleRow + middle, topRow = bottomRow - (box.length - 1);
        if (topRow <= below || topRow < RowOf(box.y0) || bottomRow > RowOf(box.y1)) return false;
        for (int row = topRow; row <= bottomRow; ++row)
            if (Taken(column, row, k) || HidesLine(column, row)) return false;
        for (int c = 0; c < box.length; ++c) Put(k, column, bottomRow - c, box.text->text[static_cast<std::size_t>(c)]);
        return true;
    }

    // Without its leading blanks, from the column under its left edge (ending
    // on the terminal's last column where it would run past it), on the first
    // of `rows` where it is free and a blank cell away from other texts.
    bool PlaceAcross(int k, const std::vector<int>& rows) {
        const TextBox& box = boxes_[static_cast<std::size_t>(k)];
        const std::string& all = box.text->text;
        const std::size_t first = all.find_first_not_of(' ');
        if (first == std::string::npos) return true;  // nothing to write
        const std::string_view shown = std::string_view(all).substr(first);
        const int length = static_cast<int>(shown.size());
        if (length > terminalColumns_) return false;
        const long long left = box.text->vertical ? box.x0 : box.x0 + static_cast<long long>(first) * box.cell;
        const int start = std::min(ColumnOf(left), terminalColumns_ - length);
        for (int row : rows) {
            bool free = !Taken(start - 1, row, k) && !Taken(start + length, row, k);
            for (int c = 0; free && c < length; ++c) free = FreeAcross(k, start + c, row);
            if (!free) continue;
            for (int c = 0; c < length; ++c) Put(k, start + c, row, shown[static_cast<std::size_t>(c)]);
            return true;
        }
        return false;
    }

    // Places a row of texts (those drawn at one height) together, below every
    // row the texts above them took, so that the picture keeps their order:
    // all upwards where each can be; else all across, on the rows of their
    // boxes (the nearest to the middle first), or failing that on the first
    // two (or three) free rows below; failing that, each wherever it fits on
    // its box's rows.
    void PlaceGroup(const std::vector<int>& group, int below) {
        const std::size_t mark = placed_.size();
        bool all = true;
        for (int k : group) all = all && boxes_[static_cast<std::size_t>(k)].text->vertical && PlaceUpwards(k, below);
        if (all) return;
        TakeBack(mark);
        const TextBox& box = boxes_[static_cast<std::size_t>(group.front())];
        const int top = RowOf(box.y0), bottom = RowOf(box.y1);
        const long long middle2 = static_cast<long long>(box.y0) + box.y1;  // twice the middle
        const auto distance = [&](int r) { return std::abs((2LL * r + 1) * Height / area_.rows - middle2); };
        std::vector<int> own;
        for (int r = std::max(top, below + 1); r <= bottom; ++r) {
            own.push_back(r);
            for (std::size_t i = own.size() - 1; i > 0 && distance(own[i]) < distance(own[i - 1]); --i)
                std::swap(own[i], own[i - 1]);
        }
        const auto across = [&](const std::vector<int>& rows) {
            for (int k : group)
                if (!PlaceAcross(k, rows)) {
                    TakeBack(mark);
                    return false;
                }
            return true;
        };
        if (across(own)) return;
        for (int height = 2; height <= 3; ++height)
            for (int r = std::max(top, below + 1); r + height <= area_.rows; ++r) {
                std::vector<int> band;
                band.reserve(static_cast<std::size_t>(height));
                for (int i = 0; i < height; ++i) band.push_back(r + i);
                if (across(band)) return;
            }
        for (int k : group) PlaceAcross(k, own);
    }

    // Texts are laid out a row at a time from the top, each row of texts left
    // to right; a row of texts goes below the rows above it that share some of
    // its width. Only texts wholly on the frame are shown.
    void PlaceAll() {
        std::vector<int> order;
        for (std::size_t k = 0; k < boxes_.size(); ++k) {
            const TextBox& b = boxes_[k];
            if (b.x0 >= 0 && b.x1 < Width && b.y0 >= 0 && b.y1 < Height) order.push_back(static_cast<int>(k));
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const TextBox &p = boxes_[static_cast<std::size_t>(a)], &q = boxes_[static_cast<std::size_t>(b)];
            return p.y0 != q.y0 ? p.y0 < q.y0 : p.x0 < q.x0;
        });
        struct Placed {
            int left, right, lowest;  // the pixels across the row of texts spans, its lowest cell row
        };
        std::vector<Placed> above;
        for (std::size_t i = 0; i < order.size();) {
            const TextBox& first = boxes_[static_cast<std::size_t>(order[i])];
            std::vector<int> group;
            // Wholly on the frame: the coordinates fit an int.
            int left = static_cast<int>(first.x0), right = static_cast<int>(first.x1);
            for (; i < order.size(); ++i) {
                const TextBox& b = boxes_[static_cast<std::size_t>(order[i])];
                if (b.y0 != first.y0 || b.cell != first.cell || b.text->vertical != first.text->vertical) break;
                group.push_back(order[i]);
                right = std::max(right, static_cast<int>(b.x1));
            }
            int below = -1;
            for (const Placed& p : above)
                if (p.left <= right && left <= p.right) below = std::max(below, p.lowest);
            lowest_ = -1;
            PlaceGroup(group, below);
            if (lowest_ >= 0) above.push_back({left, right, lowest_});
        }
    }

    int terminalColumns_;
    CellArea area_;
    int columns_, pixelRows_;
    std::vector<int> sourceX_, sourceY_;
    std::vector<std::uint8_t> colours_;  // [pixel row][column]
    std::vector<char> onLine_;
    std::vector<TextBox> boxes_;
    std::vector<std::uint8_t> backgrounds_;
    std::vector<char> chars_;                // [row][terminal column], 0 where no character
    std::vector<std::uint8_t> charColours_;  // text colour << 4 | background
    std::vector<int> owner_;                 // the text a character belongs to
    std::vector<std::size_t> placed_;        // the cells given characters, in order
    int lowest_ = -1;                        // the lowest row given a character
};

// Row r of the picture: for each cell its character, or the half block of its
// two pixels.
void CellPicture::PutPictureRow(RowBuffer& row, int r) const {
    const std::uint8_t* top = &colours_[PixelAt(0, 2 * r)];
    const std::uint8_t* low = &colours_[PixelAt(0, 2 * r + 1)];
    const char* chars = &chars_[CellAt(0, r)];
    const std::uint8_t* charColours = &charColours_[CellAt(0, r)];
    for (int c = 0; c < columns_; ++c) {
        if (chars[c]) {
            row.Select(charColours[c] >> 4, charColours[c] & 0x0F);
            row.Put(chars[c]);
        } else {
            row.Select(top[c], low[c]);
            row.PutUpperHalfBlock();
        }
    }
}

// The rest of terminal row r, right of a picture narrower than the terminal:
// cleared, with the characters placed there.
void CellPicture::AppendBesidePicture(std::string& out, RowBuffer& row, int r) const {
    const char* chars = &chars_[CellAt(0, r)];
    const std::uint8_t* charColours = &charColours_[CellAt(0, r)];
    out += text::ResetAttributes;
    out += text::EraseLineRight;
    row.Forget();
    for (int c = columns_; c < terminalColumns_; ++c) {
        if (!chars[c]) continue;
        if (c == columns_ || !chars[c - 1]) AppendCursorTo(out, r + 1, c + 1);
        row.Select(charColours[c] >> 4, charColours[c] & 0x0F);
        row.Put(chars[c]);
        row.MoveTo(out);
    }
    if (row.ColoursKnown()) {
        out += text::ResetAttributes;
        row.Forget();
    }
}

std::string CellPicture::Encode(int rows, bool trueColour, const graph::Colours& colours) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(area_.rows) * 8 + 256);
    // What is below the picture goes first, so that the last thing written is
    // the reset of the colours.
    if (area_.rows < rows) {
        out += text::ResetAttributes;
        AppendCursorTo(out, area_.rows + 1, 1);
        out += text::EraseBelow;
    }
    RowBuffer row(Codes(trueColour, colours), terminalColumns_);
    for (int r = 0; r < area_.rows; ++r) {
        AppendCursorTo(out, r + 1, 1);
        PutPictureRow(row, r);
        row.MoveTo(out);
        if (columns_ < terminalColumns_) AppendBesidePicture(out, row, r);
    }
    out += text::ResetAttributes;
    return out;
}

}  // namespace

CellArea TextCellArea(int columns, int rows) {
    if (columns < 1 || rows < 1) throw std::invalid_argument("terminal without cells");
    // Full width when the height that needs fits, else full height.
    const long long fullWidthPixelRows = static_cast<long long>(columns) * Height / Width;
    if (fullWidthPixelRows <= 2LL * rows) {
        const long long cellRows = (static_cast<long long>(columns) * Height + Width) / (2 * Width);
        return {columns, static_cast<int>(std::clamp<long long>(cellRows, 1, rows))};
    }
    const long long cellColumns = (2LL * rows * Width + Height / 2) / Height;
    return {static_cast<int>(std::clamp<long long>(cellColumns, 1, columns)), rows};
}

std::string EncodeTextCells(const Frame& frame, int columns, int rows, bool trueColour, std::span<const Text> texts,
                            std::span<const Line> lines, const graph::Colours& colours) {
    if (encoding_faults::Strikes(encoding_faults::TextCells))
        throw std::runtime_error("text-cell encoding: fault injected");
    const CellPicture picture(frame, columns, rows, texts, lines);
    return picture.Encode(rows, trueColour, colours);
}

}  // namespace screens
