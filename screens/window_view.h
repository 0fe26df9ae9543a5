// How the window shows the frame and what its title says, apart from the
// window itself: where the frame lies in the window's output, which frame
// pixel a point of the window is over, the outline of the chosen cell, and
// the title the pointer, the keyboard's cell and the caption decide.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "graph/readout.h"
#include "graph/screen.h"

namespace screens::window_view {

// A rectangle of the window's output pixels (or of its points): its top-left
// corner and its size.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// Where the frame goes in an output of w x h pixels: centred, at the largest
// integer scale that fits, or scaled down keeping its proportions when even
// scale 1 does not fit; the rest stays black.
Rect Placement(int w, int h);

// The frame pixel under a point of the window (in the window's own points,
// as the pointer's position comes), for a window of windowW x windowH points
// whose output is outputW x outputH pixels (more than its points on a HiDPI
// desktop): the point's centre taken to the output, then through the
// frame's placement there. Nothing where the point is off the picture (the
// black bars around it, outside the window).
std::optional<Point> FramePixelAt(Point point, int windowW, int windowH, int outputW, int outputH);

// The outline of a cell (its frame pixels, both corners included) on the
// frame placed at `target` in the output: rings of one output pixel each,
// just inside the pixels the cell covers there, the outer ones light and the
// inner ones dark, so that one of the two shows on every level's colour.
// Thicker at larger scales: about a pixel of the frame in all.
struct Ring {
    Rect rect;
    std::uint8_t colour;  // of the 16
};
struct Outline {
    std::array<Ring, 8> rings;
    int count;
};
Outline CellOutline(const Rect& target, const graph::ReadoutRect& cell);

// The window's title: the caption of the screen on view, or what is read out
// where the pointer or the keyboard last pointed. The later of the two
// decides: the pointer over a cell or a swatch gives its text, elsewhere on
// the window (or gone from it) the caption; a cell chosen with the keyboard
// gives that cell's text until the pointer moves. A new readout has no cell
// chosen. A screen drawn anew shows its caption first: the pointer resting
// where it was reads nothing out until it moves. "fourier-tutor" where there
// is no caption.
class Title {
public:
    void Caption(std::string caption) { caption_ = std::move(caption); }
    void TakeReadout(const graph::Readout& readout) {
        readout_ = readout;
        chosen_.reset();
        cellLatest_ = false;
    }
    // A screen drawn anew (graph::Device::NewScreen) is on view.
    void NewScreen() { resting_ = true; }
    // The frame pixel under the pointer, which has moved; nothing where it is
    // off the picture or has left the window.
    void Pointer(std::optional<Point> pixel) {
        pointer_ = pixel;
        cellLatest_ = false;
        resting_ = false;
    }
    // The same where the pointer rests and the picture has moved under it (the
    // window resized): the keyboard's cell, if it came later, still decides.
    void PictureMoved(std::optional<Point> pixel) { pointer_ = pixel; }
    void Chosen(std::optional<graph::ReadoutCell> cell) {
        chosen_ = cell;
        cellLatest_ = cell.has_value();
    }
    const std::optional<graph::ReadoutCell>& ChosenCell() const { return chosen_; }
    const graph::Readout& Readout() const { return readout_; }
    std::string Text() const;

private:
    std::string caption_;
    graph::Readout readout_ = graph::NoReadout();
    std::optional<graph::ReadoutCell> chosen_;
    std::optional<Point> pointer_;
    bool cellLatest_ = false;  // the keyboard's cell came after the pointer's last move
    bool resting_ = false;     // the pointer has not moved since the screen was drawn anew
};

}  // namespace screens::window_view
