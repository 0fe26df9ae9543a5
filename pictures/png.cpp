#include "pictures/png.h"

#ifndef FT_PNG_WITHOUT_ZLIB
#include <zlib.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "pictures/encoding_faults.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Width;

void AppendBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

#ifdef FT_PNG_WITHOUT_ZLIB
// Without zlib (the web page, a build without the devices): the checksums are computed here, and the
// image data goes into the zlib stream in stored (uncompressed) blocks. The
// file is larger than the native program's and shows the same picture.
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<unsigned char> Deflated(const std::vector<unsigned char>& raw) {
    constexpr std::size_t Block = 65535;
    std::vector<unsigned char> out = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
    out.reserve(raw.size() + raw.size() / Block * 5 + 16);
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(Block, raw.size() - at);
        const bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);  // a stored block, the last one or not
        const auto len = static_cast<std::uint16_t>(n);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.insert(out.end(), {static_cast<unsigned char>(len & 0xFF), static_cast<unsigned char>(len >> 8),
                               static_cast<unsigned char>(nlen & 0xFF), static_cast<unsigned char>(nlen >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (const unsigned char byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    AppendBigEndian(out, (b << 16) | a);
    return out;
}
#else
std::uint32_t Crc32(const unsigned char* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(0L, data, static_cast<uInt>(size)));
}

std::vector<unsigned char> Deflated(const std::vector<unsigned char>& raw) {
    uLongf packedSize = compressBound(raw.size());
    // A test's fault: an output buffer with no room makes the stream fail.
    if (encoding_faults::Strikes(encoding_faults::KittyStream)) packedSize = 1;
    std::vector<unsigned char> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), raw.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib compression failed");
    packed.resize(packedSize);
    return packed;
}
#endif

void AppendChunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
    AppendBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    AppendBigEndian(out, Crc32(out.data() + start, size + 4));
}

// The description as a text chunk: tEXt where it is plain ASCII, else iTXt
// (UTF-8, uncompressed, no language).
void AppendDescription(std::vector<unsigned char>& out, std::string_view description) {
    const bool ascii = std::all_of(description.begin(), description.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x7f;
    });
    static constexpr std::string_view Keyword = "Description";
    std::vector<unsigned char> body(Keyword.begin(), Keyword.end());
    body.push_back(0);
    if (!ascii) body.insert(body.end(), {0, 0, 0, 0});  // not compressed, no method, no language, no translation
    body.insert(body.end(), description.begin(), description.end());
    AppendChunk(out, ascii ? "tEXt" : "iTXt", body.data(), body.size());
}

}  // namespace

// The frame as a PNG image with the 16 palette colours, four bits a pixel: a
// quarter of the bytes of RGB to compress, and the smallest picture to send.
// At a scale above 1 each frame row is widened once and repeated.
std::vector<unsigned char> IndexedPng(const Frame& frame, int scale, const graph::Colours& colours,
                                      std::string_view description) {
    if (scale < 1 || scale > MaxPngScale) throw std::invalid_argument("PNG scale out of range");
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
    const std::vector<unsigned char> packed = Deflated(raw);

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {4, 3, 0, 0, 0});  // 4 bits, palette, deflate, no filter method, no interlace
    AppendChunk(png, "IHDR", header.data(), header.size());
    unsigned char palette[16 * 3];
    for (int c = 0; c < 16; ++c) {
        palette[3 * c] = colours[static_cast<std::size_t>(c)].r;
        palette[3 * c + 1] = colours[static_cast<std::size_t>(c)].g;
        palette[3 * c + 2] = colours[static_cast<std::size_t>(c)].b;
    }
    AppendChunk(png, "PLTE", palette, sizeof palette);
    if (!description.empty()) AppendDescription(png, description);
    AppendChunk(png, "IDAT", packed.data(), packed.size());
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace screens
