// Where the cells of a terminal lie on the frame of the picture it shows,
// and what its caption's row then says: the mouse reports cells, the
// readout wants frame pixels.
#pragma once

#include <string>

#include "graph/readout.h"
#include "graph/screen.h"
#include "pictures/text_cells.h"

namespace screens {

struct PictureMap {
    enum class Kind { None, Pixels, Cells } kind = Kind::None;
    // Pixels: the text area's size in pixels and in cells, and the picture's
    // size in pixels, its origin at the top-left corner.
    long long pixelWidth = 0, pixelHeight = 0, columns = 0, rows = 0, width = 0, height = 0;
    // Cells: the text-cell picture's area.
    CellArea area{0, 0};
    bool operator==(const PictureMap&) const = default;

    // The frame pixel under a cell (counted from 0), false where the cell
    // shows no part of the frame: for an image, the pixel under the cell's
    // centre; for text cells, the middle of the block of the frame it shows.
    bool FramePoint(int column, int row, int& x, int& y) const {
        if (column < 0 || row < 0) return false;
        if (kind == Kind::Pixels) {
            if (column >= columns || row >= rows || width <= 0 || height <= 0) return false;
            const long long px = ((2 * column + 1) * pixelWidth) / (2 * columns);
            const long long py = ((2 * row + 1) * pixelHeight) / (2 * rows);
            if (px >= width || py >= height) return false;
            x = static_cast<int>(px * graph::Width / width);
            y = static_cast<int>(py * graph::Height / height);
            return true;
        }
        if (kind == Kind::Cells) {
            if (column >= area.columns || row >= area.rows) return false;
            x = (2 * column + 1) * graph::Width / (2 * area.columns);
            y = (2 * row + 1) * graph::Height / (2 * area.rows);
            return true;
        }
        return false;
    }
};

// What the caption's row says with the mouse over a cell (from 0): the
// readout of the frame pixel under it, or the screen's caption where that is
// empty or the cell shows no part of the frame.
inline std::string PointerText(const PictureMap& map, const graph::Readout& readout, const std::string& caption,
                               int column, int row) {
    int x = 0, y = 0;
    std::string text;
    if (map.FramePoint(column, row, x, y)) text = graph::ReadoutAt(readout, x, y);
    return text.empty() ? caption : text;
}

// The bytes that write `text` on the caption's row (from 1) of a terminal
// `columns` wide: its first characters, one column each, the rest of the row
// erased; nothing for row 0.
std::string CaptionRowBytes(int row, int columns, const std::string& text);

}  // namespace screens
