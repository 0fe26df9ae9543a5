#include "platform/terminal_graphics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <stdexcept>

namespace platform::termgfx {

namespace {

using screen::Palette;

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

}  // namespace platform::termgfx
