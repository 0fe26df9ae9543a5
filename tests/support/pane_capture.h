// A tmux pane as `capture-pane -p -e` gives it: its cells row by row, each
// with its character and colours (the 24-bit and the 256-colour forms of SGR
// 38 and 48), and what a picture of text cells in it shows at a pixel of the
// frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/pc_colours.h"
#include "tests/support/level_colours.h"

namespace support {

struct PaneCell {
    std::string text;                       // the character, as UTF-8
    std::optional<pc_colours::Rgb> fg, bg;  // none: the terminal's default
};
using Pane = std::vector<std::vector<PaneCell>>;

Pane ParsePane(const std::string& capture);

// The colour the pane's text-cell picture, drawn on its first `rows` rows of
// `columns` (screens::TextCellArea), shows at a pixel of the frame: the half of
// the cell over it, an upper half block's foreground above and its background
// below (a blank's background both); none where a character stands or the
// default colours show.
ShownAt PaneShownAt(const Pane& pane, int columns, int rows);

}  // namespace support
