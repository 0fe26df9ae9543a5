// The program stopped and continued as a job of the shell: SIGTSTP gives the
// terminal back as on exit, then stops; SIGCONT takes it again and shows what
// was on view. On a pseudo-terminal (the job's modes and bytes read from the
// far side) and in a tmux pane with a real shell.
#include <gtest/gtest.h>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/typing.h"

namespace {

using support::Choose;
using support::CommandOutput;
using support::Eventually;
using support::GraphicsChoice;
using support::InThePane;
using support::OnThePty;
using support::PtyChild;

const std::string GiveTitleBack = "\x1b[23;0t";
const std::string TakeTitle = "\x1b[22;0t\x1b]0;fourier-tutor\x07";
const std::string ProgramTitle = "\x1b]0;fourier-tutor\x07";
const std::string ResetAttributes = "\x1b[0m";
// The picture's screen, with the mouse reported while it is shown.
const std::string LeavePicture = "\x1b[?1003l\x1b[?1006l\x1b[?25h\x1b[?1049l";
const std::string EnterPicture = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J\x1b[?1003h\x1b[?1006h";
const std::string Caption = "Phase Contrast - screen 1 of 4";

constexpr tcflag_t Cooked = ICANON | ECHO;

// The first selection of colours the program wrote: the console's colours.
std::string FirstColours(const std::string& shown) {
    const auto at = shown.find("\x1b[0;38;");
    if (at == std::string::npos) return "";
    return shown.substr(at, shown.find('m', at) + 1 - at);
}

// What a terminal shows of the bytes: control sequences (CSI, OSC) left out.
std::string Visible(const std::string& bytes) {
    std::string out;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == '\x1b' && k + 1 < bytes.size() && bytes[k + 1] == '[') {
            k += 2;
            while (k < bytes.size() && !(bytes[k] >= 0x40 && bytes[k] <= 0x7e)) ++k;
        } else if (bytes[k] == '\x1b' && k + 1 < bytes.size() && bytes[k + 1] == ']') {
            while (k < bytes.size() && bytes[k] != '\x07') ++k;
        } else {
            out += bytes[k];
        }
    }
    return out;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

struct SuspendCase {
    const char* name;
    bool picture;       // option 4's first screen on view, else the menu
    std::string reply;  // the terminal's answer to the graphics query (none: text cells)
    int stop;           // SIGTSTP, or SIGSTOP, which the program cannot see
};

void PrintTo(const SuspendCase& c, std::ostream* os) { *os << c.name; }

class SuspendedOnAPty : public testing::TestWithParam<SuspendCase> {};

TEST_P(SuspendedOnAPty, GivesTheTerminalBackAndTakesItAgain) {
    const SuspendCase& c = GetParam();
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {"COLORTERM=truecolor"}, {}, true);
    ASSERT_TRUE(p.Expect("Option:  "));
    const std::string colours = FirstColours(p.Shown());
    ASSERT_FALSE(colours.empty());
    std::string picture;  // the picture's bytes as first drawn
    if (c.picture) {
        ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('4'), c.reply), "");
        ASSERT_TRUE(p.Expect(Caption));
        ASSERT_TRUE(p.Idle());
        const auto at = p.Shown().rfind(EnterPicture);
        ASSERT_NE(at, std::string::npos);
        picture = p.Shown().substr(at + EnterPicture.size());
        ASSERT_NE(picture.find(Caption), std::string::npos);
    } else {
        ASSERT_TRUE(p.Idle());
    }
    const termios raw = p.Modes();
    ASSERT_EQ(raw.c_lflag & (Cooked | ISIG), 0u);
    const std::size_t mark = p.Shown().size();

    // Stopped: the terminal as on exit (normal screen, cursor shown, the
    // modes of the start) before the process stops.
    const std::string giveBack = (c.picture ? LeavePicture : "") + ResetAttributes + GiveTitleBack;
    p.Signal(c.stop);
    if (c.stop == SIGTSTP) {
        ASSERT_TRUE(p.Expect(giveBack));
    }
    ASSERT_TRUE(Eventually([&] { return p.Stopped(); }));
    if (c.stop == SIGTSTP) {
        EXPECT_EQ(p.Modes().c_lflag, p.ModesAtStart().c_lflag);
        EXPECT_EQ(p.Modes().c_iflag, p.ModesAtStart().c_iflag);
        EXPECT_EQ(p.Modes().c_lflag & Cooked, Cooked);
    } else {
        EXPECT_EQ(p.Modes().c_lflag & Cooked, 0u);  // nothing could give it back
        p.SetModes(p.ModesAtStart());               // the shell's own modes, as a shell resets them
    }

    // Continued: the program's modes, title and colours again, the picture as
    // it was drawn.
    p.Signal(SIGCONT);
    ASSERT_TRUE(Eventually([&] { return !p.Stopped(); }));
    ASSERT_TRUE(p.Idle());
    const std::string takeAgain = (c.stop == SIGTSTP ? TakeTitle : ProgramTitle) + colours;
    const std::string expected =
        (c.stop == SIGTSTP ? giveBack : "") + takeAgain + (c.picture ? EnterPicture + picture : "");
    EXPECT_EQ(p.Shown().substr(mark), expected);
    const termios again = p.Modes();
    EXPECT_EQ(again.c_lflag, raw.c_lflag);
    EXPECT_EQ(again.c_iflag, raw.c_iflag);

    // Keys are raw: not echoed by the terminal, and Ctrl-Z (byte 26) is a key
    // that stops nothing.
    std::size_t typed = p.Shown().size();
    p.Type("\x1a");
    ASSERT_TRUE(p.Idle());
    EXPECT_FALSE(p.Stopped());
    EXPECT_EQ(p.Shown().substr(typed), "");
    if (c.picture) {
        p.Type("x");
        ASSERT_TRUE(p.Idle());
        EXPECT_EQ(p.Shown().substr(typed), "");  // the picture is not written over
        p.Type("\r");
        ASSERT_TRUE(p.Expect("Phase Contrast - screen 2 of 4"));
        ASSERT_TRUE(p.Idle());
        p.Type("\x1b");
        ASSERT_TRUE(p.Expect("Option:  "));
        ASSERT_TRUE(p.Idle());
        typed = p.Shown().size();
    }
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(Visible(f.out.substr(typed)), "0\r\n") << "echoed once, by the program";
}

INSTANTIATE_TEST_SUITE_P(JobControl, SuspendedOnAPty,
                         testing::Values(SuspendCase{"AtTheMenu", false, "", SIGTSTP},
                                         SuspendCase{"AtTheMenuStoppedFromOutside", false, "", SIGSTOP},
                                         SuspendCase{"PictureOfTextCells", true, "", SIGTSTP},
                                         SuspendCase{"PictureOfTextCellsStoppedFromOutside", true, "", SIGSTOP},
                                         SuspendCase{"PictureInSixel", true, "\x1b[4;600;1000t\x1b[?62;4c", SIGTSTP},
                                         SuspendCase{"PictureInKittyGraphics", true,
                                                     "\x1b_Gi=31;OK\x1b\\\x1b[4;600;1000t\x1b[?62;c", SIGTSTP}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop while a picture waits for a terminal that has stopped reading: taken
// at once, the picture cut short (its string closed), and drawn again whole on
// continuing. The sixel image at sixteen times the size (over 100 kB) is far
// larger than all a pseudo-terminal holds (some 12 kB), so its write cannot
// end before the test reads.
TEST(JobControl, StopWhileAPictureWaitsForTheTerminal) {
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {"COLORTERM=truecolor"}, {}, true);
    ASSERT_TRUE(p.Expect("Option:  "));
    const std::string colours = FirstColours(p.Shown());
    p.Type("4\r");
    ASSERT_TRUE(p.Expect("\x1b[c"));
    const std::size_t mark = p.Shown().size();
    const std::string reply = "\x1b[4;8000;10240t\x1b[?62;4c";
    p.Type(reply);
    // The picture's write has begun and waits for the terminal: the terminal
    // holds all it can, and the program sleeps in its write. (Any byte unread
    // is not enough: the stop could come before the picture began.)
    ASSERT_TRUE(Eventually([&] { return p.OutputFull() && p.Sleeping(); }));
    p.Signal(SIGTSTP);
    const std::string giveBack = LeavePicture + ResetAttributes + GiveTitleBack;
    ASSERT_TRUE(p.Expect(giveBack));
    ASSERT_TRUE(Eventually([&] { return p.Stopped(); }));
    const std::string cut = p.Shown().substr(mark);
    const auto image = cut.find("\x1bP");
    ASSERT_NE(image, std::string::npos);
    EXPECT_EQ(cut.find(Caption), std::string::npos) << "the picture was written to its end";
    EXPECT_EQ(cut.substr(cut.size() - giveBack.size() - 2), "\x1b\\" + giveBack);
    EXPECT_EQ(cut.find("\x1b\\", image), cut.size() - giveBack.size() - 2) << "one string, closed at the stop";

    const std::size_t stopped = p.Shown().size();
    p.Signal(SIGCONT);
    ASSERT_TRUE(p.Expect(Caption));
    ASSERT_TRUE(p.Idle());
    const std::string again = p.Shown().substr(stopped);
    ASSERT_GT(again.size(), 100000u) << "a picture larger than the terminal holds";
    const std::string start = TakeTitle + colours + EnterPicture;
    EXPECT_EQ(again.substr(0, start.size()), start);
    EXPECT_EQ(Count(again, "\x1bP"), 1u);
    EXPECT_EQ(Count(again, "\x1b\\"), 1u);
    EXPECT_LT(again.find("\x1b\\"), again.find(Caption));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// ---- A stop at the moment the picture is left -------------------------------

// The state the private modes written so far leave a terminal in.
struct ScreenModes {
    bool alternate = false;  // the alternate screen
    bool cursor = true;      // the cursor shown
    bool mouse = false;      // the mouse reported (either of its modes)
};

ScreenModes ModesAfter(const std::string& bytes) {
    ScreenModes m;
    bool motion = false, sgr = false;
    for (std::size_t at = bytes.find("\x1b[?"); at != std::string::npos; at = bytes.find("\x1b[?", at + 1)) {
        std::size_t end = at + 3;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
        if (end == bytes.size() || (bytes[end] != 'h' && bytes[end] != 'l')) continue;
        const bool on = bytes[end] == 'h';
        for (std::size_t p = at + 3; p < end;) {
            const std::size_t semicolon = std::min(bytes.find(';', p), end);
            const std::string mode = bytes.substr(p, semicolon - p);
            if (mode == "1049") m.alternate = on;
            if (mode == "25") m.cursor = on;
            if (mode == "1003") motion = on;
            if (mode == "1006") sgr = on;
            p = semicolon + 1;
        }
    }
    m.mouse = motion || sgr;
    return m;
}

// What the terminal was left in when the job stopped, from the bytes written before.
std::string Described(const ScreenModes& m) {
    return std::string(m.alternate ? "alternate screen" : "text screen") +
           (m.cursor ? ", cursor shown" : ", cursor hidden") + (m.mouse ? ", mouse reported" : ", no mouse reports");
}
const std::string GivenBack = "text screen, cursor shown, no mouse reports";

// The last screen of option 4 on view, in text cells: the next Enter leaves the picture.
void ToTheLastScreen(PtyChild& p, bool detect) {
    p.Type("4\r");
    if (detect) {
        ASSERT_TRUE(p.Expect("\x1b[c"));
        p.Type("\x1b[?62;22c");
    }
    for (int screen = 1; screen <= 4; ++screen) {
        ASSERT_TRUE(p.Expect("Phase Contrast - screen " + std::to_string(screen) + " of 4"));
        ASSERT_TRUE(p.Idle());
        if (screen < 4) p.Type("\r");
    }
}

// The Enter that ends option 4 leaves the picture, and a stop comes at that
// moment: as the Enter is typed (the program may still be on the picture),
// the instant the program has read it, or while it is leaving, the terminal
// having stopped taking bytes (its flow control) as the Enter was read, so
// that the program waits in the middle of leaving until the stop is noted.
// Wherever it falls the job stops with the text screen given back whole,
// never with the picture's modes on, run after run.
enum class Moment { Typed, Read, Leaving };

void StopAt(PtyChild& p, Moment moment) {
    const long long read = p.BytesRead();
    if (moment == Moment::Leaving) p.HoldOutput(true);
    p.Type("\r");
    if (moment == Moment::Read) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (p.BytesRead() == read && std::chrono::steady_clock::now() < until) {}
    }
    if (moment == Moment::Leaving) {
        // The Enter is read, and the program waits to write what follows it.
        ASSERT_TRUE(Eventually([&] { return p.BytesRead() > read && p.Sleeping(); }));
    }
    const long long noted = p.BytesRead();
    p.Signal(SIGTSTP);
    if (moment == Moment::Leaving) {
        // The stop is noted: the program has read its wake-up byte and waits again.
        ASSERT_TRUE(Eventually([&] { return p.BytesRead() > noted && p.Sleeping(); }));
        p.HoldOutput(false);
    }
}

TEST(JobControl, AStopAtTheMomentThePictureIsLeft) {
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {"COLORTERM=truecolor"}, {}, true);
    ASSERT_TRUE(p.Expect("Option:  "));
    constexpr Moment Moments[] = {Moment::Typed, Moment::Read, Moment::Leaving};
    constexpr const char* Names[] = {"as the Enter is typed", "once it is read", "while the picture is left"};
    for (int run = 0; run < 200; ++run) {
        const int m = run % 3;
        SCOPED_TRACE("run " + std::to_string(run) + ", the stop " + Names[m]);
        ToTheLastScreen(p, run == 0);
        ASSERT_FALSE(HasFatalFailure());
        const std::size_t typed = p.Shown().size();
        StopAt(p, Moments[m]);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(p.Expect(ResetAttributes + GiveTitleBack));
        ASSERT_TRUE(Eventually([&] { return p.Stopped(); }));
        ASSERT_EQ(Described(ModesAfter(p.Shown())), GivenBack);
        ASSERT_EQ(p.Modes().c_lflag & Cooked, Cooked);
        // Continued, on the picture or at the menu (which may have come
        // before the stop): the Enter brings the menu back.
        p.Signal(SIGCONT);
        ASSERT_TRUE(Eventually([&] { return p.Idle() && p.Shown().find("Option:  ", typed) != std::string::npos; }));
        ASSERT_EQ(Described(ModesAfter(p.Shown())), GivenBack);
    }
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// ---- In a tmux pane, under a shell with job control ------------------------

struct PaneCase {
    const char* name;
    bool picture;
};

void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

class SuspendedInTmux : public testing::TestWithParam<PaneCase> {};

TEST_P(SuspendedInTmux, ThePromptOnTheTextScreenThenTheProgramBack) {
    const PaneCase& c = GetParam();
    if (!support::Have("tmux") || !support::Have("bash")) GTEST_SKIP() << "tmux or bash is not installed";
    // A server of its own for each run: one being killed takes no new session.
    static int runs = 0;
    const std::string tmux =
        "tmux -L fourier-tutor-job-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + " -f /dev/null ";
    struct Server {
        std::string tmux, socket;
        ~Server() {
            CommandOutput(tmux + "kill-server 2>/dev/null");
            if (!socket.empty()) ::unlink(socket.c_str());  // the server leaves it behind
        }
    } server{tmux, ""};
    // bash without line editing reads its commands in the terminal's own modes.
    const std::string started =
        CommandOutput(tmux + "new-session -d -x 100 -y 40 'env -u DISPLAY -u WAYLAND_DISPLAY COLORTERM=truecolor " +
                      "PS1=\"job-shell> \" bash --norc --noprofile --noediting -i' 2>&1");
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    const auto coloured = [&] { return CommandOutput(tmux + "capture-pane -p -e 2>/dev/null"); };
    const auto pane = [&](const std::string& format) {
        std::string v = CommandOutput(tmux + "display-message -p '" + format + "' 2>/dev/null");
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    };
    server.socket = pane("#{socket_path}");
    const auto modes = [&] { return CommandOutput("stty -a -F " + pane("#{pane_tty}") + " 2>&1"); };
    const auto cooked = [&] {
        const std::string m = modes();
        return m.find("-icanon") == std::string::npos && m.find(" icanon") != std::string::npos &&
               m.find("-echo ") == std::string::npos && m.find(" echo ") != std::string::npos;
    };
    const auto raw = [&] {
        const std::string m = modes();
        return m.find("-icanon") != std::string::npos && m.find("-echo ") != std::string::npos &&
               m.find("-isig") != std::string::npos;
    };
    ASSERT_TRUE(Eventually([&] { return plain().find("job-shell>") != std::string::npos; })) << started << plain();
    CommandOutput(tmux + "send-keys '" + support::ProgramPath() + "' Enter");
    ASSERT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; }));
    if (c.picture) {
        EXPECT_EQ(Choose(InThePane(tmux), GraphicsChoice('4')), "");
        ASSERT_TRUE(Eventually([&] { return plain().find(Caption) != std::string::npos; }));
    }
    ASSERT_TRUE(Eventually(raw)) << modes();
    const std::string onView = coloured();
    EXPECT_EQ(pane("#{alternate_on}#{cursor_flag}"), c.picture ? "10" : "01");

    // The program is the shell's child, in the foreground.
    std::string pid = CommandOutput("pgrep -P " + pane("#{pane_pid}"));
    while (!pid.empty() && pid.back() == '\n') pid.pop_back();
    ASSERT_FALSE(pid.empty());
    CommandOutput("kill -TSTP " + pid);
    ASSERT_TRUE(Eventually([&] { return plain().find("Stopped") != std::string::npos; })) << plain();
    // The shell's prompt on the normal screen, the cursor shown, cooked modes.
    EXPECT_TRUE(Eventually([&] { return pane("#{alternate_on}#{cursor_flag}") == "01"; }))
        << pane("#{alternate_on}#{cursor_flag}");
    EXPECT_TRUE(Eventually(cooked)) << modes();
    if (c.picture) {
        EXPECT_EQ(plain().find(Caption), std::string::npos);
    }

    CommandOutput(tmux + "send-keys fg Enter");
    EXPECT_TRUE(Eventually([&] { return pane("#{alternate_on}#{cursor_flag}") == (c.picture ? "10" : "01"); }));
    EXPECT_TRUE(Eventually(raw)) << modes();
    if (c.picture) {
        // The same picture, cell for cell and colour for colour.
        EXPECT_TRUE(Eventually([&] { return coloured() == onView; }));
        CommandOutput(tmux + "send-keys Enter");
        ASSERT_TRUE(Eventually([&] { return plain().find("Phase Contrast - screen 2 of 4") != std::string::npos; }));
        CommandOutput(tmux + "send-keys Escape");
        ASSERT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; }));
    }
    CommandOutput(tmux + "send-keys 0 Enter");
    ASSERT_TRUE(Eventually([&] { return ::access(("/proc/" + pid).c_str(), F_OK) != 0; })) << plain();
    CommandOutput(tmux + "send-keys 'echo status=$?' Enter");
    EXPECT_TRUE(Eventually([&] { return plain().find("status=0") != std::string::npos; })) << plain();
    if (!c.picture) {
        // "0" Enter echoed once, by the program, on the line after the shell's "fg".
        const std::string text = plain();
        const std::string fgLine = "job-shell> fg\n";
        const auto fg = text.find(fgLine);
        ASSERT_NE(fg, std::string::npos) << text;
        const auto next = text.find('\n', fg + fgLine.size());
        EXPECT_EQ(text.substr(next + 1, text.find('\n', next + 1) - next - 1), "0") << text;
    }
}

INSTANTIATE_TEST_SUITE_P(JobControl, SuspendedInTmux,
                         testing::Values(PaneCase{"AtTheMenu", false}, PaneCase{"PictureOfTextCells", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
