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
