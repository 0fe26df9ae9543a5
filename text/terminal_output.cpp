/*
 * Turns the console's clear and colour requests into control sequences for the write callback; the
 * background index is the only colour state kept, and Sgr rebuilds the whole sequence from it.
 */
#include "text/terminal_output.h"

#include "common/pc_colours.h"
#include "text/control_sequences.h"

namespace text {

bool TerminalOutput::ClearScreen() { return Write(std::string(CursorHome) + std::string(EraseScreen)); }

bool TerminalOutput::SetBackground(int colour) {
    // Masked to 0..7, the range of both colour tables (9 becomes 1), and stored before the write,
    // so WriteColours repeats it even if this write fails.
    background_ = colour & 7;
    return Write(Sgr());
}

bool TerminalOutput::ResetColours() {
    background_ = 0;
    return Write(Sgr());
}

std::string TerminalOutput::Sgr() const {
    // The eight background colours of the text console, and light grey text.
    using pc_colours::Palette;
    // Indexed in PC order, blue before red: entry 4 is 124 = 16 + 36 * 3, pure red in the colour
    // cube.
    static const int indexed[8] = {16, 19, 34, 37, 124, 127, 130, 248};  // the same in the 256-colour set
    const auto& fg = Palette[pc_colours::LightGrey];
    const auto& bg = Palette[static_cast<std::size_t>(background_)];
    const std::string foreground =
        trueColour_ ? DirectColour(fg.r, fg.g, fg.b) : IndexedColour(indexed[pc_colours::LightGrey]);
    const std::string background = trueColour_ ? DirectColour(bg.r, bg.g, bg.b) : IndexedColour(indexed[background_]);
    return SelectGraphicRendition(std::string(ResetParameter) + ";" + std::string(ForegroundParameter) + foreground +
                                  ";" + std::string(BackgroundParameter) + background);
}

}  // namespace text
