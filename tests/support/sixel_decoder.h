// A sixel decoder for tests: reads an image back into the colour register of
// each pixel, with the registers' definitions and what each band selected.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct SixelImage {
    std::string prefix;      // what came before the image (cursor positioning)
    std::string parameters;  // between ESC P and q
    int rasterWidth = 0;     // from the raster attributes; 0 without them
    int rasterHeight = 0;
    int aspectNumerator = 0, aspectDenominator = 0;
    // Extent of what was painted: one past the last column and row with a pixel.
    int width = 0, height = 0;
    std::vector<int> pixels;                      // register per pixel, width x height, -1 where none painted
    int timesPainted = 0;                         // pixels painted over an already painted one
    std::map<int, std::array<int, 3>> registers;  // RGB in percent, as defined
    std::vector<std::set<int>> bandColours;       // registers selected in each band

    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Decodes text holding one sixel image (anything before ESC P goes to
// prefix; nothing may follow the ESC \ that ends it). Throws
// std::runtime_error on anything it does not know: HLS colours, stray bytes,
// painting without a colour, a missing end.
SixelImage DecodeSixel(std::string_view text);

}  // namespace support
