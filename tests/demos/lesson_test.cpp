// The values a student changes on a graphics screen with keys: the screen on
// view computed anew at once, its caption saying so, the bell at the ends of
// the ranges, and nothing of it where the input is not typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/screen_steps.h"
#include "graph/graph.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/child_process.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/straight_runs.h"
#include "text/keyboard.h"
#include "text/scan_codes.h"

namespace {

using namespace support;
using text::ExtendedKey;

constexpr std::uint8_t Scan(ExtendedKey key) { return text::ScanCode(key); }
const std::uint8_t Left = Scan(ExtendedKey::Left);
const std::uint8_t Right = Scan(ExtendedKey::Right);
const std::uint8_t Up = Scan(ExtendedKey::Up);
const std::uint8_t Down = Scan(ExtendedKey::Down);
const std::uint8_t Home = Scan(ExtendedKey::Home);

// One typed key: an extended key by its scan code, or a character.
struct Key {
    std::uint8_t scan = 0;
    char c = 0;
};
Key Ext(std::uint8_t scan) { return {scan, 0}; }
Key Char(char c) { return {0, c}; }

struct Option {
    char key;
    Demonstration demonstration;
};
const Option Options[] = {{'2', Demonstration::SamplingDemo1},
                          {'3', Demonstration::SamplingDemo2},
                          {'4', Demonstration::PhaseContrast},
                          {'5', Demonstration::AmplitudeFilter}};
const Option& OptionOf(char key) {
    for (const Option& o : Options)
        if (o.key == key) return o;
    return Options[0];
}

// What a session showed: a frame and a caption per Present, and the text.
struct Session {
    int status = 0;
    std::vector<graph::Frame> frames;
    std::vector<std::string> captions;
    std::string text;
    std::size_t batchesLeft = 0;
};

// A session at the menu: the option, then batches of typed keys (each batch
// one key, or an Enter as "\r"), then 0 to quit.
Session AtTheMenu(const std::string& menuLine, const std::vector<std::vector<Key>>& batches, bool typed = true) {
    support::MemoryScreenSession screen;
    MemoryConsole con(typed);
    con.Keys().Batch(menuLine);
    for (const auto& batch : batches) {
        con.Keys().Batch("");
        for (const Key& k : batch) {
            if (k.scan != 0) con.Keys().Extended(k.scan);
            else {
                // A character joins the batch as a key of its own.
                con.Keys().Batch(std::string(1, k.c));
            }
        }
    }
    con.Keys().Batch("0\r");
    Session s;
    s.status = con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); });
    s.frames = screen->frames;
    s.captions = screen->captions;
    s.text = con.Out().text;
    s.batchesLeft = con.Keys().BatchesLeft();
    return s;
}

std::vector<Key> Enter() { return {Char('\r')}; }

bool SameFrame(const graph::Frame& a, const graph::Frame& b) { return a == b; }

// [name, option, screen at whose pause the keys are typed, the keys (one
// batch each), the values they lead to]
struct KeyCase {
    const char* name;
    char option;
    int screen;
    std::vector<Key> keys;
    LessonValues values;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ParameterKeys : public testing::TestWithParam<KeyCase> {};

// After each key, the screen on view is the one a straight run at the new
// values shows, frame and caption, byte for byte; Enter then goes on at them.
TEST_P(ParameterKeys, TheScreenOnViewIsAStraightRunsAtTheNewValues) {
    const KeyCase& c = GetParam();
    const Option& o = OptionOf(c.option);
    const int count = ScreenCount(o.demonstration);
    std::vector<std::vector<Key>> batches;
    for (int k = 1; k < c.screen; ++k) batches.push_back(Enter());
    for (const Key& key : c.keys) batches.push_back({key});
    for (int k = c.screen; k <= count; ++k) batches.push_back(Enter());
    const Session s = AtTheMenu(std::string(1, c.option) + "\r", batches);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.batchesLeft, 0u);
    EXPECT_EQ(s.text.find('\a'), std::string::npos) << "a bell";

    const OptionScreens before = StraightRun(c.option);
    const OptionScreens after = StraightRun(c.option, c.values);
    ASSERT_EQ(after.frames.size(), static_cast<std::size_t>(count));
    // The screens before the keys at the starting values, one Present per key
    // at the screen on view, the rest at the new values.
    const std::size_t keys = c.keys.size();
    ASSERT_EQ(s.frames.size(), count + keys);
    for (int k = 0; k < c.screen; ++k) {
        EXPECT_TRUE(SameFrame(s.frames[k], before.frames[k])) << "screen " << k + 1;
        EXPECT_EQ(s.captions[k], before.captions[k]);
    }
    const std::size_t changed = static_cast<std::size_t>(c.screen) - 1 + keys;
    EXPECT_TRUE(SameFrame(s.frames[changed], after.frames[c.screen - 1])) << "the screen on view";
    EXPECT_EQ(s.captions[changed], after.captions[c.screen - 1]);
    EXPECT_NE(s.captions[changed], before.captions[c.screen - 1]);
    // The values enter the arithmetic: the screen looks different (option 5's
    // first screen of a pass shows no mask).
    if (!(c.option == '5' && c.screen == 1)) {
        EXPECT_FALSE(SameFrame(after.frames[c.screen - 1], before.frames[c.screen - 1]));
    }
    for (int k = c.screen; k < count; ++k) {
        EXPECT_TRUE(SameFrame(s.frames[k + keys], after.frames[k])) << "screen " << k + 1;
        EXPECT_EQ(s.captions[k + keys], after.captions[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ParameterKeys,
    testing::Values(
        KeyCase{"Option2RightOnScreen2", '2', 2, {Ext(Right)}, {2, 0}},
        KeyCase{"Option2PlusTwiceOnScreen1", '2', 1, {Char('+'), Char('+')}, {3, 0}},
        KeyCase{"Option3RightThenLeftOnScreen4", '3', 4, {Ext(Right), Ext(Right), Ext(Left)}, {2, 0}},
        KeyCase{"Option3FourPeriodsOnScreen3", '3', 3, {Ext(Right), Ext(Right), Ext(Right)}, {4, 0}},
        KeyCase{"Option4LeftOnScreen4", '4', 4, {Ext(Left)}, {3, 0}},
        KeyCase{"Option4MinusFourTimesOnScreen3", '4', 3, {Char('-'), Char('-'), Char('-'), Char('-')}, {0, 0}},
        KeyCase{"Option5PassOnScreen3", '5', 3, {Ext(Up)}, {1, PassMask}},
        KeyCase{"Option5NoBlockOnScreen7", '5', 7, {Ext(Left)}, {0, StopMask}},
        KeyCase{"Option5WiderPassOnScreen8", '5', 8, {Ext(Up), Ext(Right), Ext(Right)}, {3, PassMask}},
        KeyCase{"Option5PassThenStopOnScreen1", '5', 1, {Ext(Up), Ext(Down), Ext(Right)}, {2, StopMask}}),
    [](const auto& info) { return std::string(info.param.name); });

// Home brings the starting values back: today's screen, byte for byte.
TEST(ParameterKeys, HomeRestoresTheFirstValues) {
    for (const Option& o : Options) {
        SCOPED_TRACE(std::string("option ") + o.key);
        const int count = ScreenCount(o.demonstration);
        std::vector<std::vector<Key>> batches = {Enter(), {Ext(Right)}, {Ext(Home)}};
        for (int k = 2; k <= count; ++k) batches.push_back(Enter());
        const Session s = AtTheMenu(std::string(1, o.key) + "\r", batches);
        ASSERT_EQ(s.status, 0);
        const OptionScreens today = StraightRun(o.key);
        ASSERT_EQ(s.frames.size(), static_cast<std::size_t>(count + 2));
        EXPECT_FALSE(SameFrame(s.frames[2], today.frames[1]) && s.captions[2] == today.captions[1]);
        EXPECT_TRUE(SameFrame(s.frames[3], today.frames[1]));
        EXPECT_EQ(s.captions[3], today.captions[1]);
        for (int k = 2; k < count; ++k) EXPECT_TRUE(SameFrame(s.frames[k + 2], today.frames[k])) << k + 1;
        // Home at the starting values changes nothing and draws nothing.
        const Session again = AtTheMenu(std::string(1, o.key) + "\r", {{Ext(Home)}});
        EXPECT_EQ(again.frames.size(), 1u);
        EXPECT_EQ(again.text.find('\a'), std::string::npos);
    }
}

// [name, option, keys typed at screen 1 (one batch each)]
struct BellCase {
    const char* name;
    char option;
    std::vector<Key> keys;
    int changes;  // of them, the keys that change the values (before the last)
};
void PrintTo(const BellCase& c, std::ostream* os) { *os << c.name; }

class RangeEnds : public testing::TestWithParam<BellCase> {};

// A key past the end of a range, or Up and Down where there is no second
// value, rings the bell once and changes nothing: no new picture, the same
// caption.
TEST_P(RangeEnds, TheBellAndNoChange) {
    const BellCase& c = GetParam();
    std::vector<std::vector<Key>> batches;
    for (const Key& k : c.keys) batches.push_back({k});
    batches.push_back({Ext(Home)});  // still there: the pause waits on
    batches.push_back({Char('\x1b')});
    const Session s = AtTheMenu(std::string(1, c.option) + "\r", batches);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.batchesLeft, 0u);
    EXPECT_EQ(std::count(s.text.begin(), s.text.end(), '\a'), 1) << s.text;
    // The first screen, one more per change, and after Home the first again.
    ASSERT_EQ(s.frames.size(), static_cast<std::size_t>(1 + c.changes + (c.changes > 0 ? 1 : 0)));
    if (c.changes > 0) {
        EXPECT_TRUE(SameFrame(s.frames.back(), s.frames.front()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RangeEnds,
    testing::Values(BellCase{"Option2BelowOnePeriod", '2', {Ext(Left)}, 0},
                    BellCase{"Option3MinusBelowOnePeriod", '3', {Char('-')}, 0},
                    BellCase{"Option2UpNoSecondValue", '2', {Ext(Up)}, 0},
                    BellCase{"Option3DownNoSecondValue", '3', {Ext(Down)}, 0},
                    BellCase{"Option4UpNoSecondValue", '4', {Ext(Up)}, 0},
                    BellCase{"Option2AboveSevenPeriods",
                             '2',
                             {Ext(Right), Ext(Right), Ext(Right), Ext(Right), Ext(Right), Ext(Right), Ext(Right)},
                             6},
                    BellCase{"Option4AboveFour", '4', {Ext(Right), Ext(Right), Ext(Right), Ext(Right), Char('+')}, 4},
                    BellCase{"Option5BelowNoBlock", '5', {Ext(Left), Ext(Left)}, 1},
                    BellCase{"Option5DownBelowStop", '5', {Ext(Down)}, 0},
                    BellCase{"Option5UpAbovePass", '5', {Ext(Up), Ext(Up)}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The values last for one run: the next choice of the option starts afresh.
TEST(ParameterKeys, ANewRunStartsFromTheFirstValues) {
    for (const Option& o : Options) {
        SCOPED_TRACE(std::string("option ") + o.key);
        const Session s = AtTheMenu(std::string(1, o.key) + "\r",
                                    {{Ext(Right)}, {Char('\x1b')}, {Char(o.key)}, Enter(), {Char('\x1b')}});
        ASSERT_EQ(s.status, 0);
        const OptionScreens today = StraightRun(o.key);
        ASSERT_EQ(s.frames.size(), 3u);
        EXPECT_FALSE(SameFrame(s.frames[1], s.frames[0]) && s.captions[1] == s.captions[0]);
        EXPECT_TRUE(SameFrame(s.frames[2], today.frames[0]));
        EXPECT_EQ(s.captions[2], today.captions[0]);
    }
}

// Esc after a change leads back to the menu, as ever.
TEST(ParameterKeys, EscAfterAChangeLeadsBack) {
    for (const Option& o : Options) {
        SCOPED_TRACE(std::string("option ") + o.key);
        const Session s = AtTheMenu(std::string(1, o.key) + "\r", {Enter(), {Ext(Right)}, {Char('\x1b')}});
        ASSERT_EQ(s.status, 0);
        EXPECT_EQ(s.frames.size(), 3u);
        EXPECT_EQ(s.batchesLeft, 0u);
        EXPECT_EQ(s.text.substr(s.text.size() - 11), "Option:  0\n");
    }
}

// Keys typed ahead: at a pause that throws them away (options 2 and 3) the
// value keys go with them; at one that keeps them (options 4 and 5) they act
// as soon as the pause comes.
TEST(ParameterKeys, TypedAhead) {
    const auto typedAhead = [](char option) {
        support::MemoryScreenSession screen;
        MemoryConsole con(true);
        con.Keys().Batch(std::string(1, option) + "\r").Batch("\r").Extended(Right);
        for (int k = 0; k < 8; ++k) con.Keys().Batch("\r");
        con.Keys().Batch("\x1b").Batch("0\r");
        EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
        return screen->captions;
    };
    const std::vector<std::string> two = typedAhead('2');
    ASSERT_GE(two.size(), 2u);
    EXPECT_NE(two[1].find(": 1 period: "), std::string::npos) << two[1];
    const std::vector<std::string> four = typedAhead('4');
    ASSERT_GE(four.size(), 2u);
    EXPECT_EQ(four[1], CaptionText(Demonstration::PhaseContrast, 2, {5, 0}));  // screen 2 at 2.5 shown at once
}

// Keys that arrive together (a key held down, a burst) are taken in order,
// each range end ringing, and the screen on view is computed anew once, for
// the values they leave: nothing would be shown in between.
TEST(ParameterKeys, ABurstIsComputedOnce) {
    struct Burst {
        std::string keys;
        int extendedRights;
        const char* values;  // the caption's
        long bells;
        int runs;  // the first run, and one more where the values changed
    };
    const Burst bursts[] = {
        {"+-++-+", 0, "3i added", 0, 2},
        {std::string(13, '-'), 0, "-4i added", 1, 2},
        {"+-", 0, "2i added", 0, 1},  // back where it was: nothing to compute
        {"+x", 0, "2.5i added", 0, 2},
        {"a+b-c+d+", 0, "3i added", 0, 2},  // other keys among them (a reply gone wrong)
        {"-", 3, "3i added", 0, 2},
    };
    for (const Burst& b : bursts) {
        support::MemoryScreenSession screen;
        MemoryConsole con(true);
        Lesson lesson(text::TheKeyboard(), screen.session);
        con.Keys().Batch(b.keys);
        for (int k = 0; k < b.extendedRights; ++k) con.Keys().Extended(Right);
        con.Keys().Batch("\x1b");
        EXPECT_EQ(con.Run([&] {
            lesson.OpenGraphics();
            lesson.GridSize = 16;
            lesson.Run(Demonstration::PhaseContrast, PhaseContrast);
        }),
                  -1);
        ASSERT_FALSE(screen->captions.empty()) << b.keys;
        // Screen 1, where the constant does not act yet.
        const std::string values = ": " + std::string(b.values) + " (the constant acts from screen 3): ";
        EXPECT_NE(screen->captions.back().find(values), std::string::npos) << b.keys << ": " << screen->captions.back();
        EXPECT_EQ(std::count(con.Out().text.begin(), con.Out().text.end(), '\a'), b.bells) << b.keys;
        EXPECT_EQ(lesson.Runs(), b.runs) << b.keys;
    }
}

// From a pipe or a file '-', '+' and the bytes of cursor keys are bytes of
// their lines, as ever: each line moves on one screen, nothing rings.
TEST(ParameterKeys, PipedKeysAreBytesOfTheirLines) {
    const OptionScreens today = StraightRun('4');
    support::MemoryScreenSession screen;
    MemoryConsole con(false);
    con.Keys().Batch("4\r").Batch("-\r").Batch("+\r").Batch("\x1b[D\r").Extended(Right).Batch("\x1b[H\r");
    con.Keys().Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
    EXPECT_EQ(con.Out().text.find('\a'), std::string::npos);
    ASSERT_EQ(screen->frames.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(SameFrame(screen->frames[k], today.frames[k])) << k + 1;
        EXPECT_EQ(screen->captions[k], today.captions[k]);
    }
}

// [demonstration, screen, values, the caption's values, a piece of its
// description]
struct CaptionCase {
    Demonstration demonstration;
    int screen;
    LessonValues values;
    const char* valuesText;
    const char* says;
};

// The caption says the values first, then what the screen shows at them (and
// so when an image is flat, zero or rounding residue), then the keys.
TEST(ParameterCaptions, SayTheValuesAndTheKeys) {
    const CaptionCase cases[] = {
        {Demonstration::SamplingDemo1, 1, {1, 0}, "1 period", "the sine pattern, 1 period along i (8 x 8)"},
        {Demonstration::SamplingDemo1, 1, {3, 0}, "3 periods", "3 periods along i"},
        {Demonstration::SamplingDemo2, 1, {3, 0}, "3 periods", "3 periods along i and along j"},
        {Demonstration::SamplingDemo1,
         1,
         {4, 0},
         "4 periods",
         "every sample on a zero of the sine; what shows is rounding"},
        {Demonstration::SamplingDemo1, 1, {4, 0}, "4 periods", "rounding, below 1e-18"},
        {Demonstration::SamplingDemo2, 1, {4, 0}, "4 periods", "rounding, below 2e-18"},
        {Demonstration::SamplingDemo2, 2, {4, 0}, "4 periods", "rounding residue"},
        {Demonstration::SamplingDemo1, 4, {4, 0}, "4 periods", "residue"},
        {Demonstration::SamplingDemo1, 1, {5, 0}, "5 periods", "as 3 periods with the sign reversed"},
        {Demonstration::SamplingDemo2, 1, {7, 0}, "7 periods", "as 1 period with the sign reversed"},
        {Demonstration::PhaseContrast,
         1,
         {4, 0},
         "2i added (the constant acts from screen 3)",
         "rows in opposite phase"},
        {Demonstration::PhaseContrast, 3, {1, 0}, "0.5i added", "with 0.5 added everywhere"},
        {Demonstration::PhaseContrast, 4, {-1, 0}, "-0.5i added", "with -0.5i added: now the rows show"},
        {Demonstration::PhaseContrast, 4, {-7, 0}, "-3.5i added", "with -3.5i added"},
        {Demonstration::PhaseContrast, 4, {0, 0}, "0i added", "no contrast, the rows stay hidden"},
        {Demonstration::PhaseContrast, 4, {8, 0}, "4i added", "with 4i added"},
        {Demonstration::AmplitudeFilter,
         3,
         {1, StopMask},
         "2 x 2 block, stop",
         "a 2 x 2 block around zero frequency blocked"},
        {Demonstration::AmplitudeFilter, 7, {2, PassMask}, "4 x 4 block, pass", "second pass: the mask, a 4 x 4 block"},
        {Demonstration::AmplitudeFilter, 4, {1, PassMask}, "2 x 2 block, pass", "flat, the mean alone"},
        {Demonstration::AmplitudeFilter, 3, {0, StopMask}, "no block, stop", "nothing blocked"},
        {Demonstration::AmplitudeFilter, 8, {0, StopMask}, "no block, stop", "the raised grating unchanged"},
        {Demonstration::AmplitudeFilter, 4, {0, PassMask}, "no block, pass", "the filtered image, zero"},
        {Demonstration::AmplitudeFilter,
         2,
         {7, PassMask},
         "14 x 14 block, pass (the mask acts from screen 3)",
         "raised by 12"},
    };
    for (const CaptionCase& c : cases) {
        const std::string caption = CaptionText(c.demonstration, c.screen, c.values);
        SCOPED_TRACE(caption);
        const std::size_t head = caption.find(" of ");
        ASSERT_NE(head, std::string::npos);
        const std::size_t from = caption.find(": ", head) + 2;
        const std::size_t to = caption.find(": ", from);
        ASSERT_NE(to, std::string::npos);
        EXPECT_EQ(caption.substr(from, to - from), c.valuesText);
        EXPECT_NE(caption.find(c.says, to), std::string::npos);
        const char* keys = c.demonstration == Demonstration::AmplitudeFilter
                               ? ". Left/Right: block size, Up/Down: stop or pass, Home: first values. "
                           : c.demonstration == Demonstration::PhaseContrast
                               ? ". Left/Right: the added constant, Home: first values. "
                               : ". Left/Right: periods, Home: first values. ";
        EXPECT_NE(caption.find(keys), std::string::npos);
        for (const char ch : caption) EXPECT_TRUE(ch >= 32 && ch < 127);
    }
}

}  // namespace

// ---- The readout's cell, walked with Tab -----------------------------------

// Tab at a pause walks the device's outlined cell through every cell of both
// images, row by row, left image first, and round again; Shift-Tab walks
// back. Nothing is drawn anew and the values stay.
TEST(ReadoutCells, TabWalksEveryCellOfBothImages) {
    for (const int screen : {1, 3}) {  // option 2: 8 x 8, then 16 x 16
        SCOPED_TRACE(screen);
        const int n = screen == 1 ? 8 : 16;
        const int cells = 2 * n * n;
        support::MemoryScreenSession log;
        MemoryConsole con(true);
        con.Keys().Batch("2\r");
        for (int k = 1; k < screen; ++k) con.Keys().Batch("\r");
        for (int k = 0; k <= cells; ++k) con.Keys().Batch("\t");
        con.Keys().Batch("");
        con.Keys().Extended(Scan(ExtendedKey::ShiftTab));
        con.Keys().Batch("");
        con.Keys().Extended(Scan(ExtendedKey::ShiftTab));
        con.Keys().Batch("\x1b").Batch("0\r");
        ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
        ASSERT_EQ(log->presents, screen);  // no screen drawn anew
        const graph::Readout& readout = log->readouts.back();
        ASSERT_EQ(readout.image[0].n, n);
        ASSERT_EQ(log->chosen.size(), static_cast<std::size_t>(cells + 3));
        std::vector<graph::ReadoutCell> expected;
        for (int image = 0; image < 2; ++image)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) expected.push_back({image, i, j});
        expected.push_back(expected.front());                               // round again
        expected.push_back(expected[static_cast<std::size_t>(cells - 1)]);  // Shift-Tab: back to the last
        expected.push_back(expected[static_cast<std::size_t>(cells - 2)]);
        EXPECT_EQ(log->chosen, expected);
        EXPECT_EQ(con.Out().text.find('\a'), std::string::npos);
    }
}

// Piped, a tab is a byte of the line: nothing is chosen.
TEST(ReadoutCells, PipedTabsChooseNothing) {
    support::MemoryScreenSession log;
    MemoryConsole con(false);
    con.Keys().Batch("2\r\t\t\r\r\r\r0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    EXPECT_TRUE(log->chosen.empty());
}

// ---- S: the screen kept as a file ------------------------------------------

// S saves the screen on view; a burst of keys (a paste, S held down) saves
// it once, at its end; S typed again later saves it again under the next name.
TEST(SaveKey, OnceForABurstOnceForEachPress) {
    const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    ASSERT_TRUE(there.Changed());
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    con.Keys().Batch("2\r").Batch("sSsS").Batch("s").Batch("\x1b").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    const std::string listing = CommandOutput("ls -A '" + scratch.Path() + "'");
    EXPECT_EQ(listing, "fourier-tutor-2-1-2.png\nfourier-tutor-2-1.png\n");
    EXPECT_EQ(log->presents, 1 + 2);  // the screen, and its caption saying where each went
}

// S held down: a keyboard repeats the key after a delay, then many times a
// second, each repeat arriving alone. [name, runs of presses: the key, how
// many, how far apart, how long after the run before; the files they save]
struct HeldRun {
    char key;
    int presses;
    int everyMs;
    int afterMs;
};
struct HeldCase {
    const char* name;
    std::vector<HeldRun> runs;
    int files;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class SaveKeyHeld : public testing::TestWithParam<HeldCase> {};

// The repeats save nothing more; the key pressed again after it was let go
// (longer than a repeat takes) saves again, and so does the other case of
// it, or S after another key: those are typed, not repeats. The caption
// changes only for a save.
TEST_P(SaveKeyHeld, SavesOnceWhileHeldAgainWhenPressedAgain) {
    const HeldCase& c = GetParam();
    const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    ASSERT_TRUE(there.Changed());
    support::MemoryScreenSession log;
    MemoryConsole con(true);
    con.Keys().Batch("2\r");
    int at = 0;
    for (const HeldRun& run : c.runs) {
        at += run.afterMs;
        for (int k = 0; k < run.presses; ++k) {
            if (k > 0) at += run.everyMs;
            con.Keys().Batch(std::string(1, run.key)).At(std::chrono::milliseconds(at));
        }
    }
    con.Keys().Batch("\x1b").Batch("0\r");
    ASSERT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), log.session); }), 0);
    std::set<std::string> expected, saved;
    for (int n = 1; n <= c.files; ++n)
        expected.insert("fourier-tutor-2-1" + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png");
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        saved.insert(entry.path().filename().string());
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(log->presents, 1 + c.files);
    // The values stay offered beside each message (the page keeps its buttons).
    ASSERT_EQ(log->infos.size(), log->captions.size());
    for (std::size_t k = 1; k < log->infos.size(); ++k) EXPECT_EQ(log->infos[k], log->infos[0]) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Lesson, SaveKeyHeld,
    testing::Values(HeldCase{"Every10Ms", {{'s', 300, 10, 0}}, 1}, HeldCase{"Every33Ms", {{'S', 300, 33, 0}}, 1},
                    HeldCase{"AfterADelayOf660Ms", {{'s', 1, 0, 0}, {'s', 100, 40, 660}}, 1},
                    HeldCase{"PressedAgainAfterASecond", {{'s', 100, 33, 0}, {'s', 100, 33, 1000}}, 2},
                    HeldCase{"PressedThriceAfterTheRepeatsTime", {{'s', 3, 700, 0}}, 3},
                    HeldCase{"TheOtherCaseIsTyped", {{'s', 1, 0, 0}, {'S', 1, 0, 10}, {'s', 1, 0, 10}}, 3},
                    HeldCase{"AnotherKeyBetween", {{'s', 1, 0, 0}, {'x', 1, 0, 10}, {'s', 1, 0, 10}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });
