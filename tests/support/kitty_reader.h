// Reads kitty graphics protocol output back for tests: the commands with
// their keys and payloads, and the image data they carry.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct KittyCommand {
    std::map<std::string, std::string> keys;
    std::string payload;
};

struct KittyOutput {
    std::string prefix;  // what came before the first command
    std::vector<KittyCommand> commands;
};

// Splits text into graphics commands (ESC _ G keys ; payload ESC \). Throws
// std::runtime_error on anything between or after them, on a key given twice
// and on a key without a value.
KittyOutput ReadKitty(std::string_view text);

// Standard base64 with padding; throws on any other character or a bad length.
std::vector<unsigned char> DecodeBase64(std::string_view text);

// zlib-compressed data unpacked; throws unless it unpacks to exactly size bytes.
std::vector<unsigned char> Unpack(const std::vector<unsigned char>& packed, std::size_t size);

// A PNG image of palette colours back as RGB rows (and as palette indices):
// checks the signature, the chunks' checksums, the header (bit depth 4,
// palette) and unpacks the image data; keeps the text chunks (tEXt, and
// uncompressed iTXt) by keyword; throws std::runtime_error on anything else.
struct PngImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::vector<unsigned char> indices;
    std::vector<unsigned char> palette;  // red, green, blue per entry
    std::map<std::string, std::string> texts;
};
PngImage ReadIndexedPng(const std::vector<unsigned char>& png);

}  // namespace support
