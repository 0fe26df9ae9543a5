// The terminal's pictures beside the text and its readout: option 1's picture
// in the text flow below the lists (a sixel or kitty image, or a plot of
// characters in a real multiplexer's pane), the value under the mouse on the
// caption's row of every level-map screen, the mouse reported only while a
// picture is shown, and the keyboard's chosen cell outlined.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demos/parameters.h"
#include "graph/readout.h"
#include "graph/screen.h"
#include "pictures/character_plot.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/kitty_reader.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/sixel_decoder.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

using support::Choose;
using support::CommandOutput;
using support::Eventually;
using support::GraphicsChoice;
using support::InThePane;
using support::KeysFor;
using support::OnThePty;
using support::PtyChild;
using support::SamplingTheorem;

// The replies of a terminal of 80 x 25 cells in 1000 x 600 pixels (cells of
// 12.5 x 24), showing sixel images, or kitty images.
const std::string SixelReply = "\x1b[4;600;1000t\x1b[?62;4c";
const std::string KittyReply = "\x1b_Gi=31;OK\x1b\\\x1b[4;600;1000t\x1b[?62;c";
const std::string MouseOn = "\x1b[?1003h\x1b[?1006h";
const std::string MouseOff = "\x1b[?1003l\x1b[?1006l";

// The last lines option 1 prints: the retrieved values.
std::string RetrievedLine(const std::string& shown) {
    const std::string head = "Intermediate values retrieved using the Sampling Theorem:\r\n";
    const auto at = shown.find(head);
    if (at == std::string::npos) return {};
    const auto end = shown.find("\r\n", at + head.size());
    return shown.substr(at, end + 2 - at);
}

int WrongSixelPixels(const support::SixelImage& image, const graph::Frame& frame) {
    if (image.width != graph::Width || image.height != graph::Height) return graph::Width * graph::Height;
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != frame[static_cast<std::size_t>(y) * graph::Width + x]) ++wrong;
    return wrong;
}

// ---- Option 1 in the text flow -------------------------------------------

struct FlowCase {
    const char* name;
    int samples, points;
    bool kitty;
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class OptionOneInTheFlow : public testing::TestWithParam<FlowCase> {};

// The image comes below the lists, on the ordinary screen (no alternate
// screen, the cursor never hidden), at the cursor; the caption on the line
// below it; Enter brings the menu back, with nothing else written between.
TEST_P(OptionOneInTheFlow, TheImageBelowTheLists) {
    const FlowCase& c = GetParam();
    const support::OptionScreens drawn = support::SamplingPictureRun(c.samples, c.points);
    ASSERT_EQ(drawn.frames.size(), 1u);
    const std::string caption = drawn.captions[0];
    ASSERT_NE(caption.find(" points: largest error "), std::string::npos);

    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), SamplingTheorem(c.samples, c.points)), "");
    ASSERT_TRUE(p.Expect("\x1b[c"));
    const std::size_t queries = p.Shown().size();
    p.Type(c.kitty ? KittyReply : SixelReply);
    ASSERT_TRUE(p.Expect(caption + "\r\n"));
    ASSERT_TRUE(p.Idle());
    const std::string shown = p.Shown();
    const std::string picture = shown.substr(queries);
    // Nothing before the image but the detection's queries; the caption
    // after it, on a line of its own, and nothing after that.
    const std::string end = "\x1b\\\r\n\x1b[0m" + caption + "\r\n";
    ASSERT_EQ(picture.size() >= end.size() ? picture.substr(picture.size() - end.size()) : "", end);
    const std::string image = picture.substr(0, picture.size() - end.size() + 2);
    if (c.kitty) {
        const support::KittyOutput out = support::ReadKitty(image);
        EXPECT_EQ(out.prefix, "");
        ASSERT_GE(out.commands.size(), 1u);
        const auto& first = out.commands[0].keys;
        EXPECT_EQ(first.at("a"), "T");
        EXPECT_EQ(first.at("C"), "0");    // the cursor moved below it
        EXPECT_EQ(first.count("i"), 0u);  // an image of its own, in the scrollback
        std::string payload;
        for (const auto& command : out.commands) payload += command.payload;
        const support::PngImage png = support::ReadIndexedPng(support::DecodeBase64(payload));
        ASSERT_EQ(png.width, graph::Width);
        ASSERT_EQ(png.height, graph::Height);
        int wrong = 0;
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const auto want = graph::Palette[drawn.frames[0][static_cast<std::size_t>(y) * graph::Width + x]];
                const unsigned char* got = png.rgb.data() + (static_cast<std::size_t>(y) * png.width + x) * 3;
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    } else {
        const support::SixelImage decoded = support::DecodeSixel(image);
        EXPECT_EQ(decoded.prefix, "");  // at the cursor
        EXPECT_EQ(WrongSixelPixels(decoded, drawn.frames[0]), 0);
    }
    // The lists above it, as they are printed; the text screen all along.
    EXPECT_NE(RetrievedLine(shown.substr(0, queries)), "");
    EXPECT_EQ(shown.find("\x1b[?1049h"), std::string::npos);
    EXPECT_EQ(shown.find("\x1b[?25l"), std::string::npos);
    EXPECT_EQ(shown.find("\x1b[?1003h"), std::string::npos);
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    // The Enter's echo straight after the caption's line, then the menu.
    const std::size_t after = f.out.find(end) + end.size();
    EXPECT_EQ(f.out.substr(after, 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(TerminalFlow, OptionOneInTheFlow,
                         testing::Values(FlowCase{"Sixel5Of10", 5, 10, false},
                                         FlowCase{"Sixel200Of200", 200, 200, false},
                                         FlowCase{"Kitty7Of150", 7, 150, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An Enter typed ahead ends option 1 as soon as the lists are printed: no
// picture at all (the detection's queries, then the menu).
TEST(TerminalFlow, AnEnterTypedAheadShowsNoPicture) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type(KeysFor(SamplingTheorem(5, 10)) + "\r");
    ASSERT_TRUE(p.Expect("\x1b[c"));
    p.Type(SixelReply);
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.out.find("\x1bP"), std::string::npos);
    EXPECT_EQ(f.out.find("largest error"), std::string::npos);
}

// A text area narrower than the frame: the character plot instead of a sixel
// image.
TEST(TerminalFlow, ANarrowSixelTerminalGetsThePlot) {
    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type(KeysFor(SamplingTheorem(5, 10)));
    ASSERT_TRUE(p.Expect("\x1b[c"));
    p.Type("\x1b[4;600;600t\x1b[?62;4c");
    ASSERT_TRUE(p.Expect("largest error 0.090 at point 1\r\n"));
    EXPECT_EQ(p.Shown().find("\x1bP"), std::string::npos);
    EXPECT_NE(p.Shown().find("\xe2\xa0"), std::string::npos);  // braille
    p.Type("\r0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// ---- Option 1's character plot in a tmux pane ------------------------------

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
        lines.push_back(text.substr(from, at - from));
    if (from < text.size()) lines.push_back(text.substr(from));
    for (auto& l : lines) l.erase(l.find_last_not_of(' ') + 1);
    return lines;
}

bool HasBraille(const std::string& line) {
    return line.find("\xe2\xa0") != std::string::npos || line.find("\xe2\xa1") != std::string::npos ||
           line.find("\xe2\xa2") != std::string::npos || line.find("\xe2\xa3") != std::string::npos;
}

TEST(TerminalFlowInTmux, OptionOnesPlotBelowTheLists) {
    if (!support::Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    const support::OptionScreens drawn = support::SamplingPictureRun(5, 10);
    ASSERT_EQ(drawn.captions.size(), 1u);
    const std::string tmux = "tmux -L fourier-tutor-flow-" + std::to_string(::getpid()) + " -f /dev/null ";
    CommandOutput(tmux + "new-session -d -x 100 -y 60 'env -u DISPLAY -u WAYLAND_DISPLAY " + support::ProgramPath() +
                  "' 2>&1");
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    EXPECT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; }));
    EXPECT_EQ(Choose(InThePane(tmux), SamplingTheorem(5, 10)), "");
    EXPECT_TRUE(Eventually([&] { return plain().find(drawn.captions[0]) != std::string::npos; }));
    const std::vector<std::string> lines = Lines(plain());
    // The lists, whole, above the plot; the plot's rows; the caption below.
    const std::vector<std::string> lists = {
        "Sampled sine wave data:",
        "0.000  0.951  0.588  -0.588  -0.951",
        "",
        "Actual intermediate values for sine wave:",
        "0.309 0.809 1.000 0.809 0.309 -0.309 -0.809 -1.000 -0.809 -0.309",
        "",
        "Intermediate values retrieved using the Sampling Theorem:",
        "0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219",
    };
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != lists[0]) ++at;
    ASSERT_LT(at + lists.size(), lines.size()) << plain();
    for (std::size_t k = 0; k < lists.size(); ++k) EXPECT_EQ(lines[at + k], lists[k]);
    std::size_t row = at + lists.size();
    std::size_t captionRow = row;
    while (captionRow < lines.size() && lines[captionRow] != drawn.captions[0]) ++captionRow;
    ASSERT_LT(captionRow, lines.size());
    // About 16 rows of plot, each at most 72 columns: braille, and the
    // key's and the axes' texts as characters.
    EXPECT_GE(captionRow - row, static_cast<std::size_t>(screens::PlotRows));
    EXPECT_LE(captionRow - row, static_cast<std::size_t>(screens::PlotRows + 2));
    std::string plot;
    int brailleRows = 0;
    for (std::size_t r = row; r < captionRow; ++r) {
        plot += lines[r] + "\n";
        brailleRows += HasBraille(lines[r]);
    }
    EXPECT_GE(brailleRows, screens::PlotRows - 2) << plot;
    for (const char* word : {"true sine", "samples", "retrieved values", "1.0", "-1.0", "1/2", "period"})
        EXPECT_NE(plot.find(word), std::string::npos) << word << "\n" << plot;
    CommandOutput(tmux + "send-keys Enter");
    EXPECT_TRUE(Eventually([&] {
        return plain().find("Option:") != std::string::npos && plain().find(drawn.captions[0]) == std::string::npos;
    }));
    CommandOutput(tmux + "send-keys 0 Enter");
    CommandOutput(tmux + "kill-server 2>/dev/null");
}

// ---- The value under the mouse --------------------------------------------

// The caption's row as the terminal of SixelReply is written: row 21, below
// the 480 rows of the picture (20 rows of 24 pixels).
std::string CaptionRow(const std::string& text) { return "\x1b[0m\x1b[21;1H\x1b[K" + text.substr(0, 80); }

// The frame pixel under the centre of a cell (from 1) of the terminal of
// SixelReply: the picture at scale 1 from its top-left corner.
void CentreOf(int column, int row, int& x, int& y) {
    x = static_cast<int>((column - 0.5) * 12.5);
    y = static_cast<int>((row - 0.5) * 24);
}

// The cell (from 1) over a frame pixel.
std::string Report(int x, int y) {
    return "\x1b[<35;" + std::to_string(static_cast<int>(x / 12.5) + 1) + ";" + std::to_string(y / 24 + 1) + "M";
}

struct MouseCase {
    const char* name;
    char option;
    const char* firstCell;  // the text over the left image's first cell
    const char* swatch;     // over the swatch of level 5
};
void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MouseReadout : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseReadout, TheCaptionRowReadsWhatIsUnderTheMouse) {
    const MouseCase& c = GetParam();
    const support::OptionScreens drawn = support::StraightRun(c.option);
    ASSERT_GE(drawn.readouts.size(), 1u);
    const graph::Readout& readout = drawn.readouts[0];
    const std::string& caption = drawn.captions[0];
    ASSERT_EQ(readout.images, 2);
    const graph::ReadoutImage& left = readout.image[0];
    const graph::ReadoutImage& right = readout.image[1];
    const int lastL = left.left + left.n * left.cell - 1, lastR = right.left + right.n * right.cell - 1;
    const graph::ReadoutRect swatch = readout.swatch[5];
    // Frame points: corners and edges of the images' cells, the gap between
    // them, a swatch, below everything, past the picture.
    const struct {
        const char* where;
        int x, y;
    } points[] = {
        {"left image's first cell", left.left + 1, left.top + 1},
        {"left image's last cell", lastL - 1, left.top + left.n * left.cell - 2},
        {"gap", (lastL + right.left) / 2, 100},
        {"right image's top edge", right.left + right.cell + 2, right.top},
        {"right image's right edge", lastR, right.top + 3 * right.cell + right.cell / 2},
        {"swatch", (swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2},
        {"right image's middle", right.left + right.n * right.cell / 2, right.top + right.n * right.cell / 2},
        {"below the legend", 320, 470},
        {"past the picture", 900, 100},
    };

    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice(c.option), SixelReply), "");
    ASSERT_TRUE(p.Expect(CaptionRow(caption)));
    ASSERT_TRUE(p.Idle());
    std::string line = caption;
    int read = 0;
    for (const auto& point : points) {
        SCOPED_TRACE(point.where);
        const std::string report = Report(point.x, point.y);
        int x = 0, y = 0;
        CentreOf(std::stoi(report.substr(6)), std::stoi(report.substr(report.rfind(';') + 1)), x, y);
        std::string want = x < graph::Width && y < graph::Height ? graph::ReadoutAt(readout, x, y) : "";
        read += !want.empty();
        if (want.empty()) want = caption;
        const std::size_t from = p.Shown().size();
        p.Type(report);
        if (want != line) {
            ASSERT_TRUE(p.Expect(CaptionRow(want), std::chrono::seconds(10))) << report.substr(1);
        }
        ASSERT_TRUE(p.Idle());
        // Written once where it changes, nothing where it does not.
        EXPECT_EQ(p.Shown().substr(from), want != line ? CaptionRow(want) : "");
        line = want;
    }
    EXPECT_GE(read, 5);
    // Literally, over the left image's first cell, and a swatch's two ranges.
    const std::size_t from = p.Shown().size();
    p.Type(Report(left.left + 1, left.top + 1));
    ASSERT_TRUE(p.Expect(CaptionRow(c.firstCell)));
    p.Type(Report((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2));
    ASSERT_TRUE(p.Expect(CaptionRow(c.swatch)));
    EXPECT_EQ(p.Shown().substr(from), CaptionRow(c.firstCell) + CaptionRow(c.swatch));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    const auto f = p.Wait();
    EXPECT_EQ(f.status, 0);
    EXPECT_GT(f.out.rfind(MouseOff), f.out.rfind(MouseOn));
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, MouseReadout,
                         testing::Values(MouseCase{"Option2", '2', "left [0][0] = 0, level 7 (-0.07 to 0.07)",
                                                   "level 5: left -0.33 to -0.20, right flat, all 0.00"},
                                         MouseCase{"Option3", '3', "left [0][0] = 0, level 7 (-0.13 to 0.13)",
                                                   "level 5: left -0.67 to -0.40, right flat, all 0.00"},
                                         MouseCase{"Option4", '4', "left [0][0] = 0, level 0 (0.00 to 0.20)",
                                                   "level 5: left 1.00 to 1.20, right 1.00 to 1.20"},
                                         MouseCase{"Option5", '5',
                                                   "left [0][0] = 2.000, level 14 (1.87 to 2.00), the top of the "
                                                   "range: level 15's label rounds to the same 2.00",
                                                   "level 5: left 0.67 to 0.80, right 85.33 to 102.40"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The value under the mouse in the older report forms ------------------

// How a terminal reports the mouse: in the SGR form, or (honouring ?1003 but
// not ?1006) ESC [ M and three values with 32 added, one byte each (X10) or
// UTF-8 characters (1005).
enum class MouseForm { Sgr, X10, Utf8 };

std::string ReportIn(MouseForm form, int column, int row) {
    if (form == MouseForm::Sgr) return "\x1b[<35;" + std::to_string(column) + ";" + std::to_string(row) + "M";
    std::string bytes = "\x1b[M";
    for (const int value : {35, column, row}) {
        const int code = value + 32;
        if (form == MouseForm::X10 || code < 0x80) {
            bytes += static_cast<char>(code);
        } else {
            bytes += static_cast<char>(0xc0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return bytes;
}

// What option 4's first screen writes for a run of reports, on a terminal of
// 200 x 60 cells in 2000 x 1200 pixels showing sixel images (the right image
// lies under columns 96 and beyond, which X10 sends as bytes from 0x80 on and
// UTF-8 as two bytes each): everything written from the first report until a
// Tab after the last draws the picture again. Nothing is saved meanwhile.
std::string WrittenForReports(MouseForm form, const std::vector<std::pair<int, int>>& cells) {
    const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    PtyChild p;
    p.Resize(200, 60);
    EXPECT_TRUE(p.Expect("Option:  "));
    EXPECT_EQ(Choose(OnThePty(p), GraphicsChoice('4'), "\x1b[4;1200;2000t\x1b[?62;4c"), "");
    EXPECT_TRUE(p.Expect("Phase Contrast - screen 1 of 4"));
    EXPECT_TRUE(p.Idle());
    const std::size_t from = p.Shown().size();
    for (const auto& [column, row] : cells) p.Type(ReportIn(form, column, row));
    p.Type("\t");
    EXPECT_TRUE(p.Expect("\x1bP"));  // the picture drawn again, after whatever the reports wrote
    EXPECT_TRUE(p.Expect("left [0][0] = "));
    const std::string written = p.Shown().substr(from);
    p.Type("\x1b");
    EXPECT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));
    return written.substr(0, written.find("\x1bP"));
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The caption's row follows X10 and UTF-8 reports as it follows SGR ones:
// the same rows written, in the same order, for the mouse across both
// images, the legend and past the picture; the SGR reports read many cells
// of both images out.
TEST(TerminalScreen, TheCaptionRowFollowsOlderMouseReports) {
    std::vector<std::pair<int, int>> cells;
    for (int column = 1; column <= 200; column += 3) cells.emplace_back(column, 12);
    for (int row = 1; row <= 60; row += 2) cells.emplace_back(110, row);
    for (int k = 1; k <= 60; k += 4) cells.emplace_back(2 * k + 60, k);
    const std::string sgr = WrittenForReports(MouseForm::Sgr, cells);
    EXPECT_GE(Count(sgr, "left ["), 10u);
    EXPECT_GE(Count(sgr, "right ["), 10u);
    EXPECT_EQ(WrittenForReports(MouseForm::X10, cells), sgr) << "X10";
    EXPECT_EQ(WrittenForReports(MouseForm::Utf8, cells), sgr) << "UTF-8";
}

// ---- Mouse reports off on every way out ------------------------------------

struct WayOut {
    const char* name;
    bool error;        // the helper with text cells that fail on screen 2
    std::string keys;  // typed on screen 1 of option 4 (empty: a signal)
    int status, signal;
};
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class MouseOffOnTheWayOut : public testing::TestWithParam<WayOut> {};

// Reported while the picture is shown, and the last report asked for is
// followed by the end of both on every way out.
TEST_P(MouseOffOnTheWayOut, TheLastReportsAskedForAreEnded) {
    const WayOut& w = GetParam();
    std::vector<std::string> command;
#ifdef FT_ENCODING_FAULT_CHILD
    if (w.error) command = {FT_ENCODING_FAULT_CHILD, "text-cells", "1"};
#else
    if (w.error) GTEST_SKIP() << "no helper";
#endif
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {}, command);
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('4'), "\x1b[4;600;1000t\x1b[?1;2c"), "");
    ASSERT_TRUE(p.Expect("Phase Contrast - screen 1 of 4"));
    ASSERT_TRUE(p.Idle());
    EXPECT_NE(p.Shown().find(MouseOn), std::string::npos);
    if (w.keys.empty()) p.Signal(w.signal);
    else p.Type(w.keys);
    if (w.status == 0) {
        ASSERT_TRUE(p.Expect("Option:  "));
        p.Type("0\r");
    }
    const auto f = p.Wait();
    ASSERT_FALSE(f.timedOut);
    EXPECT_EQ(f.status, w.status);
    EXPECT_EQ(f.signal, w.keys.empty() ? w.signal : 0);
    const std::size_t on = f.out.rfind(MouseOn);
    ASSERT_NE(on, std::string::npos);
    EXPECT_NE(f.out.find(MouseOff, on), std::string::npos);
    if (w.error) {
        EXPECT_NE(f.out.find("Runtime error 101 at "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, MouseOffOnTheWayOut,
                         testing::Values(WayOut{"Quit", false, "\r\r\r\r", 0, 0}, WayOut{"Escape", false, "\x1b", 0, 0},
                                         WayOut{"CtrlC", false, "\x03", 255, 0},
                                         WayOut{"RunTimeError", true, "\r", 101, 0},
                                         WayOut{"Sigterm", false, "", -1, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The keyboard's chosen cell --------------------------------------------

// Tab and Shift-Tab on a sixel picture: the picture again, the chosen cell
// outlined on it (the frame unchanged everywhere else), its text on the
// caption's row; a mouse report afterwards reads out again.
TEST(TerminalScreen, TabOutlinesACellAndReadsItOut) {
    const support::OptionScreens drawn = support::StraightRun('4');
    ASSERT_GE(drawn.readouts.size(), 1u);
    const graph::Readout& readout = drawn.readouts[0];
    const graph::Frame& frame = drawn.frames[0];

    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('4'), SixelReply), "");
    ASSERT_TRUE(p.Expect(CaptionRow(drawn.captions[0])));
    ASSERT_TRUE(p.Idle());
    std::optional<graph::ReadoutCell> cell;
    for (const char* key : {"\t", "\t", "\t", "\x1b[Z"}) {
        SCOPED_TRACE(key[0] == '\t' ? "Tab" : "Shift-Tab");
        cell = key[0] == '\t' ? graph::NextCell(readout, cell) : graph::PreviousCell(readout, cell);
        ASSERT_TRUE(cell);
        const std::size_t from = p.Shown().size();
        p.Type(key);
        const std::string text = graph::CellText(readout, *cell);
        ASSERT_TRUE(p.Expect(CaptionRow(text)));
        ASSERT_TRUE(p.Idle());
        const std::string since = p.Shown().substr(from);
        const std::size_t start = since.find("\x1bP"), end = since.find("\x1b\\");
        ASSERT_NE(end, std::string::npos);
        const support::SixelImage image = support::DecodeSixel(since.substr(start, end + 2 - start));
        ASSERT_EQ(image.width, graph::Width);
        ASSERT_EQ(image.height, graph::Height);
        const graph::ReadoutRect r = graph::CellRect(readout, *cell);
        int outline = 0, wrong = 0;
        for (int y = 0; y < graph::Height; ++y)
            for (int x = 0; x < graph::Width; ++x) {
                const bool side = (x == r.left || x == r.right) && y >= r.top && y <= r.bottom;
                const bool edge = (y == r.top || y == r.bottom) && x >= r.left && x <= r.right;
                const int want = frame[static_cast<std::size_t>(y) * graph::Width + x];
                if (side || edge) outline += image.At(x, y) != want;
                else wrong += image.At(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(outline, 2 * (r.right - r.left + 1) + 2 * (r.bottom - r.top + 1) - 4);
        EXPECT_EQ(since.substr(since.size() - CaptionRow(text).size()), CaptionRow(text));
    }
    // The mouse over the gap: the screen's caption again.
    p.Type(Report(320, 100));
    ASSERT_TRUE(p.Expect(CaptionRow(drawn.captions[0])));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// ---- A new screen under the resting mouse ----------------------------------

struct AtRestCase {
    const char* name;
    std::string keys;     // typed on option 4's first screen: the next, or the same drawn anew
    LessonValues values;  // what the screen then shown is drawn from: screen `screen` (from 0) of a run from them
    std::size_t screen;
};
void PrintTo(const AtRestCase& c, std::ostream* os) { *os << c.name; }

class MouseAtRest : public testing::TestWithParam<AtRestCase> {};

// The mouse over a cell reads it out; the screen drawn next under it has its
// caption on the caption's row, which stays while the mouse is reported at
// the same cell (a button pressed and let go, a move within the cell); a
// report at the next cell reads the new screen out.
TEST_P(MouseAtRest, TheNewScreensCaptionUntilAReportAtAnotherCell) {
    const AtRestCase& c = GetParam();
    const support::OptionScreens first = support::StraightRun('4');
    const support::OptionScreens then = support::StraightRun('4', c.values);
    ASSERT_GT(then.readouts.size(), c.screen);
    const std::string captions[] = {first.captions[0], then.captions[c.screen]};
    const graph::Readout readouts[] = {first.readouts[0], then.readouts[c.screen]};
    ASSERT_NE(captions[1], captions[0]);
    const graph::ReadoutImage& left = readouts[0].image[0];
    // The middle of the left image, and two cells to the right.
    const int x = left.left + left.n * left.cell / 2, y = left.top + left.n * left.cell / 2;
    const std::string cell = Report(x, y);
    const std::string next = Report(x + 2 * left.cell, y);
    ASSERT_NE(cell, next);
    // What a report reads out of a screen: the readout at its cell's centre.
    const auto reads = [&](const std::string& report, std::size_t screen) {
        int x = 0, y = 0;
        CentreOf(std::stoi(report.substr(6)), std::stoi(report.substr(report.rfind(';') + 1)), x, y);
        return graph::ReadoutAt(readouts[screen], x, y);
    };
    for (const std::size_t screen : {0u, 1u}) {
        ASSERT_NE(reads(cell, screen), "");
        ASSERT_NE(reads(next, screen), "");
        ASSERT_NE(reads(cell, screen), reads(next, screen));
    }
    // The same cell, pressed, let go and moved within.
    const std::string where = cell.substr(cell.find(';'), cell.size() - 1 - cell.find(';'));
    const std::string same = "\x1b[<0" + where + "M\x1b[<0" + where + "m" + cell;

    PtyChild p;
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_EQ(Choose(OnThePty(p), GraphicsChoice('4'), SixelReply), "");
    ASSERT_TRUE(p.Expect(CaptionRow(captions[0])));
    p.Type(cell);
    ASSERT_TRUE(p.Expect(CaptionRow(reads(cell, 0))));
    ASSERT_TRUE(p.Idle());
    p.Type(c.keys);
    ASSERT_TRUE(p.Expect(CaptionRow(captions[1])));
    ASSERT_TRUE(p.Idle());
    // Nothing written for the reports at the same cell: the next cell's
    // text is the first to come.
    const std::size_t from = p.Shown().size();
    p.Type(same);
    p.Type(next);
    ASSERT_TRUE(p.Expect(CaptionRow(reads(next, 1))));
    ASSERT_TRUE(p.Idle());
    EXPECT_EQ(p.Shown().substr(from), CaptionRow(reads(next, 1)));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

INSTANTIATE_TEST_SUITE_P(TerminalScreen, MouseAtRest,
                         testing::Values(AtRestCase{"Enter", "\r", StartingValues(Demonstration::PhaseContrast), 1},
                                         AtRestCase{"ValueKey", "\x1b[C", {5, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
