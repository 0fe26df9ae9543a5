#include "screens/png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "screens/encoding_faults.h"

namespace screens {
namespace {

using graph::Frame;
using graph::Height;
using graph::Width;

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
        palette[3 * c] = colours[static_cast<std::size_t>(c)].r;
        palette[3 * c + 1] = colours[static_cast<std::size_t>(c)].g;
        palette[3 * c + 2] = colours[static_cast<std::size_t>(c)].b;
    }
    AppendChunk(png, "PLTE", palette, sizeof palette);
    if (!description.empty()) AppendDescription(png, description);
    AppendChunk(png, "IDAT", packed.data(), packedSize);
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

}  // namespace screens
