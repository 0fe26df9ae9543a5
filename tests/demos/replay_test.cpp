// The replay: a change of the values at the pause of screen k ends the run,
// the steps run again up to k with their pauses passing, and at k the pause
// waits again, reads ending as they did before the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/replay.h"
#include "demos/screen_steps.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "text/console.h"
#include "text/keyboard.h"
#include "text/scan_codes.h"

namespace {

using support::MemoryConsole;

// ---- The replay on its own -------------------------------------------------

// A pause that waited: the screen and the value the run computed it with.
struct Waited {
    int screen;
    int value;
    bool operator==(const Waited&) const = default;
};
void PrintTo(const Waited& w, std::ostream* os) { *os << w.screen << ":" << w.value; }

// Steps of three screens around one value: at each pause '+' typed raises the
// value, the change the replay is told of.
struct Steps {
    Replay replay;
    int value = 0;
    int runs = 0;
    std::vector<Waited> waited;

    void RunOnce() {
        ++runs;
        const int computedWith = value;
        for (int screen = 1; screen <= 3; ++screen) {
            replay.AtPause(screen);
            if (!text::ReadsEnded()) waited.push_back({screen, computedWith});
            text::TakeKeys([this, screen](std::uint8_t code, bool extended, bool) {
                if (extended || code != '+') return false;
                ++value;
                replay.ChangedAt(screen);
                return true;
            });
            text::SkipLine();
            text::TakeKeys(nullptr);
        }
    }
};

// [name, how reads end as the steps start, batches typed, the pauses that
// waited, the runs, how reads end after Run]
struct ReplayCase {
    const char* name;
    text::ReadEnd end;
    std::vector<std::string> batches;
    std::vector<Waited> waited;
    int runs;
    text::ReadEnd after;
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class ReplayOnItsOwn : public testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayOnItsOwn, RunsAgainUpToTheScreenAndHandsOver) {
    const ReplayCase& c = GetParam();
    MemoryConsole con(true);
    for (const std::string& b : c.batches) con.Keys().Batch(b);
    text::EndReads(c.end);
    Steps steps;
    EXPECT_EQ(con.Run([&] { steps.replay.Run([&] { steps.RunOnce(); }); }), -1);
    EXPECT_EQ(steps.waited, c.waited);
    EXPECT_EQ(steps.runs, c.runs);
    EXPECT_EQ(text::EndReads(text::ReadEnd::AtLineEnd), c.after);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
}

using text::ReadEnd;
INSTANTIATE_TEST_SUITE_P(
    Replay, ReplayOnItsOwn,
    testing::Values(
        ReplayCase{"NoChange", ReadEnd::AtEscape, {"\r", "\r", "\r"}, {{1, 0}, {2, 0}, {3, 0}}, 1, ReadEnd::AtEscape},
        ReplayCase{"AtScreen1",
                   ReadEnd::AtEscape,
                   {"+", "\r", "\r", "\r"},
                   {{1, 0}, {1, 1}, {2, 1}, {3, 1}},
                   2,
                   ReadEnd::AtEscape},
        ReplayCase{"AtScreen2",
                   ReadEnd::AtEscape,
                   {"\r", "+", "\r", "\r"},
                   {{1, 0}, {2, 0}, {2, 1}, {3, 1}},
                   2,
                   ReadEnd::AtEscape},
        ReplayCase{"AtTheLastScreen",
                   ReadEnd::AtEscape,
                   {"\r", "\r", "+", "\r"},
                   {{1, 0}, {2, 0}, {3, 0}, {3, 1}},
                   2,
                   ReadEnd::AtEscape},
        // A change in the run again: a replay of its own.
        ReplayCase{"AtScreen1ThenAt3",
                   ReadEnd::AtEscape,
                   {"+", "\r", "\r", "+", "\r"},
                   {{1, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}},
                   3,
                   ReadEnd::AtEscape},
        // Typed with the change, the Escape waits through the
        // replay and ends the pause handed over, and the rest.
        ReplayCase{
            "EscapeTypedWithTheChange", ReadEnd::AtEscape, {"\r", "+\x1b"}, {{1, 0}, {2, 0}, {2, 1}}, 2, ReadEnd::Now},
        // Reads end as they did before: only at their line's end,
        // the Escape then no key of the line.
        ReplayCase{"ReadsAsBeforeTheChange",
                   ReadEnd::AtLineEnd,
                   {"+\x1b\r", "\r", "\r"},
                   {{1, 0}, {1, 1}, {2, 1}, {3, 1}},
                   2,
                   ReadEnd::AtLineEnd}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The lesson's replay ---------------------------------------------------

struct Option {
    Demonstration demonstration;
    Lesson::Steps steps;
};
constexpr Option Two{Demonstration::SamplingDemo1, SamplingDemo2D1};
constexpr Option Three{Demonstration::SamplingDemo2, SamplingDemo2D2};
constexpr Option Four{Demonstration::PhaseContrast, PhaseContrast};
constexpr Option Five{Demonstration::AmplitudeFilter, AmplitudeFilter};

// Screens shown one after the other, from `from` to `to`, at the values they
// were computed with.
struct Shown {
    int from, to;
    LessonValues values;
};

// [name, the demonstration, batches typed (in each, L R U D H the cursor keys
// and Home, any other character typed as it is), the screens shown in order
// (each caption, one per Present), the runs of the steps, the bells]
struct LessonCase {
    const char* name;
    Option option;
    std::vector<std::string> batches;
    std::vector<Shown> shown;
    int runs;
    long bells;
};
void PrintTo(const LessonCase& c, std::ostream* os) { *os << c.name; }

std::uint8_t ScanOf(char c) {
    using text::ExtendedKey;
    switch (c) {
        case 'L': return text::ScanCode(ExtendedKey::Left);
        case 'R': return text::ScanCode(ExtendedKey::Right);
        case 'U': return text::ScanCode(ExtendedKey::Up);
        case 'D': return text::ScanCode(ExtendedKey::Down);
        case 'H': return text::ScanCode(ExtendedKey::Home);
        default: return 0;
    }
}

// One batch: its characters, then its cursor keys (a batch holds them in
// that order).
void Type(support::ScriptedKeys& keys, const std::string& batch) {
    const auto firstKey = std::find_if(batch.begin(), batch.end(), [](char c) { return ScanOf(c) != 0; });
    keys.Batch(std::string(batch.begin(), firstKey));
    for (auto k = firstKey; k != batch.end(); ++k) {
        ASSERT_NE(ScanOf(*k), 0) << "a character after a cursor key: " << batch;
        keys.Extended(ScanOf(*k));
    }
}

class LessonReplay : public testing::TestWithParam<LessonCase> {};

// Each screen shown once, at the values it was computed with: the replay
// shows nothing before the screen the values changed at, then that screen
// anew, and the steps go on from it.
TEST_P(LessonReplay, ShowsTheScreenOnViewAnewAndNothingBefore) {
    const LessonCase& c = GetParam();
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    for (const std::string& b : c.batches) Type(con.Keys(), b);
    Lesson lesson(text::TheKeyboard(), screen.session);
    EXPECT_EQ(con.Run([&] {
        lesson.OpenGraphics();  // as the menu does
        lesson.GridSize = 16;
        lesson.Run(c.option.demonstration, c.option.steps);
    }),
              -1);
    std::vector<std::string> expected;
    for (const Shown& s : c.shown)
        for (int k = s.from; k <= s.to; ++k) expected.push_back(CaptionText(c.option.demonstration, k, s.values));
    EXPECT_EQ(screen->captions, expected);
    EXPECT_EQ(lesson.Runs(), c.runs);
    EXPECT_EQ(std::count(con.Out().text.begin(), con.Out().text.end(), '\a'), c.bells);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
}

constexpr LessonValues Stop1{1, StopMask};
INSTANTIATE_TEST_SUITE_P(
    Replay, LessonReplay,
    testing::Values(
        LessonCase{"Option2AtScreen1", Two, {"R", "\r", "\r", "\r", "\r"}, {{1, 1, {1, 0}}, {1, 4, {2, 0}}}, 2, 0},
        LessonCase{"Option4AtScreen2", Four, {"\r", "-", "\r", "\r", "\r"}, {{1, 2, {4, 0}}, {2, 4, {3, 0}}}, 2, 0},
        LessonCase{"Option5AtTheLastScreen",
                   Five,
                   {"\r", "\r", "\r", "\r", "\r", "\r", "\r", "R", "\r"},
                   {{1, 8, Stop1}, {8, 8, {2, StopMask}}},
                   2,
                   0},
        // Keys that come together: one replay, for the values they leave.
        LessonCase{
            "Option4ABurstAtScreen3", Four, {"\r", "\r", "+++", "\r", "\r"}, {{1, 3, {4, 0}}, {3, 4, {7, 0}}}, 2, 0},
        LessonCase{"Option5ABurstOfBothValues",
                   Five,
                   {"URR", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r"},
                   {{1, 1, Stop1}, {1, 8, {3, PassMask}}},
                   2,
                   0},
        // Home: a replay back at the first values, one more run.
        LessonCase{"Option3HomeAtScreen2",
                   Three,
                   {"\r", "R", "H", "\r", "\r", "\r"},
                   {{1, 2, {1, 0}}, {2, 2, {2, 0}}, {2, 4, {1, 0}}},
                   3,
                   0},
        // Past a range: the bell, no replay, the pause waits on.
        LessonCase{"Option2PastTheRange", Two, {"L", "\r", "\r", "\r", "\r"}, {{1, 4, {1, 0}}}, 1, 1},
        LessonCase{"Option5PastTheRangeInABurst",
                   Five,
                   {"UU", "R", "\r", "\r", "\r", "\r", "\r", "\r", "\r", "\r"},
                   {{1, 1, Stop1}, {1, 1, {1, PassMask}}, {1, 8, {2, PassMask}}},
                   3,
                   1},
        // Escape typed with the change waits through the replay and leads
        // back from the screen handed over, before it is shown: at a pause
        // that throws keys typed ahead away (option 2) and at one that reads
        // them (option 4).
        LessonCase{"Option2EscapeTypedWithTheChange", Two, {"\r", "+\x1b"}, {{1, 2, {1, 0}}}, 2, 0},
        LessonCase{"Option4EscapeTypedWithTheChange", Four, {"+\x1b"}, {{1, 1, {4, 0}}}, 2, 0},
        // Escape at the screen shown anew leads back too.
        LessonCase{"Option4EscapeAfterTheReplay", Four, {"\r", "+", "\x1b"}, {{1, 2, {4, 0}}, {2, 2, {5, 0}}}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
