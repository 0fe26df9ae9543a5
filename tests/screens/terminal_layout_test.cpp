// The terminal's fit of the frame without a terminal: the pixels it goes by,
// whether there is room for the picture's screen, the form it takes there,
// and the picture's scale, cells, caption row and map on the alternate screen
// and in the text flow, for terminals from too small to very large.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "pictures/picture_map.h"
#include "pictures/text_cells.h"
#include "screens/terminal_layout.h"

namespace screens::terminal_layout {

// Failures name the fields, not the bytes.
void PrintTo(const PictureMap& m, std::ostream* os) {
    *os << "map{kind " << static_cast<int>(m.kind) << ", area " << m.pixelWidth << "x" << m.pixelHeight << " px "
        << m.columns << "x" << m.rows << " cells, picture " << m.width << "x" << m.height << ", text cells "
        << m.area.columns << "x" << m.area.rows << "}";
}
void PrintTo(const Screen& s, std::ostream* os) {
    *os << "{form " << static_cast<int>(s.form) << ", scale " << s.scale << ", cells " << s.columns << "x" << s.rows
        << ", caption row " << s.captionRow << " of " << s.captionColumns << " columns, ";
    PrintTo(s.map, os);
    *os << "}";
}
void PrintTo(const Flow& f, std::ostream* os) {
    *os << "{form " << static_cast<int>(f.form) << ", scale " << f.scale << ", cells " << f.columns << "x" << f.rows
        << ", caption " << f.captionColumns << " columns}";
}
void PrintTo(const Pixels& p, std::ostream* os) {
    *os << "{" << p.width << "x" << p.height << (p.known ? " known" : " unknown") << ", rows of " << p.cellHeight
        << " px}";
}

}  // namespace screens::terminal_layout

namespace {

using screens::Graphics;
using screens::PictureMap;
using screens::terminal_layout::FitFlow;
using screens::terminal_layout::FitScreen;
using screens::terminal_layout::Flow;
using screens::terminal_layout::FlowRows;
using screens::terminal_layout::KnownPixels;
using screens::terminal_layout::Pixels;
using screens::terminal_layout::RoomForThePicture;
using screens::terminal_layout::Screen;
using screens::terminal_layout::ScreenForm;
using screens::terminal_layout::Size;
using screens::terminal_layout::Terminal;

// A terminal of columns x rows cells and width x height pixels as it tells
// them now (0: not told), and as it told them when detected.
Terminal Term(int columns, int rows, int width = 0, int height = 0, int toldWidth = 0, int toldHeight = 0) {
    return {{columns, rows, width, height}, toldWidth, toldHeight};
}

// The map of an image of w x h pixels on a text area of pw x ph pixels and
// columns x rows cells.
PictureMap Pixel(long long pw, long long ph, long long columns, long long rows, long long w, long long h) {
    PictureMap m;
    m.kind = PictureMap::Kind::Pixels;
    m.pixelWidth = pw;
    m.pixelHeight = ph;
    m.columns = columns;
    m.rows = rows;
    m.width = w;
    m.height = h;
    return m;
}

// The map of text cells drawn on columns x rows cells.
PictureMap Cells(int columns, int rows) {
    PictureMap m;
    m.kind = PictureMap::Kind::Cells;
    m.area = screens::TextCellArea(columns, rows);
    return m;
}

Screen Image(Graphics form, int scale, int columns, int rows, int captionRow, int captionColumns, PictureMap map) {
    return {form, scale, columns, rows, captionRow, captionColumns, map};
}

struct KnownCase {
    const char* name;
    Terminal terminal;
    Pixels want;
};
void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }
class TerminalKnownPixels : public testing::TestWithParam<KnownCase> {};

TEST_P(TerminalKnownPixels, NowElseAsToldAtDetection) {
    const KnownCase& c = GetParam();
    EXPECT_EQ(KnownPixels(c.terminal), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, TerminalKnownPixels,
    testing::Values(KnownCase{"ToldNow", Term(80, 24, 800, 480), {800, 480, true, 20}},
                    KnownCase{"ToldAtDetection", Term(80, 24, 0, 0, 1600, 960), {1600, 960, true, 40}},
                    KnownCase{"NowOverDetection", Term(80, 24, 800, 480, 1600, 960), {800, 480, true, 20}},
                    KnownCase{"EachSideOnItsOwn", Term(80, 24, 800, 0, 1000, 600), {800, 600, true, 25}},
                    KnownCase{"RowsRoundedDown", Term(80, 24, 700, 500), {700, 500, true, 20}},
                    KnownCase{"OneSideOnly", Term(80, 24, 800, 0), {800, 0, false, 0}},
                    KnownCase{"CellsUnknown", Term(0, 0, 800, 480), {800, 480, false, 0}},
                    KnownCase{"Nothing", Term(80, 24), {0, 0, false, 0}}),
    testing::PrintToStringParamName());

TEST(TerminalRoom, AtLeastFortyByTwelveCells) {
    struct Case {
        Size size;
        bool want;
    };
    const Case cases[] = {{{40, 12}, true}, {{39, 12}, false}, {{40, 11}, false},
                          {{80, 24}, true}, {{0, 0}, false},   {{500, 200, 5000, 4000}, true}};
    for (const Case& c : cases) EXPECT_EQ(RoomForThePicture(c.size), c.want) << c.size.columns << "x" << c.size.rows;
}

TEST(TerminalScreenForm, SixelOnlyWhereTheWholeFrameFits) {
    struct Case {
        const char* name;
        Graphics detected;
        Terminal terminal;
        Graphics want;
    };
    const Case cases[] = {
        {"SixelExactlyTheFrame", Graphics::Sixel, Term(80, 24, 640, 480), Graphics::Sixel},
        {"SixelAPixelNarrower", Graphics::Sixel, Term(80, 24, 639, 480), Graphics::TextCells},
        {"SixelAPixelLower", Graphics::Sixel, Term(80, 24, 640, 479), Graphics::TextCells},
        {"SixelPixelsUnknown", Graphics::Sixel, Term(80, 24), Graphics::Sixel},
        {"SixelSmallAtDetection", Graphics::Sixel, Term(80, 24, 0, 0, 600, 400), Graphics::TextCells},
        {"SixelLargeNowSmallAtDetection", Graphics::Sixel, Term(80, 24, 1600, 960, 600, 400), Graphics::Sixel},
        {"KittySmall", Graphics::Kitty, Term(80, 24, 300, 200), Graphics::Kitty},
        {"TextCells", Graphics::TextCells, Term(80, 24, 1600, 960), Graphics::TextCells},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenForm(c.detected, c.terminal), c.want) << c.name;
}

struct ScreenCase {
    const char* name;
    Graphics form;
    Terminal terminal;
    bool caption;
    Screen want;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
class TerminalScreenFit : public testing::TestWithParam<ScreenCase> {};

TEST_P(TerminalScreenFit, ScaleCellsCaptionRowAndMap) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(FitScreen(c.form, c.terminal, c.caption), c.want);
}

constexpr Graphics S = Graphics::Sixel;
constexpr Graphics K = Graphics::Kitty;
constexpr Graphics T = Graphics::TextCells;

INSTANTIATE_TEST_SUITE_P(Sixel, TerminalScreenFit,
                         testing::Values(
                             // 20-pixel rows: the frame fills the height, no row is left for the caption.
                             ScreenCase{"NoRowLeftForTheCaption", S, Term(80, 24, 800, 480), true,
                                        Image(S, 1, 0, 0, 0, 80, Pixel(800, 480, 80, 24, 640, 480))},
                             // 40-pixel rows: 12 rows of picture, the caption on the 13th.
                             ScreenCase{"CaptionBelow", S, Term(80, 24, 1600, 960), true,
                                        Image(S, 1, 0, 0, 13, 80, Pixel(1600, 960, 80, 24, 640, 480))},
                             ScreenCase{"WithoutACaptionTwiceAsLarge", S, Term(80, 24, 1600, 960), false,
                                        Image(S, 2, 0, 0, 0, 80, Pixel(1600, 960, 80, 24, 1280, 960))},
                             ScreenCase{"PixelsToldAtDetection", S, Term(80, 24, 0, 0, 1600, 960), true,
                                        Image(S, 1, 0, 0, 13, 80, Pixel(1600, 960, 80, 24, 640, 480))},
                             ScreenCase{"LargeAtScaleTwo", S, Term(200, 60, 2000, 1200), true,
                                        Image(S, 2, 0, 0, 49, 200, Pixel(2000, 1200, 200, 60, 1280, 960))},
                             ScreenCase{"RowBelowTheLastIsNone", S, Term(80, 24, 640, 480), false,
                                        Image(S, 1, 0, 0, 0, 80, Pixel(640, 480, 80, 24, 640, 480))},
                             ScreenCase{"AtMostScaleSixteen", S, Term(400, 100, 20000, 20000), true,
                                        Image(S, 16, 0, 0, 40, 400, Pixel(20000, 20000, 400, 100, 10240, 7680))},
                             // Smaller than the frame (a resize after the detection): scale 1, cut off.
                             ScreenCase{"SmallerThanTheFrame", S, Term(80, 24, 320, 240), true,
                                        Image(S, 1, 0, 0, 0, 80, Pixel(320, 240, 80, 24, 640, 480))},
                             ScreenCase{"RowsUnderAPixelHigh", S, Term(80, 500, 800, 490), true,
                                        Image(S, 1, 0, 0, 0, 80, Pixel(800, 490, 80, 500, 640, 480))},
                             ScreenCase{"PixelsUnknown", S, Term(80, 24), true, Image(S, 1, 0, 0, 0, 80, {})}),
                         testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    Kitty, TerminalScreenFit,
    testing::Values(ScreenCase{"WholeScaleCaptionBelow", K, Term(80, 24, 1600, 960), true,
                               Image(K, 1, 0, 0, 13, 80, Pixel(1600, 960, 80, 24, 640, 480))},
                    // 25-pixel rows: the frame covers 19.2 rows, the caption on the 21st.
                    ScreenCase{"CaptionBelowAPartRow", K, Term(80, 24, 800, 600), true,
                               Image(K, 1, 0, 0, 21, 80, Pixel(800, 600, 80, 24, 640, 480))},
                    // Rows of 20.83 pixels: 23 of them are 479 pixels, one too few for
                    // the frame, though 23 rows of 20 would hold it.
                    ScreenCase{"RowsCountedUnrounded", K, Term(80, 24, 700, 500), true,
                               Image(K, 1, 73, 23, 24, 80, Pixel(700, 500, 80, 24, 638, 479))},
                    ScreenCase{"SmallerThanTheFrameInCells", K, Term(80, 24, 480, 360), true,
                               Image(K, 1, 76, 23, 24, 80, Pixel(480, 360, 80, 24, 456, 345))},
                    ScreenCase{"NarrowInPixels", K, Term(40, 12, 320, 300), true,
                               Image(K, 1, 40, 9, 10, 40, Pixel(320, 300, 40, 12, 320, 225))},
                    ScreenCase{"AtLeastOneRow", K, Term(40, 12, 10, 400), true,
                               Image(K, 1, 40, 1, 2, 40, Pixel(10, 400, 40, 12, 10, 33))},
                    ScreenCase{"WithoutACaptionTwiceAsLarge", K, Term(80, 24, 1600, 960), false,
                               Image(K, 2, 0, 0, 0, 80, Pixel(1600, 960, 80, 24, 1280, 960))},
                    // One row: none kept for the caption, and none below the picture.
                    ScreenCase{"OneRow", K, Term(80, 1, 1280, 480), true,
                               Image(K, 1, 0, 0, 0, 80, Pixel(1280, 480, 80, 1, 640, 480))},
                    ScreenCase{"AtMostScaleSixteen", K, Term(400, 100, 20000, 20000), true,
                               Image(K, 16, 0, 0, 40, 400, Pixel(20000, 20000, 400, 100, 10240, 7680))},
                    ScreenCase{"PixelsUnknown", K, Term(80, 24), true, Image(K, 1, 0, 0, 0, 80, {})}),
    testing::PrintToStringParamName());

INSTANTIATE_TEST_SUITE_P(
    TextCells, TerminalScreenFit,
    testing::Values(
        ScreenCase{"CaptionOnTheLastRow", T, Term(80, 24), true, Image(T, 1, 80, 23, 24, 80, Cells(80, 23))},
        ScreenCase{"WithoutACaptionEveryRow", T, Term(80, 24), false, Image(T, 1, 80, 24, 0, 80, Cells(80, 24))},
        ScreenCase{"PixelsChangeNothing", T, Term(80, 24, 1600, 960), true, Image(T, 1, 80, 23, 24, 80, Cells(80, 23))},
        ScreenCase{"SmallestKeepsEveryRow", T, Term(40, 12), true, Image(T, 1, 40, 12, 0, 40, Cells(40, 12))},
        ScreenCase{"ARowMoreThanTheSmallest", T, Term(40, 13), true, Image(T, 1, 40, 12, 13, 40, Cells(40, 12))},
        ScreenCase{"ShrunkBelowTheSmallest", T, Term(30, 8), true, Image(T, 1, 40, 12, 0, 30, Cells(40, 12))},
        ScreenCase{"SizeUnknown", T, Term(0, 0), true, Image(T, 1, 40, 12, 0, 0, Cells(40, 12))},
        ScreenCase{"Large", T, Term(300, 100), true, Image(T, 1, 300, 99, 100, 300, Cells(300, 99))}),
    testing::PrintToStringParamName());

struct FlowCase {
    const char* name;
    Graphics form;
    Terminal terminal;
    int captionLength;
    Flow want;
};
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }
class TerminalFlowFit : public testing::TestWithParam<FlowCase> {};

TEST_P(TerminalFlowFit, FormScaleAndCaptionWidth) {
    const FlowCase& c = GetParam();
    EXPECT_EQ(FitFlow(c.form, c.terminal, c.captionLength), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, TerminalFlowFit,
    testing::Values(FlowCase{"SixelCaptionBelow", S, Term(80, 24, 1600, 960), 30, {S, 1, 0, 0, 80}},
                    FlowCase{"SixelWithoutACaption", S, Term(80, 24, 1600, 960), 0, {S, 2, 0, 0, 80}},
                    FlowCase{"SixelLarge", S, Term(200, 60, 2000, 1200), 30, {S, 2, 0, 0, 200}},
                    // Taller than the text area: the flow scrolls.
                    FlowCase{"SixelTallerThanTheTextArea", S, Term(80, 10, 800, 200), 30, {S, 1, 0, 0, 80}},
                    FlowCase{"SixelAtMostScaleSixteen", S, Term(400, 100, 20000, 20000), 30, {S, 16, 0, 0, 400}},
                    FlowCase{"SixelPixelsUnknown", S, Term(80, 24), 30, {S, 1, 0, 0, 80}},
                    FlowCase{"SixelNarrowThePlot", S, Term(80, 24, 600, 480), 30, {T, 1, 72, 16, 80}},
                    FlowCase{"SixelNarrowAtDetection", S, Term(50, 20, 0, 0, 600, 400), 30, {T, 1, 50, 16, 50}},
                    FlowCase{"KittyWholeScale", K, Term(200, 60, 2000, 1200), 0, {K, 2, 0, 0, 200}},
                    FlowCase{"KittyAtMostScaleSixteen", K, Term(400, 100, 20000, 20000), 30, {K, 16, 0, 0, 400}},
                    FlowCase{"KittyNarrowStretched", K, Term(50, 24, 600, 480), 30, {K, 1, 50, 0, 50}},
                    FlowCase{"KittyPixelsUnknown", K, Term(0, 0), 0, {K, 1, 0, 0, 0}},
                    FlowCase{"PlotNarrowerThanItsWidth", T, Term(60, 24), 30, {T, 1, 60, 16, 60}},
                    FlowCase{"PlotWide", T, Term(200, 60, 2000, 1200), 30, {T, 1, 72, 16, 200}},
                    FlowCase{"PlotSizeUnknownCaptionWhole", T, Term(0, 0), 30, {T, 1, 72, 16, 30}}),
    testing::PrintToStringParamName());

// The rows a picture in the flow takes the cursor down by, for the fits
// above: the frame's 480 pixel rows over the terminal's rows (rounded up),
// one more below a sixel image (where the terminal puts the cursor), the
// line end after an image, the caption's line; none where a row's pixels or
// the terminal's width are not told.
struct RowsCase {
    const char* name;
    Flow fit;
    Terminal terminal;
    int plotRows;
    bool caption;
    std::optional<int> want;
};
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
class TerminalFlowRows : public testing::TestWithParam<RowsCase> {};

TEST_P(TerminalFlowRows, DownToTheLineAfterTheCaption) {
    const RowsCase& c = GetParam();
    EXPECT_EQ(FlowRows(c.fit, c.terminal, c.plotRows, c.caption), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Flow, TerminalFlowRows,
    testing::Values(
        // Rows of 40 pixels: 12 rows of image.
        RowsCase{"SixelCaptionBelow", {S, 1, 0, 0, 80}, Term(80, 24, 1600, 960), 0, true, 12 + 1 + 1},
        RowsCase{"SixelScaleTwo", {S, 2, 0, 0, 80}, Term(80, 24, 1600, 960), 0, false, 24 + 1},
        // Rows of 22 pixels: 480 over 22 is 21.8, 22 rows.
        RowsCase{"SixelRowsRoundedUp", {S, 1, 0, 0, 100}, Term(100, 30, 1000, 660), 0, true, 22 + 1 + 1},
        RowsCase{"SixelPixelsUnknown", {S, 1, 0, 0, 80}, Term(80, 24), 0, true, std::nullopt},
        RowsCase{"KittyWholeScale", {K, 2, 0, 0, 200}, Term(200, 60, 2000, 1200), 0, true, 48 + 1},
        // 50 columns of 12 pixels, 600 wide: 450 high over rows of 20, 23 rows.
        RowsCase{"KittyStretched", {K, 1, 50, 0, 50}, Term(50, 24, 600, 480), 0, true, 23 + 1},
        RowsCase{"KittyPixelsUnknown", {K, 1, 0, 0, 0}, Term(0, 0), 0, false, std::nullopt},
        RowsCase{"Plot", {T, 1, 72, 16, 80}, Term(80, 24), 17, true, 17 + 1},
        RowsCase{"PlotWithoutACaption", {T, 1, 72, 16, 80}, Term(0, 0), 16, false, 16},
        RowsCase{"PlotCaptionOfUnknownWidth", {T, 1, 72, 16, 30}, Term(0, 0), 16, true, std::nullopt}),
    testing::PrintToStringParamName());

}  // namespace
