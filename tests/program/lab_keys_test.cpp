// The built program's option 1 with keys typed at its picture, on every kind
// of place it is shown beside the lists: its window under an X server (real
// key events), a tmux pane (the braille plot in the text flow) and a
// pseudo-terminal that answers as one showing sixel images. Each key draws
// the picture for its values, the frame the program's own code draws for
// them, with its caption; Home gives back the first picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "graph/screen.h"
#include "pictures/character_plot.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/sixel_decoder.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

using namespace support;

// A key as each place takes it, and the keys typed so far (named as
// support::AddKeyNamed takes them) that the picture is then drawn for.
struct Step {
    const char* xdotool;   // the window: xdotool's key name
    const char* tmux;      // the pane: tmux's send-keys name
    const char* terminal;  // the pseudo-terminal: the bytes a terminal sends
    const char* key;       // the program's name for it
};
constexpr Step Steps[] = {
    {"Right", "Right", "\x1b[C", "Right"},
    {"Up", "Up", "\x1b[A", "Up"},
    {"Prior", "PPage", "\x1b[5~", "PageUp"},
    {"Next", "NPage", "\x1b[6~", "PageDown"},
    {"Next", "NPage", "\x1b[6~", "PageDown"},
    {"r", "r", "r", "R"},
    {"n", "n", "n", "N"},
    {"Home", "Home", "\x1b[H", "Home"},
};

// The picture of 5 samples of 10 points after the first `count` steps, from
// the program's own code.
OptionOnePicture After(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < count; ++k) keys.emplace_back(Steps[k].key);
    return OptionOneAfter(5, 10, keys);
}

bool Same(const graph::Frame& a, const graph::Frame& b) { return a == b; }

// Every step's picture differs from the one before it, and the last (Home)
// is the first.
void ExpectEachStepChanges(const std::vector<OptionOnePicture>& pictures) {
    for (std::size_t k = 1; k + 1 < pictures.size(); ++k)
        EXPECT_NE(pictures[k].caption, pictures[k - 1].caption) << Steps[k - 1].key;
    EXPECT_TRUE(Same(pictures.back().frame, pictures.front().frame));
    EXPECT_EQ(pictures.back().caption, pictures.front().caption);
}

std::vector<OptionOnePicture> Pictures() {
    std::vector<OptionOnePicture> pictures;
    for (std::size_t k = 0; k <= std::size(Steps); ++k) pictures.push_back(After(k));
    return pictures;
}

// Option 1 for 5 samples of 10 points typed on the terminal, up to its lists
// (and the terminal's answer to the picture's detection, where one is given).
testing::AssertionResult TypeOptionOne(PtyChild& p, const std::optional<std::string>& answer = {}) {
    if (!p.Expect("Option:  ")) return testing::AssertionFailure() << "no menu";
    const std::string why = Choose(OnThePty(p, std::chrono::seconds(40)), SamplingTheorem(5, 10), answer);
    if (!why.empty()) return testing::AssertionFailure() << why;
    // The lists come before the detection's query.
    if (!answer && !p.Expect("-0.757 -0.219 \r\n")) return testing::AssertionFailure() << "no lists";
    return testing::AssertionSuccess();
}

// ---- The window ----------------------------------------------------------

TEST(WindowLabKeys, EachKeyDrawsThePictureOfItsValues) {
    if (!HaveDisplay()) GTEST_SKIP() << "no X display";
    const std::vector<OptionOnePicture> pictures = Pictures();
    ExpectEachStepChanges(pictures);
    CommandOutput("xdotool mousemove 0 0 2>/dev/null");  // away from the window, which is centred

    PtyChild p({"WAYLAND_DISPLAY"});
    ASSERT_TRUE(TypeOptionOne(p));
    std::string id;
    ASSERT_TRUE(Eventually([&] { return !(id = VisibleWindow(p.Pid())).empty(); }, std::chrono::seconds(40)))
        << p.Shown();
    const auto shows = [&](const OptionOnePicture& picture) {
        return Eventually([&] { return WindowName(id) == picture.caption && Shows(Screenshot(id), picture.frame); },
                          std::chrono::seconds(40));
    };
    ASSERT_TRUE(shows(pictures[0])) << WindowName(id);
    for (std::size_t k = 0; k < std::size(Steps); ++k) {
        KeyInto(id, Steps[k].xdotool);
        ASSERT_TRUE(shows(pictures[k + 1])) << "after " << Steps[k].xdotool << ": " << WindowName(id);
    }
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// ---- A tmux pane ---------------------------------------------------------

// The plot of a picture as the pane's text shows it: its rows without their
// colours or trailing blanks, then the caption's row (its first `columns`
// characters).
std::vector<std::string> PlotRows(const OptionOnePicture& picture, int columns) {
    const std::string plot = screens::EncodeCharacterPlot(picture.frame, std::min(columns, screens::PlotColumns),
                                                          screens::PlotRows, false, picture.texts);
    std::vector<std::string> rows(1);
    for (std::size_t at = 0; at < plot.size(); ++at) {
        if (plot[at] == '\x1b') {
            at = plot.find('m', at);  // a colour, or the attributes reset
        } else if (plot[at] == '\n') {
            rows.emplace_back();
        } else {
            rows.back() += plot[at];
        }
    }
    if (rows.back().empty()) rows.pop_back();
    std::string caption;
    for (std::size_t at = 0, shown = 0; at < picture.caption.size() && shown < static_cast<std::size_t>(columns);
         ++shown)
        caption += picture.caption[at++];
    rows.push_back(caption);
    for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    return rows;
}

// Whether the pane's text ends with these rows (trailing blank rows left out).
bool EndsWithRows(const std::string& pane, const std::vector<std::string>& rows) {
    std::vector<std::string> shown(1);
    for (const char c : pane) {
        if (c == '\n') shown.emplace_back();
        else shown.back() += c;
    }
    for (std::string& row : shown) row.erase(row.find_last_not_of(' ') + 1);
    while (!shown.empty() && shown.back().empty()) shown.pop_back();
    if (shown.size() < rows.size()) return false;
    return std::equal(rows.begin(), rows.end(), shown.end() - static_cast<long>(rows.size()));
}

TEST(LabKeysInTmux, EachKeyDrawsThePlotOfItsValues) {
    if (!Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    const std::vector<OptionOnePicture> pictures = Pictures();
    ExpectEachStepChanges(pictures);
    constexpr int Columns = 100, Rows = 40;
    const std::string tmux = "tmux -L fourier-tutor-lab-" + std::to_string(::getpid()) + " -f /dev/null ";
    struct Server {
        std::string tmux;
        ~Server() { CommandOutput(tmux + "kill-server 2>/dev/null"); }
    } server{tmux};
    CommandOutput(tmux + "new-session -d -x " + std::to_string(Columns) + " -y " + std::to_string(Rows) +
                  " 'env -u DISPLAY -u WAYLAND_DISPLAY " + ProgramPath() + "' 2>&1");
    const auto plain = [&] { return CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    const auto typed = [&](const std::string& keys, const std::string& then) {
        CommandOutput(tmux + "send-keys " + keys);
        return Eventually([&] { return plain().find(then) != std::string::npos; }, std::chrono::seconds(40));
    };
    ASSERT_TRUE(Eventually([&] { return plain().find("Option:") != std::string::npos; }));
    ASSERT_EQ(Choose(InThePane(tmux), SamplingTheorem(5, 10)), "");
    const auto shows = [&](const OptionOnePicture& picture) {
        const std::vector<std::string> rows = PlotRows(picture, Columns);
        return Eventually([&] { return EndsWithRows(plain(), rows); }, std::chrono::seconds(40));
    };
    ASSERT_TRUE(shows(pictures[0])) << plain();
    for (std::size_t k = 0; k < std::size(Steps); ++k) {
        CommandOutput(tmux + "send-keys " + Steps[k].tmux);
        ASSERT_TRUE(shows(pictures[k + 1])) << "after " << Steps[k].tmux << ":\n" << plain();
    }
    ASSERT_TRUE(typed("Enter", "1.  Sampling Theorem"));
    CommandOutput(tmux + "send-keys 0 Enter");
    EXPECT_TRUE(Eventually([&] {
        return CommandOutput(tmux + "has-session 2>&1").find("no server") != std::string::npos ||
               CommandOutput(tmux + "list-sessions 2>&1").find("no server") != std::string::npos;
    }));
}

// ---- A terminal showing sixel images ---------------------------------------

// How many of the image's pixels differ from the frame's (all where it is not
// of the whole frame).
int WrongPixels(const SixelImage& image, const graph::Frame& frame) {
    if (image.width != graph::Width || image.height != graph::Height) return graph::Width * graph::Height;
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) != frame[static_cast<std::size_t>(y) * image.width + x]) ++wrong;
    return wrong;
}

TEST(LabKeysOnAPty, EachKeyDrawsTheSixelImageOfItsValues) {
    const std::vector<OptionOnePicture> pictures = Pictures();
    ExpectEachStepChanges(pictures);
    PtyChild p;
    ASSERT_TRUE(TypeOptionOne(p, "\x1b[4;600;1000t\x1b[?62;4c"));
    // Types the keys; since then the terminal was shown one image, the
    // picture's, and the first of its caption.
    const auto shows = [&](const std::string& keys, const OptionOnePicture& picture) {
        const std::size_t from = p.Shown().size();
        p.Type(keys);
        if (!p.Expect("\x1b\\", std::chrono::seconds(40)) || !p.Idle(std::chrono::seconds(40)))
            return testing::AssertionFailure() << "no image";
        const std::string since = p.Shown().substr(from);
        const std::size_t start = since.find("\x1bP"), end = since.find("\x1b\\", start);
        if (start == std::string::npos || since.rfind("\x1bP") != start)
            return testing::AssertionFailure() << "not one image";
        const std::string head = picture.caption.substr(0, 40);
        if (since.find(head, end) == std::string::npos) return testing::AssertionFailure() << "no caption " << head;
        const int wrong = WrongPixels(DecodeSixel(since.substr(start, end + 2 - start)), picture.frame);
        if (wrong != 0) return testing::AssertionFailure() << wrong << " pixels wrong for " << head;
        return testing::AssertionSuccess();
    };
    ASSERT_TRUE(shows("", pictures[0]));
    for (std::size_t k = 0; k < std::size(Steps); ++k) ASSERT_TRUE(shows(Steps[k].terminal, pictures[k + 1])) << k;
    // Down at 1 period: the bell, and no image.
    const std::size_t before = p.Shown().size();
    p.Type("\x1b[B");
    ASSERT_TRUE(p.Expect("\a", std::chrono::seconds(40)));
    ASSERT_TRUE(p.Idle());
    EXPECT_EQ(p.Shown().find("\x1bP", before), std::string::npos) << "an image after the bell";
    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

}  // namespace
