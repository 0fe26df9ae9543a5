/*
 * Turns captured terminal text with SGR colour sequences into a grid of cells, then reads frame
 * pixels back from it. ParsePane walks the bytes once, keeping a current foreground and background
 * that Parameters and Apply update and that each new cell copies. PaneShownAt scales a frame pixel
 * to half a cell and looks up that half's colour in the grid.
 */
#include "tests/support/pane_capture.h"

#include <cstdlib>

#include "graph/screen.h"
#include "pictures/text_cells.h"
#include "tests/support/cell_terminal.h"

namespace support {
namespace {

using Colour = pc_colours::Rgb;

// The added semicolon closes the last number, and an empty field counts as 0: an empty text gives
// {0}, which Apply takes as a full reset.
std::vector<int> Parameters(const std::string& text) {
    std::vector<int> p;
    std::string number;
    for (const char c : text + ";") {
        if (c == ';') {
            p.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else {
            number += c;
        }
    }
    return p;
}

// The colours an SGR sequence's parameters set.
void Apply(const std::vector<int>& p, std::optional<Colour>& fg, std::optional<Colour>& bg) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == 0) fg = bg = std::nullopt;
        else if (p[i] == 39) fg = std::nullopt;
        else if (p[i] == 49) bg = std::nullopt;
        else if ((p[i] == 38 || p[i] == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            (p[i] == 38 ? fg : bg) = Colour{static_cast<std::uint8_t>(p[i + 2]), static_cast<std::uint8_t>(p[i + 3]),
                                            static_cast<std::uint8_t>(p[i + 4])};
            // With the loop's own step this passes all five entries; otherwise a colour component
            // of 0, as in 38;2;0;0;0, would be read as a reset.
            i += 4;
        } else if ((p[i] == 38 || p[i] == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            const CellColour c = ColourOf256(p[i + 2]);
            (p[i] == 38 ? fg : bg) = Colour{c.r, c.g, c.b};
            i += 2;
        }
    }
}

}  // namespace

Pane ParsePane(const std::string& capture) {
    Pane rows(1);
    std::optional<Colour> fg, bg;
    for (std::size_t k = 0; k < capture.size();) {
        const auto c = static_cast<unsigned char>(capture[k]);
        if (c == '\n') {
            rows.emplace_back();
            ++k;
        } else if (c == 0x1b && k + 1 < capture.size() && capture[k + 1] == '[') {
            const auto end = capture.find_first_of("ABCDEFGHJKSTfmhl", k + 2);
            if (end == std::string::npos) break;
            if (capture[end] == 'm') Apply(Parameters(capture.substr(k + 2, end - k - 2)), fg, bg);
            k = end + 1;
        } else {
            // The lead byte gives the length of the UTF-8 character: 0xe2 takes 3 bytes and makes
            // one cell.
            const std::size_t length = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
            rows.back().push_back({capture.substr(k, length), fg, bg});
            k += length;
        }
    }
    return rows;
}

ShownAt PaneShownAt(const Pane& pane, int columns, int rows) {
    const screens::CellArea area = screens::TextCellArea(columns, rows);
    // The pane is held by reference, so it must outlive the returned function.
    return [&pane, area](FramePoint p) -> std::optional<Colour> {
        const int column = p.x * area.columns / graph::Width;
        // Each row counts as two halves: half 5 is the lower part of row 2, hence its background.
        const int half = p.y * 2 * area.rows / graph::Height;
        const auto row = static_cast<std::size_t>(half / 2);
        if (row >= pane.size() || static_cast<std::size_t>(column) >= pane[row].size()) return std::nullopt;
        const PaneCell& cell = pane[row][static_cast<std::size_t>(column)];
        if (cell.text == " ") return cell.bg;
        if (cell.text != "\xe2\x96\x80") return std::nullopt;
        return half % 2 == 0 ? cell.fg : cell.bg;
    };
}

}  // namespace support
