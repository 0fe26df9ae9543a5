#include "pictures/sixel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "pictures/encoding_faults.h"
#include "text/control_sequences.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Width;
using text::AppendNumber;

// A colour component in the percent the colour registers take, rounded.
int Percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

// Appends count copies of one sixel character, as a repeat when that is shorter.
void AppendSixelRun(std::string& out, int count, char sixel) {
    if (count >= 4) {
        out += '!';
        AppendNumber(out, count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

std::uint64_t Load8(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// One band of six device rows, as runs of source columns whose six pixels are
// all alike, with each run's sixel bits per colour.
struct SixelBand {
    int runs = 0;
    std::array<std::uint16_t, Width + 1> start{};  // start[runs] == Width
    std::array<std::array<std::uint8_t, 16>, Width> bits{};
    unsigned present = 0;  // the colours in the band
};

// Finds the runs of a band from its source rows (a row may repeat at a scale
// above 1). Columns are compared eight at a time: a byte of the difference
// word is not zero where a column differs from the one before it in any row.
void ReadBand(const std::uint8_t* const* rows, int count, SixelBand& band) {
    static_assert(std::endian::native == std::endian::little, "byte k of a word is column 8w + k");
    std::array<std::uint64_t, Width / 8> differs{};
    for (int r = 0; r < count; ++r) {
        const std::uint8_t* row = rows[r];
        differs[0] |= Load8(row) ^ (Load8(row) << 8);
        for (int w = 1; w < Width / 8; ++w)
            differs[static_cast<std::size_t>(w)] |= Load8(row + 8 * w) ^ Load8(row + 8 * w - 1);
    }
    differs[0] |= 0xff;  // column 0 starts the first run
    band.runs = 0;
    band.present = 0;
    for (int w = 0; w < Width / 8; ++w)
        for (std::uint64_t d = differs[static_cast<std::size_t>(w)]; d != 0;) {
            const int byte = std::countr_zero(d) / 8;
            band.start[static_cast<std::size_t>(band.runs++)] = static_cast<std::uint16_t>(8 * w + byte);
            d &= ~(std::uint64_t{0xff} << (8 * byte));
        }
    band.start[static_cast<std::size_t>(band.runs)] = Width;
    for (int k = 0; k < band.runs; ++k) {
        auto& b = band.bits[static_cast<std::size_t>(k)];
        b.fill(0);
        const int x = band.start[static_cast<std::size_t>(k)];
        for (int r = 0; r < count; ++r) {
            const int c = rows[r][x] & 0x0F;
            b[static_cast<std::size_t>(c)] |= static_cast<std::uint8_t>(1u << r);
            band.present |= 1u << c;
        }
    }
}

// One colour's line of a band: a sixel character per run, stretched to scale
// columns a source column; neighbouring runs with the same character are one
// repeat, and the runs after the last set sixel are left out.
void AppendSixelLine(std::string& out, const SixelBand& band, int colour, int scale) {
    int end = band.runs;
    while (end > 0 && band.bits[static_cast<std::size_t>(end - 1)][static_cast<std::size_t>(colour)] == 0) --end;
    int k = 0;
    while (k < end) {
        const std::uint8_t b = band.bits[static_cast<std::size_t>(k)][static_cast<std::size_t>(colour)];
        int next = k + 1;
        while (next < end && band.bits[static_cast<std::size_t>(next)][static_cast<std::size_t>(colour)] == b) ++next;
        const int columns = band.start[static_cast<std::size_t>(next)] - band.start[static_cast<std::size_t>(k)];
        AppendSixelRun(out, columns * scale, static_cast<char>('?' + b));
        k = next;
    }
}

}  // namespace

std::string EncodeSixel(const Frame& frame, int scale, const graph::Colours& colours) {
    std::string out(text::CursorHome);
    out += EncodeSixelAtCursor(frame, scale, colours);
    return out;
}

std::string EncodeSixelAtCursor(const Frame& frame, int scale, const graph::Colours& colours) {
    if (scale < 1 || scale > MaxSixelScale) throw std::invalid_argument("sixel scale out of range");
    if (encoding_faults::Strikes(encoding_faults::Sixel)) throw std::runtime_error("sixel encoding: fault injected");
    const int width = Width * scale;
    const int height = Height * scale;

    std::string out;
    out.reserve(32 * 1024);
    // Pixels left at 0 keep what is under them: every pixel is drawn by one colour.
    out += text::DeviceControlString;
    out += "0;1;0q\"1;1;";
    AppendNumber(out, width);
    out += ';';
    AppendNumber(out, height);
    for (int c = 0; c < 16; ++c) {
        out += '#';
        AppendNumber(out, c);
        out += ";2;";
        AppendNumber(out, Percent(colours[static_cast<std::size_t>(c)].r));
        out += ';';
        AppendNumber(out, Percent(colours[static_cast<std::size_t>(c)].g));
        out += ';';
        AppendNumber(out, Percent(colours[static_cast<std::size_t>(c)].b));
    }

    // Runs of alike columns instead of pixels (four times faster). Plain form:
    // a sixel character per source column per colour, equal neighbours merged
    // into repeats; TermGraphicsSixel's DecodesBackToTheFrame and
    // RunsAreCompressed hold the output to it.
    static thread_local SixelBand band;
    for (int top = 0; top < height; top += 6) {
        const int bandRows = std::min(6, height - top);
        const std::uint8_t* rows[6];
        for (int r = 0; r < bandRows; ++r) rows[r] = frame.data() + static_cast<std::size_t>((top + r) / scale) * Width;
        ReadBand(rows, bandRows, band);
        bool first = true;
        for (int c = 0; c < 16; ++c) {
            if (!(band.present & (1u << c))) continue;
            if (!first) out += '$';
            first = false;
            out += '#';
            AppendNumber(out, c);
            AppendSixelLine(out, band, c, scale);
        }
        if (top + 6 < height) out += '-';
    }
    out += text::StringTerminator;
    return out;
}

}  // namespace screens
