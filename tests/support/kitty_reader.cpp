/*
 * Parses terminal graphics output strictly, so that a test fails on malformed bytes instead of
 * overlooking them. ReadKitty separates the commands but leaves their payloads encoded; a caller
 * can pass payload text to DecodeBase64 and the resulting PNG bytes to ReadIndexedPng, which uses
 * Unpack for the pixel data. Each step reports bad input by throwing std::runtime_error, so a
 * returned result is complete.
 */
#include "tests/support/kitty_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace support {

// Only the text before the first command may be something else; it goes to prefix. From there on
// each command must begin exactly where the previous one ended, and text with no command at all
// throws.
KittyOutput ReadKitty(std::string_view text) {
    static constexpr std::string_view open = "\x1b_G", close = "\x1b\\";
    KittyOutput out;
    std::size_t at = text.find(open);
    if (at == std::string_view::npos) throw std::runtime_error("kitty: no graphics command");
    out.prefix = std::string(text.substr(0, at));
    while (at < text.size()) {
        if (text.substr(at, open.size()) != open) throw std::runtime_error("kitty: bytes between commands");
        const std::size_t end = text.find(close, at);
        if (end == std::string_view::npos) throw std::runtime_error("kitty: command without its end");
        const std::string_view body = text.substr(at + open.size(), end - at - open.size());
        const std::size_t semicolon = body.find(';');
        // Without a semicolon the position is npos, so the whole body counts as keys and the
        // payload stays empty.
        const std::string_view control = body.substr(0, semicolon);
        KittyCommand command;
        if (semicolon != std::string_view::npos) command.payload = std::string(body.substr(semicolon + 1));
        std::size_t from = 0;
        // The bound includes control.size() so that a trailing comma is caught: "a=T," leaves an
        // empty last pair, which throws. An empty key list skips the loop and is accepted.
        while (from <= control.size() && !control.empty()) {
            const std::size_t comma = std::min(control.find(',', from), control.size());
            const std::string_view pair = control.substr(from, comma - from);
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos || eq == 0 || eq + 1 == pair.size())
                throw std::runtime_error("kitty: key without a value");
            // emplace does not overwrite, so a false second member means that the key was already
            // there.
            if (!command.keys.emplace(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1))).second)
                throw std::runtime_error("kitty: key given twice");
            from = comma + 1;
        }
        out.commands.push_back(std::move(command));
        at = end + close.size();
    }
    return out;
}

// Decodes groups of four characters into 24 bits, then emits three bytes less one per padding
// character. Empty text gives an empty result.
std::vector<unsigned char> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw std::runtime_error("base64: length not a multiple of 4");
    const auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        throw std::runtime_error("base64: bad character");
    };
    std::vector<unsigned char> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is counted in the last group only; an '=' anywhere earlier reaches value() and
        // throws.
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // A single '=' must be the last character: "QQ=A" also counts as one pad, but has it in
        // the third place.
        if (pad == 1 && text[i + 2] == '=') throw std::runtime_error("base64: bad padding");
        unsigned v = 0;
        // Padded places add zero bits so the shifts below stay the same: "TWE=" gives 0x4D6100, of
        // which 0x4D and 0x61 are kept.
        for (int k = 0; k < 4; ++k) v = v << 6 | (k < 4 - pad ? value(text[i + k]) : 0);
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (pad < 2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (pad < 1) out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

std::vector<unsigned char> Unpack(const std::vector<unsigned char>& packed, std::size_t size) {
    // One byte more than expected, to see data beyond the expected end.
    std::vector<unsigned char> out(size + 1);
    // zlib takes the buffer's capacity in got and puts the unpacked length there. One byte too
    // many therefore shows up as a wrong size, while more than that does not fit and makes
    // uncompress itself fail.
    uLongf got = out.size();
    if (uncompress(out.data(), &got, packed.data(), packed.size()) != Z_OK)
        throw std::runtime_error("zlib: data does not unpack");
    if (got != size) throw std::runtime_error("zlib: unpacked to " + std::to_string(got) + " bytes");
    out.resize(size);
    return out;
}

namespace {

std::uint32_t BigEndian(const std::vector<unsigned char>& b, std::size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("png: cut short");
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}

}  // namespace

// Walks the chunks first, collecting header, palette, compressed data and texts, and decodes
// pixels only once the whole file has been checked. Chunk types not handled here throw, as do
// bytes after IEND.
PngImage ReadIndexedPng(const std::vector<unsigned char>& png) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin()))
        throw std::runtime_error("png: signature");
    PngImage image;
    std::vector<unsigned char> palette, packed;
    bool ended = false;
    for (std::size_t at = 8; at < png.size();) {
        if (ended) throw std::runtime_error("png: data after the end");
        const std::uint32_t length = BigEndian(png, at);
        // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum, hence 12 + length.
        // This check must come before the type, data and checksum are read.
        if (at + 12 + length > png.size()) throw std::runtime_error("png: chunk cut short");
        const std::string type(png.begin() + static_cast<long>(at) + 4, png.begin() + static_cast<long>(at) + 8);
        const unsigned char* data = png.data() + at + 8;
        // The checksum covers the type and the data but not the length field, so it starts at at +
        // 4 and spans length + 4 bytes.
        const uLong crc = crc32(0L, png.data() + at + 4, length + 4);
        if (crc != BigEndian(png, at + 8 + length)) throw std::runtime_error("png: checksum of " + type);
        if (type == "IHDR") {
            if (length != 13) throw std::runtime_error("png: header length");
            const std::vector<unsigned char> h(data, data + 13);
            image.width = static_cast<int>(BigEndian(h, 0));
            image.height = static_cast<int>(BigEndian(h, 4));
            // The bytes are bit depth, colour type, compression, filter method and interlacing.
            // The row decoding below relies on depth 4, palette indices and no interlacing.
            if (h[8] != 4 || h[9] != 3 || h[10] != 0 || h[11] != 0 || h[12] != 0)
                throw std::runtime_error("png: not a 4-bit palette image");
        } else if (type == "PLTE") {
            palette.assign(data, data + length);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so the pieces are joined in
            // file order and unpacked together.
            packed.insert(packed.end(), data, data + length);
        } else if (type == "IEND") {
            ended = true;
        } else if (type == "tEXt" || type == "iTXt") {
            const std::string body(data, data + length);
            const auto nul = body.find('\0');
            if (nul == std::string::npos) throw std::runtime_error("png: text without a keyword");
            std::string text = body.substr(nul + 1);
            if (type == "iTXt") {
                // compression flag and method, then the language and the translated keyword, each ended by a zero
                if (text.size() < 2 || text[0] != 0) throw std::runtime_error("png: compressed iTXt");
                std::size_t at2 = 2;
                for (int field = 0; field < 2; ++field) {
                    const auto end = text.find('\0', at2);
                    if (end == std::string::npos) throw std::runtime_error("png: iTXt cut short");
                    at2 = end + 1;
                }
                text = text.substr(at2);
            }
            // A keyword that occurs again replaces the earlier text.
            image.texts[body.substr(0, nul)] = text;
        } else {
            throw std::runtime_error("png: unexpected chunk " + type);
        }
        at += 12 + length;
    }
    image.palette = palette;
    // An even width means that two pixels fill each byte, with no half-used byte at the end of a
    // row.
    if (!ended || image.width <= 0 || image.height <= 0 || image.width % 2) throw std::runtime_error("png: incomplete");
    // Every row starts with its filter type byte: a width of 6 takes 1 + 3 = 4 bytes.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(image.width) / 2;
    const auto raw = Unpack(packed, rowBytes * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
        if (row[0] != 0) throw std::runtime_error("png: a filtered row");
        for (int x = 0; x < image.width; ++x) {
            // The left pixel of a pair is in the high four bits: 0x3A holds index 3, then 10.
            const unsigned index = x % 2 == 0 ? row[1 + x / 2] >> 4 : row[1 + x / 2] & 0x0F;
            // Checks the entry's last component, blue, which also covers red and green. A missing
            // palette fails here at the first pixel.
            if (3 * index + 2 >= palette.size()) throw std::runtime_error("png: colour beyond the palette");
            image.rgb.insert(image.rgb.end(), {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]});
            image.indices.push_back(static_cast<unsigned char>(index));
        }
    }
    return image;
}

}  // namespace support
