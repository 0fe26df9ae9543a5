// The graphics screen inside a terminal: what the terminal says it can show,
// and option 4 in a real multiplexer's pane.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include "display/layout.h"
#include "text/keyboard.h"
#include "graph/screen.h"
#include "screens/terminal_detect.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "pictures/text_cells.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/pane_capture.h"
#include "tests/support/sixel_decoder.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

using screens::Answer;
using screens::Graphics;
using Clock = std::chrono::steady_clock;
using support::Choose;
using support::CommandOutput;
using support::Eventually;
using support::GraphicsChoice;
using support::InThePane;
using support::OnThePty;

struct ReplyCase {
    const char* name;
    std::vector<std::string> chunks;  // as the replies arrive
    Graphics graphics;
    bool complete;
    std::vector<int> keys;  // what is no reply
    int pixelWidth = 0, pixelHeight = 0;
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> Codes(text::Keyboard& kb) {
    std::vector<int> codes;
    while (!kb.Empty()) codes.push_back(kb.Take().code);
    return codes;
}

class Replies : public testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, AreReadAndConsumed) {
    const ReplyCase& c = GetParam();
    text::TerminalKeyDecoder decoder;
    screens::ReplyReader reader(decoder);
    text::Keyboard kb;
    for (const auto& chunk : c.chunks)
        reader.Feed(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size(), kb);
    const Answer& a = reader.Result();
    EXPECT_EQ(reader.Done(), c.complete);
    EXPECT_EQ(a.graphics, c.graphics);
    EXPECT_EQ(Codes(kb), c.keys);
    EXPECT_EQ(a.pixelWidth, c.pixelWidth);
    EXPECT_EQ(a.pixelHeight, c.pixelHeight);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalDetection, Replies,
    testing::Values(
        ReplyCase{"Kitty", {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c"}, Graphics::Kitty, true, {}},
        ReplyCase{"KittyRefused", {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c"}, Graphics::TextCells, true, {}},
        ReplyCase{"KittyReplyToAnotherQuery", {"\x1b_Gi=32;OK\x1b\\\x1b[?62;c"}, Graphics::TextCells, true, {}},
        ReplyCase{"Sixel", {"\x1b[?62;4;6;22c"}, Graphics::Sixel, true, {}},
        ReplyCase{"FourteenIsNotFour", {"\x1b[?64;14;44c"}, Graphics::TextCells, true, {}},
        ReplyCase{"Plain", {"\x1b[?1;2c"}, Graphics::TextCells, true, {}},
        ReplyCase{"SplitAcrossReads", {"\x1b", "[?6", "2;4", "c"}, Graphics::Sixel, true, {}},
        ReplyCase{"PixelSize", {"\x1b[4;700;1200t\x1b[?62c"}, Graphics::TextCells, true, {}, 1200, 700},
        ReplyCase{"KeysAmongReplies", {"ab\x1b[A\x1b[?1;2c"}, Graphics::TextCells, true, {'a', 'b', 0, 72}},
        ReplyCase{"KeysAfterTheLastReply",
                  {"\x1b[?1;2c"
                   "4\r"},
                  Graphics::TextCells,
                  true,
                  {'4', 13}},
        ReplyCase{"NoAttributesYet", {"\x1b_Gi=31;OK\x1b\\"}, Graphics::Kitty, false, {}},
        // Replies longer than any real one are dropped whole, never typed.
        ReplyCase{"OverlongCommandString",
                  {"\x1b_G" + std::string(100000, 'x') +
                   "\x1b\\"
                   "z"},
                  Graphics::TextCells,
                  false,
                  {'z'}},
        ReplyCase{"OverlongControlSequence",
                  {"\x1b[?" + std::string(100000, '4') +
                   "c"
                   "z"},
                  Graphics::TextCells,
                  false,
                  {'z'}},
        // A control character breaks a string or sequence off and is a key:
        // Enter and Ctrl-C get through a broken reply.
        ReplyCase{"BrokenOffByEnter", {"\x1b_Gi=31;O\r", "\x1b[?6\x03"}, Graphics::TextCells, false, {13, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The three questions, byte for byte: the kitty graphics query with its id
// (which the reply must repeat) and the program's title again right after it,
// the text area's pixels, the attributes.
TEST(TerminalDetection, AsksTheThreeQuestions) {
    EXPECT_EQ(screens::Queries(),
              "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
              "\x1b]0;fourier-tutor\x1b\\"
              "\x1b[14t"
              "\x1b[c");
}

// Every way of cutting the replies in two at the end of the detection's wait:
// the late part is taken out of the keys all the same, whenever it comes.
TEST(TerminalDetection, AReplyCutOffByTheWaitNeverBecomesKeys) {
    const std::string replies = "\x1b_Gi=31;OK\x1b\\\x1b[4;600;1000t\x1b[?62;4c";
    for (std::size_t cut = 0; cut <= replies.size(); ++cut) {
        text::TerminalKeyDecoder decoder;
        text::Keyboard kb;
        {
            screens::ReplyReader reader(decoder);
            reader.Feed(reinterpret_cast<const unsigned char*>(replies.data()), cut, kb);
        }
        const std::string late = replies.substr(cut) + "z";
        decoder.Feed(reinterpret_cast<const unsigned char*>(late.data()), late.size(), kb);
        decoder.Flush(kb);
        EXPECT_EQ(Codes(kb), std::vector<int>{'z'}) << "cut after " << cut << " bytes";
    }
}

// A terminal on the far side of a pseudo-terminal that answers the queries
// with `reply` (or says nothing), after `typed` keys from its user, and sends
// `late` once the detection has stopped waiting.
struct DetectCase {
    const char* name;
    std::string typed, reply;
    Graphics graphics;
    bool answered;
    std::string late = "";
    std::string keys = "";  // what reaches the keyboard in the end, after `typed`
};

void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class Detection : public testing::TestWithParam<DetectCase> {};

TEST_P(Detection, OneRoundTripWithinTheWait) {
    const DetectCase& c = GetParam();
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);

    std::string queries;
    std::promise<void> detected;
    std::thread terminal([&, ended = detected.get_future()] {
        // Reads the queries up to the attributes request, then answers.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (queries.find("\x1b[c") == std::string::npos && Clock::now() < deadline) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
                char buf[256];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0) queries.append(buf, static_cast<std::size_t>(n));
            }
        }
        const std::string out = c.typed + c.reply;
        if (!out.empty()) (void)!::write(master, out.data(), out.size());
        if (!c.late.empty() && ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
            (void)!::write(master, c.late.data(), c.late.size());
    });
    text::Keyboard kb;
    text::TerminalKeyDecoder decoder;
    const auto start = Clock::now();
    const Answer a = screens::Detect(slave, slave, 200, kb, decoder);
    const auto took = Clock::now() - start;
    detected.set_value();
    // What comes later goes through the same decoder, as the console's
    // terminal input reads it; "z" ends each late part.
    std::string keys;
    const auto keysIn = [&] {
        while (!kb.Empty()) keys += static_cast<char>(kb.Take().code);
        return keys;
    };
    if (!c.late.empty()) {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (keysIn().find('z') == std::string::npos && Clock::now() < deadline) {
            pollfd p{slave, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            unsigned char buf[256];
            const ssize_t n = ::read(slave, buf, sizeof buf);
            if (n > 0) decoder.Feed(buf, static_cast<std::size_t>(n), kb);
        }
    }
    terminal.join();

    EXPECT_EQ(queries, screens::Queries());
    EXPECT_EQ(a.graphics, c.graphics);
    EXPECT_EQ(a.answered, c.answered);
    // No reply byte reaches the keyboard; the user's keys do.
    EXPECT_EQ(keysIn(), c.typed + c.keys);
    EXPECT_LT(took, std::chrono::seconds(2));
    if (!c.answered) {
        EXPECT_GE(took, std::chrono::milliseconds(150));  // it waited, then gave up
    }
    ::close(master);
    ::close(slave);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalDetection, Detection,
    testing::Values(DetectCase{"Kitty", "", "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", Graphics::Kitty, true},
                    DetectCase{"Sixel", "", "\x1b[4;600;1000t\x1b[?62;4c", Graphics::Sixel, true},
                    DetectCase{"Plain", "", "\x1b[?1;2c", Graphics::TextCells, true},
                    DetectCase{"Silent", "", "", Graphics::TextCells, false},
                    DetectCase{"KeysTypedMeanwhile", "4\r", "\x1b[?1;2c", Graphics::TextCells, true},
                    // The rest of a reply after the wait: still no keys.
                    DetectCase{"AttributesCutOff", "", "\x1b[?62;", Graphics::TextCells, false,
                               "4c"
                               "z",
                               "z"},
                    DetectCase{"GraphicsReplyCutOff", "", "\x1b_Gi=31;O", Graphics::TextCells, false,
                               "K\x1b\\\x1b[?62;c"
                               "z",
                               "z"},
                    DetectCase{"CutOffAfterItsEscape", "", "\x1b", Graphics::TextCells, false,
                               "[?62;4c"
                               "z",
                               "z"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Option 4 in a tmux pane ---------------------------------------------


bool SameColour(const graph::Rgb& a, const graph::Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Whether the pane shows the frame's map cells in their colours: the half cell
// over the centre of every cell of both maps.
bool PaneShows(const support::Pane& pane, const graph::Frame& f, int columns, int rows) {
    const auto area = screens::TextCellArea(columns, rows);
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const int x = layout::ImageLeft(side) + i * 16 + 8, y = layout::ImageTop + j * 16 + 8;
                const int column = x * area.columns / graph::Width;
                const int half = y * 2 * area.rows / graph::Height;
                const int row = half / 2;
                if (row >= static_cast<int>(pane.size()) || column >= static_cast<int>(pane[row].size())) return false;
                const support::PaneCell& cell = pane[row][column];
                if (cell.text != "\xe2\x96\x80") return false;
                const auto& want = graph::Palette[f[y * graph::Width + x]];
                const auto& shown = half % 2 == 0 ? cell.fg : cell.bg;
                if (!shown || !SameColour(*shown, want)) return false;
            }
    return true;
}


// The last row of a pane, where the caption goes, below the picture; its
// trailing blanks left out.
std::string LastRow(const std::string& text) {
    std::string rest = text;
    while (!rest.empty() && rest.back() == '\n') rest.pop_back();
    std::string row = rest.substr(rest.rfind('\n') + 1);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

// A caption as a row of `columns` shows it: its first characters, one column
// each, trailing blanks left out.
std::string CaptionRow(const std::string& caption, int columns) {
    std::string row;
    for (std::size_t at = 0, shown = 0; at < caption.size() && shown < static_cast<std::size_t>(columns); ++shown) {
        do row += caption[at++];
        while (at < caption.size() && (static_cast<unsigned char>(caption[at]) & 0xc0) == 0x80);
    }
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}


TEST(TerminalScreenInTmux, PhaseContrastAsColouredCells) {
    if (!support::Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    // The frames the program draws, from its own code.
    const auto [frames, captions, readouts] = support::StraightRun('4');
    ASSERT_EQ(frames.size(), 4u);

    constexpr int Columns = 100, Rows = 40;
    const std::string tmux = "tmux -L fourier-tutor-test-" + std::to_string(::getpid()) + " -f /dev/null ";
    CommandOutput(tmux + "new-session -d -x " + std::to_string(Columns) + " -y " + std::to_string(Rows) +
                  " 'env -u DISPLAY -u WAYLAND_DISPLAY COLORTERM=truecolor " + support::ProgramPath() + "' 2>&1");
    const auto capture = [&] { return CommandOutput(tmux + "capture-pane -p -e 2>/dev/null"); };
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    EXPECT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; }));
    EXPECT_EQ(Choose(InThePane(tmux), GraphicsChoice('4')), "");
    for (int k = 0; k < 4; ++k) {
        // The picture leaves the last row to the caption.
        EXPECT_TRUE(Eventually([&] { return PaneShows(support::ParsePane(capture()), frames[k], Columns, Rows - 1); }))
            << "screen " << k + 1;
        // Its first 100 characters (one column each).
        const std::string caption = CaptionRow(captions[k], Columns);
        ASSERT_FALSE(caption.empty());
        EXPECT_TRUE(Eventually([&] { return LastRow(plain()) == caption; })) << LastRow(plain()) << "\n" << caption;
        if (k == 0) {
            // A new size while the program waits: the picture is drawn anew to fit.
            CommandOutput(tmux + "resize-window -x 130 -y 46");
            EXPECT_TRUE(Eventually([&] { return PaneShows(support::ParsePane(capture()), frames[0], 130, 45); }))
                << "after resizing";
            CommandOutput(tmux + "resize-window -x " + std::to_string(Columns) + " -y " + std::to_string(Rows));
            EXPECT_TRUE(
                Eventually([&] { return PaneShows(support::ParsePane(capture()), frames[0], Columns, Rows - 1); }));
        }
        CommandOutput(tmux + "send-keys Enter");
    }
    // The menu is back on the normal screen, the picture gone.
    EXPECT_TRUE(Eventually([&] {
        const std::string text = plain();
        return text.find("4.  Phase Contrast") != std::string::npos && text.find("\xe2\x96\x80") == std::string::npos;
    }));
    CommandOutput(tmux + "send-keys 0 Enter");
    EXPECT_TRUE(Eventually([&] {
        return CommandOutput(tmux + "has-session 2>&1").find("no server") != std::string::npos ||
               CommandOutput(tmux + "list-sessions 2>&1").find("no server") != std::string::npos;
    }));
    CommandOutput(tmux + "kill-server 2>/dev/null");
}

// The keys a user types in the pane change the values of the screen on view:
// the picture and the caption row are drawn anew at once, as a straight run
// from the new values shows them; Left goes back, Home gives back the starting
// values, Enter goes on with the new ones.
TEST(TerminalScreenInTmux, ParameterKeysDrawTheScreenAnew) {
    if (!support::Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    const support::OptionScreens first = support::StraightRun('3');
    const support::OptionScreens changed = support::StraightRun('3', {2, 0});
    ASSERT_NE(first.frames[1], changed.frames[1]);
    ASSERT_NE(first.frames[2], changed.frames[2]);
    ASSERT_NE(changed.captions[1].find(" - screen 2 of 4: 2 periods: "), std::string::npos) << changed.captions[1];

    constexpr int Columns = 100, Rows = 40;
    const std::string tmux = "tmux -L fourier-tutor-keys-" + std::to_string(::getpid()) + " -f /dev/null ";
    CommandOutput(tmux + "new-session -d -x " + std::to_string(Columns) + " -y " + std::to_string(Rows) +
                  " 'env -u DISPLAY -u WAYLAND_DISPLAY COLORTERM=truecolor " + support::ProgramPath() + "' 2>&1");
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    // The pane shows screen k (from 0) of a run: its map cells and its caption.
    const auto shows = [&](const support::OptionScreens& run, std::size_t k) {
        const std::string caption = CaptionRow(run.captions[k], Columns);
        return Eventually(
            [&] {
                return LastRow(plain()) == caption &&
                       PaneShows(support::ParsePane(CommandOutput(tmux + "capture-pane -p -e 2>/dev/null")),
                                 run.frames[k], Columns, Rows - 1);
            },
            std::chrono::seconds(40));
    };
    EXPECT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; }));
    const struct {
        const char* keys;
        const support::OptionScreens& run;
        std::size_t screen;
    } steps[] = {
        {"3 Enter", first, 0}, {"Enter", first, 1}, {"Right", changed, 1}, {"Left", first, 1},
        {"Right", changed, 1}, {"Home", first, 1},  {"Right", changed, 1}, {"Enter", changed, 2},
    };
    for (const auto& step : steps) {
        CommandOutput(tmux + "send-keys " + step.keys);
        if (!shows(step.run, step.screen)) {
            ADD_FAILURE() << "after " << step.keys << ", screen " << step.screen + 1 << ": " << LastRow(plain());
            break;
        }
    }
    CommandOutput(tmux + "send-keys Escape");
    EXPECT_TRUE(Eventually(
        [&] {
            const std::string text = plain();
            return text.find("4.  Phase Contrast") != std::string::npos &&
                   text.find("\xe2\x96\x80") == std::string::npos;
        },
        std::chrono::seconds(40)));
    CommandOutput(tmux + "send-keys 0 Enter");
    EXPECT_TRUE(Eventually([&] {
        return CommandOutput(tmux + "has-session 2>&1").find("no server") != std::string::npos ||
               CommandOutput(tmux + "list-sessions 2>&1").find("no server") != std::string::npos;
    }));
    CommandOutput(tmux + "kill-server 2>/dev/null");
}

// The pane's title is the program's while it runs: before the first graphics
// option, while its picture is on view and back at the menu, though the
// detection's kitty query is a string tmux takes for a title (tmux never
// answers it); the shell's title comes back when the program ends.
TEST(TerminalScreenInTmux, ThePaneTitleStaysTheProgramsOwn) {
    if (!support::Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    const std::string tmux = "tmux -L fourier-tutor-title-" + std::to_string(::getpid()) + " -f /dev/null ";
    struct Server {
        std::string tmux;
        ~Server() { CommandOutput(tmux + "kill-server 2>/dev/null"); }
    } server{tmux};
    // The shell's own title first; the pane stays after the program (cat waits).
    CommandOutput(tmux + "new-session -d -x 100 -y 40 \"printf '\\033]2;the shell\\033\\\\'; " +
                  "env -u DISPLAY -u WAYLAND_DISPLAY COLORTERM=truecolor " + support::ProgramPath() +
                  "; echo status=\\$?; exec cat\" 2>&1");
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    const auto title = [&] {
        std::string t = CommandOutput(tmux + "display-message -p '#{pane_title}' 2>/dev/null");
        while (!t.empty() && t.back() == '\n') t.pop_back();
        return t;
    };
    ASSERT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; })) << plain();
    EXPECT_EQ(title(), "fourier-tutor") << "at the menu";
    EXPECT_EQ(Choose(InThePane(tmux), GraphicsChoice('4')), "");
    // The caption comes after the detection's bytes: tmux has taken those.
    ASSERT_TRUE(Eventually([&] { return plain().find("Phase Contrast - screen 1 of 4") != std::string::npos; }));
    EXPECT_EQ(title(), "fourier-tutor") << "on the picture";
    CommandOutput(tmux + "send-keys Escape");
    ASSERT_TRUE(Eventually([&] { return plain().find("4.  Phase Contrast") != std::string::npos; }));
    EXPECT_EQ(title(), "fourier-tutor") << "back at the menu";
    CommandOutput(tmux + "send-keys 0 Enter");
    ASSERT_TRUE(Eventually([&] { return plain().find("status=0") != std::string::npos; })) << plain();
    EXPECT_EQ(title(), "the shell") << "after the program";
}

// ---- The built program on a pseudo-terminal that answers no query --------

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Keys typed while a picture waits for Enter draw nothing: each of option 4's
// four screens is drawn once (a text-cell picture starts at row 1, column 1).
TEST(TerminalScreenOnAPty, TypedKeysDrawNoPicture) {
    support::PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("4\r");
    const std::string pictureStart = "\x1b[1;1H";
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(p.Expect(pictureStart)) << "screen " << k + 1;
        for (const char* keys : {"x", "yz", "\x1b[A"}) {  // a letter, two, a cursor key
            p.Type(keys);
            ASSERT_TRUE(p.Idle());
            EXPECT_EQ(Count(p.Shown(), pictureStart), static_cast<std::size_t>(k + 1)) << "after " << keys;
        }
        p.Type("\r");
    }
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(Count(f.out, pictureStart), 4u);
}

// The picture needs a text area of 40 x 12 at the least: a column for every
// 16 pixels of the frame's width, a row for every 40 of its height. On a
// smaller terminal (and no window) there is no graphics screen.
struct SizeCase {
    const char* name;
    int columns, rows;
    bool picture;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class TerminalScreenSize : public testing::TestWithParam<SizeCase> {};

TEST_P(TerminalScreenSize, APictureOnlyWhereTheFrameFits) {
    const SizeCase& c = GetParam();
    support::PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Resize(c.columns, c.rows);
    p.Type("4\r");
    if (c.picture) {
        for (int k = 0; k < 4; ++k) {  // the four screens of option 4
            ASSERT_TRUE(p.Expect("\x1b[1;1H")) << "screen " << k + 1;
            p.Type("\r");
        }
        ASSERT_TRUE(p.Expect("Option:  "));
        p.Type("0\r");
        EXPECT_EQ(p.Wait().status, 0);
    } else {
        const auto f = p.Wait();
        EXPECT_EQ(f.status, 1);
        EXPECT_NE(f.out.find("Graphics error:  Graphics hardware not detected"), std::string::npos) << f.out;
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalScreenOnAPty, TerminalScreenSize,
                         testing::Values(SizeCase{"Smallest", 40, 12, true}, SizeCase{"ColumnShort", 39, 25, false},
                                         SizeCase{"RowShort", 80, 11, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Esc on a screen: the demonstration ends, the menu is back; its last screens
// are never drawn. The caption stands on the row below the picture.
TEST(TerminalScreenOnAPty, EscOnScreen2OfOption5BringsTheMenuBack) {
    support::PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("5\r");
    ASSERT_TRUE(p.Expect("\x1b[25;1H\x1b[KAmplitude Filter - screen 1 of 8: "));
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Amplitude Filter - screen 2 of 8: "));
    ASSERT_TRUE(p.Idle());
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.out.find("screen 3 of 8"), std::string::npos);
    EXPECT_EQ(f.out.find("^C"), std::string::npos);
}

// On a terminal that answers as one showing sixel images with room for the
// whole frame, every screen of option 5 arrives as an image of all 640 x 480
// pixels, the long labels below the swatches included.
TEST(TerminalScreenOnAPty, SixelImagesOfTheWholeFrame) {
    const auto frames = support::StraightRun('5').frames;
    ASSERT_EQ(frames.size(), 8u);

    support::PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('5'), "\x1b[4;600;1000t\x1b[?62;4c"), "");
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("screen " + std::to_string(k + 1));
        ASSERT_TRUE(p.Expect("\x1b\\"));
        const std::string& shown = p.Shown();
        const std::size_t end = shown.rfind("\x1b\\");
        const std::size_t start = shown.rfind("\x1bP", end);
        ASSERT_NE(start, std::string::npos);
        const support::SixelImage image = support::DecodeSixel(shown.substr(start, end + 2 - start));
        ASSERT_EQ(image.width, graph::Width);
        ASSERT_EQ(image.height, graph::Height);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.At(x, y) !=
                    frames[static_cast<std::size_t>(k)][static_cast<std::size_t>(y) * image.width + x])
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        p.Type("\r");
    }
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}


// The keys as a terminal showing sixel images sends them, in the forms
// terminals use: the screen on view arrives again as an image at once, each
// pixel what a straight run from the new values draws, and its caption names
// them; Home gives back the starting values' image; a key past the end rings
// the bell and sends no image; Enter goes on with the new values. Chosen again
// from the menu, the option starts from the starting values.
struct SixelKeysCase {
    const char* name;
    const char* right;
    const char* left;
    const char* up;
    const char* down;
    const char* home;
};
void PrintTo(const SixelKeysCase& c, std::ostream* os) { *os << c.name; }

class SixelKeys : public testing::TestWithParam<SixelKeysCase> {};

// The last sixel image the terminal was shown, decoded, and where it starts.
struct Shown {
    std::size_t start = std::string::npos;
    support::SixelImage image;
};
Shown LastImage(const std::string& shown) {
    Shown last;
    const std::size_t end = shown.rfind("\x1b\\");
    if (end == std::string::npos) return last;
    last.start = shown.rfind("\x1bP", end);
    if (last.start == std::string::npos) return last;
    last.image = support::DecodeSixel(shown.substr(last.start, end + 2 - last.start));
    return last;
}

// How many of the image's pixels differ from the frame's (all when it is not
// of the whole frame).
int WrongPixels(const support::SixelImage& image, const graph::Frame& frame) {
    if (image.width != graph::Width || image.height != graph::Height) return graph::Width * graph::Height;
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != frame[static_cast<std::size_t>(y) * image.width + x]) ++wrong;
    return wrong;
}

TEST_P(SixelKeys, DrawTheScreenOnViewAnew) {
    const SixelKeysCase& c = GetParam();
    const support::OptionScreens first = support::StraightRun('5');
    const support::OptionScreens pass = support::StraightRun('5', {1, PassMask});
    const support::OptionScreens wider = support::StraightRun('5', {2, StopMask});
    for (const auto* run : {&pass, &wider}) ASSERT_NE(first.frames[2], run->frames[2]);
    ASSERT_NE(first.frames[3], pass.frames[3]);

    support::PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("5\r");
    ASSERT_TRUE(p.Expect("\x1b[c"));
    // Types keys (or the terminal's answer); the screen then on view is screen
    // k (from 0) of a run, sent since as one image, and its caption.
    const auto shows = [&](const std::string& keys, const support::OptionScreens& run, std::size_t k) {
        const std::size_t from = p.Shown().size();
        p.Type(keys);
        if (!p.Expect("\x1b\\", std::chrono::seconds(40)) || !p.Idle(std::chrono::seconds(40)))
            return testing::AssertionFailure() << "no image";
        const std::string since = p.Shown().substr(from);
        const std::string head =
            run.captions[k].substr(0, run.captions[k].find(": ", run.captions[k].find(" of ") + 4));
        if (since.find("\x1bP") != since.rfind("\x1bP")) return testing::AssertionFailure() << "more than one image";
        if (since.find(head) == std::string::npos) return testing::AssertionFailure() << "no caption " << head;
        const int wrong = WrongPixels(LastImage(since).image, run.frames[k]);
        if (wrong != 0) return testing::AssertionFailure() << wrong << " pixels of " << head << " wrong";
        return testing::AssertionSuccess();
    };
    ASSERT_TRUE(shows("\x1b[4;600;1000t\x1b[?62;4c", first, 0));
    ASSERT_TRUE(shows("\r", first, 1));
    ASSERT_TRUE(shows("\r", first, 2));

    // Down at stop, the first kind: the bell, and nothing drawn.
    const std::size_t before = p.Shown().size();
    p.Type(c.down);
    ASSERT_TRUE(p.Expect("\a", std::chrono::seconds(40)));
    ASSERT_TRUE(p.Idle());
    EXPECT_EQ(p.Shown().find("\x1bP", before), std::string::npos) << "an image after the bell";

    ASSERT_TRUE(shows(c.up, pass, 2)) << "Up";
    ASSERT_TRUE(shows(c.home, first, 2)) << "Home";
    ASSERT_TRUE(shows(c.right, wider, 2)) << "Right";
    ASSERT_TRUE(shows(c.left, first, 2)) << "Left";
    ASSERT_TRUE(shows(c.up, pass, 2)) << "Up again";
    ASSERT_TRUE(shows("\r", pass, 3)) << "Enter";

    // Back to the menu, and the option again: from the starting values.
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_TRUE(p.Idle());
    ASSERT_TRUE(shows("5\r", first, 0)) << "the option again";
    ASSERT_TRUE(shows("\r", first, 1));
    ASSERT_TRUE(shows("\r", first, 2));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(support::Bells(f.out), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    TerminalScreenOnAPty, SixelKeys,
    testing::Values(SixelKeysCase{"CursorKeys", "\x1b[C", "\x1b[D", "\x1b[A", "\x1b[B", "\x1b[H"},
                    SixelKeysCase{"ApplicationCursorKeys", "\x1bOC", "\x1bOD", "\x1bOA", "\x1bOB", "\x1bOH"},
                    SixelKeysCase{"PlusMinusAndHomeAsATilde", "+", "-", "\x1b[A", "\x1b[B", "\x1b[1~"}),
    [](const auto& info) { return std::string(info.param.name); });


// On a terminal that answers as one showing kitty images, of the text area's
// size in pixels given, every screen of option 4 arrives as the frame at the
// largest whole scale that fits above the caption's row, shown unstretched;
// only where even one screen pixel per pixel does not fit is the picture a
// fraction of the frame, stretched over cells.
struct KittyScaleCase {
    const char* name;
    int pixelWidth, pixelHeight;  // of the 80 x 25 cells
    int scale;                    // the image's pixels per frame pixel
    std::string columns, rows;    // the size in cells asked for ("": none)
    int captionRow;
};

void PrintTo(const KittyScaleCase& c, std::ostream* os) { *os << c.name; }

class KittyOnAPty : public testing::TestWithParam<KittyScaleCase> {};

TEST_P(KittyOnAPty, ImagesAtTheLargestWholeScale) {
    const KittyScaleCase& c = GetParam();
    const auto frames = support::StraightRun('4').frames;
    ASSERT_EQ(frames.size(), 4u);

    support::PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('4'),
                     "\x1b_Gi=31;OK\x1b\\\x1b[4;" + std::to_string(c.pixelHeight) + ";" + std::to_string(c.pixelWidth) +
                         "t\x1b[?62;c"),
              "");
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("screen " + std::to_string(k + 1));
        const std::size_t from = p.Shown().size();
        // The caption comes last, on its row below the picture.
        ASSERT_TRUE(p.Expect("\x1b[" + std::to_string(c.captionRow) + ";1H\x1b[KPhase Contrast - screen " +
                             std::to_string(k + 1) + " of 4"));
        const std::string shown = p.Shown().substr(from);
        const std::size_t start = shown.find("\x1b_G");
        const std::size_t end = shown.rfind("\x1b\\");
        ASSERT_NE(start, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        const support::KittyOutput out = support::ReadKitty(shown.substr(start, end + 2 - start));
        ASSERT_GE(out.commands.size(), 2u);
        const auto valueOf = [&](const char* key) {
            const auto it = out.commands[1].keys.find(key);
            return it == out.commands[1].keys.end() ? std::string() : it->second;
        };
        EXPECT_EQ(valueOf("c"), c.columns);
        EXPECT_EQ(valueOf("r"), c.rows);
        std::string payload;
        for (std::size_t i = 1; i < out.commands.size(); ++i) payload += out.commands[i].payload;
        const support::PngImage image = support::ReadIndexedPng(support::DecodeBase64(payload));
        ASSERT_EQ(image.width, graph::Width * c.scale);
        ASSERT_EQ(image.height, graph::Height * c.scale);
        const graph::Frame& frame = frames[static_cast<std::size_t>(k)];
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto want =
                    graph::Palette[frame[static_cast<std::size_t>(y / c.scale) * graph::Width + x / c.scale]];
                const unsigned char* got = image.rgb.data() + (static_cast<std::size_t>(y) * image.width + x) * 3;
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
        p.Type("\r");
    }
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, KittyOnAPty,
                         testing::Values(
                             // 40-pixel rows: 960 pixels of picture, the caption on the last row.
                             KittyScaleCase{"TwiceIn1400x1000", 1400, 1000, 2, "", "", 25},
                             KittyScaleCase{"OnceIn1000x600", 1000, 600, 1, "", "", 21},
                             KittyScaleCase{"ThriceIn2000x1500", 2000, 1500, 3, "", "", 25},
                             // A pixel too narrow for twice, or a row too short under the caption's.
                             KittyScaleCase{"OnceIn1279x1000", 1279, 1000, 1, "", "", 13},
                             KittyScaleCase{"OnceIn1400x999", 1400, 999, 1, "", "", 14},
                             // Smaller than the frame: the largest fraction that fits, in cells.
                             KittyScaleCase{"AFractionIn600x400", 600, 400, 1, "68", "24", 25}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
