// The 16 colours of the PC's display adapters in their default palette, as
// 8-bit red, green and blue: the text console's colours (its backgrounds are
// the first eight) and the graphics screen's.
#pragma once

#include <array>
#include <cstdint>

namespace pc_colours {

struct Rgb {
    std::uint8_t r, g, b;
};

inline constexpr int LightGrey = 7;

// The colour index that draws each of the level maps' 16 levels, from level 0
// (the lowest values) to level 15: black, then the darker and the lighter of
// each hue in turn, light grey, white.
inline constexpr std::array<int, 16> LevelIndex = {0, 8, 1, 9, 2, 10, 3, 11, 5, 13, 6, 4, 12, 14, 7, 15};

inline constexpr std::array<Rgb, 16> Palette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

}  // namespace pc_colours
