// Pictures in the terminal's text flow drawn anew in place: the bytes for the
// first picture and for each one after it (the way back up by the rows the
// one before took, for each form the terminal shows), and option 1's plot in
// a real multiplexer's pane, which after keys and Tab holds one plot, the
// new one, below the lists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "pictures/character_plot.h"
#include "pictures/kitty.h"
#include "pictures/sixel.h"
#include "screens/terminal_flow.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

using screens::FlowPictures;
using screens::Graphics;
using screens::terminal_layout::Size;
using screens::terminal_layout::Terminal;

// Two frames to draw one after the other: a bar each, in other places.
graph::Frame FrameWithBar(int left, std::uint8_t colour) {
    graph::Frame f{};
    for (int y = 100; y < 200; ++y)
        for (int x = left; x < left + 50; ++x) f[static_cast<std::size_t>(y) * graph::Width + x] = colour;
    return f;
}

struct FlowCase {
    const char* name;
    Graphics form;
    Terminal terminal;
    std::string caption;
    // The way back up before the second picture; empty: the one for a plot,
    // made here from its rows.
    std::string back;
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

class FlowRedraw : public testing::TestWithParam<FlowCase> {};

// What the flow writes for a picture where the cursor is, as the terminal
// screen wrote it before pictures were drawn anew: the picture, a line end
// after an image, the caption's line.
std::string PictureAtCursor(const FlowCase& c, const graph::Frame& frame) {
    std::string bytes;
    switch (c.form) {
        case Graphics::Sixel: bytes = screens::EncodeSixelAtCursor(frame, 1) + "\n"; break;
        case Graphics::Kitty: bytes = screens::EncodeKittyAtCursor(frame, 0, 0, 1) + "\n"; break;
        case Graphics::TextCells: bytes = screens::EncodeCharacterPlot(frame, 72, 16, false); break;
    }
    if (!c.caption.empty()) bytes += "\x1b[0m" + c.caption + "\n";
    return bytes;
}

// The first picture where the cursor is; the second in its place, after the
// cursor's way back to the start of the first's top row (up by the rows the
// first took it down) and the screen erased from there, a kitty image there
// deleted; where the rows are not known, the screen cleared and the picture
// at its top; after Forget, where the cursor is again.
TEST_P(FlowRedraw, EachPictureInThePlaceOfTheOneBefore) {
    const FlowCase& c = GetParam();
    const graph::Frame first = FrameWithBar(100, 14), second = FrameWithBar(300, 12);
    FlowPictures flow(c.form);
    EXPECT_FALSE(flow.Written());
    EXPECT_EQ(flow.Bytes(first, {}, c.caption, c.terminal, graph::Palette, false), PictureAtCursor(c, first));
    EXPECT_TRUE(flow.Written());
    std::string back = c.back;
    if (back.empty()) {
        const std::string plot = screens::EncodeCharacterPlot(first, 72, 16, false);
        const auto rows = std::count(plot.begin(), plot.end(), '\n') + (c.caption.empty() ? 0 : 1);
        back = "\r\x1b[" + std::to_string(rows) + "A\x1b[J";
    }
    EXPECT_EQ(flow.Bytes(second, {}, c.caption, c.terminal, graph::Palette, false), back + PictureAtCursor(c, second));
    EXPECT_EQ(flow.Bytes(first, {}, c.caption, c.terminal, graph::Palette, false), back + PictureAtCursor(c, first));
    flow.Forget();
    EXPECT_EQ(flow.Bytes(second, {}, c.caption, c.terminal, graph::Palette, false), PictureAtCursor(c, second));
}

// A terminal of 80 x 25 cells in 1000 x 600 pixels: rows of 24 pixels, the
// frame's 480 rows on 20 of them.
const Terminal Told{Size{80, 25, 1000, 600}};
const Terminal Untold{Size{80, 25, 0, 0}};
const std::string Caption = "5 samples, 10 points: largest error 0.090 at point 1";

INSTANTIATE_TEST_SUITE_P(Flow, FlowRedraw,
                         testing::Values(
                             // 20 rows of image, the row below it where the cursor goes, the line
                             // end after it, the caption's line.
                             FlowCase{"Sixel", Graphics::Sixel, Told, Caption, "\r\x1b[22A\x1b[J"},
                             FlowCase{"SixelWithoutACaption", Graphics::Sixel, Told, "", "\r\x1b[21A\x1b[J"},
                             // The cursor on the image's last row, then the line end and the caption's.
                             FlowCase{"Kitty", Graphics::Kitty, Told, Caption,
                                      "\r\x1b[21A" + screens::KittyDeleteAtCursor() + "\x1b[J"},
                             FlowCase{"SixelRowsNotTold", Graphics::Sixel, Untold, Caption, "\x1b[H\x1b[2J"},
                             FlowCase{"KittyRowsNotTold", Graphics::Kitty, Untold, Caption,
                                      screens::KittyDeleteOnScreen() + "\x1b[H\x1b[2J"},
                             FlowCase{"Plot", Graphics::TextCells, Untold, Caption, ""},
                             FlowCase{"PlotWithoutACaption", Graphics::TextCells, Told, "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Option 1's plot in a tmux pane, drawn anew ---------------------------

std::vector<std::string> RowsOf(const std::string& text) {
    std::vector<std::string> rows(1);
    for (const char c : text) {
        if (c == '\n') rows.emplace_back();
        else rows.back() += c;
    }
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

std::size_t Count(const std::vector<std::string>& rows, const std::string& part) {
    std::size_t n = 0;
    for (const std::string& row : rows) n += row.find(part) != std::string::npos;
    return n;
}

struct PaneCase {
    const char* name;
    int samples, points;
    int rows;  // the pane's: 60 holds lists and plot, 30 has them scroll
};
void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

class FlowInTmux : public testing::TestWithParam<PaneCase> {};

// The pane and its history after keys that draw the picture anew and a Tab:
// one plot (one key row, "true sine" in it), the caption of the values on
// view (none of those before), the lists once, just above the plot where they
// are on view; then the first point read out on the caption's row.
TEST_P(FlowInTmux, OnePlotTheNewOne) {
    if (!support::Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    const PaneCase& c = GetParam();
    const std::vector<std::string> keys = {"Up", "Up", "PageUp"};
    std::vector<support::OptionOnePicture> pictures;
    for (std::size_t k = 0; k <= keys.size(); ++k)
        pictures.push_back(support::OptionOneAfter(c.samples, c.points, {keys.begin(), keys.begin() + k}));
    const std::string tmux = "tmux -L fourier-tutor-redraw-" + std::to_string(::getpid()) + " -f /dev/null ";
    struct Server {
        std::string tmux;
        ~Server() { support::CommandOutput(tmux + "kill-server 2>/dev/null"); }
    } server{tmux};
    support::CommandOutput(tmux + "new-session -d -x 100 -y " + std::to_string(c.rows) +
                           " 'env -u DISPLAY -u WAYLAND_DISPLAY " + support::ProgramPath() + "' 2>&1");
    const auto all = [&] { return RowsOf(support::CommandOutput(tmux + "capture-pane -p -S - 2>/dev/null")); };
    const auto shown = [&](const std::string& text) {
        return support::Eventually([&] { return Count(all(), text) > 0; }, std::chrono::seconds(40));
    };
    ASSERT_TRUE(shown("Option:"));
    ASSERT_EQ(support::Choose(support::InThePane(tmux), support::SamplingTheorem(c.samples, c.points)), "");
    ASSERT_TRUE(shown(pictures[0].caption.substr(0, 60)));
    const char* const tmuxKeys[] = {"Up", "Up", "PPage"};
    for (std::size_t k = 0; k < keys.size(); ++k) {
        support::CommandOutput(tmux + "send-keys " + tmuxKeys[k]);
        ASSERT_TRUE(shown(pictures[k + 1].caption.substr(0, 60))) << keys[k];
    }
    const std::vector<std::string> rows = all();
    std::string pane;
    for (const std::string& row : rows) pane += row + "\n";
    EXPECT_EQ(Count(rows, "true sine"), 1u) << pane;
    EXPECT_EQ(Count(rows, "samples' spectrum"), 1u) << pane;
    for (std::size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(Count(rows, pictures[k].caption.substr(0, 60)), 0u) << "the caption before " << keys[k] << "\n"
                                                                      << pane;
    EXPECT_EQ(Count(rows, "Intermediate values retrieved using the Sampling Theorem:"), 1u) << pane;
    // The plot's rows end the pane, its caption's row last.
    const std::string plot = screens::EncodeCharacterPlot(pictures.back().frame, screens::PlotColumns,
                                                          screens::PlotRows, false, pictures.back().texts);
    const auto plotRows = static_cast<std::size_t>(std::count(plot.begin(), plot.end(), '\n'));
    ASSERT_GE(rows.size(), plotRows + 1);
    std::string caption = pictures.back().caption.substr(0, 100);
    caption.erase(caption.find_last_not_of(' ') + 1);
    EXPECT_EQ(rows.back(), caption);
    const std::size_t top = rows.size() - 1 - plotRows;
    EXPECT_NE(rows[top].find("true sine"), std::string::npos) << pane;
    // Where the pane holds them, the lists whole and the plot straight after them.
    if (c.samples == 5) {
        std::size_t head = 0;
        while (head < rows.size() && rows[head] != "Intermediate values retrieved using the Sampling Theorem:") ++head;
        ASSERT_LT(head + 2, rows.size());
        EXPECT_EQ(rows[head + 1], "0.219 0.757 1.030 0.825 0.304 -0.304 -0.825 -1.030 -0.757 -0.219");
        EXPECT_EQ(head + 2, top) << pane;
    }
    // Tab: the first point on the caption's row, still one plot.
    support::CommandOutput(tmux + "send-keys Tab");
    ASSERT_TRUE(shown("point 1 at 0."));
    const std::vector<std::string> after = all();
    EXPECT_EQ(Count(after, "true sine"), 1u);
    EXPECT_EQ(after.back().substr(0, 13), "point 1 at 0.");
    support::CommandOutput(tmux + "send-keys Enter");
    ASSERT_TRUE(shown("1.  Sampling Theorem"));
    support::CommandOutput(tmux + "send-keys 0 Enter");
}

INSTANTIATE_TEST_SUITE_P(TerminalFlow, FlowInTmux,
                         testing::Values(PaneCase{"FiveOfTenBelowTheLists", 5, 10, 60},
                                         PaneCase{"AllTwoHundredScrolled", 200, 200, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
