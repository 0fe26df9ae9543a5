#include "screens/kitty.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "screens/encoding_faults.h"
#include "text/control_sequences.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Palette;
using graph::Width;
using text::AppendNumber;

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
    // One byte left over gives two digits and two pads: 0x4D splits into 19 and 16, so TQ==. Two
    // bytes left give three digits and one pad.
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

// The frame as a PNG image with the 16 palette colours, four bits a pixel: a
// quarter of the bytes of RGB to compress, and the smallest picture to send.
// At a scale above 1 each frame row is widened once and repeated.
std::vector<unsigned char> IndexedPng(const Frame& frame, int scale) {
    if (scale < 1 || scale > MaxKittyScale) throw std::invalid_argument("kitty scale out of range");
    const std::size_t width = static_cast<std::size_t>(Width) * static_cast<std::size_t>(scale);
    const std::size_t height = static_cast<std::size_t>(Height) * static_cast<std::size_t>(scale);
    const std::size_t rowBytes = 1 + width / 2;  // filter type, then two pixels a byte (the width is even)
    std::vector<unsigned char> raw(rowBytes * height);
    for (int y = 0; y < Height; ++y) {
        unsigned char* row = raw.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(scale) * rowBytes;
        const std::uint8_t* px = frame.data() + static_cast<std::size_t>(y) * Width;
        row[0] = 0;  // no filter
        if (scale == 1) {
            for (int x = 0; x < Width; x += 2)
                row[1 + x / 2] = static_cast<unsigned char>(((px[x] & 0x0F) << 4) | (px[x + 1] & 0x0F));
        } else {
            const std::size_t s = static_cast<std::size_t>(scale);
            for (std::size_t i = 0; i < width; i += 2)
                row[1 + i / 2] = static_cast<unsigned char>(((px[i / s] & 0x0F) << 4) | (px[(i + 1) / s] & 0x0F));
        }
        for (int copy = 1; copy < scale; ++copy)
            std::copy(row, row + rowBytes, row + static_cast<std::size_t>(copy) * rowBytes);
    }
    uLongf packedSize = compressBound(raw.size());
    // A test's fault: an output buffer with no room makes the stream fail.
    if (encoding_faults::Strikes(encoding_faults::KittyStream)) packedSize = 1;
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter method, no interlace
    AppendChunk(png, "IHDR", header.data(), header.size());
    unsigned char palette[16 * 3];
    for (int c = 0; c < 16; ++c) {
        palette[3 * c] = Palette[static_cast<std::size_t>(c)].r;
        palette[3 * c + 1] = Palette[static_cast<std::size_t>(c)].g;
        palette[3 * c + 2] = Palette[static_cast<std::size_t>(c)].b;
    }
    AppendChunk(png, "PLTE", palette, sizeof palette);
    AppendChunk(png, "IDAT", packed.data(), packedSize);
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

std::string KittyDeleteImage() {
    std::string out;
    out += text::KittyGraphicsCommand;
    out += "a=d,d=I,i=";
    AppendNumber(out, KittyImageId);
    out += ",q=2";
    out += text::StringTerminator;
    return out;
}

namespace {

// The image's commands; `home`: at the top-left corner, in place of the
// previous frame's image, under the screen's id, the cursor left there.
std::string Encode(const Frame& frame, int columns, int rows, int scale, bool home) {
    if (columns < 0 || rows < 0) throw std::invalid_argument("negative kitty image size");
    if (encoding_faults::Strikes(encoding_faults::Kitty)) throw std::runtime_error("kitty encoding: fault injected");

    const std::vector<unsigned char> png = IndexedPng(frame, scale);
    std::string payload;
    payload.reserve((png.size() + 2) / 3 * 4);
    AppendBase64(payload, png.data(), png.size());

    std::string out;
    out.reserve(payload.size() + payload.size() / KittyChunk * 16 + 160);
    if (home) {
        out += text::CursorHome;
        // The previous frame's image, placements and data.
        out += KittyDeleteImage();
    }
    for (std::size_t at = 0; at < payload.size() || at == 0; at += KittyChunk) {
        const std::size_t size = std::min(KittyChunk, payload.size() - at);
        const bool more = at + size < payload.size();
        out += text::KittyGraphicsCommand;
        if (at == 0) {
            if (home) {
                out += "a=T,f=100,i=";
                AppendNumber(out, KittyImageId);
                out += ",q=2,C=1";
            } else {
                out += "a=T,f=100,q=2,C=0";
            }
            if (columns > 0) {
                out += ",c=";
                AppendNumber(out, columns);
            }
            if (rows > 0) {
                out += ",r=";
                AppendNumber(out, rows);
            }
            out += ',';
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, size);
        out += text::StringTerminator;
    }
    return out;
}

}  // namespace

std::string EncodeKitty(const Frame& frame, int columns, int rows, int scale) {
    return Encode(frame, columns, rows, scale, true);
}

std::string EncodeKittyAtCursor(const Frame& frame, int columns, int rows, int scale) {
    return Encode(frame, columns, rows, scale, false);
}

}  // namespace screens
