// What this room's operations reach through the binding (DrawingOn): the state
// behind a canvas and behind a session, and the drawing bound now. Only the
// sources of graph/ include it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "text/registration.h"

namespace text {
class Keyboard;
}

namespace graph {

inline constexpr std::uint8_t MaxColour = 15;

struct DrawingState {
    std::uint8_t colour = MaxColour;
    std::uint8_t background = 0;
    std::int16_t fillPattern = SolidFill;
    std::uint8_t fillColour = MaxColour;
    std::int16_t textDirection = HorizDir;
    int textSize = 1;
    std::int16_t x = 0, y = 0;  // current position
};

struct CanvasState {
    Frame frame{};
    // Per row of the frame, the colour all its pixels have, or Mixed where
    // that is not known: a fill of whole rows passes over the rows that are
    // that colour already (most of the legend band below the labels, screen
    // after screen). Every write into a row forgets its colour.
    static constexpr std::int16_t Mixed = -1;
    std::array<std::int16_t, Height> rowColour{};  // all 0: the frame starts black
    std::vector<Text> texts;
    int textsTop = 0, textsBottom = -1;  // the rows of the texts' corners, where there are any
    std::vector<Line> lines;
    DrawingState drawing;
    bool changed = true;  // drawn on since it was last presented (or never presented)
};

struct SessionState {
    SessionState(text::Keyboard& k, std::vector<Probe> p) : keyboard(k), probes(std::move(p)) {}
    text::Keyboard& keyboard;
    std::vector<Probe> probes;
    bool detected = false;
    std::unique_ptr<Device> device;
    bool open = false;
    text::Registration waitHook;  // presents the bound canvas at each wait while the screen is open
    std::string caption;
    ScreenInfo info;  // what the caption was written from
    Readout readout = NoReadout();
    std::optional<ReadoutCell> chosen;  // the keyboard's cell of the readout
    Colours colours = Palette;          // the indices' colours on view
    bool changed = false;               // the caption or the colours, since the device was last shown a frame
    bool drawnAnew = false;             // a screen drawn (or opened) since the device was last shown one
    std::int16_t result = grOk;
};

// The drawing bound now (by the innermost DrawingOn): its session and its
// canvas, both or neither.
struct Bound {
    SessionState* session = nullptr;
    CanvasState* canvas = nullptr;
};

struct Internals {
    static inline Bound bound;

    static SessionState& Of(Session& session) { return *session.state_; }
    static CanvasState& Of(Canvas& canvas) { return *canvas.state_; }
};

// The canvas as after opening the screen: black, no texts or lines, the
// default drawing state.
void ClearCanvas(CanvasState& canvas);

}  // namespace graph
