// A picture in the terminal's text flow (option 1's, below its lists) as the
// bytes to write, without a terminal: the first where the cursor is, each one
// after it in the place of the one before, so that the flow holds one picture
// however often it is drawn anew.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "graph/screen.h"
#include "screens/terminal_detect.h"
#include "screens/terminal_layout.h"

namespace screens {

// The first `columns` characters of a UTF-8 text (one column each).
std::string FitToColumns(const std::string& text, int columns);

class FlowPictures {
public:
    // `form`: the picture's form as detected (which may be taller than the
    // text area).
    explicit FlowPictures(Graphics form) : form_(form) {}

    // What to write to show the frame (with its texts, as the character plot
    // writes them) and the caption's line `caption` below it (none where it is
    // empty), the cursor then at the start of the line after: an image or the
    // character plot in the form and size terminal_layout::FitFlow gives. An
    // image that fails to encode (it throws) gives way to the character plot,
    // for the rest of the run. After a picture written before, the way back
    // to its top comes first: the cursor to the start of the line, up by the
    // rows it took (terminal_layout::FlowRows), a kitty image there deleted,
    // the screen erased from there down; where those rows are not known, the
    // screen is cleared and the picture comes at its top.
    std::string Bytes(const graph::Frame& frame, std::span<const graph::Text> texts, const std::string& caption,
                      const terminal_layout::Terminal& terminal, const graph::Colours& colours, bool trueColour);

    // The picture written last is no longer on view (the screen closed): the
    // next is written where the cursor is.
    void Forget();

    // Whether a picture has been written since (and is on view).
    bool Written() const { return written_; }

private:
    std::string Encoded(const graph::Frame& frame, std::span<const graph::Text> texts, const terminal_layout::Flow& fit,
                        const graph::Colours& colours, bool trueColour) const;
    // The way back to the top of the picture written last.
    std::string BackToItsTop() const;

    Graphics form_;
    // The picture written last: whether there is one, the form it took, and
    // the rows it took the cursor down by (none where not known).
    bool written_ = false;
    Graphics writtenForm_ = Graphics::TextCells;
    std::optional<int> rows_;
};

}  // namespace screens
