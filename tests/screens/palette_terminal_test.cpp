// The built program on a pseudo-terminal answering as one that shows sixel
// images: P at a screen's pause sends the same picture again with the next
// set of colours in its registers, the legend's swatches in them, the caption
// naming them; --palette chooses the set the run starts in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

#include "common/palettes.h"
#include "demos/captions.h"
#include "display/layout.h"
#include "tests/support/child_process.h"
#include "tests/support/sixel_decoder.h"
#include "tests/support/straight_runs.h"

namespace {

const graph::Colours& Set(int set) { return palettes::All[static_cast<std::size_t>(set)].colours; }

// The picture's colour at (x, y), as the terminal shows it (percent per channel).
std::array<int, 3> ColourAt(const support::SixelImage& image, int x, int y) {
    return image.registers.at(image.At(x, y));
}
std::array<int, 3> Percent(const graph::Rgb& c) {
    return {(c.r * 100 + 127) / 255, (c.g * 100 + 127) / 255, (c.b * 100 + 127) / 255};
}

// The one image sent since `from`, checked against screen k (from 0) of a run
// in the set's colours: its registers, its pixels, its swatches and caption.
testing::AssertionResult ShowsIn(support::PtyChild& p, std::size_t from, const support::OptionScreens& run,
                                 Demonstration d, std::size_t k, int set) {
    if (!p.Expect("\x1b\\", std::chrono::seconds(40)) || !p.Idle(std::chrono::seconds(40)))
        return testing::AssertionFailure() << "no image";
    const std::string since = p.Shown().substr(from);
    const std::size_t start = since.find("\x1bP");
    if (start == std::string::npos || start != since.rfind("\x1bP"))
        return testing::AssertionFailure() << "not one image";
    const std::size_t end = since.find("\x1b\\", start);
    const support::SixelImage image = support::DecodeSixel(since.substr(start, end + 2 - start));
    if (image.width != graph::Width || image.height != graph::Height) return testing::AssertionFailure() << "size";
    for (int n = 0; n < 16; ++n)
        if (image.registers.at(n) != Percent(Set(set)[static_cast<std::size_t>(n)]))
            return testing::AssertionFailure() << "register " << n;
    for (int y = 0; y < graph::Height; ++y)
        for (int x = 0; x < graph::Width; ++x)
            if (image.At(x, y) != run.frames[k][static_cast<std::size_t>(y) * graph::Width + x])
                return testing::AssertionFailure() << "pixel " << x << "," << y;
    // The legend's swatches, level m in the set's colour of its index.
    for (int m = 0; m < 16; ++m) {
        const layout::Rect r = layout::Swatch(m);
        const std::size_t index = run.frames[k][static_cast<std::size_t>(r.top) * graph::Width + r.left];
        if (ColourAt(image, (r.left + r.right) / 2, (r.top + r.bottom) / 2) != Percent(Set(set)[index]))
            return testing::AssertionFailure() << "swatch " << m;
    }
    // The whole caption: the terminal is wide enough for it.
    const std::string caption = CaptionText(d, static_cast<int>(k) + 1, StartingValues(d),
                                            palettes::All[static_cast<std::size_t>(set)].caption);
    if (set == 0 && caption != run.captions[k]) return testing::AssertionFailure() << "not today's caption";
    if (since.find(caption) == std::string::npos) return testing::AssertionFailure() << "no caption " << caption;
    return testing::AssertionSuccess();
}

TEST(PalettesOnASixelPty, PShowsTheScreenAgainInTheNextColours) {
    const support::OptionScreens run = support::StraightRun('2');
    support::PtyChild p;
    p.Resize(250, 25);
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("2\r");
    ASSERT_TRUE(p.Expect("\x1b[c"));
    const auto step = [&](const std::string& keys, std::size_t k, int set) {
        const std::size_t from = p.Shown().size();
        p.Type(keys);
        return ShowsIn(p, from, run, Demonstration::SamplingDemo1, k, set);
    };
    ASSERT_TRUE(step("\x1b[4;600;1000t\x1b[?62;4c", 0, 0));
    ASSERT_TRUE(step("p", 0, 1)) << "p";
    ASSERT_TRUE(step("\r", 1, 1)) << "Enter";
    ASSERT_TRUE(step("P", 1, 2)) << "P";
    ASSERT_TRUE(step("p", 1, 0)) << "p again";
    ASSERT_TRUE(step("P", 1, 1)) << "P again";
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    ASSERT_TRUE(p.Idle());
    ASSERT_TRUE(step("2\r", 0, 1)) << "the option again";
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

TEST(PalettesOnASixelPty, PaletteArgumentChoosesTheFirstColours) {
    const support::OptionScreens run = support::StraightRun('4');
    support::PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {}, {support::ProgramPath(), "--palette", "ordered"});
    p.Resize(300, 25);
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("4\r");
    ASSERT_TRUE(p.Expect("\x1b[c"));
    std::size_t from = p.Shown().size();
    p.Type("\x1b[4;600;1000t\x1b[?62;4c");
    ASSERT_TRUE(ShowsIn(p, from, run, Demonstration::PhaseContrast, 0, 2));
    from = p.Shown().size();
    p.Type("p");
    ASSERT_TRUE(ShowsIn(p, from, run, Demonstration::PhaseContrast, 0, 0));
    p.Type("\x1b");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

}  // namespace

// In a tmux pane (text cells): P draws the cells again in other colours, the
// caption naming them (the pane wide enough for the whole caption); back at
// the standard set the pane is as it was.
TEST(PalettesInTmux, TextCellsInTheNextColoursAndBack) {
    if (support::CommandOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    const std::string tmux = "tmux -L fourier-tutor-colours-" + std::to_string(::getpid()) + " -f /dev/null ";
    support::CommandOutput(tmux + "new-session -d -x 250 -y 60 'env -u DISPLAY -u WAYLAND_DISPLAY " +
                           support::ProgramPath() + "'");
    const auto plain = [&] { return support::CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    // The picture's cells with their colours, the caption's row left out.
    const auto coloured = [&] {
        std::string cells;
        std::istringstream in(support::CommandOutput(tmux + "capture-pane -p -e 2>/dev/null"));
        for (std::string line; std::getline(in, line);)
            if (line.find("screen 1 of 4") == std::string::npos) cells += line + "\n";
        return cells;
    };
    const auto shows = [&](const std::string& text) {
        return support::Eventually([&] { return plain().find(text) != std::string::npos; }, std::chrono::seconds(40));
    };
    EXPECT_TRUE(shows("Option:"));
    support::CommandOutput(tmux + "send-keys 2 Enter");
    EXPECT_TRUE(shows("screen 1 of 4"));
    ASSERT_TRUE(support::Eventually([&] { return coloured() == coloured(); }, std::chrono::seconds(40)));
    const std::string standard = coloured();
    support::CommandOutput(tmux + "send-keys p");
    EXPECT_TRUE(shows("Grey colours.")) << plain();
    EXPECT_TRUE(support::Eventually([&] { return coloured() != standard; }, std::chrono::seconds(40)));
    support::CommandOutput(tmux + "send-keys p");
    EXPECT_TRUE(shows("Ordered colours.")) << plain();
    support::CommandOutput(tmux + "send-keys p");
    EXPECT_TRUE(support::Eventually([&] { return coloured() == standard; }, std::chrono::seconds(40))) << plain();
    support::CommandOutput(tmux + "send-keys Escape");
    EXPECT_TRUE(shows("Option:"));
    support::CommandOutput(tmux + "send-keys 0 Enter");
    support::CommandOutput(tmux + "kill-server 2>/dev/null");
}
