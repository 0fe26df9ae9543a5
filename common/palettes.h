// The sets of 16 colours the graphics screens can be shown in: the PC's
// standard colours (always the first), a grey ramp from black to white, and an
// ordered ramp whose lightness rises with the level and whose neighbours stay
// apart for readers of every colour vision.
//
// A set gives the colour of each level of the level maps (levels[m] for level
// m); the colours of the frame's 16 palette indices, which the devices are
// given, follow from it through the index that draws each level
// (pc_colours::LevelIndex). So in every set the legend's swatches and the
// cells run in the set's order from level 0 to level 15, and the frame's
// background (index 0, level 0's) and its outlines and texts (index 15, level
// 15's) take the colours of the lowest and the highest level.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/pc_colours.h"

namespace palettes {

using Colours = std::array<pc_colours::Rgb, 16>;

struct NamedColours {
    std::string_view name;     // as `--palette` takes it: lower case, one word
    std::string_view caption;  // as a caption says it ("Grey colours"); empty for the standard set
    Colours levels;            // the colour of each level, from level 0
    Colours colours;           // the colour of each palette index, from levels
};

// The colours of the palette indices for the colours of the levels.
constexpr Colours IndexColours(const Colours& levels) {
    Colours colours{};
    for (std::size_t m = 0; m < 16; ++m) colours[static_cast<std::size_t>(pc_colours::LevelIndex[m])] = levels[m];
    return colours;
}

// The colours of the levels that the palette index colours give.
constexpr Colours LevelColours(const Colours& colours) {
    Colours levels{};
    for (std::size_t m = 0; m < 16; ++m) levels[m] = colours[static_cast<std::size_t>(pc_colours::LevelIndex[m])];
    return levels;
}

constexpr NamedColours Named(std::string_view name, std::string_view caption, const Colours& levels) {
    return {name, caption, levels, IndexColours(levels)};
}

// grey: 8-bit grey levels from black to white spaced evenly in the CIEDE2000
// colour difference between neighbours (about 4.8 each; black to white is only
// about 75 in 1-level steps).
inline constexpr Colours GreyLevels = {{{0, 0, 0},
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
                                        {255, 255, 255}}};

// ordered: 16 of the 256 colours of the published sequential colour map
// "inferno" (black through purple, red and orange to pale yellow; one of the
// perceptually uniform maps made to be read with any colour vision and in grey
// print), at its entries 0, 19, 32, 50, 76, 96, 109, 124, 139, 153, 171, 187,
// 206, 226, 242 and 255: the 16 entries, from the first to the last, whose
// least CIEDE2000 difference between neighbours with normal vision and with
// deuteranopia, protanopia and tritanopia simulated is the largest (5.3) while
// CIELAB L* rises by at least 4 a step (from 0.1 to 98.0). Evenly spaced
// entries leave neighbours only 3.2 apart for a protanope.
inline constexpr Colours OrderedLevels = {{{0, 0, 4},
                                           {14, 9, 43},
                                           {33, 12, 74},
                                           {64, 10, 103},
                                           {106, 23, 110},
                                           {138, 34, 106},
                                           {159, 42, 99},
                                           {182, 52, 88},
                                           {203, 65, 73},
                                           {221, 81, 58},
                                           {238, 106, 36},
                                           {248, 133, 15},
                                           {252, 168, 13},
                                           {248, 207, 58},
                                           {241, 237, 113},
                                           {252, 255, 164}}};

inline constexpr std::array<NamedColours, 3> All = {{
    Named("standard", "", LevelColours(pc_colours::Palette)),
    Named("grey", "Grey colours", GreyLevels),
    Named("ordered", "Ordered colours", OrderedLevels),
}};

// The set called `name`, as an index into All; none for an unknown name.
constexpr std::optional<int> Find(std::string_view name) {
    for (std::size_t i = 0; i < All.size(); ++i)
        if (All[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

// The set whose palette index colours these are, as an index into All; none
// where no set has them.
std::optional<int> Of(const Colours& colours);

// The set after `index`, the first after the last.
constexpr int Next(int index) { return (index + 1) % static_cast<int>(All.size()); }

}  // namespace palettes
