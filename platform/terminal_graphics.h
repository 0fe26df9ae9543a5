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

// The image id the kitty graphics protocol encoding uses for the screen.
constexpr int KittyImageId = 1;

// A kitty graphics protocol image at the top-left of the terminal: the frame as
// zlib-compressed RGB, base64-encoded in chunks of at most 4096 bytes. It
// first deletes the screen's previous image (id KittyImageId, data freed too),
// then transmits and shows the new one under the same id, without moving the
// cursor and without replies from the terminal. columns and rows give the size
// in cells to scale it to; 0 leaves that side to the terminal (both 0: one
// image pixel per screen pixel, one of them 0: the other from the aspect ratio).
std::string EncodeKitty(const Frame& frame, int columns, int rows);

}  // namespace platform::termgfx
