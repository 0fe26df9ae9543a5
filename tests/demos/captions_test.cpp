// What a graphics screen says about itself: each screen of a demonstration
// has its caption, and a screen no demonstration captioned has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/parameters.h"
#include "graph/graph.h"
#include "shell/menu.h"
#include "demos/screen_steps.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/straight_runs.h"

namespace {

using namespace support;

struct OptionCase {
    char option;
    const char* name;
    int screens;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << "option " << c.option; }

class Captions : public testing::TestWithParam<OptionCase> {};

// Each screen shown has its caption: the option's name as the menu gives it,
// its place among the screens, what it shows, and the keys.
TEST_P(Captions, EveryScreenSaysWhatItShows) {
    const OptionCase& c = GetParam();
    auto screen = InstallMemoryScreen();
    MemoryConsole con(true);
    con.Keys().Batch(std::string(1, c.option) + "\r");
    for (int k = 0; k < c.screens; ++k) con.Keys().Batch("\r");
    con.Keys().Batch("0\r");
    ASSERT_EQ(con.Run([] { MainMenu(); }), 0);
    ASSERT_EQ(screen->captions.size(), static_cast<std::size_t>(c.screens));
    std::vector<std::string> descriptions;
    for (int k = 0; k < c.screens; ++k) {
        const std::string& caption = screen->captions[k];
        const std::string head =
            std::string(c.name) + " - screen " + std::to_string(k + 1) + " of " + std::to_string(c.screens) + ": ";
        ASSERT_EQ(caption.rfind(head, 0), 0u) << caption;
        const std::string keys =
            k + 1 < c.screens ? ". Enter: next, Esc: back to the menu" : ". Enter or Esc: back to the menu";
        ASSERT_GT(caption.size(), head.size() + keys.size() + 20) << caption;
        EXPECT_EQ(caption.substr(caption.size() - keys.size()), keys) << caption;
        descriptions.push_back(caption.substr(head.size(), caption.size() - head.size() - keys.size()));
        for (const char ch : caption) EXPECT_TRUE(ch >= 32 && ch < 127) << caption;
    }
    // Two screens of a demonstration that show different things say so.
    for (int a = 0; a < c.screens; ++a)
        for (int b = a + 1; b < c.screens; ++b) EXPECT_NE(descriptions[a], descriptions[b]);
}

INSTANTIATE_TEST_SUITE_P(Options, Captions,
                         testing::Values(OptionCase{'2', "2-D Sampling Theorem Demo 1", 4},
                                         OptionCase{'3', "2-D Sampling Theorem Demo 2", 4},
                                         OptionCase{'4', "Phase Contrast", 4}, OptionCase{'5', "Amplitude Filter", 8}),
                         [](const auto& info) { return std::string("Option") + info.param.option; });

// A value that changes nothing on view says, right after the values, from
// which screen it acts; where it acts the caption says nothing of it. Each
// screen's note, from the first; empty where the values act.
struct ActsCase {
    char option;
    Demonstration demonstration;
    std::vector<std::string> notes;
};

// The values as a caption names them: after "screen k of N: ", up to the next ": ".
std::string ValuesPart(const std::string& caption) {
    const std::size_t from = caption.find(": ", caption.find(" of ")) + 2;
    return caption.substr(from, caption.find(": ", from) - from);
}

// For every value of each demonstration: the caption's values and note
// through a straight run, and the note held to the frames: where it is said,
// the frame is that of the first values; every screen without it changes
// with some value.
TEST(Captions, SayFromWhichScreenAValueActs) {
    const std::string constant = " (the constant acts from screen 3)";
    const std::string mask3 = " (the mask acts from screen 3)", mask7 = " (the mask acts from screen 7)";
    const ActsCase cases[] = {
        {'2', Demonstration::SamplingDemo1, {"", "", "", ""}},
        {'3', Demonstration::SamplingDemo2, {"", "", "", ""}},
        {'4', Demonstration::PhaseContrast, {constant, constant, "", ""}},
        {'5', Demonstration::AmplitudeFilter, {mask3, mask3, "", "", mask7, mask7, "", ""}},
    };
    for (const ActsCase& c : cases) {
        SCOPED_TRACE(std::string("option ") + c.option);
        const support::OptionScreens first = support::StraightRun(c.option);
        std::vector<bool> changes(c.notes.size(), false);
        const ValueRange a = FirstRange(c.demonstration);
        const ValueRange b = HasSecond(c.demonstration) ? SecondRange(c.demonstration) : ValueRange{0, 0};
        for (int v = a.lowest; v <= a.highest; ++v)
            for (int w = b.lowest; w <= b.highest; ++w) {
                const support::OptionScreens run = support::StraightRun(c.option, {v, w});
                ASSERT_EQ(run.captions.size(), c.notes.size());
                const std::string values = ValuesPart(run.captions[2]);  // where every value acts
                for (std::size_t k = 0; k < c.notes.size(); ++k) {
                    SCOPED_TRACE(run.captions[k]);
                    EXPECT_EQ(ValuesPart(run.captions[k]), values + c.notes[k]);
                    const bool same = run.frames[k] == first.frames[k];
                    EXPECT_TRUE(c.notes[k].empty() || same) << "screen " << k + 1 << " changed";
                    changes[k] = changes[k] || !same;
                }
            }
        for (std::size_t k = 0; k < c.notes.size(); ++k)
            EXPECT_TRUE(!c.notes[k].empty() || changes[k]) << "screen " << k + 1 << " never changes";
    }
}

TEST(Captions, NoneWhereNoDemonstrationGaveOne) {
    // A graphics screen opened and shown with nothing drawn on it by a
    // demonstration, first on a fresh screen, then after a demonstration has
    // captioned its own screens: none of the latter's captions is left over.
    auto screen = InstallMemoryScreen();
    MemoryConsole con(true);
    for (int k = 0; k < 6; ++k) con.Keys().Batch("\r");
    Lesson lesson;
    EXPECT_EQ(con.Run([&] {
        OpenGraphics();
        WaitForEnter();
        RestoreCrtMode();
        lesson.GridSize = 16;
        lesson.Run(Demonstration::SamplingDemo1, SamplingDemo2D1);
        RestoreCrtMode();
        OpenGraphics();
        WaitForEnter();
    }),
              -1);
    ASSERT_EQ(screen->captions.size(), 6u);
    EXPECT_EQ(screen->captions.front(), "");
    for (std::size_t k = 1; k < 5; ++k) EXPECT_NE(screen->captions[k], "") << k;
    EXPECT_EQ(screen->captions.back(), "");
}

}  // namespace
