// The screen as an image in the kitty graphics protocol.
#pragma once

#include <string>
#include <vector>

#include "graph/screen.h"

namespace screens {

// The image id the encoding uses for the screen.
constexpr int KittyImageId = 1;

// The most image pixels a side the encoding gives a frame pixel: wider than any screen.
constexpr int MaxKittyScale = 16;

// A kitty graphics protocol image at the top-left of the terminal: the frame as
// a PNG image of the 16 palette indices in `colours` (4 bits a pixel), every pixel as
// scale x scale image pixels (1 <= scale <= MaxKittyScale), base64-encoded in
// chunks of at most 4096 bytes. It first deletes the screen's previous image
// (KittyDeleteImage), then transmits and shows the new one under the same id,
// without moving the cursor and without replies from the terminal. columns
// and rows give the size in cells to stretch it to; 0 leaves that side to the
// terminal (both 0: one image pixel per screen pixel, unstretched; one of them
// 0: the other from the aspect ratio). Everything to write for one frame, from
// the cursor going home to the end of the image.
std::string EncodeKitty(const graph::Frame& frame, int columns, int rows, int scale = 1,
                        const graph::Colours& colours = graph::Palette);

// The same image where the cursor is, for a picture in the text flow: no
// cursor going home, no image deleted and no id (each picture in the flow is
// one of its own, kept in the scrollback), and the cursor moved below it
// (C=0), on its last row.
std::string EncodeKittyAtCursor(const graph::Frame& frame, int columns, int rows, int scale = 1,
                                const graph::Colours& colours = graph::Palette);

// Deletes the screen's image (id KittyImageId), its placements and its data.
std::string KittyDeleteImage();

// Deletes the images placed over the cursor's cell, and those on the screen,
// with their data (for pictures in the text flow, which have no id).
std::string KittyDeleteAtCursor();
std::string KittyDeleteOnScreen();

}  // namespace screens
