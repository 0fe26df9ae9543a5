// A picture encoding that fails, on a pseudo-terminal: the picture comes in
// the next form that can show it (a kitty or sixel image gives way to text
// cells), or, where text cells fail, the program ends with run-time error 101;
// either way the terminal is left as it was found.
#include <gtest/gtest.h>

#include <termios.h>

#include <string>
#include <vector>

#include "pictures/kitty.h"
#include "tests/support/child_process.h"
#include "tests/support/typing.h"
#include "text/control_sequences.h"

namespace {

using support::Choose;
using support::GraphicsChoice;
using support::OnThePty;

// The terminal's replies to the detection's questions: its kind and a text
// area of 1000 x 600 pixels, so that every form leaves a row for the caption.
const std::string KittyReply = "\x1b_Gi=31;OK\x1b\\\x1b[4;600;1000t\x1b[?62;c";
const std::string SixelReply = "\x1b[4;600;1000t\x1b[?62;4c";
const std::string PlainReply = "\x1b[4;600;1000t\x1b[?1;2c";

struct FaultCase {
    const char* name;
    std::vector<std::string> faults;  // the helper's arguments
    std::string reply;
    // The form of each of option 4's screens shown: 'K' a kitty image, 'S' a
    // sixel image, 'T' text cells; fewer than four where the program ends.
    std::string forms;
    int status;  // 0: the menu came back and option 0 ended it
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// The form of the picture in what one screen wrote.
char FormOf(const std::string& shown) {
    const bool kitty = shown.find("\x1b_Ga=T") != std::string::npos;
    const bool sixel = shown.find(text::DeviceControlString) != std::string::npos;
    const bool cells = shown.find("\x1b[1;1H") != std::string::npos && shown.find("\xe2\x96\x80") != std::string::npos;
    if (kitty + sixel + cells != 1) return '?';
    return kitty ? 'K' : sixel ? 'S' : 'T';
}

// What each way out leaves: the text screen back with the cursor shown, the
// title given back, the modes the terminal had.
void ExpectRestored(const support::PtyChild& p, const std::string& out) {
    const auto lastOf = [&](std::string_view s) { return out.rfind(s); };
    ASSERT_NE(lastOf(text::EnterAlternateScreen), std::string::npos);
    EXPECT_NE(lastOf(text::LeaveAlternateScreen), std::string::npos);
    EXPECT_GT(lastOf(text::LeaveAlternateScreen), lastOf(text::EnterAlternateScreen));
    EXPECT_NE(lastOf(text::ShowCursor), std::string::npos);
    EXPECT_GT(lastOf(text::ShowCursor), lastOf(text::HideCursor));
    EXPECT_NE(lastOf(text::GiveTitleBack), std::string::npos);
    EXPECT_GT(lastOf(text::GiveTitleBack), lastOf(text::TakeTitle));
    const termios now = p.Modes(), then = p.ModesAtStart();
    EXPECT_EQ(now.c_lflag, then.c_lflag);
    EXPECT_EQ(now.c_iflag, then.c_iflag);
    EXPECT_EQ(now.c_oflag, then.c_oflag);
    EXPECT_TRUE(now.c_lflag & ICANON);
    EXPECT_TRUE(now.c_lflag & ECHO);
}

class EncodingFault : public testing::TestWithParam<FaultCase> {};

TEST_P(EncodingFault, NextFormOrTheErrorReportAndTheTerminalRestored) {
    const FaultCase& c = GetParam();
    std::vector<std::string> command = {FT_ENCODING_FAULT_CHILD};
    command.insert(command.end(), c.faults.begin(), c.faults.end());
    support::PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {}, command);
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('4'), c.reply), "");

    std::string forms;
    std::size_t from = p.Shown().size();
    for (std::size_t k = 0; k < c.forms.size(); ++k) {
        // The caption is written last, after the picture.
        const std::string caption = "Phase Contrast - screen " + std::to_string(k + 1) + " of 4";
        ASSERT_TRUE(p.Expect(caption)) << caption;
        const std::string screen = p.Shown().substr(from);
        from = p.Shown().size();
        forms += FormOf(screen);
        // An image that gives way to text cells is taken off the screen first.
        if (forms.back() == 'T' && (k == 0 ? c.reply == KittyReply : forms[k - 1] == 'K')) {
            EXPECT_NE(screen.find(screens::KittyDeleteImage() + std::string(text::CursorHome) +
                                  std::string(text::EraseScreen)),
                      std::string::npos)
                << "screen " << k + 1;
        }
        p.Type("\r");
    }
    EXPECT_EQ(forms, c.forms);
    if (c.status == 0) {
        ASSERT_TRUE(p.Expect("Option:  "));
        p.Type("0\r");
    }
    const support::Finished f = p.Wait();
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, c.status);
    if (c.status != 0) {
        // The report on the text screen, after the picture has gone, and no
        // further screen shown.
        const std::size_t report = f.out.rfind("Runtime error 101 at ");
        ASSERT_NE(report, std::string::npos) << f.out.substr(f.out.size() > 300 ? f.out.size() - 300 : 0);
        EXPECT_GT(report, f.out.rfind(text::LeaveAlternateScreen));
        EXPECT_EQ(f.out.find("screen " + std::to_string(c.forms.size() + 1) + " of 4"), std::string::npos);
    }
    EXPECT_EQ(Count(f.out, "\x1b_Ga=T"), Count(c.forms, "K"));
    ExpectRestored(p, f.out);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalScreen, EncodingFault,
    testing::Values(
        // Without faults, as the terminal said it can.
        FaultCase{"KittyWithoutFault", {}, KittyReply, "KKKK", 0},
        FaultCase{"SixelWithoutFault", {}, SixelReply, "SSSS", 0},
        FaultCase{"TextCellsWithoutFault", {}, PlainReply, "TTTT", 0},
        // An image that fails: text cells for the rest of the run.
        FaultCase{"KittyStreamFails", {"kitty-stream"}, KittyReply, "TTTT", 0},
        FaultCase{"KittyStreamFailsOnScreen2", {"kitty-stream", "1"}, KittyReply, "KTTT", 0},
        FaultCase{"KittyFails", {"kitty"}, KittyReply, "TTTT", 0},
        FaultCase{"KittyFailsOnScreen3", {"kitty", "2"}, KittyReply, "KKTT", 0},
        FaultCase{"SixelFails", {"sixel"}, SixelReply, "TTTT", 0},
        FaultCase{"SixelFailsOnScreen4", {"sixel", "3"}, SixelReply, "SSST", 0},
        // Text cells that fail: run-time error 101.
        FaultCase{"TextCellsFail", {"text-cells"}, PlainReply, "", 101},
        FaultCase{"TextCellsFailOnScreen3", {"text-cells", "2"}, PlainReply, "TT", 101},
        FaultCase{"KittyThenTextCellsFail", {"kitty", "text-cells"}, KittyReply, "", 101},
        FaultCase{"KittyThenTextCellsFailOnScreen2", {"kitty-stream", "text-cells", "1"}, KittyReply, "K", 101},
        FaultCase{"SixelThenTextCellsFail", {"sixel", "text-cells"}, SixelReply, "", 101}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
