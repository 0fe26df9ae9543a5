#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/terminal_output.h"

namespace {

// Each of the text console's eight background colours, as exact RGB and as
// the 256-colour set's entry, always under light grey text; a colour number
// above 7 is taken modulo 8, and resetting gives black again.
TEST(TerminalOutput, BackgroundsAreTheConsoleColours) {
    struct Case {
        int colour;
        const char* direct;   // the background's RGB parameters
        const char* indexed;  // its entry in the 256-colour set
    };
    const Case cases[] = {
        {0, "0;0;0", "16"},    {1, "0;0;170", "19"},       {2, "0;170;0", "34"},   {3, "0;170;170", "37"},
        {4, "170;0;0", "124"}, {5, "170;0;170", "127"},    {6, "170;85;0", "130"}, {7, "170;170;170", "248"},
        {9, "0;0;170", "19"},  {15, "170;170;170", "248"},
    };
    for (const bool trueColour : {true, false}) {
        std::string written;
        text::TerminalOutput out(trueColour, [&](std::string_view bytes) {
            written = bytes;
            return true;
        });
        const std::string grey = trueColour ? "2;170;170;170" : "5;248";
        const auto sgr = [&](const Case& c) {
            return "\x1b[0;38;" + grey + ";48;" +
                   (trueColour ? "2;" + std::string(c.direct) : "5;" + std::string(c.indexed)) + "m";
        };
        for (const Case& c : cases) {
            ASSERT_TRUE(out.SetBackground(c.colour));
            EXPECT_EQ(written, sgr(c)) << "colour " << c.colour << (trueColour ? ", RGB" : ", 256 colours");
        }
        ASSERT_TRUE(out.ResetColours());
        EXPECT_EQ(written, sgr(cases[0])) << (trueColour ? "RGB" : "256 colours");
    }
}

}  // namespace
