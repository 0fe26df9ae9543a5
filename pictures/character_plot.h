// The screen as a plot of braille characters, for a picture in the terminal's
// text flow where the terminal shows no images.
#pragma once

#include <span>
#include <string>

#include "graph/screen.h"

namespace screens {

// The plot's size in cells where the terminal is wide enough.
constexpr int PlotColumns = 72;
constexpr int PlotRows = 16;

// The frame as rows of braille characters, `columns` wide and `rows` high (or
// more, see the texts), each row ended by the attributes reset and a line end
// (LF: the terminal's output processing makes it CR LF, as for the
// console's own lines), written from the cursor on. Each cell shows 2 x 4 dots, each dot a
// block of the frame (the blocks split the frame evenly); a dot is raised
// where any pixel of its block is not black, so that no line drops out. A
// cell takes the colour that most of the pixels of its raised dots have (a
// tie: the higher palette index), as one of the terminal's 16 colours
// (SGR 30-37 and 90-97) or, where trueColour, the palette's own colour in
// 24-bit form. Shown in colours other than the standard palette's, a cell
// takes its index's colour in `colours`: 24-bit where trueColour, else the
// colour of the 256-colour set that ColoursOf256 chooses for it, the terminal's 16 being its own. A cell with
// no dot raised is a blank.
//
// The texts are written as characters in their colour, their glyphs left out
// of the plot: across, each from the cell under its left edge on the row
// under its middle (moved left to end on the last column where it would run
// past it), or, where it would touch a text written before (a blank cell kept
// between them), on the first row below where it does not: the plot grows by
// the rows that needs. Upwards, one character a cell, bottom to top, in the
// column over its middle. Characters other than printable ASCII are shown as
// '?'.
std::string EncodeCharacterPlot(const graph::Frame& frame, int columns, int rows, bool trueColour,
                                std::span<const graph::Text> texts = {},
                                const graph::Colours& colours = graph::Palette);

// The SGR parameter of a palette colour as one of the terminal's 16 colours
// in the foreground: 30 + the ANSI colour for 0..7, 90 + it for 8..15.
int AnsiForeground(int paletteIndex);

}  // namespace screens
