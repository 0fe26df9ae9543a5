// Frames as terminal output: the encodings the terminal presenters write to
// draw the graphics screen inside a terminal. Each call returns everything to
// write for one whole frame, from the cursor going home to the end of the
// picture. The whole frame, all 640 x 480 pixels, is shown: the legend's
// longest labels reach below the lowest row the layout names.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace platform::termgfx {

using screen::Frame;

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

// The frame as that PNG image.
std::vector<unsigned char> IndexedPng(const Frame& frame);

// The part of a terminal of columns x rows cells that the text-cell encoding
// draws on: from the top-left corner, the largest area with the aspect ratio of
// the frame, taking a cell as two square pixels one above the other.
struct CellArea {
    int columns, rows;
};
CellArea TextCellArea(int columns, int rows);

// The frame on a terminal of columns x rows cells with upper half blocks: each
// cell of the TextCellArea shows two pixels, the top one in the foreground
// colour and the bottom one in the background colour, each the frame pixel
// under the pixel's centre, or, where a line of `lines` runs through the
// pixel's part of the frame, a pixel of that line, so that no line drops out
// of a smaller picture. Colours are 24-bit when trueColour, else the nearest of
// the 256-colour set's cube and grey ramp. The cells outside the area are
// cleared.
//
// The texts are written as characters, in their colour on the colour they
// were drawn on, and their glyphs are left out of the picture. A text is shown
// whole or not at all: vertical text one character a cell, bottom to top, in
// the column over its middle, where the rows are small enough for a character
// each; otherwise (and all horizontal text) across, without its leading
// blanks, from the column under its left edge, on a row within its own height
// that shows nothing but what the text was drawn on, a blank cell away from
// every other text. Text running across may go on past the picture's right
// edge into the rest of the terminal. Characters other than printable ASCII
// are shown as '?'.
std::string EncodeTextCells(const Frame& frame, int columns, int rows, bool trueColour,
                            std::span<const screen::Text> texts = {}, std::span<const screen::Line> lines = {});

}  // namespace platform::termgfx
