// A canvas: the 640 x 480 frame the graphics operations draw on, with what is
// drawn on it besides pixels (the texts and the lines, see graph/screen.h) and
// the drawing state (colours, fill, text style). Its owner makes it and binds
// it for the drawing with a screen session (graph::DrawingOn,
// graph/session.h): the plain procedures draw on the canvas bound, and the
// session presents that canvas. Two canvases share nothing.
#pragma once

#include <memory>
#include <span>

#include "graph/screen.h"

namespace graph {

struct CanvasState;
struct Internals;

class Canvas {
public:
    // Black, nothing on it, in the default drawing state, not yet presented.
    // The frame is kept on the heap.
    Canvas();
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // What has been drawn on it so far.
    const Frame& Pixels() const;
    std::span<const Text> Texts() const;
    std::span<const Line> Lines() const;

private:
    friend struct Internals;
    std::unique_ptr<CanvasState> state_;
};

}  // namespace graph
