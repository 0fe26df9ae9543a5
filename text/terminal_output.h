// Console output to a terminal: text as it is, the screen cleared and the PC
// console's colours written as control sequences. The process's own terminal
// and the terminal in the web page both write through it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/console.h"

namespace text {

class TerminalOutput final : public Output {
public:
    // `trueColour`: the colours as exact RGB (the terminal announces 24-bit
    // colour), else as the 256-colour set's fixed entries, which no theme
    // remaps. `write` takes the bytes and says whether they went out.
    TerminalOutput(bool trueColour, std::function<bool(std::string_view)> write)
        : trueColour_(trueColour), write_(std::move(write)) {}
    bool Write(std::string_view text) override { return write_(text); }
    bool ClearScreen() override;
    bool SetBackground(int colour) override;
    bool ResetColours() override;
    // The colours in force written again, on a terminal taken back after it
    // was given away (its attributes were reset then).
    bool WriteColours() { return Write(Sgr()); }

private:
    std::string Sgr() const;
    bool trueColour_;
    std::function<bool(std::string_view)> write_;
    int background_ = 0;
};

}  // namespace text
