/*
 * Plays the amplitude filter demonstration from typed keys against an in-memory screen, then
 * checks what it drew and what it left in the lesson's two fields. Predicates on cell indices
 * build level maps, and a table pairs two such maps with each of the eight screens. Two tests go
 * through the main menu, one with an Enter per pause and one with them all sent at once. The other
 * runs the demonstration on its own lesson object, so that the numbers can be read after the last
 * screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "shell/menu.h"
#include "tests/support/level_maps.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "text/keyboard.h"

namespace {

using namespace support;

// The grating is cos(i pi) + cos(j pi): 2 where both indices are even, -2 where both are odd, 0
// elsewhere. Raised by 12 these become 14, 10 and 12, hence the three levels 14, 0 and 7 in the
// table.
bool BothEven(int i, int j) { return i % 2 == 0 && j % 2 == 0; }
bool BothOdd(int i, int j) { return i % 2 == 1 && j % 2 == 1; }
// With zero frequency centred at (8, 8), a cosine of frequency 8 along one index lands on 0 in
// that index and stays at 8 in the other.
bool EdgeTerms(int i, int j) { return (i == 0 && j == 8) || (i == 8 && j == 0); }
bool Block(int i, int j) { return i >= 7 && i <= 8 && j >= 7 && j <= 8; }

// One frame's expectation: left is compared with image 0, right with image 1.
struct Screen {
    const char* what;
    LevelMap left, right;
};

// The checkerboard of magnitude 2 where i + j is even.
int Checkerboard(int i, int j) { return (i + j) % 2 == 0 ? AtTheTop : 0; }
int EdgeTermsOnly(int i, int j) { return EdgeTerms(i, j) ? AtTheTop : 0; }
int Mask(int i, int j) { return Block(i, j) ? 0 : AtTheTop; }

// The order is that of the frames, four to a pass. The edge terms hold 256 each, so their level
// follows from the mean beside them: 256 of 3072 gives 1, 256 of 512 gives 7, and without a mean
// they are the top themselves.
const Screen Screens[8] = {
    {"pass 0, grating", Checkerboard, EdgeTermsOnly},
    {"pass 0, raised by 12", [](int i, int j) { return BothEven(i, j)  ? 14
                                                       : BothOdd(i, j) ? 0
                                                                       : 7; },
     [](int i, int j) { return i == 8 && j == 8  ? AtTheTop
                               : EdgeTerms(i, j) ? 1
                                                 : 0; }},
    {"pass 0, mask and filtered spectrum", Mask, EdgeTermsOnly},
    {"pass 0, filtered image", Checkerboard, EdgeTermsOnly},
    {"pass 1, grating", [](int i, int j) { return BothEven(i, j)  ? 14
                                                  : BothOdd(i, j) ? 0
                                                                  : 7; },
     [](int i, int j) { return i == 8 && j == 8  ? AtTheTop
                               : EdgeTerms(i, j) ? 7
                                                 : 0; }},
    {"pass 1, raised by 12", [](int i, int j) { return BothEven(i, j)  ? 14
                                                       : BothOdd(i, j) ? 0
                                                                       : 7; },
     [](int i, int j) { return i == 8 && j == 8  ? AtTheTop
                               : EdgeTerms(i, j) ? 1
                                                 : 0; }},
    {"pass 1, mask and filtered spectrum", Mask, EdgeTermsOnly},
    {"pass 1, filtered image", Checkerboard, EdgeTermsOnly},
};

TEST(AmplitudeFilter, EightScreens) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch("5\r");
    for (int k = 0; k < 8; ++k) con.Keys().Batch("\r");
    con.Keys().Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    // Fatal on a mismatch, because the loop and the labels below index the frames.
    ASSERT_EQ(screen->frames.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(Screens[k].what);
        EXPECT_TRUE(ImageIs(screen->frames[k], 0, 16, Screens[k].left));
        EXPECT_TRUE(ImageIs(screen->frames[k], 1, 16, Screens[k].right));
    }
    // The largest spectrum values as the right images' top labels.
    EXPECT_TRUE(LabelIs(screen->frames[0], 1, 15, "256.00"));
    // The transform sums 256 samples without dividing, so the mean counts 256-fold: 12 * 256 =
    // 3072. The second pass starts from a mean of 2, giving 512, and 14 * 256 = 3584 once raised.
    EXPECT_TRUE(LabelIs(screen->frames[1], 1, 15, "3072.00"));
    EXPECT_TRUE(LabelIs(screen->frames[4], 1, 15, "512.00"));
    EXPECT_TRUE(LabelIs(screen->frames[5], 1, 15, "3584.00"));
    EXPECT_TRUE(LabelIs(screen->frames[2], 0, 15, " 1.41"));  // the mask's magnitude, sqrt 2
    // The final images of both passes look like the first grating.
    for (int k : {3, 7})
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j)
                EXPECT_EQ(CellLevel(screen->frames[k], 0, 16, i, j) >= 14,
                          CellLevel(screen->frames[0], 0, 16, i, j) >= 14);
}

TEST(AmplitudeFilter, FilteredImageHasLostEveryOffset) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    for (int k = 0; k < 8; ++k) con.Keys().Batch("\r");
    Lesson lesson(text::TheKeyboard(), screen.session);
    // Starts at a size the demonstration does not use, so the 16 expected below can only have been
    // set by the run.
    lesson.GridSize = 8;
    con.Run([&] { lesson.Run(Demonstration::AmplitudeFilter, AmplitudeFilter); });
    const Field& FieldA = lesson.FieldA;
    const Field& FieldB = lesson.FieldB;
    EXPECT_EQ(lesson.GridSize, 16);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            // For example 2 at (0,0), 0 at (0,1) and -2 at (1,1), with neither the 2 nor the 12
            // left in it.
            const double want = (i % 2 ? -1 : 1) + (j % 2 ? -1 : 1);  // cos(i pi) + cos(j pi)
            ASSERT_NEAR(FieldA.Re[i][j].ToDouble(), want, 1e-9) << i << "," << j;
            ASSERT_NEAR(FieldA.Im[i][j].ToDouble(), 0.0, 1e-9) << i << "," << j;
        }
    // FieldB keeps the filtered spectrum: the two edge terms only.
    EXPECT_NEAR(FieldB.Re[0][8].ToDouble(), 256.0, 1e-9);
    EXPECT_NEAR(FieldB.Re[8][0].ToDouble(), 256.0, 1e-9);
    // Compared exactly, unlike the terms above: the mean lies inside the stopped block and must be
    // zero, not merely small.
    EXPECT_EQ(FieldB.Re[8][8].ToDouble(), 0.0);
}

TEST(AmplitudeFilter, EnterKeysTypedAheadAreNotLost) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    // The first Enter ends the menu line and the other eight serve one screen each. Status 0 with
    // no batch left shows that the final 0 was read by the menu and not used up at a pause.
    con.Keys().Batch("5\r\r\r\r\r\r\r\r\r").Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
}

}  // namespace
