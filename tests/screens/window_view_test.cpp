// The window's geometry and title without a window: where the frame lies in
// the output, the frame pixel under a point of the window, the outline of the
// chosen cell, and what the title says.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "graph/readout.h"
#include "screens/window_view.h"
#include "tests/support/straight_runs.h"

namespace {

using screens::window_view::CellOutline;
using screens::window_view::FramePixelAt;
using screens::window_view::Placement;
using screens::window_view::Point;
using screens::window_view::Rect;

TEST(FramePlacement, LargestWholeScaleCentredElseShrunk) {
    struct Case {
        int w, h;
        Rect want;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},    {1280, 960, {0, 0, 1280, 960}},      {1000, 600, {180, 60, 640, 480}},
        {1280, 980, {0, 10, 1280, 960}}, {1920, 1200, {320, 120, 1280, 960}}, {320, 240, {0, 0, 320, 240}},
        {320, 480, {0, 120, 320, 240}},  {160, 120, {0, 0, 160, 120}},
    };
    for (const Case& c : cases) EXPECT_EQ(Placement(c.w, c.h), c.want) << c.w << "x" << c.h;
}

struct PointCase {
    const char* name;
    Point point;
    int windowW, windowH, outputW, outputH;
    std::optional<Point> want;
};
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class PointerToFramePixel : public testing::TestWithParam<PointCase> {};

TEST_P(PointerToFramePixel, ThroughTheFramesPlacement) {
    const PointCase& c = GetParam();
    EXPECT_EQ(FramePixelAt(c.point, c.windowW, c.windowH, c.outputW, c.outputH), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PointerToFramePixel,
    testing::Values(PointCase{"OneToOneCorner", {0, 0}, 640, 480, 640, 480, Point{0, 0}},
                    PointCase{"OneToOneLast", {639, 479}, 640, 480, 640, 480, Point{639, 479}},
                    PointCase{"OutsideTheWindow", {640, 10}, 640, 480, 640, 480, std::nullopt},
                    PointCase{"LeftOfTheWindow", {-1, 10}, 640, 480, 640, 480, std::nullopt},
                    // Scale 2: two window points per frame pixel.
                    PointCase{"ScaleTwoFirstOfAPair", {258, 101}, 1280, 960, 1280, 960, Point{129, 50}},
                    PointCase{"ScaleTwoSecondOfAPair", {259, 100}, 1280, 960, 1280, 960, Point{129, 50}},
                    // Centred between black bars: 180 points of bar on the left, 60 on top.
                    PointCase{"LastPointOfTheLeftBar", {179, 300}, 1000, 600, 1000, 600, std::nullopt},
                    PointCase{"FirstPointOfThePicture", {180, 60}, 1000, 600, 1000, 600, Point{0, 0}},
                    PointCase{"LastPointOfThePicture", {819, 539}, 1000, 600, 1000, 600, Point{639, 479}},
                    PointCase{"FirstPointOfTheRightBar", {820, 300}, 1000, 600, 1000, 600, std::nullopt},
                    PointCase{"TopBar", {500, 59}, 1000, 600, 1000, 600, std::nullopt},
                    PointCase{"BottomBar", {500, 540}, 1000, 600, 1000, 600, std::nullopt},
                    // HiDPI: a window of 640 x 480 points with an output of twice as many
                    // pixels shows the frame at scale 2; a point is one frame pixel.
                    PointCase{"HiDpiPoint", {321, 7}, 640, 480, 1280, 960, Point{321, 7}},
                    PointCase{"HiDpiLast", {639, 479}, 640, 480, 1280, 960, Point{639, 479}},
                    // HiDPI with bars: 1000 x 600 points, 2000 x 1200 pixels: scale 2,
                    // bars of 360 and 120 pixels, 180 and 60 points.
                    PointCase{"HiDpiBar", {179, 300}, 1000, 600, 2000, 1200, std::nullopt},
                    PointCase{"HiDpiPicture", {180, 60}, 1000, 600, 2000, 1200, Point{0, 0}},
                    PointCase{"HiDpiPictureFar", {819, 539}, 1000, 600, 2000, 1200, Point{639, 479}},
                    // Shrunk below one pixel per pixel: half size, each point two pixels,
                    // the one at its centre (as nearest sampling shows it).
                    PointCase{"HalfSize", {100, 50}, 320, 240, 320, 240, Point{201, 101}},
                    PointCase{"HalfSizeLast", {319, 239}, 320, 240, 320, 240, Point{639, 479}}),
    [](const auto& info) { return std::string(info.param.name); });

// The outline lies just inside the output pixels of the cell: light rings
// outside the dark ones, one output pixel each, about a frame pixel in all.
TEST(CellOutline, RingsJustInsideTheCellAtItsScale) {
    const graph::ReadoutRect cell{17, 33, 32, 48};  // a 16-pixel cell
    {
        const auto o = CellOutline({0, 0, 640, 480}, cell);
        ASSERT_EQ(o.count, 2);
        EXPECT_EQ(o.rings[0].rect, (Rect{17, 33, 16, 16}));
        EXPECT_EQ(o.rings[0].colour, 15);
        EXPECT_EQ(o.rings[1].rect, (Rect{18, 34, 14, 14}));
        EXPECT_EQ(o.rings[1].colour, 0);
    }
    {
        const auto o = CellOutline({180, 10, 1280, 960}, cell);  // scale 2 between bars
        ASSERT_EQ(o.count, 2);
        EXPECT_EQ(o.rings[0].rect, (Rect{180 + 34, 10 + 66, 32, 32}));
        EXPECT_EQ(o.rings[1].rect, (Rect{180 + 35, 10 + 67, 30, 30}));
    }
    {
        const auto o = CellOutline({0, 0, 2560, 1920}, cell);  // scale 4: two rings of each
        ASSERT_EQ(o.count, 4);
        EXPECT_EQ(o.rings[0].rect, (Rect{68, 132, 64, 64}));
        EXPECT_EQ(o.rings[1].rect, (Rect{69, 133, 62, 62}));
        EXPECT_EQ(o.rings[1].colour, 15);
        EXPECT_EQ(o.rings[2].colour, 0);
        EXPECT_EQ(o.rings[3].rect, (Rect{71, 135, 58, 58}));
    }
    {
        const auto o = CellOutline({0, 0, 320, 240}, cell);  // half size: 8 output pixels
        ASSERT_EQ(o.count, 2);
        EXPECT_EQ(o.rings[0].rect, (Rect{8, 16, 8, 8}));
        EXPECT_EQ(o.rings[1].rect, (Rect{9, 17, 6, 6}));
    }
}

// The title, by the later of the pointer and the keyboard's cell, over a
// readout of option 4's first screen.
TEST(TitleChoice, TheLaterOfPointerAndCellElseTheCaption) {
    const auto run = support::StraightRun('4');
    ASSERT_FALSE(run.readouts.empty());
    const graph::Readout& readout = run.readouts[0];
    ASSERT_EQ(readout.images, 2);
    const std::string caption = run.captions[0];
    const std::string cell = graph::ReadoutAt(readout, 10, 10);
    const std::string swatch = graph::ReadoutAt(readout, 45, 305);
    ASSERT_NE(cell.rfind("left [0][0] = ", 0), std::string::npos) << cell;
    ASSERT_NE(swatch.rfind("level 1: left ", 0), std::string::npos) << swatch;

    screens::window_view::Title t;
    EXPECT_EQ(t.Text(), "fourier-tutor");  // nothing yet
    t.Caption(caption);
    t.TakeReadout(readout);
    EXPECT_EQ(t.Text(), caption);
    t.Pointer(Point{10, 10});
    EXPECT_EQ(t.Text(), cell);
    t.Pointer(Point{45, 305});
    EXPECT_EQ(t.Text(), swatch);
    t.Pointer(Point{320, 100});  // the gap between the images
    EXPECT_EQ(t.Text(), caption);
    t.PictureMoved(Point{10, 10});
    EXPECT_EQ(t.Text(), cell);
    t.Pointer(Point{10, 10});
    const graph::ReadoutCell chosen{1, 3, 5};
    t.Chosen(chosen);  // the keyboard after the pointer
    EXPECT_EQ(t.Text(), graph::CellText(readout, chosen));
    EXPECT_EQ(t.ChosenCell(), chosen);
    t.PictureMoved(Point{45, 305});  // the window resized under the resting pointer
    EXPECT_EQ(t.Text(), graph::CellText(readout, chosen)) << "the keyboard came later";
    t.Pointer(Point{10, 11});  // then the pointer again
    EXPECT_EQ(t.Text(), cell);
    EXPECT_EQ(t.ChosenCell(), chosen) << "the outline stays until the cell goes";
    t.Chosen(chosen);
    t.Pointer(std::nullopt);  // gone from the window
    EXPECT_EQ(t.Text(), caption);
    t.Chosen(chosen);
    t.Chosen(std::nullopt);
    EXPECT_EQ(t.Text(), caption);
    // A new readout: no cell chosen, the pointer's text read from it.
    t.Chosen(chosen);
    t.Pointer(Point{10, 10});
    t.Chosen(chosen);
    t.TakeReadout(run.readouts[1]);
    EXPECT_EQ(t.ChosenCell(), std::nullopt);
    EXPECT_EQ(t.Text(), graph::ReadoutAt(run.readouts[1], 10, 10));
    // A screen drawn anew: its caption under the resting pointer, also where
    // the picture moves under it, until the pointer moves.
    t.NewScreen();
    t.Caption(run.captions[1]);
    t.TakeReadout(run.readouts[1]);
    EXPECT_EQ(t.Text(), run.captions[1]);
    t.PictureMoved(Point{45, 305});
    EXPECT_EQ(t.Text(), run.captions[1]);
    t.Pointer(Point{10, 11});
    EXPECT_EQ(t.Text(), graph::ReadoutAt(run.readouts[1], 10, 11));
    t.Caption(caption);
    // Without images nothing is read out.
    t.TakeReadout(graph::NoReadout());
    EXPECT_EQ(t.Text(), caption);
}

}  // namespace
