// The levels of a graphics screen read back from what a device shows, as the
// student meets them: the legend's swatches from level 0 to level 15, where
// no label stands, and the middle of every cell of the screen's images, each
// cell at the level its readout gives. What the end-to-end tests of the
// colour sets hold every device to.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/palettes.h"
#include "graph/readout.h"

namespace support {

// A pixel of the frame.
struct FramePoint {
    int x, y;
};

// Where swatch m is read: on its middle row, three quarters across (its
// labels stand in its left half).
FramePoint SwatchPoint(int m);

// The colour a device shows at a pixel of the frame, as 8-bit sRGB; none
// where it shows no colour of the picture there (a character, say).
using ShownAt = std::function<std::optional<pc_colours::Rgb>(FramePoint)>;

// How closely a device shows a level's colour: as it is, to the percent (a
// sixel register), or in a colour of its own choosing (256 colours).
enum class Fidelity { Exact, Percent, OwnChoice };

// A colour as a device of that fidelity shows it: the percent per channel,
// back in 8 bits; the colour itself for the others.
pc_colours::Rgb AsShown(pc_colours::Rgb colour, Fidelity fidelity);

struct LevelRule {
    Fidelity fidelity = Fidelity::Exact;
    bool rising = true;  // CIELAB lightness rising strictly from level to level
};

// Empty where the screen shows the set's levels in order: swatch m in the
// colour of level m (set.levels[m], as the fidelity has it; any colour for
// OwnChoice), each swatch lighter than the one before it (where the rule asks
// for it; strictly, so that no two levels share a colour), and the middle of
// every cell of the readout's images in the colour of its level's swatch.
// Otherwise what is wrong, the first thing found.
std::string LevelsWrong(const ShownAt& at, const graph::Readout& readout, const palettes::NamedColours& set,
                        LevelRule rule);

// The set of that name (one of palettes::All).
const palettes::NamedColours& SetNamed(std::string_view name);

}  // namespace support
