// The 8 x 8 bitmap font of the graphics screen.
#pragma once

#include <array>
#include <cstdint>

namespace graph {

constexpr int GlyphSize = 8;

// Bit rows of one character, top row first; bit 7 is the leftmost column.
using Glyph = std::array<std::uint8_t, GlyphSize>;

// The glyph of a character: printable ASCII (32..126) has a design, every
// other code is blank. Glyphs use columns 1..5 and rows 0..6, row 7 only for
// descenders, so characters set side by side keep a gap between them.
const Glyph& GlyphOf(unsigned char c);

}  // namespace graph
