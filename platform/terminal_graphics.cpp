#include "platform/terminal_graphics.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace platform::termgfx {

namespace {

using screen::Palette;
using screen::Rgb;

constexpr int White = 15;

void AppendInt(std::string& out, int value) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.append(buf, end);
}

// ---------------------------------------------------------------- sixel

// A colour component in the percent the colour registers take, rounded.
int Percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

// Appends count copies of one sixel character, as a repeat when that is shorter.
void AppendSixelRun(std::string& out, int count, char sixel) {
    if (count >= 4) {
        out += '!';
        AppendInt(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

// One colour's line of a band: a sixel character per source column, each
// stretched to scale columns; the columns after the last set one are left out.
void AppendSixelLine(std::string& out, const std::array<std::uint8_t, ShownWidth>& bits, int scale) {
    int end = ShownWidth;
    while (end > 0 && bits[end - 1] == 0) --end;
    int x = 0;
    while (x < end) {
        const std::uint8_t b = bits[x];
        int run = 1;
        while (x + run < end && bits[x + run] == b) ++run;
        AppendSixelRun(out, run * scale, static_cast<char>('?' + b));
        x += run;
    }
}

// ---------------------------------------------------------------- kitty graphics protocol

void AppendBase64(std::string& out, const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i + 1 == size) {
        const std::uint32_t v = data[i] << 16;
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == size) {
        const std::uint32_t v = (data[i] << 16) | (data[i + 1] << 8);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += '=';
    }
}

// Base64 bytes per chunk of a transmission: the most a terminal must accept,
// and a multiple of 4 so that every chunk but the last decodes on its own.
constexpr std::size_t KittyChunk = 4096;

// ---------------------------------------------------------------- text cells

// Palette index of a pixel; the framebuffer only holds 0..15, the mask keeps a
// stray value from indexing past the palette.
int ColourAt(const Frame& frame, int x, int y) { return frame[y * screen::Width + x] & 0x0F; }

// The nearest colour of the 256-colour set, by squared distance in RGB, among
// its 6 x 6 x 6 cube (16..231) and grey ramp (232..255); the first 16 are left
// out since terminals give them colours of their own.
int NearestOf256(Rgb c) {
    static constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    int best = 16;
    long bestDistance = -1;
    const auto consider = [&](int index, int r, int g, int b) {
        const long dr = r - c.r, dg = g - c.g, db = b - c.b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    };
    for (int i = 0; i < 216; ++i) consider(16 + i, levels[i / 36], levels[i / 6 % 6], levels[i % 6]);
    for (int k = 0; k < 24; ++k) consider(232 + k, 8 + 10 * k, 8 + 10 * k, 8 + 10 * k);
    return best;
}

// The SGR parameters that select each palette colour as foreground and as
// background.
struct ColourCodes {
    std::array<std::string, 16> fg, bg;
};

ColourCodes MakeColourCodes(bool trueColour) {
    ColourCodes codes;
    for (int i = 0; i < 16; ++i) {
        const Rgb c = Palette[i];
        std::string value;
        if (trueColour) {
            value = "2;";
            AppendInt(value, c.r);
            value += ';';
            AppendInt(value, c.g);
            value += ';';
            AppendInt(value, c.b);
        } else {
            value = "5;";
            AppendInt(value, NearestOf256(c));
        }
        codes.fg[i] = "38;" + value;
        codes.bg[i] = "48;" + value;
    }
    return codes;
}

const ColourCodes& Codes(bool trueColour) {
    static const ColourCodes direct = MakeColourCodes(true);
    static const ColourCodes indexed = MakeColourCodes(false);
    return trueColour ? direct : indexed;
}

// One cell: its two pixels, or a label character on a background.
struct Cell {
    std::uint8_t top, bottom;
    char text;  // 0: the half block
};

// The colour most of the label's box shows apart from white (the text), so
// that its characters stand on what the text stood on: black when there is none.
// The box is clipped to the picture (wide arithmetic: coordinates are the caller's).
std::uint8_t LabelBackground(const Frame& frame, const CellLabel& label) {
    const long long size = static_cast<long long>(label.text.size());
    const long long x0 = std::max<long long>(label.x, 0), x1 = std::min<long long>(label.x + 8LL, ShownWidth);
    const long long y0 = std::max<long long>(label.y, 0),
                    y1 = std::min<long long>(label.y + 8 * size, ShownHeight);
    std::array<int, 16> counts{};
    for (long long y = y0; y < y1; ++y)
        for (long long x = x0; x < x1; ++x) ++counts[ColourAt(frame, static_cast<int>(x), static_cast<int>(y))];
    counts[White] = 0;
    int best = 0;
    for (int c = 1; c < 16; ++c)
        if (counts[c] > counts[best]) best = c;
    return static_cast<std::uint8_t>(best);
}

void DrawLabel(std::vector<Cell>& cells, const CellArea& area, const Frame& frame, const CellLabel& label) {
    const long long size = static_cast<long long>(label.text.size());
    if (size == 0) return;
    const long long pixelRows = 2LL * area.rows;
    // The cell column over the middle of the glyphs, the cell row over the
    // text's last pixel row (the first character).
    const long long middle = label.x + 4LL;
    const long long bottom = label.y + 8 * size - 1;
    if (middle < 0 || middle >= ShownWidth || bottom < 0 || bottom >= ShownHeight) return;
    const long long column = middle * area.columns / ShownWidth;
    const long long row = bottom * pixelRows / ShownHeight / 2;
    const long long topRow = std::max<long long>(label.y, 0) * pixelRows / ShownHeight / 2;
    const std::uint8_t background = LabelBackground(frame, label);
    if (row - topRow + 1 < size) {
        // Too few cell rows for the characters one above the other (a narrow
        // terminal): the label is written across instead, from its left edge,
        // without its leading blanks; neighbours alternate between two rows
        // (away from the swatches) so that each has the room of two.
        const std::size_t first = label.text.find_first_not_of(' ');
        if (first == std::string::npos) return;
        const bool belowSwatches = label.y >= 300;
        long long across = (label.y + 20LL) * pixelRows / ShownHeight / 2;
        if ((label.x / 40) % 2 == 1) across += belowSwatches ? 1 : -1;
        if (across < 0 || across >= area.rows) return;
        const long long start = std::max<long long>(label.x, 0) * area.columns / ShownWidth;
        for (std::size_t i = first; i < label.text.size(); ++i) {
            const long long c = start + static_cast<long long>(i - first);
            if (c >= area.columns) break;
            const unsigned char ch = static_cast<unsigned char>(label.text[i]);
            Cell& cell = cells[across * area.columns + c];
            cell.top = White;
            cell.bottom = background;
            cell.text = ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
        }
        return;
    }
    for (long long i = 0; i < size && row - i >= 0; ++i) {
        const unsigned char ch = static_cast<unsigned char>(label.text[i]);
        Cell& cell = cells[(row - i) * area.columns + column];
        cell.top = White;
        cell.bottom = background;
        // Only printable ASCII goes to the terminal.
        cell.text = ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?';
    }
}

void AppendCursorTo(std::string& out, int row, int column) {
    out += "\x1b[";
    AppendInt(out, row);
    out += ';';
    AppendInt(out, column);
    out += 'H';
}

}  // namespace

std::string EncodeSixel(const Frame& frame, int scale) {
    if (scale < 1 || scale > MaxSixelScale) throw std::invalid_argument("sixel scale out of range");
    const int width = ShownWidth * scale;
    const int height = ShownHeight * scale;

    std::string out;
    out.reserve(48 * 1024);
    // Pixels left at 0 keep what is under them: every pixel is drawn by one colour.
    out += "\x1b[H\x1bP0;1;0q\"1;1;";
    AppendInt(out, width);
    out += ';';
    AppendInt(out, height);
    for (int c = 0; c < 16; ++c) {
        out += '#';
        AppendInt(out, c);
        out += ";2;";
        AppendInt(out, Percent(Palette[c].r));
        out += ';';
        AppendInt(out, Percent(Palette[c].g));
        out += ';';
        AppendInt(out, Percent(Palette[c].b));
    }

    // Per band of six device rows, the sixel bits of each colour in each source column.
    std::array<std::array<std::uint8_t, ShownWidth>, 16> bits{};
    for (int top = 0; top < height; top += 6) {
        const int bandRows = std::min(6, height - top);
        unsigned present = 0;
        for (int r = 0; r < bandRows; ++r) {
            const std::uint8_t* src = frame.data() + (top + r) / scale * screen::Width;
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << r);
            for (int x = 0; x < ShownWidth; ++x) {
                const int c = src[x] & 0x0F;
                bits[c][x] |= bit;
                present |= 1u << c;
            }
        }
        bool first = true;
        for (int c = 0; c < 16; ++c) {
            if (!(present & (1u << c))) continue;
            if (!first) out += '$';
            first = false;
            out += '#';
            AppendInt(out, c);
            AppendSixelLine(out, bits[c], scale);
            bits[c].fill(0);
        }
        if (top + 6 < height) out += '-';
    }
    out += "\x1b\\";
    return out;
}

namespace {

void AppendBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void AppendChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// The shown part of the frame as a PNG image with the 16 palette colours, four
// bits a pixel: a quarter of the bytes of RGB to compress, and the smallest
// picture to send.
std::vector<unsigned char> IndexedPng(const Frame& frame) {
    constexpr std::size_t RowBytes = 1 + ShownWidth / 2;  // filter type, then two pixels a byte
    std::vector<unsigned char> raw(RowBytes * ShownHeight);
    for (int y = 0; y < ShownHeight; ++y) {
        unsigned char* row = raw.data() + static_cast<std::size_t>(y) * RowBytes;
        const std::uint8_t* px = frame.data() + static_cast<std::size_t>(y) * ShownWidth;
        row[0] = 0;  // no filter
        for (int x = 0; x < ShownWidth; x += 2)
            row[1 + x / 2] = static_cast<unsigned char>(((px[x] & 0x0F) << 4) | (px[x + 1] & 0x0F));
    }
    uLongf packedSize = compressBound(raw.size());
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    AppendBigEndian(header, ShownWidth);
    AppendBigEndian(header, ShownHeight);
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter method, no interlace
    AppendChunk(png, "IHDR", header.data(), header.size());
    unsigned char palette[16 * 3];
    for (int c = 0; c < 16; ++c) {
        palette[3 * c] = Palette[c].r;
        palette[3 * c + 1] = Palette[c].g;
        palette[3 * c + 2] = Palette[c].b;
    }
    AppendChunk(png, "PLTE", palette, sizeof palette);
    AppendChunk(png, "IDAT", packed.data(), packedSize);
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

std::string EncodeKitty(const Frame& frame, int columns, int rows) {
    if (columns < 0 || rows < 0) throw std::invalid_argument("negative kitty image size");

    const std::vector<unsigned char> png = IndexedPng(frame);
    std::string payload;
    payload.reserve((png.size() + 2) / 3 * 4);
    AppendBase64(payload, png.data(), png.size());

    std::string out;
    out.reserve(payload.size() + payload.size() / KittyChunk * 16 + 160);
    out += "\x1b[H";
    // The previous frame's image, placements and data.
    out += "\x1b_Ga=d,d=I,i=";
    AppendInt(out, KittyImageId);
    out += ",q=2\x1b\\";
    for (std::size_t at = 0; at < payload.size() || at == 0; at += KittyChunk) {
        const std::size_t size = std::min(KittyChunk, payload.size() - at);
        const bool more = at + size < payload.size();
        out += "\x1b_G";
        if (at == 0) {
            out += "a=T,f=100,i=";
            AppendInt(out, KittyImageId);
            out += ",q=2,C=1";
            if (columns > 0) {
                out += ",c=";
                AppendInt(out, columns);
            }
            if (rows > 0) {
                out += ",r=";
                AppendInt(out, rows);
            }
            out += ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, size);
        out += "\x1b\\";
    }
    return out;
}

CellArea TextCellArea(int columns, int rows) {
    if (columns < 1 || rows < 1) throw std::invalid_argument("terminal without cells");
    // Full width when the height that needs fits, else full height.
    const long fullWidthPixelRows = static_cast<long>(columns) * ShownHeight / ShownWidth;
    if (fullWidthPixelRows <= 2L * rows) {
        const long cellRows = (static_cast<long>(columns) * ShownHeight + ShownWidth) / (2 * ShownWidth);
        return {columns, static_cast<int>(std::clamp<long>(cellRows, 1, rows))};
    }
    const long cellColumns = (2L * rows * ShownWidth + ShownHeight / 2) / ShownHeight;
    return {static_cast<int>(std::clamp<long>(cellColumns, 1, columns)), rows};
}

std::string EncodeTextCells(const Frame& frame, int columns, int rows, bool trueColour,
                            std::span<const CellLabel> labels) {
    const CellArea area = TextCellArea(columns, rows);
    const int pixelRows = 2 * area.rows;

    // Nearest sampling: the source pixel under the centre of each target pixel.
    std::vector<int> sourceX(area.columns), sourceY(pixelRows);
    for (int i = 0; i < area.columns; ++i) sourceX[i] = (2 * i + 1) * ShownWidth / (2 * area.columns);
    for (int j = 0; j < pixelRows; ++j) sourceY[j] = (2 * j + 1) * ShownHeight / (2 * pixelRows);

    std::vector<Cell> cells(static_cast<std::size_t>(area.columns) * area.rows);
    for (int r = 0; r < area.rows; ++r)
        for (int c = 0; c < area.columns; ++c)
            cells[r * area.columns + c] = {static_cast<std::uint8_t>(ColourAt(frame, sourceX[c], sourceY[2 * r])),
                                           static_cast<std::uint8_t>(ColourAt(frame, sourceX[c], sourceY[2 * r + 1])),
                                           0};
    for (const CellLabel& label : labels) DrawLabel(cells, area, frame, label);

    const ColourCodes& codes = Codes(trueColour);
    std::string out;
    out.reserve(cells.size() * 8 + 64);
    // What is below the picture goes first, so that the last thing written is
    // the reset of the colours.
    if (area.rows < rows) {
        out += "\x1b[0m";
        AppendCursorTo(out, area.rows + 1, 1);
        out += "\x1b[J";
    }
    int fg = -1, bg = -1;  // as set on the terminal; -1: not known
    for (int r = 0; r < area.rows; ++r) {
        AppendCursorTo(out, r + 1, 1);
        for (int c = 0; c < area.columns; ++c) {
            const Cell& cell = cells[r * area.columns + c];
            const bool newFg = cell.top != fg, newBg = cell.bottom != bg;
            if (newFg || newBg) {
                out += "\x1b[";
                if (newFg) out += codes.fg[cell.top];
                if (newFg && newBg) out += ';';
                if (newBg) out += codes.bg[cell.bottom];
                out += 'm';
                fg = cell.top;
                bg = cell.bottom;
            }
            if (cell.text)
                out += cell.text;
            else
                out += "\xe2\x96\x80";  // upper half block
        }
        if (area.columns < columns) {
            out += "\x1b[0m\x1b[K";
            fg = bg = -1;
        }
    }
    out += "\x1b[0m";
    return out;
}

}  // namespace platform::termgfx
