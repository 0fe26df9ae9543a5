#include "text/terminal_output.h"

#include "text/control_sequences.h"

namespace text {

bool TerminalOutput::ClearScreen() { return Write(std::string(CursorHome) + std::string(EraseScreen)); }

bool TerminalOutput::SetBackground(int colour) {
    background_ = colour & 7;
    return Write(Sgr());
}

bool TerminalOutput::ResetColours() {
    background_ = 0;
    return Write(Sgr());
}

std::string TerminalOutput::Sgr() const {
    // The eight background colours of the text console, and light grey text.
    static const unsigned char rgb[8][3] = {{0, 0, 0},   {0, 0, 170},   {0, 170, 0},  {0, 170, 170},
                                            {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170}};
    static const int indexed[8] = {16, 19, 34, 37, 124, 127, 130, 248};  // the same in the 256-colour set
    const auto* bg = rgb[background_];
    const std::string foreground = trueColour_ ? DirectColour(170, 170, 170) : IndexedColour(248);
    const std::string background = trueColour_ ? DirectColour(bg[0], bg[1], bg[2]) : IndexedColour(indexed[background_]);
    return SelectGraphicRendition(std::string(ResetParameter) + ";" + std::string(ForegroundParameter) + foreground +
                                  ";" + std::string(BackgroundParameter) + background);
}

}  // namespace text
