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

// ---------------------------------------------------------------- kitty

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

std::string EncodeKitty(const Frame& frame, int columns, int rows) {
    if (columns < 0 || rows < 0) throw std::invalid_argument("negative kitty image size");

    std::vector<unsigned char> rgb(static_cast<std::size_t>(ShownWidth) * ShownHeight * 3);
    unsigned char* p = rgb.data();
    for (int i = 0; i < ShownWidth * ShownHeight; ++i) {
        const Rgb c = Palette[frame[i] & 0x0F];
        *p++ = c.r;
        *p++ = c.g;
        *p++ = c.b;
    }
    uLongf packedSize = compressBound(rgb.size());
    std::vector<unsigned char> packed(packedSize);
    // The default level: a third of the bytes of the fastest for a few
    // milliseconds more, which a slow link wins back many times over.
    if (compress2(packed.data(), &packedSize, rgb.data(), rgb.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    std::string payload;
    payload.reserve((packedSize + 2) / 3 * 4);
    AppendBase64(payload, packed.data(), packedSize);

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
            out += "a=T,f=24,o=z,s=";
            AppendInt(out, ShownWidth);
            out += ",v=";
            AppendInt(out, ShownHeight);
            out += ",i=";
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

}  // namespace platform::termgfx
