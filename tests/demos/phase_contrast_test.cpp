/*
 * Runs the phase contrast demonstration on scripted keys and a screen held in memory, then
 * compares what was drawn with tables of expected grey levels and scale labels. Two tests go
 * through the menu, one with waits between screens and one with the keys typed ahead, and share
 * ExpectScreen as their check. The other two look at the numbers behind the pictures: the object
 * as first built, and the fields the lesson holds after its last screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "demos/demos.h"
#include "demos/lesson.h"
#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/screen_reading.h"
#include "text/keyboard.h"
#include "tests/support/typing.h"

namespace {

using namespace support;

// Both bounds are inclusive, so the square is 8 by 8 cells, centred in the 16 by 16 grid.
bool Inside(int i, int j) { return i >= 4 && i <= 11 && j >= 4 && j <= 11; }

using LevelFn = int (*)(int i, int j);

// What one screen should show: a level function for each panel, called cell by cell, and the label
// texts in the order ExpectScreen reads them.
struct Screen {
    LevelFn left, right;
    std::vector<std::string> leftLabels, rightLabels;  // labels 0, 1 and 15
};

// Rows of 1 and 3 (1 on even rows) around 0: levels 0, 5 and 15.
int RealPart(int i, int j) { return !Inside(i, j) ? 0 : (j % 2 == 0 ? 5 : 15); }
int ImaginaryPart(int i, int j) { return !Inside(i, j) ? 0 : (j % 2 == 0 ? 15 : 5); }
int FlatSquare(int i, int j) { return Inside(i, j) ? 15 : 0; }
int Zero(int, int) { return 0; }
// sqrt(26) and sqrt(18) on a ground of 2.
int RaisedMagnitude(int i, int j) { return !Inside(i, j) ? 0 : (j % 2 == 0 ? 15 : 10); }

// Level k is labelled min + k * (max - min) / 15. On the last right panel that gives 2 + 3.10 / 15
// = 2.21 for level 1. There sqrt(18) = 4.24 lies at about 10.85 on the scale and is expected as
// 10, the fraction dropped.
const Screen Screens[4] = {
    {RealPart, ImaginaryPart, {" 0.00", " 0.20", " 3.00"}, {" 0.00", " 0.20", " 3.00"}},
    {FlatSquare, Zero, {" 0.00", " 0.21", " 3.16"}, {" 0.00", " 0.00", " 0.00"}},
    // Rows of 5 and 3 on a ground of 2 fall on the same levels as 3 and 1 on 0.
    {RealPart, ImaginaryPart, {" 0.00", " 0.20", " 3.00"}, {" 2.00", " 2.20", " 5.00"}},
    {FlatSquare, RaisedMagnitude, {" 0.00", " 0.21", " 3.16"}, {" 2.00", " 2.21", " 5.10"}},
};

void ExpectScreen(const graph::Frame& f, const Screen& s, int number) {
    SCOPED_TRACE("screen " + std::to_string(number));
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            // A failed ASSERT leaves only this function: the first wrong cell ends the check of
            // this screen, labels included, and the caller goes on.
            ASSERT_EQ(CellLevel(f, 0, 16, i, j), s.left(i, j)) << "left " << i << "," << j;
            ASSERT_EQ(CellLevel(f, 1, 16, i, j), s.right(i, j)) << "right " << i << "," << j;
        }
    const int ms[3] = {0, 1, 15};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(LabelIs(f, 0, ms[k], s.leftLabels[k]));
        EXPECT_TRUE(LabelIs(f, 1, ms[k], s.rightLabels[k]));
    }
}

TEST(PhaseContrast, FourScreensEachShownWhileWaiting) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    TypeOption(con.Keys(), {'4', 4});
    con.Keys().Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    // Fatal, because the loop below indexes four frames.
    ASSERT_EQ(screen->frames.size(), 4u);
    for (int k = 0; k < 4; ++k) ExpectScreen(screen->frames[k], Screens[k], k + 1);
    EXPECT_EQ(screen->opens, 1);
    EXPECT_EQ(screen->closes, 1);
    EXPECT_EQ(con.Out().text.find('\a'), std::string::npos);    // no bell after option 4
    EXPECT_EQ(con.Out().SinceLastClear(), MenuText() + "0\n");  // the menu again, the 0 echoed
}

TEST(PhaseContrast, EnterKeysTypedAheadRunItThroughToTheMenu) {
    support::MemoryScreenSession screen;
    // What the menu's canvas holds as the screen closes.
    std::vector<graph::Frame> closedOn;
    screen->onClose = [&] { closedOn.push_back(graph::Current()); };
    MemoryConsole con(true);
    // The first Enter ends the menu choice, the other four answer one pause each.
    con.Keys().Batch("4\r\r\r\r\r").Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(con.Keys().BatchesLeft(), 0u);
    // It never had to wait, so nothing was presented; the last screen was drawn.
    EXPECT_TRUE(screen->frames.empty());
    ASSERT_EQ(closedOn.size(), 1u);
    ExpectScreen(closedOn[0], Screens[3], 4);
}

TEST(PhaseContrast, MakePhaseObjectClearsTheGridAndSetsTheCount) {
    Grid re, im;
    // Start from values the object doesn't contain, so that a cell left unwritten shows up.
    for (auto& row : re)
        for (auto& v : row) v = 7.0;
    for (auto& row : im)
        for (auto& v : row) v = 7.0;
    std::int16_t n = 3;
    MakePhaseObject(re, im, n);
    EXPECT_EQ(n, 16);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const Extended r = re[i][j], m = im[i][j];
            if (!Inside(i, j)) {
                ASSERT_TRUE(r == 0) << i << "," << j;
                ASSERT_TRUE(m == 0) << i << "," << j;
            } else {
                ASSERT_TRUE(r == (j % 2 == 0 ? 1 : 3)) << i << "," << j;  // exactly
                ASSERT_TRUE(m == (j % 2 == 0 ? 3 : 1)) << i << "," << j;
            }
        }
}

TEST(PhaseContrast, LeavesTheWorkspaceAsDescribed) {
    support::MemoryScreenSession screen;
    MemoryConsole con(false);
    con.Keys().Batch("\r\r\r\r");
    Lesson lesson(text::TheKeyboard(), screen.session);
    lesson.GridSize = 16;
    con.Run([&] { lesson.Run(Demonstration::PhaseContrast, PhaseContrast); });
    const Field& FieldA = lesson.FieldA;
    const Field& FieldB = lesson.FieldB;
    EXPECT_EQ(lesson.GridSize, 16);
    // The imaginary part raised by the ground of 2: 0 becomes 2 outside the square, 3 becomes 5
    // and 1 becomes 3 inside. FieldA still holds the unraised 3.
    EXPECT_EQ(FieldB.Im[0][0].ToDouble(), 2.0);
    EXPECT_EQ(FieldB.Im[4][4].ToDouble(), 5.0);
    EXPECT_EQ(FieldB.Im[4][5].ToDouble(), 3.0);
    EXPECT_EQ(FieldA.Im[4][4].ToDouble(), 3.0);
}

}  // namespace
