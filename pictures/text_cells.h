// The screen as coloured half-block characters, for terminals that show no
// images.
#pragma once

#include <array>
#include <span>
#include <string>

#include "graph/screen.h"

namespace screens {

// The part of a terminal of columns x rows cells that the text-cell encoding
// draws on: from the top-left corner, the largest area with the aspect ratio of
// the frame, taking a cell as two square pixels one above the other.
struct CellArea {
    int columns, rows;
    bool operator==(const CellArea&) const = default;
};
CellArea TextCellArea(int columns, int rows);

// The frame on a terminal of columns x rows cells with upper half blocks: each
// cell of the TextCellArea shows two pixels, the top one in the foreground
// colour and the bottom one in the background colour, each the frame pixel
// under the pixel's centre, or, where a line of `lines` runs through the
// pixel's part of the frame, a pixel of that line, so that no line drops out
// of a smaller picture. The indices are shown in `colours`: 24-bit when
// trueColour, else the colours of the 256-colour set that ColoursOf256 chooses. The cells outside the area are
// cleared.
//
// The texts are written as characters, in their colour on the colour they
// were drawn on, and their glyphs are left out of the picture; only texts
// wholly on the frame are written, each whole. Texts drawn at one height form
// a row of texts; the rows are laid out from the top, each below the rows above
// it that share some of its width. Where a cell row is no taller than a
// character, each text goes upwards, one character a cell, bottom to top, in
// the column over its middle. Otherwise each goes across, without its leading
// blanks, from the column under its left edge (ending on the terminal's last
// column where it would run past it), a blank cell away from other texts, on a
// row of its own height that shows nothing but what it was drawn on, or, where
// the row of texts does not fit there, on the first two or three free rows
// below; across, a text may run on past the picture into the rest of the
// terminal. Characters other than printable ASCII are shown as '?'.
// The nearest colour of the 256-colour set, by squared distance in RGB, among
// its 6 x 6 x 6 cube (16..231) and grey ramp (232..255); the first 16 are left
// out since terminals give them colours of their own.
int NearestOf256(graph::Rgb c);

// The colours of the 256-colour set that show the 16 palette indices. Where
// the colours of the 16 levels (pc_colours::LevelIndex) rise strictly in
// lightness, as in the ramps, the chosen ones do too: of all choices among
// the cube and the grey ramp whose relative luminance rises strictly from
// level 0 to level 15, the one least far from the colours in the sum of
// their squared distances in CIELAB, so that neighbouring levels never share
// a colour or swap their order. Otherwise (the standard colours), each index
// its NearestOf256.
std::array<int, 16> ColoursOf256(const graph::Colours& colours);

std::string EncodeTextCells(const graph::Frame& frame, int columns, int rows, bool trueColour,
                            std::span<const graph::Text> texts = {}, std::span<const graph::Line> lines = {},
                            const graph::Colours& colours = graph::Palette);

}  // namespace screens
