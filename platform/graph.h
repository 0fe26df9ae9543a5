// The graphics library: a 640 x 480 screen of 16 palette colours with the
// operations the display and the shell draw with, under their customary names.
#pragma once

#include <cstdint>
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
constexpr std::int16_t grError = -11;

// Driver and mode that the detection reports for a usable screen.
constexpr std::int16_t VgaDriver = 9;
constexpr std::int16_t VgaHiMode = 2;

// Finds a screen device (kept for the whole run): driver VgaDriver and mode
// VgaHiMode, or a negative driver when there is none.
void DetectGraph(std::int16_t& driver, std::int16_t& mode);
// Opens (or reopens) the screen: cleared to colour 0, default drawing state.
void InitGraph(std::int16_t& driver, std::int16_t& mode, const std::string& driverPath);
std::int16_t GraphResult();
std::string GraphErrorMsg(std::int16_t code);
// Leaves the graphics screen; does nothing when it is not open.
void RestoreCrtMode();

void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void SetTextStyle(std::int16_t font, std::int16_t direction, std::uint16_t charSize);
void SetFillStyle(std::int16_t pattern, std::int16_t colour);
void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
void OutTextXY(std::int16_t x, std::int16_t y, const std::string& text);
