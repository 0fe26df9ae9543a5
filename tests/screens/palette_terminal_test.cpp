// The built program on a pseudo-terminal answering as one that shows sixel
// images: P at a screen's pause sends the same picture again with the next
// set of colours in its registers, the legend's swatches and the cells in the
// set's colours of their levels, the caption naming them; --palette chooses
// the set the run starts in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

#include "common/palettes.h"
#include "demos/captions.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop.h"
#include "tests/support/level_colours.h"
#include "tests/support/pane_capture.h"
#include "tests/support/sixel_decoder.h"
#include "tests/support/straight_runs.h"
#include "tests/support/typing.h"

namespace {

const graph::Colours& Set(int set) { return palettes::All[static_cast<std::size_t>(set)].colours; }

std::array<int, 3> Percent(const graph::Rgb& c) {
    return {(c.r * 100 + 127) / 255, (c.g * 100 + 127) / 255, (c.b * 100 + 127) / 255};
}

// The picture's colour at a pixel, as the terminal shows it: its register's
// percent per channel, in 8 bits.
support::ShownAt ShownBy(const support::SixelImage& image) {
    return [&image](support::FramePoint p) -> std::optional<graph::Rgb> {
        const auto& percent = image.registers.at(image.At(p.x, p.y));
        const auto eight = [](int v) { return static_cast<std::uint8_t>((v * 255 + 50) / 100); };
        return graph::Rgb{eight(percent[0]), eight(percent[1]), eight(percent[2])};
    };
}

// The one image sent since `from`, checked against screen k (from 0) of a run
// in the set's colours: its registers, its pixels, its levels read at the
// swatches and the cells (in the ramps, lighter level by level) and caption.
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
    // Lightness rising in the ramps, every set but the first.
    const std::string levels =
        support::LevelsWrong(ShownBy(image), run.readouts[k], palettes::All[static_cast<std::size_t>(set)],
                             {support::Fidelity::Percent, set != 0});
    if (!levels.empty()) return testing::AssertionFailure() << levels;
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

// In a tmux pane (text cells), in 24-bit colour and in 256 colours: P draws
// the cells again in other colours, the caption naming them (the pane wide
// enough for the whole caption), the legend's swatches and the cells in the
// ramps' levels in order, lighter level by level (in 24-bit the ramps' own
// colours); back at the standard set the pane is as it was.
struct PaneCase {
    const char* name;
    const char* environment;  // for env: 24-bit colour announced or not
    support::Fidelity fidelity;
};
void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

class PalettesInTmux : public testing::TestWithParam<PaneCase> {};

TEST_P(PalettesInTmux, TextCellsInTheNextColoursAndBack) {
    if (!support::Have("tmux")) GTEST_SKIP() << "tmux is not installed";
    constexpr int Columns = 250, Rows = 60;
    const support::OptionScreens run = support::StraightRun('2');
    const std::string tmux = "tmux -L fourier-tutor-colours-" + std::to_string(::getpid()) + " -f /dev/null ";
    support::CommandOutput(tmux + "new-session -d -x " + std::to_string(Columns) + " -y " + std::to_string(Rows) +
                           " 'env -u DISPLAY -u WAYLAND_DISPLAY " + GetParam().environment + " " +
                           support::ProgramPath() + "'");
    const auto plain = [&] { return support::CommandOutput(tmux + "capture-pane -p 2>/dev/null"); };
    const auto capture = [&] { return support::CommandOutput(tmux + "capture-pane -p -e 2>/dev/null"); };
    // The picture's cells with their colours, the caption's row left out.
    const auto coloured = [&] {
        std::string cells;
        std::istringstream in(capture());
        for (std::string line; std::getline(in, line);)
            if (line.find("screen 1 of 4") == std::string::npos) cells += line + "\n";
        return cells;
    };
    const auto shows = [&](const std::string& text) {
        return support::Eventually([&] { return plain().find(text) != std::string::npos; }, std::chrono::seconds(40));
    };
    // What is wrong with the levels the pane shows in the set, once it settles.
    const auto levelsWrong = [&](const char* set) {
        std::string wrong;
        support::Eventually(
            [&] {
                const support::Pane pane = support::ParsePane(capture());
                wrong = support::LevelsWrong(support::PaneShownAt(pane, Columns, Rows - 1), run.readouts[0],
                                             support::SetNamed(set), {GetParam().fidelity});
                return wrong.empty();
            },
            std::chrono::seconds(40));
        return wrong;
    };
    EXPECT_TRUE(shows("Option:"));
    EXPECT_EQ(support::Choose(support::InThePane(tmux), support::GraphicsChoice('2')), "");
    EXPECT_TRUE(shows("screen 1 of 4"));
    ASSERT_TRUE(support::Eventually([&] { return coloured() == coloured(); }, std::chrono::seconds(40)));
    const std::string standard = coloured();
    support::CommandOutput(tmux + "send-keys p");
    EXPECT_TRUE(shows("Grey colours.")) << plain();
    EXPECT_TRUE(support::Eventually([&] { return coloured() != standard; }, std::chrono::seconds(40)));
    EXPECT_EQ(levelsWrong("grey"), "");
    support::CommandOutput(tmux + "send-keys p");
    EXPECT_TRUE(shows("Ordered colours.")) << plain();
    EXPECT_EQ(levelsWrong("ordered"), "");
    support::CommandOutput(tmux + "send-keys p");
    EXPECT_TRUE(support::Eventually([&] { return coloured() == standard; }, std::chrono::seconds(40))) << plain();
    support::CommandOutput(tmux + "send-keys Escape");
    EXPECT_TRUE(shows("Option:"));
    support::CommandOutput(tmux + "send-keys 0 Enter");
    support::CommandOutput(tmux + "kill-server 2>/dev/null");
}

INSTANTIATE_TEST_SUITE_P(Colours, PalettesInTmux,
                         testing::Values(PaneCase{"TrueColour", "COLORTERM=truecolor", support::Fidelity::Exact},
                                         PaneCase{"Colours256", "-u COLORTERM", support::Fidelity::OwnChoice}),
                         [](const auto& info) { return std::string(info.param.name); });
