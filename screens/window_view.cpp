/*
 * Converts between window points, output pixels and frame pixels. Placement gives the rectangle
 * the frame fills; FramePixelAt takes a point back through that rectangle, while CellOutline goes
 * the other way, from frame pixels to a rectangle its caller passes. Title::Text picks the title
 * from the state the header's setters leave.
 */
#include "screens/window_view.h"

#include <algorithm>
#include <cmath>

namespace screens::window_view {

using graph::Height;
using graph::Width;

Rect Placement(int w, int h) {
    int dw, dh;
    if (w >= Width && h >= Height) {
        // Integer division rounds down: an output 2.7 frames wide and 3.1 high gets scale 2. The
        // branch's condition keeps both quotients at least 1.
        const int scale = std::min(w / Width, h / Height);
        dw = Width * scale;
        dh = Height * scale;
    } else {
        const double scale = std::min(static_cast<double>(w) / Width, static_cast<double>(h) / Height);
        // At least 1, so that even a zero output gives no empty rectangle.
        dw = std::max(1, static_cast<int>(std::lround(Width * scale)));
        dh = std::max(1, static_cast<int>(std::lround(Height * scale)));
    }
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

namespace {

// The frame's pixel (0 to size - 1) at output position `at` along one axis of
// the placement, or -1 off it.
int FrameCoordinate(double at, int start, int extent, int size) {
    const double offset = at - start;
    if (offset < 0 || extent <= 0) return -1;
    const auto pixel = static_cast<int>(std::floor(offset * size / extent));
    return pixel < size ? pixel : -1;
}

}  // namespace

std::optional<Point> FramePixelAt(Point point, int windowW, int windowH, int outputW, int outputH) {
    if (windowW <= 0 || windowH <= 0 || point.x < 0 || point.y < 0 || point.x >= windowW || point.y >= windowH)
        return std::nullopt;
    const Rect target = Placement(outputW, outputH);
    // With 100 points on 200 pixels, point 0 lands at 1.0, the middle of the two pixels it covers.
    const double ox = (point.x + 0.5) * outputW / windowW;
    const double oy = (point.y + 0.5) * outputH / windowH;
    const int x = FrameCoordinate(ox, target.x, target.w, Width);
    const int y = FrameCoordinate(oy, target.y, target.h, Height);
    if (x < 0 || y < 0) return std::nullopt;
    return Point{x, y};
}

Outline CellOutline(const Rect& target, const graph::ReadoutRect& cell) {
    // The output pixels the cell's frame pixels cover: from where its first
    // pixel begins to where the pixel after its last begins.
    const auto along = [](int frame, int start, int extent, int size) {
        // Widened before multiplying, so that the product cannot overflow int.
        return start + static_cast<int>(static_cast<long long>(frame) * extent / size);
    };
    const int left = along(cell.left, target.x, target.w, Width);
    const int right = along(cell.right + 1, target.x, target.w, Width);
    const int top = along(cell.top, target.y, target.h, Height);
    const int bottom = along(cell.bottom + 1, target.y, target.h, Height);
    // At most 4, since the 2 * thickness rings must fit the array's 8; scale 6 gives 3 light and 3
    // dark.
    const int thickness = std::clamp(target.w / Width / 2, 1, 4);
    Outline outline{};
    for (int k = 0; k < 2 * thickness; ++k) {
        const Rect rect{left + k, top + k, right - left - 2 * k, bottom - top - 2 * k};
        // A small cell runs out of room early: one 3 pixels wide takes rings of widths 3 and 1,
        // then stops.
        if (rect.w <= 0 || rect.h <= 0) break;
        outline.rings[static_cast<std::size_t>(outline.count++)] = {rect,
                                                                    k < thickness ? std::uint8_t{15} : std::uint8_t{0}};
    }
    return outline;
}

std::string Title::Text() const {
    if (cellLatest_ && chosen_) return graph::CellText(readout_, *chosen_);
    if (pointer_ && !resting_) {
        std::string text = graph::ReadoutAt(readout_, pointer_->x, pointer_->y);
        if (!text.empty()) return text;
    }
    return caption_.empty() ? "fourier-tutor" : caption_;
}

}  // namespace screens::window_view
