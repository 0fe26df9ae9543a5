// The readout kept with each level-map screen: what a point of the frame
// reads out on one screen of each graphics option, every cell's value checked
// against the grids the demonstration handed to the display.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/real.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/screen_steps.h"
#include "display/display.h"
#include "graph/readout.h"
#include "graph/screen.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/screen_reading.h"
#include "text/keyboard.h"

namespace {

using namespace support;

// The grids a screen hands to the display: a real pair, or two fields whose
// magnitudes are shown. Which of the lesson's grids go where.
enum class Grids { RealA, MagnitudesAB, MagnitudesImImB };

// The two fields and the grid size of the lesson as they stood at one screen. It holds Fields of
// its own, not a pointer to the lesson, so later steps of the run can change the lesson without
// disturbing the record.
struct Workspace {
    Field a, b;
    // Read at each screen because a demonstration may leave the starting 16: the option 3 screen
    // is read with 8 cells a side.
    std::int16_t n;
};

// One screen of an option, and what points of it read out.
struct Point {
    // A pixel of the frame, counted from 0. It may lie outside the frame, as (-1, 5) and (640, 5)
    // in Nowhere do.
    int x, y;
    std::string text;
};
// One row of the table in Screens(): how to run a demonstration, which of its screens to read, and
// what to expect there.
struct Screen {
    const char* name;
    Demonstration demonstration;
    Lesson::Steps steps;
    // Sets both the number of Enter keys queued and the number of readouts the run must leave.
    int screens;  // of the run
    // Counts from 1, so the records of a run are indexed with shown - 1.
    int shown;    // the screen read, from 1
    // Tells HandedValue which grids to recompute the expected cell values from. It must match what
    // the demonstration displays on that screen.
    Grids grids;
    std::vector<Point> points;
};

// Runs the demonstration, Enter at each screen, and keeps the readout and
// the lesson's workspace as each screen waits.
struct Shown {
    // The three vectors run in parallel: element k of each belongs to screen k + 1 of the run.
    std::vector<graph::Readout> readouts;
    std::vector<graph::Frame> frames;
    std::vector<Workspace> workspaces;
};
Shown RunOf(const Screen& s) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    for (int k = 0; k < s.screens; ++k) con.Keys().Batch("\r");
    Lesson lesson(text::TheKeyboard(), screen.session);
    Shown run;
    screen->onPresent = [&] { run.workspaces.push_back({lesson.FieldA, lesson.FieldB, lesson.GridSize}); };
    con.Run([&] {
        lesson.OpenGraphics();
        lesson.GridSize = 16;
        lesson.Run(s.demonstration, s.steps);
    });
    run.readouts = screen->readouts;
    run.frames = screen->frames;
    return run;
}

// The magnitude of a field's element as the program defines it: in Extended, stored as a Real.
double MagnitudeOf(const Grid& re, const Grid& im, int i, int j) {
    // Both parts are widened before they are squared, so the sum and the root are formed in
    // Extended and the result is rounded to a Real just once, on return. The test compares values
    // for exact equality, so rounding any earlier could change the last bit and fail it. Going
    // through double loses nothing, as a Real has 40 significant bits and a double 53.
    const Extended r = re[i][j].ToDouble(), m = im[i][j].ToDouble();
    return Real(Sqrt(r * r + m * m)).ToDouble();
}

// The value the display was handed for cell [i][j] of image `side`.
double HandedValue(const Workspace& w, Grids grids, int side, int i, int j) {
    // For a real pair the left image is the real part of field A and the right one its imaginary
    // part. For magnitudes each side combines two grids through MagnitudeOf.
    switch (grids) {
        case Grids::RealA: return (side == 0 ? w.a.Re : w.a.Im)[i][j].ToDouble();
        case Grids::MagnitudesAB:
            return side == 0 ? MagnitudeOf(w.a.Re, w.a.Im, i, j) : MagnitudeOf(w.b.Re, w.b.Im, i, j);
        case Grids::MagnitudesImImB:
            return side == 0 ? MagnitudeOf(w.a.Im, w.a.Im, i, j) : MagnitudeOf(w.b.Re, w.b.Im, i, j);
    }
    // Reached just for a value outside the enumeration, since each enumerator returns above.
    return 0;
}

// Option 5's raised grating, 10 to 14, a range of 4: its top at level 14,
// where level 15's label shows it.
const std::string Top14 = ", the top of the range: level 15's label rounds to the same 14.00";

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"option 2, screen 2",
         Demonstration::SamplingDemo1,
         SamplingDemo2D1,
         4,
         2,
         Grids::MagnitudesAB,
         {
             {1, 1, "left [0][0] = 0, level 0 (0.00 to 0.07)"},
             {32, 32, "left [0][0] = 0, level 0 (0.00 to 0.07)"},
             {33, 33, "left [1][1] = 0.7071, level 10 (0.67 to 0.73)"},
             {16, 16, "left [0][0] = 0, level 0 (0.00 to 0.07)"},
             {17, 17, "left [0][0] = 0, level 0 (0.00 to 0.07)"},
             {129, 129, "left [4][4] = 5.017e-20, level 0 (0.00 to 0.07)"},
             {256, 256, "left [7][7] = 0.7071, level 10 (0.67 to 0.73)"},
             {383, 1, "right [0][0] = 0, level 0 (0.00 to 2.13)"},
             {511, 129, "right [4][4] = 4.013e-19, level 0 (0.00 to 2.13)"},
             {638, 256, "right [7][7] = 0, level 0 (0.00 to 2.13)"},
             {0, 300, "level 0: left 0.00 to 0.07, right 0.00 to 2.13"},
             {40, 305, "level 1: left 0.07 to 0.13, right 2.13 to 4.27"},
             {639, 309, "level 15: left 1.00 and up, right 32.00 and up"},
             {33, 1, "left [1][0] = 0.7071, level 10 (0.67 to 0.73)"},
             {17, 1, "left [0][0] = 0, level 0 (0.00 to 0.07)"},
             {1, 129, "left [0][4] = 0, level 0 (0.00 to 0.07)"},
             {600, 40, "right [6][1] = 0, level 0 (0.00 to 2.13)"},
         }},
        {"option 3, screen 1",
         Demonstration::SamplingDemo2,
         SamplingDemo2D2,
         4,
         1,
         Grids::RealA,
         {
             {1, 1, "left [0][0] = 0, level 7 (-0.13 to 0.13)"},
             {32, 32, "left [0][0] = 0, level 7 (-0.13 to 0.13)"},
             {33, 33, "left [1][1] = 1.414, level 12 (1.20 to 1.47)"},
             {16, 16, "left [0][0] = 0, level 7 (-0.13 to 0.13)"},
             {17, 17, "left [0][0] = 0, level 7 (-0.13 to 0.13)"},
             {129, 129, "left [4][4] = -1.003e-19, level 7 (-0.13 to 0.13)"},
             {256, 256, "left [7][7] = -1.414, level 2 (-1.47 to -1.20)"},
             {383, 1, "right [0][0] = 0, level 0 (flat, all 0.00)"},
             {511, 129, "right [4][4] = 0, level 0 (flat, all 0.00)"},
             {638, 256, "right [7][7] = 0, level 0 (flat, all 0.00)"},
             {0, 300, "level 0: left -2.00 to -1.73, right flat, all 0.00"},
             {40, 305, "level 1: left -1.73 to -1.47, right flat, all 0.00"},
             {639, 309, "level 15: left 2.00 and up, right flat, all 0.00"},
             {33, 1, "left [1][0] = 0.7071, level 10 (0.67 to 0.93)"},
             {17, 1, "left [0][0] = 0, level 7 (-0.13 to 0.13)"},
             {1, 129, "left [0][4] = -5.017e-20, level 7 (-0.13 to 0.13)"},
             {600, 40, "right [6][1] = 0, level 0 (flat, all 0.00)"},
         }},
        {"option 4, screen 4",
         Demonstration::PhaseContrast,
         PhaseContrast,
         4,
         4,
         Grids::MagnitudesAB,
         {
             {1, 1, "left [0][0] = 0, level 0 (0.00 to 0.21)"},
             {32, 32, "left [1][1] = 0, level 0 (0.00 to 0.21)"},
             {33, 33, "left [2][2] = 0, level 0 (0.00 to 0.21)"},
             {16, 16, "left [0][0] = 0, level 0 (0.00 to 0.21)"},
             {17, 17, "left [1][1] = 0, level 0 (0.00 to 0.21)"},
             {129, 129, "left [8][8] = 3.162, level 15 (3.16 and up)"},
             {256, 256, "left [15][15] = 0, level 0 (0.00 to 0.21)"},
             {383, 1, "right [0][0] = 2.000, level 0 (2.00 to 2.21)"},
             {511, 129, "right [8][8] = 5.099, level 15 (5.10 and up)"},
             {638, 256, "right [15][15] = 2.000, level 0 (2.00 to 2.21)"},
             {0, 300, "level 0: left 0.00 to 0.21, right 2.00 to 2.21"},
             {40, 305, "level 1: left 0.21 to 0.42, right 2.21 to 2.41"},
             {639, 309, "level 15: left 3.16 and up, right 5.10 and up"},
             {33, 1, "left [2][0] = 0, level 0 (0.00 to 0.21)"},
             {17, 1, "left [1][0] = 0, level 0 (0.00 to 0.21)"},
             {1, 129, "left [0][8] = 0, level 0 (0.00 to 0.21)"},
             {600, 40, "right [13][2] = 2.000, level 0 (2.00 to 2.21)"},
             {495, 129, "right [7][8] = 5.099, level 15 (5.10 and up)"},
         }},
        {"option 5, screen 2",
         Demonstration::AmplitudeFilter,
         AmplitudeFilter,
         8,
         2,
         Grids::MagnitudesAB,
         {
             {1, 1, "left [0][0] = 14.00, level 14 (13.73 to 14.00)" + Top14},
             {32, 32, "left [1][1] = 10.00, level 0 (10.00 to 10.27)"},
             {33, 33, "left [2][2] = 14.00, level 14 (13.73 to 14.00)" + Top14},
             {16, 16, "left [0][0] = 14.00, level 14 (13.73 to 14.00)" + Top14},
             {17, 17, "left [1][1] = 10.00, level 0 (10.00 to 10.27)"},
             {129, 129, "left [8][8] = 14.00, level 14 (13.73 to 14.00)" + Top14},
             {256, 256, "left [15][15] = 10.00, level 0 (10.00 to 10.27)"},
             {383, 1, "right [0][0] = 0, level 0 (0.00 to 204.80)"},
             {511, 129, "right [8][8] = 3072, level 15 (3072.00 and up)"},
             {638, 256, "right [15][15] = 0, level 0 (0.00 to 204.80)"},
             {0, 300, "level 0: left 10.00 to 10.27, right 0.00 to 204.80"},
             {40, 305, "level 1: left 10.27 to 10.53, right 204.80 to 409.60"},
             {639, 309, "level 15: left 14.00 and up, right 3072.00 and up"},
             {33, 1, "left [2][0] = 14.00, level 14 (13.73 to 14.00)" + Top14},
             {17, 1, "left [1][0] = 12.00, level 7 (11.87 to 12.13)"},
             {1, 129, "left [0][8] = 14.00, level 14 (13.73 to 14.00)" + Top14},
             {600, 40, "right [13][2] = 0, level 0 (0.00 to 204.80)"},
         }},
    };
    return screens;
}

// Points that read out nothing on every screen: the box outlines, the gap
// between the images, the label rows of the legend, outside the frame.
const Point Nowhere[] = {{0, 1, ""},     {257, 1, ""},   {1, 0, ""},     {1, 257, ""}, {382, 1, ""}, {639, 1, ""},
                         {300, 100, ""}, {100, 280, ""}, {100, 320, ""}, {-1, 5, ""},  {640, 5, ""}, {5, 480, ""}};

TEST(Readout, PointsOfOneScreenOfEachOption) {
    for (const Screen& s : Screens()) {
        SCOPED_TRACE(s.name);
        const Shown run = RunOf(s);
        // Stops here if a screen is absent or extra, since the index below relies on the count.
        ASSERT_EQ(run.readouts.size(), static_cast<std::size_t>(s.screens));
        const graph::Readout& r = run.readouts[static_cast<std::size_t>(s.shown - 1)];
        for (const Point& p : s.points) EXPECT_EQ(graph::ReadoutAt(r, p.x, p.y), p.text) << p.x << "," << p.y;
        // The same points serve for both grid sizes, because the boxes and the legend stand in the
        // same place whatever the number of cells.
        for (const Point& p : Nowhere) EXPECT_EQ(graph::ReadoutAt(r, p.x, p.y), p.text) << p.x << "," << p.y;
    }
}

// Every cell of every screen of the runs: the value the display was handed,
// the level the frame shows, and the cell's place in the frame.
TEST(Readout, EveryCellKeepsTheValueHandedAndTheLevelDrawn) {
    for (const Screen& s : Screens()) {
        SCOPED_TRACE(s.name);
        const Shown run = RunOf(s);
        // One workspace for each readout, so that the same index names the same screen in both.
        ASSERT_EQ(run.workspaces.size(), run.readouts.size());
        const auto k = static_cast<std::size_t>(s.shown - 1);
        const graph::Readout& r = run.readouts[k];
        const Workspace& w = run.workspaces[k];
        ASSERT_EQ(r.images, 2);
        for (int side = 0; side < 2; ++side) {
            const graph::ReadoutImage& image = r.image[static_cast<std::size_t>(side)];
            ASSERT_EQ(image.n, w.n);
            for (int i = 0; i < w.n; ++i)
                for (int j = 0; j < w.n; ++j) {
                    // Values are stored with j running fastest: with n = 8, cell [2][3] is element
                    // 2 * 8 + 3 = 19. As i counts across the frame, this goes down one column of
                    // cells after another, unlike the row by row order of Tab.
                    const auto c = static_cast<std::size_t>(i * w.n + j);
                    ASSERT_EQ(image.values[c], HandedValue(w, s.grids, side, i, j)) << side << " " << i << "," << j;
                    // The level is read back from the frame, so the readout is held against what
                    // was drawn and not against a second calculation.
                    ASSERT_EQ(image.levels[c], CellLevel(run.frames[k], side, w.n, i, j))
                        << side << " " << i << "," << j;
                    const graph::ReadoutRect rect = graph::CellRect(r, {side, i, j});
                    // The right edge belongs to the cell, hence the 1 added: 32 pixels for n = 8,
                    // 16 for n = 16.
                    ASSERT_EQ(rect.right - rect.left + 1, 256 / w.n);
                    ASSERT_EQ(graph::CellAt(r, rect.left, rect.top), (graph::ReadoutCell{side, i, j}));
                    ASSERT_EQ(graph::CellAt(r, rect.right, rect.bottom), (graph::ReadoutCell{side, i, j}));
                    // One pixel left of the cell or below it must give a neighbour or no cell, so
                    // together with the two corners above this pins the edges of the rectangle.
                    ASSERT_NE(graph::CellAt(r, rect.left - 1, rect.top), (graph::ReadoutCell{side, i, j}));
                    ASSERT_NE(graph::CellAt(r, rect.right, rect.bottom + 1), (graph::ReadoutCell{side, i, j}));
                }
        }
    }
}

// Tab through every cell of the left image row by row, then the right one,
// and round again; Shift-Tab the other way.
void ExpectWalk(const graph::Readout& r, int n) {
    // Empty stands for no cell chosen yet, from which the first step must land on the first cell
    // of the left image.
    std::optional<graph::ReadoutCell> at;
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                // Each answer is fed back as the next starting point, so one wrong step ends the
                // walk at the assertion below.
                at = graph::NextCell(r, at);
                ASSERT_EQ(at, (graph::ReadoutCell{side, i, j}));
            }
    // From the last cell of the right image the walk goes back to the first cell of the left one.
    EXPECT_EQ(graph::NextCell(r, at), (graph::ReadoutCell{0, 0, 0}));
    // Emptied again, so that the backward walk also starts from no cell, which must give the last
    // cell of the right image.
    at.reset();
    for (int side = 1; side >= 0; --side)
        for (int j = n - 1; j >= 0; --j)
            for (int i = n - 1; i >= 0; --i) {
                at = graph::PreviousCell(r, at);
                ASSERT_EQ(at, (graph::ReadoutCell{side, i, j}));
            }
    EXPECT_EQ(graph::PreviousCell(r, at), (graph::ReadoutCell{1, n - 1, n - 1}));
}

TEST(Readout, TabWalksEveryCellOfAnEightAndASixteenSquareImage) {
    // Row 1 is option 3, screen 1, and row 2 is option 4, screen 4, which is why readouts 0 and 3
    // are used below.
    const Screen& eight = Screens()[1];
    const Screen& sixteen = Screens()[2];
    const Shown a = RunOf(eight);
    // Checks the size before the walk, so that a reordered table shows up here and not as a
    // puzzling wrong cell.
    ASSERT_EQ(a.readouts[0].image[0].n, 8);
    ExpectWalk(a.readouts[0], 8);
    const Shown b = RunOf(sixteen);
    ASSERT_EQ(b.readouts[3].image[0].n, 16);
    ExpectWalk(b.readouts[3], 16);
}

// The top of a range of a power of two: the display's Extended arithmetic
// puts the image's largest value at level 14, and no value at level 15,
// whose label shows that value. The cells of the largest value, and of values
// that read as the same two decimals, say so; every other cell, and a largest
// value at level 15, reads as ever.
struct TopCell {
    graph::ReadoutCell cell;
    std::string text;
};
struct TopScreen {
    const char* name;
    Demonstration demonstration;
    Lesson::Steps steps;
    int screens, shown;
    std::vector<TopCell> cells;
};

TEST(Readout, TheLargestValueAtLevel14SaysWhereLevel15Begins) {
    const std::string same = ", the top of the range: level 15's label rounds to the same ";
    const TopScreen cases[] = {
        {"option 2, screen 1: the sine, range 2",
         Demonstration::SamplingDemo1,
         SamplingDemo2D1,
         4,
         1,
         {{{0, 2, 0}, "left [2][0] = 1.000, level 14 (0.87 to 1.00)" + same + "1.00"},
          {{0, 1, 0}, "left [1][0] = 0.7071, level 12 (0.60 to 0.73)"}}},
        {"option 3, screen 2: the pattern's magnitude and its spectrum",
         Demonstration::SamplingDemo2,
         SamplingDemo2D2,
         4,
         2,
         {{{0, 2, 2}, "left [2][2] = 2.000, level 14 (1.87 to 2.00)" + same + "2.00"},
          {{1, 5, 4}, "right [5][4] = 32.00, level 14 (29.87 to 32.00)" + same + "32.00"},
          // A peak a rounding below the largest reads as the same number: the
          // same note.
          {{1, 4, 3}, "right [4][3] = 32.00, level 14 (29.87 to 32.00)" + same + "32.00"}}},
        {"option 5, screen 1: the grating and its spectrum",
         Demonstration::AmplitudeFilter,
         AmplitudeFilter,
         8,
         1,
         {{{0, 0, 0}, "left [0][0] = 2.000, level 14 (1.87 to 2.00)" + same + "2.00"},
          {{1, 8, 0}, "right [8][0] = 256.0, level 14 (238.93 to 256.00)" + same + "256.00"},
          {{1, 0, 0}, "right [0][0] = 0, level 0 (0.00 to 17.07)"}}},
        {"option 5, screen 2: the largest value at level 15",
         Demonstration::AmplitudeFilter,
         AmplitudeFilter,
         8,
         2,
         {{{1, 8, 8}, "right [8][8] = 3072, level 15 (3072.00 and up)"}}},
    };
    for (const TopScreen& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown run = RunOf({c.name, c.demonstration, c.steps, c.screens, c.shown, Grids::RealA, {}});
        ASSERT_EQ(run.readouts.size(), static_cast<std::size_t>(c.screens));
        const graph::Readout& r = run.readouts[static_cast<std::size_t>(c.shown - 1)];
        for (const TopCell& t : c.cells) {
            // The keyboard's cell and the pointer over it read the same.
            EXPECT_EQ(graph::CellText(r, t.cell), t.text);
            const graph::ReadoutRect rect = graph::CellRect(r, t.cell);
            EXPECT_EQ(graph::ReadoutAt(r, rect.left, rect.top), t.text);
        }
    }
}

// Where the largest value's own two decimals are not label 15's: a range a
// hair short of 2^23 from -8388607.875 up to just below 0.125 (its two
// decimals 0.12), level 15's label 0.13. Zero, at level 14 too, and a flat
// image read as ever.
TEST(Readout, TheLargestValueAtLevel14BelowAHigherLabel15) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch("\r");
    graph::Readout r = graph::NoReadout();
    con.Run([&] {
        OpenGraphics();
        Grid left{}, right{};
        left[0][0] = -8388607.875;
        left[3][5] = 0.125 - std::ldexp(1.0, -42);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) right[i][j] = 5;
        ::ShowRealPair(left, right, 8);
        r = graph::CurrentReadout();
    });
    EXPECT_EQ(graph::CellText(r, {0, 3, 5}),
              "left [3][5] = 0.1250, level 14 (-559240.41 to 0.13), the top of the range: level 15 begins just above "
              "it, at 0.13");
    EXPECT_EQ(graph::CellText(r, {0, 1, 0}), "left [1][0] = 0, level 14 (-559240.41 to 0.13)");
    EXPECT_EQ(graph::CellText(r, {1, 3, 5}), "right [3][5] = 5.000, level 15 (flat, all 5.00)");
}

TEST(Readout, NothingReadOutOnAScreenJustOpened) {
    support::MemoryScreenSession screen;
    MemoryConsole con(true);
    con.Keys().Batch("\r");
    con.Run([] {
        OpenGraphics();
        ::ShowRealPair(Grid{}, Grid{}, 8);
        OpenGraphics();
    });
    EXPECT_EQ(graph::CurrentReadout().images, 0);
    EXPECT_EQ(graph::ReadoutAt(graph::CurrentReadout(), 1, 1), "");
    EXPECT_EQ(graph::NextCell(graph::CurrentReadout(), std::nullopt), std::nullopt);
}

}  // namespace
