// Frames as terminal output: the encodings the terminal presenters write to
// draw the graphics screen inside a terminal. Each call returns everything to
// write for one whole frame, from the cursor going home to the end of the
// picture. Only the top ShownHeight rows of the frame are sent; the rest of the
// framebuffer is never drawn on.
#pragma once

#include <span>
#include <string>
#include <vector>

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
// a PNG image of the 16 palette colours (4 bits a pixel), base64-encoded in
// chunks of at most 4096 bytes. It first deletes the screen's previous image (id KittyImageId, data freed too),
// then transmits and shows the new one under the same id, without moving the
// cursor and without replies from the terminal. columns and rows give the size
// in cells to scale it to; 0 leaves that side to the terminal (both 0: one
// image pixel per screen pixel, one of them 0: the other from the aspect ratio).
std::string EncodeKitty(const Frame& frame, int columns, int rows);

// The shown part of the frame as that PNG image.
std::vector<unsigned char> IndexedPng(const Frame& frame);

// Text that the screen shows as vertical text: top-left corner (x, y) of the
// text in frame pixels, read bottom to top with the first character at the
// bottom; each character is an 8 x 8 glyph, so the text covers x..x+7 and
// y..y+8*size-1.
struct CellLabel {
    int x, y;
    std::string text;
};

// The part of a terminal of columns x rows cells that the text-cell encoding
// draws on: from the top-left corner, the largest area with the aspect ratio of
// the shown picture, taking a cell as two square pixels one above the other.
struct CellArea {
    int columns, rows;
};
CellArea TextCellArea(int columns, int rows);

// The frame on a terminal of columns x rows cells with upper half blocks: each
// cell of the TextCellArea shows two pixels, the top one in the foreground
// colour and the bottom one in the background colour, each the frame pixel
// nearest the pixel's centre. Colours are 24-bit when trueColour, else the
// nearest of the 256-colour set's cube and grey ramp. The cells outside the
// area are cleared. Each label is drawn as characters, one per cell, upwards
// from the cell where its text ends (at the bottom), in the column of the
// text's middle, white on the colour behind the text. Characters that would
// go above the top row are left out, and so are labels whose text does not end
// on the picture; a label's characters replace what earlier labels put in the
// same cells.
std::string EncodeTextCells(const Frame& frame, int columns, int rows, bool trueColour,
                            std::span<const CellLabel> labels = {});

}  // namespace platform::termgfx
