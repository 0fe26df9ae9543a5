// P at a graphics screen's pause: the same frame shown again in the next set
// of colours, its caption naming them, for the rest of the run; piped, 'p' is
// a byte of its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/palettes.h"
#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/screen_steps.h"
#include "graph/graph.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "text/keyboard.h"

namespace {

using support::MemoryConsole;

bool Same(const graph::Colours& a, const graph::Colours& b) {
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](const graph::Rgb& x, const graph::Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
}
const graph::Colours& Colours(int set) { return palettes::All[static_cast<std::size_t>(set)].colours; }
std::string_view Named(int set) { return palettes::All[static_cast<std::size_t>(set)].caption; }

struct PCase {
    char option;
    Demonstration demonstration;
    Lesson::Steps steps;
    int screen;  // at whose pause P is typed
};

class PaletteKey : public testing::TestWithParam<PCase> {};

// P, p, P: grey, ordered, standard again, each the frame on view presented
// again unchanged (nothing computed anew) in the set's colours; Enter then
// shows the next screen in them. The caption names the set but the first.
TEST_P(PaletteKey, ShowsTheSameFrameInTheNextColours) {
    const PCase& c = GetParam();
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    Lesson lesson(text::TheKeyboard(), log.session);
    for (int k = 1; k < c.screen; ++k) con.Keys().Batch("\r");
    con.Keys().Batch("P").Batch("p").Batch("P").Batch("p").Batch("\r").Batch("\x1b");
    con.Run([&] {
        lesson.OpenGraphics();
        lesson.GridSize = 16;
        lesson.Run(c.demonstration, c.steps);
    });
    EXPECT_EQ(lesson.Runs(), 1);
    const LessonValues v = StartingValues(c.demonstration);
    const std::size_t at = static_cast<std::size_t>(c.screen - 1);
    ASSERT_EQ(log->frames.size(), at + 6);
    const int sets[] = {0, 1, 2, 0, 1};
    for (std::size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(log->frames[at + k], log->frames[at]);
        EXPECT_TRUE(Same(log->colours[at + k], Colours(sets[k])));
        EXPECT_EQ(log->captions[at + k], CaptionText(c.demonstration, c.screen, v, Named(sets[k])));
    }
    EXPECT_EQ(log->captions[at], CaptionText(c.demonstration, c.screen, v));
    EXPECT_TRUE(Same(log->colours[at + 5], Colours(1)));
    EXPECT_EQ(log->captions[at + 5], CaptionText(c.demonstration, c.screen + 1, v, "Grey colours"));
    EXPECT_EQ(con.Out().text.find('\a'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Options, PaletteKey,
                         testing::Values(PCase{'2', Demonstration::SamplingDemo1, SamplingDemo2D1, 1},
                                         PCase{'3', Demonstration::SamplingDemo2, SamplingDemo2D2, 3},
                                         PCase{'4', Demonstration::PhaseContrast, PhaseContrast, 2},
                                         PCase{'5', Demonstration::AmplitudeFilter, AmplitudeFilter, 7}),
                         [](const auto& info) { return std::string(1, info.param.option); });

TEST(PaletteCaption, NamesTheColoursBeforeTheKeysKeepingHeadAndTail) {
    const std::string plain = CaptionText(Demonstration::PhaseContrast, 2, {0, 0});
    const std::string grey = CaptionText(Demonstration::PhaseContrast, 2, {0, 0}, "Grey colours");
    const std::string keys = "Left/Right: the added constant";
    ASSERT_NE(plain.find(keys), std::string::npos);
    std::string expected = plain;
    expected.insert(plain.find(keys), "Grey colours. ");
    EXPECT_EQ(grey, expected);
    EXPECT_EQ(grey.rfind("Phase Contrast - screen 2 of 4: ", 0), 0u);
}

// The colours chosen last for the rest of the run: another option, its
// screens in them, a caption naming them; a value key's screen computed anew too.
TEST(PaletteChoice, LastsForTheRun) {
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    con.Keys().Batch("2\r").Batch("p").Batch("\x1b").Batch("4\r").Batch("+").Batch("\x1b").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    ASSERT_EQ(log->frames.size(), 4u);
    EXPECT_TRUE(Same(log->colours[0], Colours(0)));
    for (std::size_t k = 1; k < 4; ++k) EXPECT_TRUE(Same(log->colours[k], Colours(1))) << k;
    EXPECT_EQ(log->captions[2], CaptionText(Demonstration::PhaseContrast, 1, {4, 0}, "Grey colours"));
    EXPECT_EQ(log->captions[3], CaptionText(Demonstration::PhaseContrast, 1, {5, 0}, "Grey colours"));
    EXPECT_TRUE(Same(graph::ShownColours(), Colours(1)));
}

// Piped, 'p' and 'P' are bytes of their lines: each moves on one screen, the
// colours and captions as ever.
TEST(PaletteChoice, PipedPIsAByteOfItsLine) {
    support::MemoryScreenSession log;
    MemoryConsole con(false);
    con.Keys().Batch("4\r").Batch("p\r").Batch("P\r").Batch("pp\r").Batch("p\r").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    ASSERT_EQ(log->frames.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(Same(log->colours[k], Colours(0))) << k;
        EXPECT_EQ(log->captions[k], CaptionText(Demonstration::PhaseContrast, static_cast<int>(k) + 1, {4, 0}));
    }
}

}  // namespace
