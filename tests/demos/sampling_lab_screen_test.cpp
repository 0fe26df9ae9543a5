// Option 1's picture taking keys: the values they leave, the caption and the
// screen's info for them, the bell past a range, the first values given back
// pixel for pixel, one drawing for a burst, the named cases in order, the
// rebuild's kind, the save, the colours and the sound; and nothing of it from
// a pipe.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/palettes.h"
#include "demos/demos.h"
#include "demos/sampling_lab.h"
#include "demos/sampling_lab_screen.h"
#include "demos/sampling_picture.h"
#include "demos/sampling_sound.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/recording_speaker.h"
#include "tests/support/scratch_dir.h"
#include "text/scan_codes.h"

namespace {

using support::MemoryConsole;
using text::ExtendedKey;

// A key typed at the picture: a character, or an extended key.
struct Key {
    std::uint8_t code;
    bool extended;
};
constexpr Key Typed(char c) { return {static_cast<std::uint8_t>(c), false}; }
constexpr Key Extended(ExtendedKey k) { return {text::ScanCode(k), true}; }
constexpr Key Left = Extended(ExtendedKey::Left), Right = Extended(ExtendedKey::Right), Up = Extended(ExtendedKey::Up),
              Down = Extended(ExtendedKey::Down), PageUp = Extended(ExtendedKey::PageUp),
              PageDown = Extended(ExtendedKey::PageDown), Home = Extended(ExtendedKey::Home), Tab = Typed('\t');

// Each batch arrives when the program waits with nothing left to read: its
// keys come together, a burst.
using Batches = std::vector<std::vector<Key>>;

// `n` batches of one key each.
Batches Each(Key key, int n) { return Batches(static_cast<std::size_t>(n), std::vector<Key>{key}); }

struct LabRun {
    std::shared_ptr<support::MemoryScreenLog> log;
    std::string text;  // what the console was written
    int bells = 0;     // of them, after the lists
};

void Add(support::ScriptedKeys& keys, const std::vector<Key>& batch) {
    keys.Batch("");
    for (const Key& k : batch) {
        if (k.extended) keys.Extended(k.code);
        else keys.Character(static_cast<char>(k.code));
    }
}

// Option 1 typed (or piped) at a memory device that shows pictures beside the
// text: the counts, the batches at its picture, the Enter.
LabRun OptionOne(std::int16_t samples, std::int16_t points, const Batches& batches, bool typed = true) {
    LabRun run;
    const support::MemoryScreenSession screen;
    run.log = screen.log;
    MemoryConsole con(typed);
    con.Keys().Batch(std::to_string(samples) + "\r").Batch(std::to_string(points) + "\r");
    for (const auto& batch : batches) Add(con.Keys(), batch);
    con.Keys().Batch("\r");
    EXPECT_EQ(con.Run([] { SamplingTheorem1D(text::TheKeyboard()); }), -1);
    run.text = con.Out().text;
    const auto lists = run.text.rfind("Theorem:\n");
    run.bells = static_cast<int>(std::count(run.text.begin() + static_cast<long>(lists), run.text.end(), '\a'));
    return run;
}

// Option 1's own caption for the counts: the picture's at the first values.
std::string FirstCaption(std::int16_t samples, std::int16_t points) {
    return SamplingCaption(ComputeSamplingLists(samples, points));
}

// The values the last picture was drawn for, as its info gives them.
struct Shown {
    int samples, points, periods, phaseStep;
    bool operator==(const Shown&) const = default;
};
void PrintTo(const Shown& v, std::ostream* os) {
    *os << v.samples << "/" << v.points << ", " << v.periods << " periods, phase step " << v.phaseStep;
}
Shown ShownBy(const graph::ScreenInfo& info) {
    if (info.values.size() != 3) return {-1, -1, -1, -1};
    return {info.values[0].number, info.values[0].highest, info.values[1].number, info.values[2].number};
}

constexpr const char* Keys =
    ". Left/Right: samples, Up/Down: periods, PgUp/PgDn: phase, R: rebuild, N: next case, "
    "H: hear, Home: first values";

// ---- The values, the caption, the bell -------------------------------------

struct KeyCase {
    const char* name;
    std::int16_t samples, points;
    Batches batches;
    Shown shown;          // the values of the picture on view at the end
    const char* rebuilt;  // its kind, as the info's `shows` begins
    int bells;
    const char* caption;  // at the end; "" for option 1's own at the counts
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LabKeys : public testing::TestWithParam<KeyCase> {};

// Each key steps its value within its range (the bell, and nothing changed,
// past an end; the phase goes round); the picture on view is drawn for the
// values, its caption saying them and what is seen, option 1's own caption
// wherever they are the first values.
TEST_P(LabKeys, LeaveTheValuesAndTheirCaption) {
    const KeyCase& c = GetParam();
    const LabRun run = OptionOne(c.samples, c.points, c.batches);
    ASSERT_FALSE(run.log->infos.empty());
    EXPECT_EQ(ShownBy(run.log->infos.back()), c.shown);
    EXPECT_EQ(run.log->infos.back().shows.rfind(std::string(c.rebuilt) + ": ", 0), 0u) << run.log->infos.back().shows;
    EXPECT_EQ(run.bells, c.bells);
    const std::string caption = *c.caption ? std::string(c.caption) + Keys : FirstCaption(c.samples, c.points);
    EXPECT_EQ(run.log->captions.back(), caption);
}

constexpr const char* Sinc = "sinc sum";
// 8 samples of 1 period rebuilt by the periodic sum: exactly.
constexpr const char* PeriodicEight =
    "8 samples, 200 points, 1 period, 0 deg, periodic sum: well sampled: 8 samples of 1 period, below the Nyquist "
    "limit of 4; largest error 0.000 at point 1";
constexpr const char* Periodic = "periodic sum";

INSTANTIATE_TEST_SUITE_P(
    SamplingLab, LabKeys,
    testing::Values(
        KeyCase{"NoKeys", 5, 10, {}, {5, 10, 1, 0}, Sinc, 0, ""},
        // 7 of 10 take every point's sample, as 10 of 10 do.
        KeyCase{"RightTwice",
                5,
                10,
                Each(Right, 2),
                {7, 10, 1, 0},
                Sinc,
                0,
                "7 samples (10 taken), 10 points, 1 period, 0 deg, sinc sum: well sampled: 10 samples of 1 "
                "period, below the Nyquist limit of 5; largest error 0.063 at point 1"},
        KeyCase{"LeftAtOneRings", 1, 4, {{Left}}, {1, 4, 1, 0}, Sinc, 1, ""},
        KeyCase{"RightAtThePointsRings", 10, 10, {{Right}}, {10, 10, 1, 0}, Sinc, 1, ""},
        KeyCase{"LeftThenRightIsTheFirstValues", 5, 10, {{Left}, {Right}}, {5, 10, 1, 0}, Sinc, 0, ""},
        KeyCase{"MinusAndPlus",
                5,
                10,
                {{Typed('+')}, {Typed('+')}, {Typed('-')}},
                {6, 10, 1, 0},
                Sinc,
                0,
                "6 samples (10 taken), 10 points, 1 period, 0 deg, sinc sum: well sampled: 10 samples of 1 "
                "period, below the Nyquist limit of 5; largest error 0.063 at point 1"},
        KeyCase{"UpToTwentyThenRings",
                8,
                200,
                Each(Up, 20),
                {8, 200, 20, 0},
                Sinc,
                1,
                "8 samples, 200 points, 20 periods, 0 deg, sinc sum: aliased: 20 periods sampled 8 times look like "
                "4, whose samples are all zero; largest error 1.000 at point 3"},
        KeyCase{"DownAtOneRings", 8, 200, {{Down}}, {8, 200, 1, 0}, Sinc, 1, ""},
        KeyCase{"Aliased",
                8,
                200,
                Each(Up, 4),
                {8, 200, 5, 0},
                Sinc,
                0,
                "8 samples, 200 points, 5 periods, 0 deg, sinc sum: aliased: 5 periods sampled 8 times look like 3; "
                "largest error 2.025 at point 89"},
        KeyCase{"NyquistSine",
                8,
                16,
                Each(Up, 3),
                {8, 16, 4, 0},
                Sinc,
                0,
                "8 samples, 16 points, 4 periods, 0 deg, sinc sum: at the Nyquist rate: a sine's samples are all "
                "zero; largest error 0.707 at point 1"},
        KeyCase{"PageDownGoesRoundTo345",
                8,
                200,
                {{PageDown}},
                {8, 200, 1, 23},
                Sinc,
                0,
                "8 samples, 200 points, 1 period, 345 deg, sinc sum: well sampled: 8 samples of 1 period, below the "
                "Nyquist limit of 4; largest error 0.281 at point 196"},
        KeyCase{"PageUpPast345IsZero", 8, 200, {{PageDown}, {PageUp}}, {8, 200, 1, 0}, Sinc, 0, ""},
        KeyCase{"SixPageUpsAreACosine",
                8,
                16,
                Each(PageUp, 6),
                {8, 16, 1, 6},
                Sinc,
                0,
                "8 samples, 16 points, 1 period, 90 deg, sinc sum: well sampled: 8 samples of 1 period, below the "
                "Nyquist limit of 4; largest error 0.805 at point 16"},
        KeyCase{"Periodic", 8, 200, {{Typed('R')}}, {8, 200, 1, 0}, Periodic, 0, PeriodicEight},
        KeyCase{"PeriodicInLowerCase", 8, 200, {{Typed('r')}}, {8, 200, 1, 0}, Periodic, 0, PeriodicEight},
        KeyCase{"RTwiceIsTheFirstValues", 8, 200, {{Typed('R')}, {Typed('r')}}, {8, 200, 1, 0}, Sinc, 0, ""},
        KeyCase{"PeriodicNotOfferedSaysWhy",
                3,
                10,
                {{Typed('R')}},
                {3, 10, 1, 0},
                "sinc sum (the periodic sum needs the points a multiple of the samples)",
                0,
                "3 samples (4 taken), 10 points, 1 period, 0 deg, sinc sum (the periodic sum needs the points a "
                "multiple of the samples): well sampled: 3 samples of 1 period, below the Nyquist limit of 1.5; "
                "largest error 0.568 at point 9"},
        KeyCase{"PeriodicOnceTheSamplesDivide",
                3,
                10,
                {{Typed('R')}, {Right}, {Right}},
                {5, 10, 1, 0},
                Periodic,
                0,
                "5 samples, 10 points, 1 period, 0 deg, periodic sum: well sampled: 5 samples of 1 period, below the "
                "Nyquist limit of 2.5; largest error 0.000 at point 1"},
        KeyCase{
            "NextCaseKeepsTheKind", 8, 200, {{Typed('R')}, {Typed('n')}}, {8, 200, 1, 0}, Periodic, 0, PeriodicEight},
        KeyCase{"HomeAfterChanges",
                5,
                10,
                {{Right}, {Up}, {PageUp}, {Typed('R')}, {Typed('N')}, {Home}},
                {5, 10, 1, 0},
                Sinc,
                0,
                ""},
        KeyCase{"ABurstTakesEveryKey",
                5,
                10,
                {{Right, Right, Up, PageUp}},
                {7, 10, 2, 1},
                Sinc,
                0,
                "7 samples (10 taken), 10 points, 2 periods, 15 deg, sinc sum: well sampled: 10 samples of 2 "
                "periods, below the Nyquist limit of 5; largest error 0.096 at point 1"},
        KeyCase{"ABurstPastAnEndRingsAndGoesOn",
                2,
                10,
                {{Left, Left, Left, Up}},
                {1, 10, 2, 0},
                Sinc,
                2,
                "1 sample, 10 points, 2 periods, 0 deg, sinc sum: aliased: 2 periods sampled once look constant; "
                "largest error 0.951 at point 2"},
        KeyCase{"OtherKeysJoinTheLine", 5, 10, {{Typed('x')}, {Typed('7')}}, {5, 10, 1, 0}, Sinc, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The picture drawn anew ----------------------------------------------

// The lab's pause on its own: the device's log, and how often the picture
// was drawn.
struct Pause {
    std::shared_ptr<support::MemoryScreenLog> log;
    int draws = 0;
};
Pause LabPause(std::int16_t samples, std::int16_t points, const Batches& batches) {
    Pause pause;
    const support::MemoryScreenSession screen;
    pause.log = screen.log;
    MemoryConsole con(true);
    for (const auto& batch : batches) Add(con.Keys(), batch);
    con.Keys().Batch("\r");
    con.Run([&] {
        if (!graph::OpenBesideText()) return;
        SamplingLabScreen lab(text::TheKeyboard(), samples, points);
        lab.Draw();
        lab.SkipLine();
        pause.draws = lab.Draws();
        RestoreCrtMode();
    });
    return pause;
}


bool SameFrame(const graph::Frame& a, const graph::Frame& b) { return std::equal(a.begin(), a.end(), b.begin()); }

// Home after every kind of change gives back the first picture, pixel for
// pixel, with option 1's own caption; each change before it drew another.
TEST(SamplingLabPicture, HomeGivesBackTheFirstPicture) {
    const Batches keys = {{Right}, {Up}, {PageUp}, {Typed('R')}, {Typed('N')}, {Typed('N')}, {Home}};
    const LabRun run = OptionOne(5, 10, keys);
    const auto& frames = run.log->frames;
    ASSERT_EQ(frames.size(), 1 + keys.size());
    for (std::size_t k = 1; k + 1 < frames.size(); ++k) EXPECT_FALSE(SameFrame(frames[k], frames[0])) << "key " << k;
    EXPECT_TRUE(SameFrame(frames.back(), frames.front()));
    EXPECT_EQ(run.log->captions.back(), FirstCaption(5, 10));
    EXPECT_EQ(run.log->captions.front(), FirstCaption(5, 10));
    const LabRun none = OptionOne(5, 10, {});
    ASSERT_EQ(none.log->frames.size(), 1u);
    EXPECT_TRUE(SameFrame(frames.back(), none.log->frames[0]));
}

// Away from the counts typed, at 1 period, phase 0 and the sinc sum (the
// well-sampled case; Right at 1 period), the picture is the lab's, with the
// samples' spectrum and its Nyquist mark; at the counts typed, option 1's own.
TEST(SamplingLabPicture, TheSpectrumShowsAwayFromTheCountsTyped) {
    const auto marked = [](const graph::Frame& frame) {
        return std::count(frame.begin(), frame.end(), sampling_picture::NyquistColour) > 0;
    };
    const LabRun run = OptionOne(5, 10, {{Typed('N')}, {Home}, {Right}});
    const auto& frames = run.log->frames;
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_FALSE(marked(frames[0]));
    EXPECT_TRUE(marked(frames[1])) << "well sampled, 8 samples of 200 points";
    EXPECT_FALSE(marked(frames[2]));
    EXPECT_TRUE(marked(frames[3])) << "6 samples of the 10 points typed";
    // Typed as the case's counts, the case is the first values: option 1's own.
    const LabRun typed = OptionOne(8, 200, {{Typed('N')}});
    ASSERT_FALSE(typed.log->frames.empty());
    EXPECT_FALSE(marked(typed.log->frames.back()));
}

// A burst (keys waiting behind each other) draws the picture once, for the
// values it leaves: the picture the same keys typed one at a time end with.
TEST(SamplingLabPicture, ABurstIsDrawnOnce) {
    const std::vector<Key> keys = {Right, Right, Up, PageUp, Typed('r')};
    const LabRun burst = OptionOne(5, 10, {keys});
    Batches each;
    for (const Key& k : keys) each.push_back({k});
    const LabRun typed = OptionOne(5, 10, each);
    EXPECT_EQ(burst.log->presents, 2);
    EXPECT_EQ(typed.log->presents, 1 + static_cast<int>(keys.size()));
    EXPECT_EQ(LabPause(5, 10, {keys}).draws, 2);
    EXPECT_EQ(LabPause(5, 10, each).draws, 1 + static_cast<int>(keys.size()));
    ASSERT_FALSE(burst.log->frames.empty());
    EXPECT_TRUE(SameFrame(burst.log->frames.back(), typed.log->frames.back()));
    EXPECT_EQ(burst.log->captions.back(), typed.log->captions.back());
}

// A key that changes nothing (past an end, Home at the first values) draws
// nothing anew.
TEST(SamplingLabPicture, NoChangeNoDrawing) {
    const LabRun run = OptionOne(1, 4, {{Left}, {Home}, {Down}, {Typed('x')}});
    EXPECT_EQ(run.log->presents, 1);
    EXPECT_EQ(run.bells, 2);
}

// ---- The named cases ------------------------------------------------------

// N takes the cases in order, each at the points it needs (a multiple of its
// samples: 200 where the 10 typed are not), the last the first values again
// with option 1's own caption, and after it the first case again; the info
// says which case N took last.
TEST(SamplingLabCases, NextCaseInOrderAndRound) {
    const LabRun run = OptionOne(5, 10, Each(Typed('N'), 7));
    const Shown cases[] = {{8, 200, 1, 0}, {8, 200, 4, 0}, {8, 200, 4, 6}, {3, 198, 2, 0},
                           {8, 200, 5, 0}, {5, 10, 1, 0},  {8, 200, 1, 0}};
    const char* seen[] = {"well sampled: 8 samples of 1 period",
                          "at the Nyquist rate: a sine's samples are all zero",
                          "at the Nyquist rate: a cosine's samples are +-1",
                          "aliased: 2 periods sampled 3 times look like 1",
                          "aliased: 5 periods sampled 8 times look like 3",
                          "",
                          "well sampled: 8 samples of 1 period"};
    ASSERT_EQ(run.log->infos.size(), 8u);
    for (std::size_t k = 0; k < 7; ++k) {
        const graph::ScreenInfo& info = run.log->infos[k + 1];
        EXPECT_EQ(ShownBy(info), cases[k]) << "N " << k + 1;
        EXPECT_EQ(info.preset, static_cast<int>(k % 6)) << "N " << k + 1;
        const std::string& caption = run.log->captions[k + 1];
        if (*seen[k]) EXPECT_NE(caption.find(std::string(": ") + seen[k]), std::string::npos) << caption;
        else EXPECT_EQ(caption, FirstCaption(5, 10));
    }
    EXPECT_EQ(run.log->infos[0].preset, -1);
}

// Home starts the cases again from the first.
TEST(SamplingLabCases, HomeStartsThemAgain) {
    const LabRun run = OptionOne(5, 10, {{Typed('N')}, {Typed('N')}, {Home}, {Typed('N')}});
    ASSERT_EQ(run.log->infos.size(), 5u);
    EXPECT_EQ(run.log->infos[3].preset, -1);
    EXPECT_EQ(run.log->infos[4].preset, 0);
    EXPECT_EQ(ShownBy(run.log->infos[4]), (Shown{8, 200, 1, 0}));
}

// ---- What the devices are told ----------------------------------------------

// The values as data, with their ranges and keys as the page's buttons send
// them, the cases and their key; given at the first values too, whose
// caption stays option 1's own.
TEST(SamplingLabInfo, TheValuesTheirKeysAndTheCases) {
    const LabRun run = OptionOne(8, 200, {{Up}});
    ASSERT_EQ(run.log->infos.size(), 2u);
    const graph::ScreenInfo& first = run.log->infos[0];
    const graph::ScreenInfo& info = run.log->infos[1];
    EXPECT_EQ(run.log->captions[0], FirstCaption(8, 200));
    EXPECT_EQ(first.values.size(), 3u);
    EXPECT_EQ(info.name, "Sampling Theorem");
    ASSERT_EQ(info.values.size(), 3u);
    const graph::ScreenValue samples{"samples", "8 samples", 8, 1, 200, "Left/Right", "Left", "Right"};
    const graph::ScreenValue periods{"periods", "2 periods", 2, 1, 20, "Up/Down", "Down", "Up"};
    const graph::ScreenValue phase{"phase", "0 deg", 0, 0, 23, "PageUp/PageDown", "PageDown", "PageUp"};
    EXPECT_EQ(info.values[0], samples);
    EXPECT_EQ(info.values[1], periods);
    EXPECT_EQ(info.values[2], phase);
    EXPECT_EQ(info.home, "Home");
    EXPECT_EQ(info.shows,
              "sinc sum: well sampled: 8 samples of 2 periods, below the Nyquist limit of 4; largest "
              "error 0.180 at point 11");
    EXPECT_EQ(info.presets,
              (std::vector<std::string>{"well sampled", "at the Nyquist rate, a sine", "at the Nyquist rate, a cosine",
                                        "undersampled", "aliased", "first values"}));
    EXPECT_EQ(info.presetKey, "N");
    EXPECT_EQ(info.preset, -1);
    EXPECT_EQ(info.colours, "");
    EXPECT_EQ(info.actions,
              (std::vector<graph::ScreenAction>{{"Rebuild", "sinc sum", "R", ""}, {"Hear", "", "H", ""}}));
}

// R where the periodic sum is not offered: the action says why, and what
// stands in for it.
TEST(SamplingLabInfo, TheRebuildNotOfferedSaysWhy) {
    const LabRun run = OptionOne(3, 10, {{Typed('R')}, {Right}, {Right}});
    ASSERT_EQ(run.log->infos.size(), 4u);
    const std::string why = "the periodic sum needs the points a multiple of the samples";
    EXPECT_EQ(run.log->infos[0].actions.at(0), (graph::ScreenAction{"Rebuild", "sinc sum", "R", why}));
    EXPECT_EQ(run.log->infos[1].actions.at(0), (graph::ScreenAction{"Rebuild", "sinc sum", "R", why}));
    EXPECT_EQ(run.log->infos[3].actions.at(0), (graph::ScreenAction{"Rebuild", "periodic sum", "R", ""}));
}

// From a pipe the keys are bytes of the line the Enter ends: nothing changes,
// and what is written is what is written without them.
TEST(SamplingLabInfo, PipedKeysChangeNothing) {
    const LabRun piped = OptionOne(5, 10, {{Typed('R'), Typed('N'), Typed('+'), Typed('H'), Typed('p')}}, false);
    const LabRun plain = OptionOne(5, 10, {}, false);
    EXPECT_EQ(piped.log->presents, 1);
    EXPECT_EQ(piped.log->captions.back(), FirstCaption(5, 10));
    EXPECT_EQ(piped.text, plain.text);
}

// ---- S, P -----------------------------------------------------------------

// S keeps the picture on view as fourier-tutor-1-1.png (then -2, ...), its
// caption saying where; S held down keeps it once.
TEST(SamplingLabSave, KeepsThePictureOnView) {
    const support::Scratch scratch;
    const support::StartedIn there(scratch.Path());
    ASSERT_TRUE(there.Changed());
    const LabRun run = OptionOne(5, 10, {{Right}, {Typed('s')}, {Typed('S')}, {Typed('S')}});
    std::set<std::string> saved;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        saved.insert(entry.path().filename().string());
    EXPECT_EQ(saved, (std::set<std::string>{"fourier-tutor-1-1.png", "fourier-tutor-1-1-2.png"}));
    ASSERT_GE(run.log->captions.size(), 3u);
    EXPECT_EQ(run.log->captions[2].rfind("Saved fourier-tutor-1-1.png in ", 0), 0u) << run.log->captions[2];
    EXPECT_EQ(run.log->captions.back().substr(run.log->captions.back().size() - std::string(Keys).size() + 2),
              std::string(Keys).substr(2));
    EXPECT_EQ(run.log->presents, 1 + 1 + 2);
    // The values stay offered beside the message (the page keeps its buttons).
    ASSERT_EQ(run.log->infos.size(), run.log->captions.size());
    EXPECT_EQ(run.log->infos[2], run.log->infos[1]);
    EXPECT_FALSE(run.log->infos[2].values.empty());
}

// P shows the same picture in the next colours, the caption naming them
// (after option 1's own at the first values); three take them round.
TEST(SamplingLabColours, PShowsTheSamePictureInTheNextColours) {
    const LabRun run = OptionOne(5, 10, {{Typed('p')}, {Up}, {Typed('P')}, {Typed('p')}});
    const auto& log = *run.log;
    ASSERT_EQ(log.frames.size(), 5u);
    EXPECT_TRUE(SameFrame(log.frames[1], log.frames[0]));
    EXPECT_EQ(log.captions[1], FirstCaption(5, 10) + ". " + std::string(palettes::All[1].caption));
    EXPECT_NE(log.captions[2].find(std::string(palettes::All[1].caption) + Keys), std::string::npos) << log.captions[2];
    EXPECT_EQ(log.infos[2].colours, palettes::All[1].caption);
    EXPECT_NE(log.captions[3].find(std::string(palettes::All[2].caption) + Keys), std::string::npos);
    EXPECT_EQ(log.captions[4].find("colours"), std::string::npos) << log.captions[4];
    EXPECT_EQ(palettes::Of(log.colours[1]), 1);
    EXPECT_EQ(palettes::Of(log.colours[4]), 0);
}

// ---- H ------------------------------------------------------------------

// The sound of the lab for those values, as H plays it.
sound::Pcm SoundOf(const LabValues& values) { return sound::InSequence(LabSoundParts(ComputeLab(values))); }

// H plays the lab on view, for the values the burst before it leaves, the
// caption saying so; a key while it plays stops it and acts, the caption
// back; H while it plays starts it again; the Enter stops it.
TEST(SamplingLabSound, HPlaysTheLabOnViewAKeyStopsIt) {
    const support::RecordingSpeakerInUse speaker;
    const LabRun run = OptionOne(5, 10, {{Right, Typed('h')}, {Up}, {Typed('H')}, {Typed('H')}, {Tab}});
    const support::SpeakerLog& log = speaker.Log();
    ASSERT_EQ(log.played.size(), 3u);
    EXPECT_EQ(log.played[0], SoundOf({6, 10, 1, 0, LabRebuild::Sum}));
    EXPECT_EQ(log.played[1], SoundOf({6, 10, 2, 0, LabRebuild::Sum}));
    EXPECT_EQ(log.played[2], log.played[1]);
    EXPECT_EQ(log.stops, 3);  // Up, Tab and the Enter
    EXPECT_FALSE(log.playing);
    // The second H says what the first said: no caption anew.
    const auto& captions = run.log->captions;
    ASSERT_EQ(captions.size(), 5u);
    EXPECT_EQ(captions[1], std::string(HearingMessage) + Keys);
    EXPECT_EQ(run.log->infos[1], LabScreenInfo(ComputeLab({6, 10, 1, 0, LabRebuild::Sum}), -1, ""))
        << "the values still offered while it plays";
    EXPECT_EQ(captions[2].rfind("6 samples (10 taken), 10 points, 2 periods, ", 0), 0u) << captions[2];
    EXPECT_EQ(captions[3], std::string(HearingMessage) + Keys);
    EXPECT_EQ(captions[4], captions[2]);
    EXPECT_TRUE(SameFrame(run.log->frames[4], run.log->frames[2]));
}

// Where nothing can be heard the caption says so, with the keys; the next key
// gives the caption back.
TEST(SamplingLabSound, WhereNothingIsHeardTheCaptionSaysSo) {
    const LabRun run = OptionOne(5, 10, {{Typed('H')}, {Typed('x')}});
    ASSERT_EQ(run.log->captions.size(), 3u);
    EXPECT_EQ(run.log->captions[1], std::string(speaker::NoSoundDevice) + Keys);
    EXPECT_EQ(run.log->captions[2], FirstCaption(5, 10));
}

}  // namespace
