// The frame the graphics operations draw, what is drawn on it besides pixels,
// the devices that show it, and what the screen session bound for the drawing
// shows with it. This room knows no window and no terminal: the program gives
// its screen session the probes of the devices it wants (graph/session.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/pc_colours.h"
#include "graph/readout.h"
#include "graph/screen_info.h"

namespace text {
class Keyboard;
}

namespace graph {

constexpr int Width = 640;
constexpr int Height = 480;

// One palette index (0..15) per pixel, row after row.
using Frame = std::array<std::uint8_t, Width * Height>;

// The standard 16-colour palette.
using pc_colours::Palette;
using pc_colours::Rgb;

// The colours the 16 palette indices are shown in.
using Colours = std::array<Rgb, 16>;

// A text on the screen, as drawn: top-left corner, direction, size (each glyph
// dot size x size pixels), colour and characters. Vertical text reads bottom
// to top, its first character at the bottom. A bar over a text's corner
// removes it; a text written again at the same corner replaces it.
struct Text {
    int x, y;
    bool vertical;
    int size;
    std::uint8_t colour;
    std::string text;
};

// A line on the screen: a stroke one pixel wide (an outline's side, or a bar
// of one pixel's width or height), ends included, x1 <= x2 and y1 <= y2. A
// later bar that covers it whole removes it.
struct Line {
    int x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};

// Shows frames somewhere: a window, a terminal, a test's memory.
class Device {
public:
    virtual ~Device() = default;
    // Makes the screen visible; false when it cannot be shown.
    virtual bool Open() = 0;
    // Shows the frame, with the texts and the lines drawn on it (a device that
    // shows the screen smaller or in characters writes the texts itself and
    // keeps the lines visible); called when the program waits for a key after
    // drawing. A device that must show its picture again (exposed, resized)
    // does so from what it was given last.
    virtual void Present(const Frame& frame, std::span<const Text> texts, std::span<const Line> lines) = 0;
    // Hides the screen again (the text console is back).
    virtual void Close() = 0;
    // What the screen shows, said outside the frame (a window's title, a line
    // beside the picture); empty for none. Given before each Present.
    virtual void Caption(const std::string& caption) { (void)caption; }
    // What the screen on view is, as data (screen_info.h): the caption's
    // demonstration, screen and values; a ScreenInfo of none where the
    // caption is none of theirs. Given before each Present, before Caption. A
    // device that offers the values as controls of its own copies it.
    virtual void TakeScreenInfo(const ScreenInfo& info) { (void)info; }
    // What the frame was drawn from, for reading values out under the pointer
    // (see readout.h); given before each Present, after Caption. A device that
    // reads values out copies it; the others ignore it.
    virtual void TakeReadout(const Readout& readout) { (void)readout; }

    // Opens the screen for a picture shown beside the text rather than in its
    // place, the text staying where it is read: a window of its own, an image
    // or a plot of characters in the terminal's text flow below what is
    // written, the page's canvas beside its terminal. Present, Caption and
    // Close then act on that picture. False where the device shows no such
    // picture (where the text goes to no terminal).
    virtual bool OpenBesideText() { return false; }
    // The cell the keyboard has chosen on the screen on view (see
    // ChooseNextCell), or none: outlined on the device's own picture (never in
    // the frame) and read out where the device shows the caption; with none,
    // the outline goes and the caption is the screen's again. A new readout
    // (TakeReadout) has no cell chosen.
    virtual void ShowChosenCell(std::optional<ReadoutCell> cell) { (void)cell; }
    // The colours to show the frame's 16 indices in (see ShowColours), given
    // before each Present, before Caption; a device that shows colours copies
    // them and shows every index in them, the others ignore them.
    virtual void TakeColours(const Colours& colours) { (void)colours; }
    // The next Present shows a screen drawn anew: a new screen, or the one on
    // view computed again for other values (not the same frame shown again in
    // other colours or with another caption). Said before that Present's
    // TakeColours. A device that reads values out under a pointer shows the
    // caption while the pointer rests where it was, until it moves.
    virtual void NewScreen() {}
};

// A session's detection tries these in order, once, and keeps the first
// device that a probe returns (graph::Session); without probes there is no
// graphics screen. A probe is given the keyboard its device adds its keys and
// other input to.
using Probe = std::function<std::unique_ptr<Device>(text::Keyboard& keyboard)>;

// The procedures below act on the screen session and the canvas bound for the
// drawing (graph::DrawingOn, graph/session.h); with none bound they do
// nothing (OpenBesideText gives false, ShownColours the standard Palette).

// The caption of the screen now drawn, for the device to show beside the frame
// from the next Present on, with what the screen is (`info`, which the caption
// was written from); opening the screen clears both. Without an info, the
// caption is none of a demonstration's screens (a message in its place).
void SetCaption(std::string caption, ScreenInfo info);
void SetCaption(std::string caption);

// What the frame now drawn was drawn from, for the device from the next
// Present on (the drawing of a level-map screen gives it); opening the screen
// clears it. The next Present is of a screen drawn anew (Device::NewScreen),
// as is the first after opening the screen.
void SetReadout(const Readout& readout);

// Opens the screen for a picture beside the text (Device::OpenBesideText),
// cleared and in the default drawing state as after InitGraph; true when it
// is open. False, and nothing opened, where no device is found, the device
// shows no such picture or a screen is open already. RestoreCrtMode closes it.
bool OpenBesideText();

// The keyboard's walk through the cells of the screen on view (NextCell and
// PreviousCell of its readout), shown by the device at once; nothing where no
// screen is open or its readout has no cells (HasCells). A new readout
// (SetReadout, opening the screen) has no cell chosen.
void ChooseNextCell();
void ChoosePreviousCell();

// The colours the frame's indices are shown in, from the next Present on (the
// standard Palette until another is given); the frame itself is unchanged. A
// screen on view is shown again in them at the next wait. They last until
// changed (opening the screen keeps them).
void ShowColours(const Colours& colours);
const Colours& ShownColours();

// Shows the canvas on the open device when anything has been drawn on it or
// shown with it since it was last shown (the session's keyboard wait does this
// each time the program blocks for a key); nothing when the screen is closed.
void Present();

// For tests and benchmarks: the frame of the canvas as drawn so far (a black
// one where none is bound), and the session's readout.
const Frame& Current();
const Readout& CurrentReadout();

}  // namespace graph
