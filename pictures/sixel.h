// The screen as a sixel image.
#pragma once

#include <string>

#include "graph/screen.h"

namespace screens {

// A sixel image of the whole frame at the top-left of the terminal, every
// pixel drawn as scale x scale device pixels (1 <= scale <= MaxSixelScale,
// wider than any screen). All 16 palette colours are defined as colour
// registers 0..15, in `colours`. Everything to write for one frame, from the cursor going
// home to the end of the image.
constexpr int MaxSixelScale = 16;
std::string EncodeSixel(const graph::Frame& frame, int scale, const graph::Colours& colours = graph::Palette);

// The same image where the cursor is, for a picture in the text flow: the
// bytes of EncodeSixel without the cursor going home.
std::string EncodeSixelAtCursor(const graph::Frame& frame, int scale, const graph::Colours& colours = graph::Palette);

}  // namespace screens
