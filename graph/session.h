// A screen session, and the binding that the plain procedures draw through.
#pragma once

#include <memory>
#include <vector>

#include "graph/canvas.h"
#include "graph/screen.h"

namespace text {
class Keyboard;
}

namespace graph {

struct SessionState;

// A screen session: the device the graphics screen is shown on, and all that
// goes with showing it but what is drawn (that is a Canvas's). Its detection
// tries the probes in order, once for the session (at the first DetectGraph,
// InitGraph or OpenBesideText), and keeps the first device one returns, for
// as long as the session lasts; without one there is no graphics screen. It
// holds whether the screen is open, the caption with its screen info, the
// readout and the cell chosen on it, the colours on view and the result code
// (GraphResult). While the screen is open, each wait of its keyboard presents
// the canvas bound with it (DrawingOn) where anything has changed since.
//
// Its owner makes it and hands it down: the program's main makes the run's
// one, the export one of its own. A device may end the process from inside
// one of its calls (a lost display ends it through exit()); exit() destroys
// nothing on the stack, so main keeps the session on its stack, where no
// destructor touches the device then. (A session of static storage would be
// destroyed under the device.)
class Session {
public:
    // `keyboard`: the one the devices add their keys to, whose waits present
    // the frame.
    Session(text::Keyboard& keyboard, std::vector<Probe> probes);
    // Closes the screen where it is open, then lets the device go.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The colours on view (as graph::ShowColours and graph::ShownColours for
    // the session bound): for its owner, before any drawing is bound.
    void ShowColours(const Colours& colours);
    const Colours& ShownColours() const;

private:
    friend struct Internals;
    std::unique_ptr<SessionState> state_;
};

// The binding of the plain procedures: while it lasts, InitGraph, Bar,
// OutTextXY and the rest (graph/graph.h) and the procedures of graph/screen.h
// draw on `canvas` and open, caption, present and close the screen of
// `session`. Bindings nest, each for a scope: the one before comes back when
// it goes. With none, nothing is drawn and no screen is found.
class DrawingOn {
public:
    DrawingOn(Session& session, Canvas& canvas);
    ~DrawingOn();
    DrawingOn(const DrawingOn&) = delete;
    DrawingOn& operator=(const DrawingOn&) = delete;

private:
    // The binding it took the place of, given back when it goes.
    SessionState* outerSession_;
    CanvasState* outerCanvas_;
};

}  // namespace graph
