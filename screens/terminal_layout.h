// How the 640 x 480 frame is fitted to a terminal, apart from the terminal
// itself: whether it has room for the picture's screen, which form the
// picture takes there, its scale and size, the caption's row below it and
// the map from cells to frame pixels; and the same for a picture in the text
// flow. Every picture lies at the terminal's top-left corner (in the text
// flow, at the cursor); the terminal's size, in cells and where it tells
// them in pixels, is all these go by.
#pragma once

#include <optional>

#include "pictures/picture_map.h"
#include "screens/terminal_detect.h"

namespace screens::terminal_layout {

// The smallest text area the picture is shown in: a column for every 16
// pixels of the frame's width and a row (two half blocks) for every 40 of its
// height; coarser, the frame's details would run together.
constexpr int MinColumns = graph::Width / 16;
constexpr int MinRows = graph::Height / 40;

// The terminal's text area as it tells it: in cells, and in pixels (0 where
// it does not say).
struct Size {
    int columns = 0, rows = 0, pixelWidth = 0, pixelHeight = 0;
};

// The terminal a picture is fitted to: its size now, and the text area in
// pixels as it told them when it was detected (0 where it did not).
struct Terminal {
    Size size;
    int toldWidth = 0, toldHeight = 0;
};

// The text area in pixels the fit goes by: each side as the terminal tells
// it now, else as it told it when detected. Known where both sides and the
// size in cells are; then a row is cellHeight pixels high (rounded down), else
// cellHeight is 0.
struct Pixels {
    int width = 0, height = 0;
    bool known = false;
    int cellHeight = 0;
    bool operator==(const Pixels&) const = default;
};
Pixels KnownPixels(const Terminal& terminal);

// Whether the terminal is large enough for the picture's screen at all (at
// least MinColumns x MinRows cells).
bool RoomForThePicture(const Size& size);

// The form the picture's screen takes on a terminal whose detection gave
// `detected`: as detected, except that a sixel image needs room for the
// whole frame where the terminal tells its pixels; else text cells.
Graphics ScreenForm(Graphics detected, const Terminal& terminal);

// The picture on the alternate screen, in `form`, with room kept for a
// caption where `caption` (a screen's caption is to be shown):
// - sixel: at the largest whole scale whose picture, and the caption's row
//   where there is a caption, fit, at least 1 (1 where the pixels are not
//   known); the caption's row is the row below the picture where the picture
//   leaves a row free for it.
// - kitty: at the largest whole scale that fits above the caption's row (the
//   pixels of every row but the last, unrounded), one image pixel per screen
//   pixel, the caption on the row below; where not even scale 1 fits, the
//   largest picture of the frame's proportions that fits, in cells (`columns`
//   x `rows`, stretched by the terminal), the caption on the row below it if
//   there is one. Pixels not known: scale 1, sized by the terminal.
// - text cells: over every row, or all but the last, which is the caption's,
//   where a caption leaves the picture at least MinRows; never smaller than
//   MinColumns x MinRows.
// A caption's row that would lie below the terminal's last row is none.
struct Screen {
    Graphics form = Graphics::TextCells;
    int scale = 1;              // image pixels a side per frame pixel (sixel, kitty)
    int columns = 0, rows = 0;  // kitty: the cells it is stretched to (0: not); text cells: its cells
    int captionRow = 0;         // from 1; 0: no row for the caption
    int captionColumns = 0;     // how much of the caption's row is written on
    // The cells on the picture; for an image also its size in pixels, where
    // the pixels are known.
    PictureMap map;
    bool operator==(const Screen&) const = default;
};
Screen FitScreen(Graphics form, const Terminal& terminal, bool caption);

// A picture in the text flow, in `form` (which may be taller than the text
// area), with a caption `captionLength` characters long (at most; 0: none)
// on the line below it:
// - sixel: the alternate screen's whole scale, where the terminal is at least
//   as wide as the frame or its pixels are not known; else the character
//   plot.
// - kitty: the same scale where it is that wide, else stretched to the
//   terminal's width.
// - text cells: the character plot, PlotColumns wide or the terminal's width
//   where that is less, PlotRows high.
// The caption is cut to the terminal's width where it is known.
struct Flow {
    Graphics form = Graphics::TextCells;  // text cells: the character plot
    int scale = 1;
    int columns = 0, rows = 0;  // kitty: the cells it is stretched to (0: not); the plot: its cells
    int captionColumns = 0;
    bool operator==(const Flow&) const = default;
};
Flow FitFlow(Graphics form, const Terminal& terminal, int captionLength);

// How many rows a picture written in the text flow as `fit` has it takes the
// cursor down, from the row the picture starts on to the start of the line
// after its caption (the way back up to write it again in place):
// - the character plot: its rows (`plotRows`, the line ends it was written
//   with, the rows its texts added among them);
// - sixel: the rows the image covers (its height over a row's, rounded up),
//   below which the terminal puts the cursor, and the line end after it;
// - kitty: the rows the image covers, the cursor left on its last row, and
//   the line end after it;
// then the caption's line where there is one (cut to the terminal's width).
// None where that is not known: an image on a terminal that does not tell
// the pixels of its rows, a caption on one that does not tell its width.
std::optional<int> FlowRows(const Flow& fit, const Terminal& terminal, int plotRows, bool caption);

}  // namespace screens::terminal_layout
