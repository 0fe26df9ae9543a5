// What a graphics screen says about itself: each screen of a demonstration
// has its caption, and a screen no demonstration captioned has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/parameters.h"
#include "graph/graph.h"
#include "shell/menu.h"
#include "demos/screen_steps.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/straight_runs.h"
#include "text/keyboard.h"

namespace {

using namespace support;

struct OptionCase {
    char option;
    Demonstration demonstration;
    const char* name;
    int screens;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << "option " << c.option; }

class Captions : public testing::TestWithParam<OptionCase> {};

// Each screen shown has its caption: the option's name as the menu gives it,
// its place among the screens, what it shows, and the keys; the device is
// given what the screen is with it, the data the caption is written from.
TEST_P(Captions, EveryScreenSaysWhatItShows) {
    const OptionCase& c = GetParam();
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch(std::string(1, c.option) + "\r");
    for (int k = 0; k < c.screens; ++k) con.Keys().Batch("\r");
    con.Keys().Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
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
        const graph::ScreenInfo& info = screen->infos[k];
        EXPECT_EQ(info, ScreenInfoOf(c.demonstration, k + 1, StartingValues(c.demonstration)));
        EXPECT_EQ(caption, CaptionText(info));
    }
    // Two screens of a demonstration that show different things say so.
    for (int a = 0; a < c.screens; ++a)
        for (int b = a + 1; b < c.screens; ++b) EXPECT_NE(descriptions[a], descriptions[b]);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Captions,
    testing::Values(OptionCase{'2', Demonstration::SamplingDemo1, "2-D Sampling Theorem Demo 1", 4},
                    OptionCase{'3', Demonstration::SamplingDemo2, "2-D Sampling Theorem Demo 2", 4},
                    OptionCase{'4', Demonstration::PhaseContrast, "Phase Contrast", 4},
                    OptionCase{'5', Demonstration::AmplitudeFilter, "Amplitude Filter", 8}),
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

// What a screen is, as data, and the caption written from it, word for word:
// the values with their ranges and keys, where they act from, the colours
// named, the keys of the last screen.
struct DataCase {
    Demonstration demonstration;
    int screen;
    LessonValues values;
    const char* colours;
    std::vector<graph::ScreenValue> expected;
    int actsFrom;
    const char* caption;
};

void PrintTo(const DataCase& c, std::ostream* os) { *os << c.caption; }

class CaptionData : public testing::TestWithParam<DataCase> {};

TEST_P(CaptionData, TheCaptionIsWrittenFromTheScreensData) {
    const DataCase& c = GetParam();
    const graph::ScreenInfo info = ScreenInfoOf(c.demonstration, c.screen, c.values, c.colours);
    EXPECT_EQ(info.screen, c.screen);
    EXPECT_EQ(info.screens, ScreenCount(c.demonstration));
    EXPECT_EQ(info.values, c.expected);
    EXPECT_EQ(info.home, "Home");
    EXPECT_EQ(info.actsFrom, c.actsFrom);
    EXPECT_EQ(info.colours, c.colours);
    EXPECT_EQ(CaptionText(info), c.caption);
    EXPECT_EQ(CaptionText(c.demonstration, c.screen, c.values, c.colours), c.caption);
}

const graph::ScreenValue Periods1{"periods", "1 period", 1, 1, 7, "Left/Right", "Left", "Right"};
const graph::ScreenValue Periods4{"periods", "4 periods", 4, 1, 7, "Left/Right", "Left", "Right"};
const graph::ScreenValue Constant{"the added constant", "-0.5i added", -1, -8, 8, "Left/Right", "Left", "Right"};
const graph::ScreenValue NoConstant{"the added constant", "0i added", 0, -8, 8, "Left/Right", "Left", "Right"};
const graph::ScreenValue Block2{"block size", "2 x 2 block", 1, 0, 7, "Left/Right", "Left", "Right"};
const graph::ScreenValue NoBlock{"block size", "no block", 0, 0, 7, "Left/Right", "Left", "Right"};
const graph::ScreenValue Stop{"stop or pass", "stop", StopMask, 0, 1, "Up/Down", "Down", "Up"};
const graph::ScreenValue Pass{"stop or pass", "pass", PassMask, 0, 1, "Up/Down", "Down", "Up"};

INSTANTIATE_TEST_SUITE_P(
    Screens, CaptionData,
    testing::Values(
        DataCase{Demonstration::SamplingDemo1,
                 1,
                 {1, 0},
                 "",
                 {Periods1},
                 0,
                 "2-D Sampling Theorem Demo 1 - screen 1 of 4: 1 period: the sine pattern, 1 period along i (8 x 8) "
                 "beside its imaginary part, zero. Left/Right: periods, Home: first values. Enter: next, Esc: back "
                 "to the menu"},
        DataCase{Demonstration::SamplingDemo2,
                 4,
                 {4, 0},
                 "Grey colours",
                 {Periods4},
                 0,
                 "2-D Sampling Theorem Demo 2 - screen 4 of 4: 4 periods: the enlarged rounding residue beside its "
                 "sinc interpolation, residue too. Grey colours. Left/Right: periods, Home: first values. Enter or "
                 "Esc: back to the menu"},
        DataCase{Demonstration::PhaseContrast,
                 1,
                 {-1, 0},
                 "",
                 {Constant},
                 3,
                 "Phase Contrast - screen 1 of 4: -0.5i added (the constant acts from screen 3): the phase object's "
                 "real part beside its imaginary part: rows in opposite phase. Left/Right: the added constant, Home: "
                 "first values. Enter: next, Esc: back to the menu"},
        DataCase{Demonstration::PhaseContrast,
                 3,
                 {0, 0},
                 "",
                 {NoConstant},
                 0,
                 "Phase Contrast - screen 3 of 4: 0i added: the real part again beside the imaginary part with "
                 "nothing added, as before. Left/Right: the added constant, Home: first values. Enter: next, Esc: "
                 "back to the menu"},
        DataCase{Demonstration::AmplitudeFilter,
                 5,
                 {1, StopMask},
                 "Ordered colours",
                 {Block2, Stop},
                 7,
                 "Amplitude Filter - screen 5 of 8: 2 x 2 block, stop (the mask acts from screen 7): second pass: "
                 "the grating raised by 2 beside its centred spectrum. Ordered colours. Left/Right: block size, "
                 "Up/Down: stop or pass, Home: first values. Enter: next, Esc: back to the menu"},
        DataCase{Demonstration::AmplitudeFilter,
                 8,
                 {0, PassMask},
                 "",
                 {NoBlock, Pass},
                 0,
                 "Amplitude Filter - screen 8 of 8: no block, pass: second pass: the filtered image, zero, beside "
                 "the filtered spectrum, zero. Left/Right: block size, Up/Down: stop or pass, Home: first values. "
                 "Enter or Esc: back to the menu"}));

TEST(Captions, NoneWhereNoDemonstrationGaveOne) {
    // A graphics screen opened and shown with nothing drawn on it by a
    // demonstration, first on a fresh screen, then after a demonstration has
    // captioned its own screens: none of the latter's captions is left over.
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    for (int k = 0; k < 6; ++k) con.Keys().Batch("\r");
    Lesson lesson(text::TheKeyboard(), screen.session);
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
