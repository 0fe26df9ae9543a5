// Frames for the tests and benchmarks of the terminal encodings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graph/screen.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"

namespace support {

using graph::Frame;

// A frame on the heap, all colour 0.
std::unique_ptr<Frame> BlankFrame();

// Fills the rectangle x0..x1, y0..y1 (inclusive) with a colour.
void FillRect(Frame& frame, int x0, int y0, int x1, int y1, std::uint8_t colour);

// Draws text as the screen draws vertical text at size 1: the font's 8 x 8
// glyphs turned a quarter turn anticlockwise, from (x, y) downwards, the last
// character at the top and the first at the bottom. Returns the text as the
// graphics layer reports it.
graph::Text DrawVerticalText(Frame& frame, int x, int y, const std::string& text, std::uint8_t colour);

// A screen as the level-map display draws it: the two box outlines, two
// 256 x 256 maps of 16 x 16 cells in varied colours, the legend's 16 swatches
// of 40 x 10 at y = 300 and a row of white vertical value labels above and
// below them on black; texts and lines hold what the graphics layer reports.
struct SampleScreen {
    std::unique_ptr<Frame> frame;
    std::vector<graph::Text> texts;
    std::vector<graph::Line> lines;
};
SampleScreen TypicalScreen();

// Every pixel a random colour, from a fixed seed.
std::unique_ptr<Frame> RandomFrame(std::uint32_t seed);

}  // namespace support
