// The sets of 16 colours the graphics screen's palette indices can be shown
// in: the PC's standard colours (always the first), a grey ramp from black to
// white, and an ordered ramp whose lightness rises with the index and whose
// neighbours stay apart for readers who do not tell red from green.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/pc_colours.h"

namespace palettes {

struct NamedColours {
    std::string_view name;     // as `--palette` takes it: lower case, one word
    std::string_view caption;  // as a caption says it ("Grey colours"); empty for the standard set
    std::array<pc_colours::Rgb, 16> colours;
};

// Index 0 (the frame's background) is black or nearly so in each, index 15
// (outlines and texts) white or nearly so.
//
// grey: 8-bit grey levels spaced evenly in the CIEDE2000 colour difference
// between neighbours (about 4.8 each; black to white is only about 75 in
// 1-level steps).
//
// ordered: a path in CIELAB, straight between the anchors (L*, a*, b*) near
// black (4, -2.4, 7.5), deep blue (16.7, 32.8, -83.0), blue-grey (53.4, 1.5,
// -10.3), olive (55.9, -8.8, 69.5), yellow (91.5, -15.5, 129.9, beyond the
// gamut: cut back in chroma at its lightness and hue) and white (99, 3.7,
// -68.7, likewise), sampled at 16 points chosen so that the least CIEDE2000
// difference between neighbours, with normal vision and under deuteranopia
// and protanopia simulated, is as large as the search found (about 10.3);
// the lightness L* rises strictly. Blue against yellow is the contrast those
// readers keep; where blue and yellow are confused (tritanopia) neighbours
// differ by about 5.8.
inline constexpr std::array<NamedColours, 3> All = {{
    {"standard", "", pc_colours::Palette},
    {"grey",
     "Grey colours",
     {{{0, 0, 0},
       {24, 24, 24},
       {40, 40, 40},
       {56, 56, 56},
       {71, 71, 71},
       {86, 86, 86},
       {100, 100, 100},
       {113, 113, 113},
       {126, 126, 126},
       {140, 140, 140},
       {155, 155, 155},
       {171, 171, 171},
       {189, 189, 189},
       {209, 209, 209},
       {231, 231, 231},
       {255, 255, 255}}}},
    {"ordered",
     "Ordered colours",
     {{{16, 15, 0},
       {19, 19, 31},
       {7, 22, 62},
       {0, 46, 119},
       {48, 77, 158},
       {95, 104, 151},
       {118, 125, 146},
       {129, 128, 127},
       {136, 130, 105},
       {144, 132, 65},
       {168, 154, 0},
       {207, 189, 0},
       {255, 232, 0},
       {255, 241, 163},
       {246, 245, 217},
       {251, 252, 255}}}},
}};

// The set called `name`, as an index into All; none for an unknown name.
constexpr std::optional<int> Find(std::string_view name) {
    for (std::size_t i = 0; i < All.size(); ++i)
        if (All[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// The set whose colours these are, as an index into All; none where no set has them.
std::optional<int> Of(const std::array<pc_colours::Rgb, 16>& colours);

// The set after `index`, the first after the last.
constexpr int Next(int index) { return (index + 1) % static_cast<int>(All.size()); }

}  // namespace palettes
