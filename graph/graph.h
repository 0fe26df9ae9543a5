// The graphics library: a 640 x 480 screen of 16 palette colours with the
// operations the display and the shell draw with, under their customary names.
// They act on the drawing bound (graph::DrawingOn, graph/session.h): they draw
// on its canvas and open, show and close the screen of its session; with no
// drawing bound there is no screen to find and nothing is drawn.
#pragma once

#include <cstdint>
#include <span>
#include <string>

constexpr std::int16_t DefaultFont = 0;
constexpr std::int16_t HorizDir = 0;
constexpr std::int16_t VertDir = 1;
constexpr std::int16_t EmptyFill = 0;
constexpr std::int16_t SolidFill = 1;

// Result codes.
constexpr std::int16_t grOk = 0;
constexpr std::int16_t grNoInitGraph = -1;
constexpr std::int16_t grNotDetected = -2;
constexpr std::int16_t grInvalidMode = -10;
constexpr std::int16_t grError = -11;
constexpr std::int16_t grInvalidFontNum = -14;

// Driver number asking InitGraph to run the detection itself.
constexpr std::int16_t Detect = 0;
// Driver and mode that the detection reports for a usable screen.
constexpr std::int16_t VgaDriver = 9;
constexpr std::int16_t VgaHiMode = 2;

// Finds a screen device (kept for the session's life): driver VgaDriver and
// mode VgaHiMode, or a negative driver when there is none.
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
// Opens (or reopens) the screen, the canvas cleared to colour 0 in the default
// drawing state. On failure the code is recorded and also left in `driver`.
void InitGraph(std::int16_t& driver, std::int16_t& mode, const std::string& driverPath);
// The code of the last failure since the last call (grOk for none), then grOk
// again; grNoInitGraph where no drawing is bound.
std::int16_t GraphResult();
std::string GraphErrorMsg(std::int16_t code);
// Leaves the graphics screen; does nothing when it is not open.
void RestoreCrtMode();

// Drawing needs an open screen and is clipped at its edges. Rectangles and
// bars include both corners, which may come in either order.

// The outline in the drawing colour (15), one pixel wide.
void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// The drawing colour (0..15) of lines, outlines and texts; 15 after opening.
// Another value is refused (grError) and changes nothing.
void SetColor(std::int16_t colour);
// One pixel in a colour (0..15), where it lies on the screen.
void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour);
// DefaultFont (8 x 8) only; HorizDir or VertDir; size 1..10 (each dot size x size).
void SetTextStyle(std::int16_t font, std::int16_t direction, std::uint16_t charSize);
// SolidFill in a colour 0..15, or EmptyFill (the background, 0).
void SetFillStyle(std::int16_t pattern, std::int16_t colour);
// The filled rectangle in the current fill, without an outline.
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// Sets the set dots of the glyphs in the drawing colour; the rest stays as it
// was. HorizDir: top-left corner at (x, y), 8 pixels per character rightwards.
// VertDir: turned a quarter turn anticlockwise and read upwards; k characters
// cover x ... x + 7 and y ... y + 8k - 1, the first character at the bottom
// (y + 8k - 8 ... y + 8k - 1). Sizes above 1 scale these extents.
void OutTextXY(std::int16_t x, std::int16_t y, const std::string& text);

namespace graph {

// A map of solid cells, each width x height pixels: cell (c, r), for c below
// columns and r below rows, covers x0 + c * width ... x0 + (c + 1) * width - 1
// and y0 + r * height ... y0 + (r + 1) * height - 1, in colours[c * rows + r]
// (column after column). What SetFillStyle(SolidFill, colour) and Bar for
// each cell in turn would draw, lines and texts included; the fill style stays
// as it was.
void BarCells(int x0, int y0, int width, int height, int columns, int rows, std::span<const std::uint8_t> colours);

// Vertical text at size 1 in the drawing colour, each character that lies
// wholly on the screen set eight pixels at a time: what SetTextStyle(DefaultFont,
// VertDir, 1) and OutTextXY would draw and report; the text style stays as it
// was.
void VerticalText(std::int16_t x, std::int16_t y, const std::string& text);

// The straight line from (x1, y1) to (x2, y2) in the drawing colour, one pixel
// wide, both ends included: one pixel in each column (or, where it is steeper
// than 45 degrees, in each row) it crosses, the pixel nearest the line
// (Bresenham's rule), clipped to the screen. A horizontal or vertical one is
// kept as a graph::Line for the devices.
void DrawLine(int x1, int y1, int x2, int y2);

}  // namespace graph
