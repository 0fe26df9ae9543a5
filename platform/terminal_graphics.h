// Frames as terminal output: the encodings the terminal presenters write to
// draw the graphics screen inside a terminal. Each call returns everything to
// write for one whole frame, from the cursor going home to the end of the
// picture. Only the top ShownHeight rows of the frame are sent; the rest of the
// framebuffer is never drawn on.
#pragma once

#include <string>

#include "platform/screen.h"

namespace platform::termgfx {

using screen::Frame;

constexpr int ShownWidth = screen::Width;
constexpr int ShownHeight = 350;

// A sixel image at the top-left of the terminal, every pixel drawn as
// scale x scale device pixels (1 <= scale <= MaxSixelScale, wider than any
// screen). All 16 palette colours are defined as colour registers 0..15.
constexpr int MaxSixelScale = 16;
std::string EncodeSixel(const Frame& frame, int scale);

}  // namespace platform::termgfx
