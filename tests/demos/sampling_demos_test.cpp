#include <gtest/gtest.h>

#include <cmath>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/screen_steps.h"
#include "shell/menu.h"
#include "tests/support/level_maps.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "text/keyboard.h"

namespace {

using namespace support;

// Levels of sin(k 2 pi / 8) on the scale -1 .. 1 and of its magnitude on 0 .. 1.
const int SineLevel[8] = {7, 12, 14, 12, 7, 2, 0, 2};
const int MagnitudeLevel[8] = {0, 10, 14, 10, 0, 10, 14, 10};

struct OptionRun {
    std::shared_ptr<MemoryScreenLog> screen;
    int status;
};

OptionRun RunOption(char option) {
    support::MemoryScreenSession screen;
    OptionRun r{screen.log, 0};
    MemoryConsole con(true);
    con.Keys().Batch(std::string(1, option) + "\r");
    for (int k = 0; k < 4; ++k) con.Keys().Batch("\r");
    con.Keys().Batch("0\r");
    r.status = con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); });
    return r;
}

// The same run, through a lesson the test keeps (on a screen of its own): the
// fields as the demonstration left them.
void RunInLesson(Lesson& lesson, Demonstration demonstration, Lesson::Steps steps) {
    MemoryConsole con(true);
    for (int k = 0; k < 4; ++k) con.Keys().Batch("\r");
    EXPECT_EQ(con.Run([&] {
        lesson.OpenGraphics();  // as the menu does
        lesson.GridSize = 16;
        lesson.Run(demonstration, steps);
    }),
              -1);
}

TEST(SamplingDemo2D1, FourScreens) {
    const OptionRun r = RunOption('2');
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.screen->frames.size(), 4u);
    const auto& f = r.screen->frames;
    // Screen 1: one period along the first index, the zero imaginary part.
    EXPECT_TRUE(ImageIs(f[0], 0, 8, [](int i, int) { return SineLevel[i]; }));
    EXPECT_TRUE(ImageIs(f[0], 1, 8, [](int, int) { return 0; }));
    EXPECT_TRUE(LabelIs(f[0], 0, 0, "-1.00"));
    EXPECT_TRUE(LabelIs(f[0], 0, 15, " 1.00"));
    // Screen 2: two spectrum peaks of 32.
    EXPECT_TRUE(ImageIs(f[1], 0, 8, [](int i, int) { return MagnitudeLevel[i]; }));
    EXPECT_TRUE(ImageIs(f[1], 1, 8, [](int i, int j) { return j == 4 && (i == 3 || i == 5) ? AtTheTop : 0; }));
    EXPECT_TRUE(LabelIs(f[1], 1, 15, "32.00"));
    // Screen 3: enlarged in pairs of columns, and thinned to the even samples.
    EXPECT_TRUE(ImageIs(f[2], 0, 16, [](int i, int) { return MagnitudeLevel[i / 2]; }));
    EXPECT_TRUE(
        ImageIs(f[2], 1, 16, [](int i, int j) { return i % 2 == 0 && j % 2 == 0 ? MagnitudeLevel[i / 2] : 0; }));
    // Screen 4: the enlarged pattern again, and its sinc interpolation peaking at about 1.339.
    EXPECT_TRUE(ImageIs(f[3], 0, 16, [](int i, int) { return MagnitudeLevel[i / 2]; }));
    EXPECT_TRUE(LabelIs(f[3], 1, 15, " 1.34"));
    for (auto [i, j] : {std::pair{4, 0}, {4, 14}, {12, 0}, {12, 14}}) EXPECT_GE(CellLevel(f[3], 1, 16, i, j), 14);
}

TEST(SamplingDemo2D1, InterpolationWeightsAlongTheSecondIndex) {
    support::MemoryScreenSession screen;
    Lesson lesson(text::TheKeyboard(), screen.session);
    RunInLesson(lesson, Demonstration::SamplingDemo1, SamplingDemo2D1);
    const Field& FieldA = lesson.FieldA;
    const Field& FieldB = lesson.FieldB;
    // FieldB holds r(i) c(j): the column weights c(j) show in the ratios.
    const auto v = [&](int i, int j) { return FieldB.Re[i][j].ToDouble(); };
    EXPECT_NEAR(v(4, 0), 1.339, 0.0005);
    EXPECT_NEAR(v(4, 14), v(4, 0), 1e-12);
    EXPECT_NEAR(v(4, 1) / v(4, 0), 0.913 / 1.147, 0.001);
    EXPECT_NEAR(v(4, 13) / v(4, 0), 0.913 / 1.147, 0.001);
    EXPECT_NEAR(v(4, 15) / v(4, 0), 0.490 / 1.147, 0.001);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            ASSERT_EQ(FieldB.Im[i][j].ToDouble(), 0.0);
            ASSERT_EQ(FieldA.Im[i][j].ToDouble(), 0.0);
        }
    EXPECT_EQ(lesson.GridSize, 16);
}

TEST(SamplingDemo2D2, FourScreens) {
    const OptionRun r = RunOption('3');
    EXPECT_EQ(r.status, 0);
    ASSERT_EQ(r.screen->frames.size(), 4u);
    const auto& f = r.screen->frames;
    EXPECT_EQ(CellLevel(f[0], 0, 8, 2, 2), 14);  // 2, the largest
    EXPECT_EQ(CellLevel(f[0], 0, 8, 6, 6), 0);   // -2, the smallest
    EXPECT_EQ(CellLevel(f[0], 0, 8, 0, 0), 7);   // 0
    EXPECT_TRUE(LabelIs(f[0], 0, 0, "-2.00"));
    // Four peaks in the centred spectrum.
    EXPECT_TRUE(ImageIs(f[1], 1, 8, [](int i, int j) {
        const bool peak = (j == 4 && (i == 3 || i == 5)) || (i == 4 && (j == 3 || j == 5));
        return peak ? AtTheTop : 0;
    }));
    // The interpolation rises above the pattern's own largest magnitude of 2.
    EXPECT_TRUE(LabelIs(f[3], 1, 15, " 2.48"));
    EXPECT_GE(CellLevel(f[3], 1, 16, 12, 12), 14);
    support::MemoryScreenSession screen;
    Lesson lesson(text::TheKeyboard(), screen.session);
    RunInLesson(lesson, Demonstration::SamplingDemo2, SamplingDemo2D2);
    EXPECT_NEAR(std::fabs(lesson.FieldB.Re[12][12].ToDouble()), 2.483, 0.0005);  // a magnitude
}

TEST(SamplingDemos, KeysTypedAheadDoNotSkipAScreen) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    // Enters typed while the screens were drawn are thrown away each time.
    con.Keys().Batch("2\r\r\r\r\r").Batch("\r\r\r").Batch("\r\r").Batch("\r").Batch("\r").Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
    EXPECT_EQ(screen->frames.size(), 4u);
}

}  // namespace
