// Where the graphics screens put things: two images side by side at the top,
// each in a box, and below them the legend band with the 16 colour swatches
// and a row of value labels for each image. The shell draws the boxes, the
// display the images and the legend; the tests read the screens back by the
// same names. The graphics layer and the devices below it know none of this.
#pragma once

#include "graph/screen.h"

namespace layout {

// A rectangle of the screen, both corners included.
struct Rect {
    int left, top, right, bottom;
};

// An image's cells fill a square this wide (256 / n pixels each for n x n).
inline constexpr int ImageSide = 256;

// The boxes: one-pixel outlines just around the images, the left one at the
// screen's left edge, the right one at its right edge.
inline constexpr Rect LeftBox{0, 0, ImageSide + 1, ImageSide + 1};
inline constexpr Rect RightBox{graph::Width - 1 - (ImageSide + 1), 0, graph::Width - 1, ImageSide + 1};

// The first cell of the left (side 0) or right (side 1) image: its top-left
// pixel, just inside the box.
constexpr int ImageLeft(int side) { return (side == 0 ? LeftBox : RightBox).left + 1; }
inline constexpr int ImageTop = LeftBox.top + 1;

// The legend band, blacked out before the legend is drawn: across the whole
// width, from a little below the boxes to the screen's bottom.
inline constexpr Rect LegendBand{0, 260, graph::Width - 1, graph::Height - 1};

// The swatch of level m, side by side across the band.
inline constexpr int SwatchWidth = 40;
inline constexpr int SwatchTop = 300;
inline constexpr int SwatchBottom = 309;
constexpr Rect Swatch(int m) { return {SwatchWidth * m, SwatchTop, SwatchWidth * m + SwatchWidth - 1, SwatchBottom}; }

// The labels are vertical text at size 1. Label m of either image has its
// top-left corner a little inside swatch m; the left image's labels stand at
// the top of the band, the right image's start on the swatches' last row.
inline constexpr int LabelInset = 8;
constexpr int LabelLeft(int m) { return SwatchWidth * m + LabelInset; }
constexpr int LabelTop(int side) { return side == 0 ? LegendBand.top : SwatchBottom; }

}  // namespace layout
