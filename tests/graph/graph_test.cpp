/*
 * Drives the drawing unit on an in-memory screen device and checks the result on two sides: the
 * framebuffer read through screen::Current(), and the log of what Present or a key wait handed to
 * the device. Most pixel tests build the wanted frame from a rule and compare whole frames, so a
 * stray pixel fails as surely as a missing one. The bulk operations are instead drawn twice, by
 * simple calls and in bulk, and the two results compared. Screen and keyboard state is shared
 * across the process, so the fixture restores it around each test, and reading GraphResult also
 * clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/plain_forms.h"
#include "display/layout.h"
#include "graph/font8x8.h"
#include "graph/graph.h"
#include "text/keyboard.h"
#include "graph/screen.h"
#include "tests/support/memory_screen.h"

namespace screen = graph;
using screen::Frame;
using screen::Height;
using screen::Width;

namespace {

// Pixels lie row by row, so (3, 2) is at 2 * 640 + 3 = 1283. There is no bounds check: x and y
// must be on the screen.
std::uint8_t At(const Frame& f, int x, int y) { return f[static_cast<std::size_t>(y) * Width + x]; }
// Reads the live frame, so the answer changes with later drawing; a test that needs an earlier
// picture copies Current() first.
std::uint8_t At(int x, int y) { return At(screen::Current(), x, y); }

// A frame described by a rule: the colour of each pixel.
Frame Expected(const std::function<std::uint8_t(int x, int y)>& colour) {
    // The rule is asked for all pixels, background included, so it has to return 0 where nothing
    // is expected.
    Frame f{};
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) f[static_cast<std::size_t>(y) * Width + x] = colour(x, y);
    return f;
}

// Counts the pixels where two frames differ, and names the first of them.
::testing::AssertionResult SameFrame(const Frame& expected, const Frame& actual) {
    // differ++ stands after the && and so runs just for unequal pixels; its old value is 0 once,
    // which makes `first` the topmost, then leftmost, difference while the count goes on.
    int differ = 0;
    std::string first;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (At(expected, x, y) != At(actual, x, y) && differ++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                        std::to_string(At(actual, x, y)) + ", expected " + std::to_string(At(expected, x, y));
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " pixels differ, first " << first;
}

// Bit 7 of a glyph row is its leftmost column: a row of 0x80 has a dot at col 0 alone. The cast
// matters because char may be signed, and the text cases use codes up to 255, which would
// otherwise turn negative.
bool GlyphBit(char c, int row, int col) {
    return (graph::GlyphOf(static_cast<unsigned char>(c))[static_cast<std::size_t>(row)] >> (7 - col)) & 1;
}

// Bounding box of the pixels of one colour.
struct Box {
    // Starts inside out, so that the first pixel found sets all four sides through min and max. x2
    // stays -1 when no pixel matched, which is what Empty tests; check it before using the other
    // sides.
    int x1 = Width, y1 = Height, x2 = -1, y2 = -1;
    bool Empty() const { return x2 < 0; }
};
// Scans the live frame in rows fromY to toY, both included. A higher fromY keeps other drawing of
// the same colour out of the box.
Box PixelsOf(std::uint8_t colour, int fromY = 0, int toY = Height - 1) {
    Box b;
    for (int y = fromY; y <= toY; ++y)
        for (int x = 0; x < Width; ++x)
            if (At(x, y) == colour) {
                b.x1 = std::min(b.x1, x);
                b.y1 = std::min(b.y1, y);
                b.x2 = std::max(b.x2, x);
                b.y2 = std::max(b.y2, y);
            }
    return b;
}

// Gives each test its own memory device and log, with the screen still closed; a test calls Open
// itself, so that detection and drawing before opening can be tested too.
class GraphTest : public ::testing::Test {
protected:
    // The keyboard belongs to the process, not to the test, so keys or sources left by an earlier
    // test are dropped before this one starts.
    void SetUp() override { text::TheKeyboard().Reset(); }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the screen is closed while
        // memory_ is still there to receive it. On a screen that is already closed this does
        // nothing.
        RestoreCrtMode();
        text::TheKeyboard().Reset();
    }
    // DetectGraph fills both variables before InitGraph reads them. The check also consumes the
    // result code, so the test goes on from grOk. A failed ASSERT leaves just this function, not
    // the calling test. Calling Open again while open clears the frame and the drawing state,
    // which many tests use as a fresh start.
    void Open() {
        std::int16_t driver, mode;
        DetectGraph(driver, mode);
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
    }
    // The test's screen session on the memory device, bound for the drawing.
    support::MemoryScreenSession memory_;
    // Must stay declared after memory_, since members are initialised in order of declaration and
    // this one is copied from it.
    std::shared_ptr<support::MemoryScreenLog> log_ = memory_.log;
};

// ---- Opening, detection and result codes ----

TEST_F(GraphTest, DetectionFindsTheDeviceOncePerRun) {
    // Three detections and two openings, with a return to text between them, still cost a single
    // probe of the device.
    std::int16_t driver = 0, mode = 0;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, VgaDriver);
    EXPECT_EQ(mode, VgaHiMode);
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    RestoreCrtMode();
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    EXPECT_EQ(log_->probes, 1);
    EXPECT_EQ(GraphResult(), grOk);
}

TEST_F(GraphTest, WithoutADeviceDetectionAndOpeningReportNotDetected) {
    // A second session, bound over the fixture's for the length of this test, whose device search
    // finds nothing.
    support::MemoryScreenSession probes(support::Found::Nothing);
    // mode starts at 5 so that the 0 expected below must have been written by DetectGraph.
    std::int16_t driver = 0, mode = 5;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(mode, 0);
    DetectGraph(driver, mode);
    // A failed search is remembered like a successful one: the second detection does not probe
    // again.
    EXPECT_EQ(probes->probes, 1);

    // driver still holds the negative value detection stored, and passing it on is what makes the
    // opening report the same code.
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grNotDetected);
    EXPECT_EQ(GraphResult(), grOk) << "reading the result resets it";
}

// The driver number alone decides here: no detection is run, the fixture's device could be opened,
// and yet opens stays 0.
TEST_F(GraphTest, ANegativeDriverIsNotOpenedEvenWithADevicePresent) {
    std::int16_t driver = -2, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grNotDetected);
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_EQ(log_->opens, 0);
}

TEST_F(GraphTest, ADeviceThatCannotBeShownGivesGraphicsError) {
    // Has to be set before InitGraph. Detection still succeeds, so the failure comes from the
    // opening and gives grError rather than grNotDetected.
    log_->failOpen = true;
    std::int16_t driver, mode;
    DetectGraph(driver, mode);
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grError);
    EXPECT_EQ(GraphErrorMsg(grError), "Graphics error");
    // Nothing is open: nothing to present, nothing to close.
    screen::Present();
    RestoreCrtMode();
    EXPECT_TRUE(log_->frames.empty());
    EXPECT_EQ(log_->closes, 0);
}

TEST_F(GraphTest, ReopeningWhileOpenClearsTheScreenAndResetsTheDrawingState) {
    Open();
    // Fill colour, pixels and text direction are all moved away from their defaults, so that
    // anything the second Open leaves behind shows up below.
    SetFillStyle(SolidFill, 4);
    Bar(0, 0, 639, 479);
    SetTextStyle(DefaultFont, VertDir, 1);
    Open();
    EXPECT_TRUE(SameFrame(Frame{}, screen::Current()));
    EXPECT_EQ(log_->opens, 1) << "the device stays open";
    EXPECT_EQ(log_->closes, 0);

    // Default state again: solid fill in 15, horizontal text.
    Bar(10, 10, 10, 10);
    EXPECT_EQ(At(10, 10), 15);
    // Eight dashes make a wide, flat box in horizontal text and a tall, narrow one in vertical
    // text, so comparing the sides of the box tells the direction.
    OutTextXY(100, 100, "--------");
    // Starting at row 50 leaves out the dot just drawn at (10, 10), which has the same colour and
    // would stretch the box.
    const Box text = PixelsOf(15, 50);
    EXPECT_GT(text.x2 - text.x1, text.y2 - text.y1) << "text runs horizontally";
}

// Covers the three states: never opened (no close), open (one close) and already closed (no
// further close).
TEST_F(GraphTest, RestoreCrtModeClosesOnlyAnOpenScreen) {
    RestoreCrtMode();
    EXPECT_EQ(log_->closes, 0);
    Open();
    RestoreCrtMode();
    RestoreCrtMode();
    EXPECT_EQ(log_->closes, 1);
    Open();
    EXPECT_EQ(log_->opens, 2) << "opening after a return to text shows the device again";
}

struct ErrorText {
    std::int16_t code;
    const char* text;
};
// GoogleTest finds this by the argument's type and prints the code in failure messages in place of
// the raw bytes of the struct.
void PrintTo(const ErrorText& e, std::ostream* os) { *os << e.code; }
class GraphErrorMsgTest : public ::testing::TestWithParam<ErrorText> {};

TEST_P(GraphErrorMsgTest, GivesTheTextOfTheCode) { EXPECT_EQ(GraphErrorMsg(GetParam().code), GetParam().text); }

// Codes without a text of their own fall back to "Graphics error (n)". The gap from -15 to -17,
// the neighbour -19 and a positive code test that fallback around -18, which does have a text;
// -32768 is the lowest value the type holds and has no positive counterpart in it.
INSTANTIATE_TEST_SUITE_P(
    Codes, GraphErrorMsgTest,
    ::testing::Values(ErrorText{0, "No error"}, ErrorText{-1, "graphics not installed"},
                      ErrorText{-2, "Graphics hardware not detected"},
                      ErrorText{-3, "Device driver file not found (DISPLAY.DRV)"},
                      ErrorText{-4, "Invalid device driver file (DISPLAY.DRV)"},
                      ErrorText{-5, "Not enough memory to load driver"}, ErrorText{-6, "Out of memory in scan fill"},
                      ErrorText{-7, "Out of memory in flood fill"}, ErrorText{-8, "Font file not found (FONT.CHR)"},
                      ErrorText{-9, "Not enough memory to load font"},
                      ErrorText{-10, "Invalid graphics mode for selected driver"}, ErrorText{-11, "Graphics error"},
                      ErrorText{-12, "Graphics I/O error"}, ErrorText{-13, "Invalid font file (FONT.CHR)"},
                      ErrorText{-14, "Invalid font number"}, ErrorText{-18, "Invalid version"},
                      ErrorText{-15, "Graphics error (-15)"}, ErrorText{-16, "Graphics error (-16)"},
                      ErrorText{-17, "Graphics error (-17)"}, ErrorText{-19, "Graphics error (-19)"},
                      ErrorText{7, "Graphics error (7)"}, ErrorText{-32768, "Graphics error (-32768)"}));

// ---- Bars and rectangles ----

struct Corners {
    // Two opposite corners in no promised order: x1 may be greater than x2, and y1 greater than
    // y2.
    std::int16_t x1, y1, x2, y2;
};
void PrintTo(const Corners& c, std::ostream* os) {
    *os << "(" << c.x1 << ", " << c.y1 << ") (" << c.x2 << ", " << c.y2 << ")";
}
class CornerOrderTest : public GraphTest, public ::testing::WithParamInterface<Corners> {};

// The same rectangle, x 10..30 and y 20..40, given by its corners in every order.
INSTANTIATE_TEST_SUITE_P(AnyOrder, CornerOrderTest,
                         ::testing::Values(Corners{10, 20, 30, 40}, Corners{30, 40, 10, 20}, Corners{30, 20, 10, 40},
                                           Corners{10, 40, 30, 20}));

// Both corners belong to the rectangle, so it is 21 by 21 pixels, not 20 by 20.
bool Inside(int x, int y) { return x >= 10 && x <= 30 && y >= 20 && y <= 40; }

TEST_P(CornerOrderTest, RectangleOutlinesBothCornersInTheDrawingColour) {
    Open();
    const Corners c = GetParam();
    Rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(SameFrame(Expected([](int x, int y) -> std::uint8_t {
                              // By itself this describes four lines across the whole screen;
                              // Inside cuts them down to the outline.
                              const bool edge = x == 10 || x == 30 || y == 20 || y == 40;
                              return Inside(x, y) && edge ? 15 : 0;
                          }),
                          screen::Current()));
}

// The same corners as for the outline, now with the interior: fill colour 9 must reach the border
// pixels too, since Bar draws no separate edge in colour 15.
TEST_P(CornerOrderTest, BarFillsBothCornersWithTheFillColour) {
    Open();
    SetFillStyle(SolidFill, 9);
    const Corners c = GetParam();
    Bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(
        SameFrame(Expected([](int x, int y) -> std::uint8_t { return Inside(x, y) ? 9 : 0; }), screen::Current()));
}

// Every width (the sixteen- and thirty-two-pixel rows of the map cells among
// them), at every alignment and height, fills exactly its rectangle.
TEST_F(GraphTest, BarsOfEveryWidthFillJustTheirRectangle) {
    Open();
    // Starts as the freshly opened frame and gathers all bars in drawing order, so each comparison
    // also shows that a new bar left the earlier ones alone, except where it overlaps them.
    auto want = std::make_unique<screen::Frame>(screen::Current());
    std::uint8_t colour = 1;
    for (int width = 1; width <= 48; ++width)
        for (int height = 1; height <= 9; ++height) {
            // Spreads the bars over many alignments without clipping. For width 16 and height 1, x
            // = (592 + 11) % 624 = 603, so the bar ends at 618; the remainder is at most Width -
            // width - 1, which keeps the right edge on the screen. y works the same way with the
            // height.
            const int x = (width * 37 + height * 11) % (screen::Width - width);
            const int y = (width * 13 + height * 29) % (screen::Height - height);
            // Runs through 2 to 15 and then back to 1, so it is never 0, and a bar that was not
            // drawn on the background cannot pass unseen.
            colour = static_cast<std::uint8_t>(colour % 15 + 1);
            SetFillStyle(SolidFill, colour);
            Bar(x, y, x + width - 1, y + height - 1);
            for (int py = y; py < y + height; ++py)
                for (int px = x; px < x + width; ++px)
                    (*want)[static_cast<std::size_t>(py) * screen::Width + px] = colour;
            ASSERT_TRUE(SameFrame(screen::Current(), *want)) << width << " x " << height << " at " << x << "," << y;
        }
}

TEST_F(GraphTest, BarsWithoutAFillStyleAreSolidWhiteAndEmptyFillUsesTheBackground) {
    Open();
    Bar(0, 0, 3, 3);
    // Colour 4 is given on purpose: an empty fill must ignore it and paint background, which
    // leaves a 2 by 2 hole in the 4 by 4 white square.
    SetFillStyle(EmptyFill, 4);
    Bar(1, 1, 2, 2);
    EXPECT_TRUE(SameFrame(Expected([](int x, int y) -> std::uint8_t {
                              // The hole is tested first because it lies inside the square of the
                              // next rule.
                              if (x >= 1 && x <= 2 && y >= 1 && y <= 2) return 0;
                              return x <= 3 && y <= 3 ? 15 : 0;
                          }),
                          screen::Current()));
}

TEST_F(GraphTest, DrawingIsClippedAtTheScreenEdges) {
    Open();
    SetFillStyle(SolidFill, 2);
    // What remains is columns 0 to 3 and rows 0 to 2, twelve pixels.
    Bar(-5, -7, 3, 2);           // top-left corner off screen
    Bar(630, 470, 900, 32000);   // bottom-right corner off screen
    Bar(-100, 100, -1, 200);     // wholly off screen
    // The top at row -3 and the right side at column 700 must vanish. If the corners were merely
    // clamped to the screen, false lines would appear in row 0 and column 639.
    Rectangle(600, -3, 700, 5);  // only the bottom and the left side show
    // The right side lies exactly in the last column and must still be drawn, so clipping may not
    // cut one pixel too early.
    Rectangle(382, 100, 639, 110);
    EXPECT_TRUE(SameFrame(Expected([](int x, int y) -> std::uint8_t {
                              if (x <= 3 && y <= 2) return 2;
                              if (x >= 630 && y >= 470) return 2;
                              if ((y == 5 && x >= 600) || (x == 600 && y <= 5)) return 15;
                              const bool box = x >= 382 && y >= 100 && y <= 110;
                              if (box && (x == 382 || x == 639 || y == 100 || y == 110)) return 15;
                              return 0;
                          }),
                          screen::Current()));
}

// The calls are made with no screen open. They leave grNoInitGraph as the result, and the frame,
// which can be read even then, stays all zero.
TEST_F(GraphTest, DrawingBeforeTheScreenIsOpenLeavesTheFramebufferAlone) {
    SetFillStyle(SolidFill, 3);
    Bar(0, 0, 639, 479);
    Rectangle(0, 0, 10, 10);
    OutTextXY(0, 0, "8");
    EXPECT_EQ(GraphResult(), grNoInitGraph);
    EXPECT_TRUE(SameFrame(Frame{}, screen::Current()));
}

// ---- Text ----

struct TextCase {
    // (x, y) is the top-left corner of the whole text in both directions, though vertical text
    // begins at its bottom.
    const char* name;
    std::int16_t direction;
    std::uint16_t size;
    std::int16_t x, y;
    std::string text;
};
void PrintTo(const TextCase& t, std::ostream* os) { *os << t.name; }
class TextTest : public GraphTest, public ::testing::WithParamInterface<TextCase> {};

// Where glyph dot (row, col) of character c lands, from the text's placement
// rule: horizontal text left to right from its top-left corner; vertical text
// turned a quarter turn anticlockwise, first character at the bottom.
Frame ByThePlacementRule(const TextCase& t) {
    // s is the side in pixels of one glyph dot, k the number of characters; a character cell is 8
    // * s pixels square.
    const int s = t.size, k = static_cast<int>(t.text.size());
    // The background is colour 4, as the tests fill the screen before the text, so a text that
    // painted its own background would be noticed.
    Frame expected = Expected([](int, int) -> std::uint8_t { return 4; });
    for (int c = 0; c < k; ++c)
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                // Clear dots are skipped: only the set ones change pixels.
                if (!GlyphBit(t.text[static_cast<std::size_t>(c)], row, col)) continue;
                for (int dy = 0; dy < s; ++dy)
                    for (int dx = 0; dx < s; ++dx) {
                        int x, y;
                        if (t.direction == HorizDir) {
                            // At x = 10 and size 2, column 3 of the second character covers x = 10
                            // + 16 + 6 = 32 and 33.
                            x = t.x + 8 * s * c + s * col + dx;
                            y = t.y + s * row + dy;
                        } else {
                            // The lowest pixel row of character c. For five characters at y = 260
                            // and size 1 the first cell ends at 260 + 40 - 1 = 299 and the last at
                            // 299 - 32 = 267. Within a cell, glyph columns then run upwards and
                            // glyph rows run to the right.
                            const int bottom = t.y + 8 * s * k - 1 - 8 * s * c;
                            x = t.x + s * row + dx;
                            y = bottom - s * col - dy;
                        }
                        // Clips pixel by pixel, so a character half off the screen keeps its
                        // visible half.
                        if (x >= 0 && x < Width && y >= 0 && y < Height)
                            expected[static_cast<std::size_t>(y) * Width + x] = 15;
                    }
            }
    return expected;
}

TEST_P(TextTest, SetsTheGlyphDotsInTheDrawingColourOverWhatIsThere) {
    Open();
    const TextCase& t = GetParam();
    // The fill and the text use different colours, 4 and 15, so dots and background can be told
    // apart.
    SetFillStyle(SolidFill, 4);
    Bar(0, 0, 639, 479);  // text leaves the background as it was
    SetTextStyle(DefaultFont, t.direction, t.size);
    OutTextXY(t.x, t.y, t.text);
    EXPECT_TRUE(SameFrame(ByThePlacementRule(t), screen::Current()));
}

// Both directions and both sizes, then texts that cross the screen's edges. The last two build
// long strings from codes 1 to 255 to take unusual glyphs through the clipping.
const TextCase TextCases[] = {TextCase{"Horizontal", HorizDir, 1, 100, 50, "-1.25 Ag"},
                              TextCase{"Vertical", VertDir, 1, 48, 260, "17.07"},
                              TextCase{"HorizontalDouble", HorizDir, 2, 10, 400, "3.5"},
                              TextCase{"VerticalDouble", VertDir, 2, 300, 100, "Wq"},
                              TextCase{"HorizontalClipped", HorizDir, 1, 620, -3, "8888"},
                              TextCase{"VerticalClipped", VertDir, 1, 636, 460, "#@$%"},
                              TextCase{"VerticalAboveTheTop", VertDir, 1, -2, -20, "0123"},
                              TextCase{"VerticalEveryCharacterAtTheRightEdge", VertDir, 1, 632, -100,
                                       [] {
                                           std::string all;
                                           for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
                                           // Codes 1 to 80, 640 pixels tall from y = -100. The
                                           // first cell ends at row 539, so both ends are cut and
                                           // codes 8 to 68 show at least in part.
                                           return all.substr(0, 80);
                                       }()},
                              TextCase{"VerticalEveryOtherCharacterAtTheBottom", VertDir, 1, 300, 60, [] {
                                           std::string all;
                                           for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
                                           // The other 175 codes, 1400 pixels tall from y = 60.
                                           // The first characters lie far below the screen; code
                                           // 203 straddles the bottom edge, and 255 is the topmost
                                           // at rows 60 to 67.
                                           return all.substr(80);
                                       }()}};
// GoogleTest takes this as part of the test's name, so case names must be unique within a suite
// and made of letters and digits.
std::string TextCaseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Placements, TextTest, ::testing::ValuesIn(TextCases), TextCaseName);

// The vertical text at size 1 that the display asks for draws, and reports to
// the device, what OutTextXY draws in that style (over a text at the same
// corner, which it replaces), and leaves the text style as it was.
class VerticalTextTest : public TextTest {};

TEST_P(VerticalTextTest, IsOutTextXYAtSizeOne) {
    const TextCase& t = GetParam();
    struct Drawn {
        Frame frame;
        std::vector<screen::Text> texts;
    };
    // Draws the same scene by OutTextXY or by VerticalText. Open clears the frame, the lines and
    // the texts, so the second run inherits nothing from the first.
    const auto draw = [&](bool fast) {
        Open();
        SetFillStyle(SolidFill, 4);
        Bar(0, 0, 639, 479);
        SetTextStyle(DefaultFont, VertDir, 1);
        // Same corner as the text under test, so the device's list must lose this entry, while
        // "kept" at (2, 3) is there to show what happens to other entries.
        OutTextXY(t.x, t.y, "replaced");
        OutTextXY(2, 3, "kept");
        if (fast) {
            // A style that differs in direction and size, which VerticalText must not let into its
            // drawing.
            SetTextStyle(DefaultFont, HorizDir, 2);
            screen::VerticalText(t.x, t.y, t.text);
        } else {
            OutTextXY(t.x, t.y, t.text);
        }
        // The text list reaches the log when the frame is presented, so this has to come before
        // texts.back() is read.
        screen::Present();
        return Drawn{screen::Current(), log_->texts.back()};
    };
    const Drawn plain = draw(false);
    const Drawn fast = draw(true);
    EXPECT_TRUE(SameFrame(plain.frame, fast.frame));
    // An ASSERT, since the loop below indexes both lists by the length of the first.
    ASSERT_EQ(plain.texts.size(), fast.texts.size());
    for (std::size_t k = 0; k < plain.texts.size(); ++k) {
        const screen::Text &p = plain.texts[k], &f = fast.texts[k];
        EXPECT_EQ(std::tie(p.x, p.y, p.vertical, p.size, p.colour, p.text),
                  std::tie(f.x, f.y, f.vertical, f.size, f.colour, f.text))
            << k;
    }
    // The text alone by the rule, and the text style the fast form left.
    Open();
    // The scene again without the two extra texts, as the placement rule describes the tested text
    // alone.
    SetFillStyle(SolidFill, 4);
    Bar(0, 0, 639, 479);
    screen::VerticalText(t.x, t.y, t.text);
    EXPECT_TRUE(SameFrame(ByThePlacementRule(t), screen::Current()));
    SetTextStyle(DefaultFont, HorizDir, 2);
    screen::VerticalText(t.x, t.y, t.text);
    // Drawn right after VerticalText without setting a style, so its entry in the log shows which
    // style was left: horizontal at size 2, not the vertical one just used.
    OutTextXY(100, 400, "ab");
    screen::Present();
    // Guards the back() calls below, which are undefined on an empty list.
    ASSERT_FALSE(log_->texts.back().empty());
    EXPECT_FALSE(log_->texts.back().back().vertical);
    EXPECT_EQ(log_->texts.back().back().size, 2);
}

// Takes the vertical cases of size 1 from the table, as VerticalText has no parameter for
// direction or size, and adds edge cases of its own.
std::vector<TextCase> VerticalAtSizeOne() {
    std::vector<TextCase> cases;
    for (const TextCase& t : TextCases)
        if (t.direction == VertDir && t.size == 1) cases.push_back(t);
    cases.push_back(TextCase{"Empty", VertDir, 1, 10, 10, ""});
    // The cell covers columns -5 to 2, so just the last three glyph rows can show.
    cases.push_back(TextCase{"OffTheLeft", VertDir, 1, -5, 100, "x1"});
    // Three characters take rows 465 to 488, past the last row 479, so the first character is
    // wholly below the screen.
    cases.push_back(TextCase{"AcrossTheBottom", VertDir, 1, 100, 465, "abc"});
    cases.push_back(TextCase{"BeyondTheRight", VertDir, 1, 700, 100, "z"});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Placements, VerticalTextTest, ::testing::ValuesIn(VerticalAtSizeOne()), TextCaseName);

TEST_F(GraphTest, AVerticalLabelStaysInItsColumnWithTheFirstCharacterAtTheBottom) {
    Open();
    SetTextStyle(DefaultFont, VertDir, 1);
    // Five characters of 8 pixels take rows 260 to 299 and columns 8 to 15, which are the limits
    // checked below.
    OutTextXY(8, 260, "12.34");
    const Box all = PixelsOf(15);
    ASSERT_FALSE(all.Empty());
    EXPECT_GE(all.x1, 8);
    EXPECT_LE(all.x2, 15);
    EXPECT_GE(all.y1, 260);
    EXPECT_LE(all.y2, 299);
    // A copy, because the next Open clears the live frame.
    const Frame label = screen::Current();

    // The first character alone, in the bottom cell of the label.
    Open();
    SetTextStyle(DefaultFont, VertDir, 1);
    // 260 + 4 * 8 = 292 is the top of the lowest cell, where the label's first character has to
    // be.
    OutTextXY(8, 292, "1");
    const Box first = PixelsOf(15);
    ASSERT_FALSE(first.Empty());
    EXPECT_GE(first.y1, 292);
    for (int y = 292; y <= 299; ++y)
        for (int x = 8; x <= 15; ++x) EXPECT_EQ(At(label, x, y), At(x, y)) << x << ", " << y;
}

TEST_F(GraphTest, VerticalTextTurnsAnticlockwise) {
    Open();
    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(0, 0, "-");
    // A dash is flat, so after the turn its box must be one column wide and several rows tall.
    const Box dash = PixelsOf(15);
    EXPECT_EQ(dash.x1, dash.x2) << "a dash turned a quarter turn is one column";
    EXPECT_GT(dash.y2 - dash.y1, 2);

    Open();
    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(0, 0, "L");  // its foot is at the bottom and runs to the right
    const Box l = PixelsOf(15);
    // Turned anticlockwise the foot becomes the right-hand column, running up from the stem.
    int footColumn = 0, stemRow = 0;
    // Counts the lit pixels in the rightmost used column; the next loop does so in the lowest used
    // row. More than 3 of 8 means a stroke rather than stray dots. A clockwise turn would put the
    // foot on the left and the stem at the top.
    for (int y = 0; y < 8; ++y) footColumn += At(l.x2, y) == 15;
    for (int x = 0; x < 8; ++x) stemRow += At(x, l.y2) == 15;
    EXPECT_GT(footColumn, 3);
    EXPECT_GT(stemRow, 3) << "the stem lies along the bottom";
}

// ---- The font ----

TEST(Font, EveryPrintableCharacterHasItsOwnGlyphAndSpaceIsBlank) {
    // insert reports false when an equal glyph is already there, so two characters with the same
    // dots fail at the second of them.
    std::set<graph::Glyph> seen;
    for (int c = 33; c <= 126; ++c) {
        const auto& g = graph::GlyphOf(static_cast<unsigned char>(c));
        EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t r) { return r != 0; }))
            << "'" << static_cast<char>(c) << "' is blank";
        EXPECT_TRUE(seen.insert(g).second) << "'" << static_cast<char>(c) << "' looks like another character";
    }
    const auto& space = graph::GlyphOf(' ');
    EXPECT_TRUE(std::all_of(space.begin(), space.end(), [](std::uint8_t r) { return r == 0; }));
}

// The right legend labels start at the swatches' last row: the label
// characters must leave their last column (the top row of vertical text) free.
TEST(Font, LabelCharactersLeaveTheLastColumnAndRowFree) {
    for (char c : std::string("0123456789-. ")) {
        const auto& g = graph::GlyphOf(static_cast<unsigned char>(c));
        // Column 7 of a glyph is the top row of its cell once the text is turned, as columns run
        // upwards from the bottom.
        for (int row = 0; row < 8; ++row) EXPECT_FALSE(GlyphBit(c, row, 7)) << "'" << c << "' row " << row;
        // The last glyph row becomes the rightmost column of the cell in vertical text, so it is
        // kept free as well.
        EXPECT_EQ(g[7], 0) << "'" << c << "'";
    }
}

// ---- Presenting while waiting for a key ----

// A key source that delivers Enter once its condition holds.
class ScriptedSource : public text::KeySource {
public:
    // The condition gets the number of the current Move, counted from 1, so a test can let a wait
    // run for a few rounds or until something has happened.
    explicit ScriptedSource(std::function<bool(int move)> when) : when_(std::move(when)) {}
    Pump Move(text::Keyboard& keyboard) override {
        // Once Enter is delivered, the short circuit stops both the counting and the condition, so
        // one source gives one key however long it stays added.
        if (!delivered_ && when_(++moves_)) {
            keyboard.Push(13, true);
            delivered_ = true;
        }
        return Pump::Ok;
    }

private:
    std::function<bool(int)> when_;
    int moves_ = 0;
    bool delivered_ = false;
};

TEST_F(GraphTest, WaitingForAKeyPresentsTheFrame) {
    Open();
    SetFillStyle(SolidFill, 12);
    Bar(5, 6, 7, 8);
    // Enter arrives after a frame has reached the log, so this source can end the wait only if
    // waiting itself presents.
    ScriptedSource source([&](int) { return !log_->frames.empty(); });
    auto& keyboard = text::TheKeyboard();
    // The result is kept for as long as the source is needed. Being declared after `source`, it is
    // destroyed first.
    const auto added = keyboard.AddSource(&source);
    ASSERT_EQ(keyboard.WaitForKey(), text::Keyboard::Wait::Ok);
    EXPECT_EQ(keyboard.Take().code, 13);
    ASSERT_EQ(log_->frames.size(), 1u);
    EXPECT_TRUE(SameFrame(screen::Current(), log_->frames[0]));
    // (7, 8) is the bar's bottom-right corner, so the frame shown holds the finished bar.
    EXPECT_EQ(At(log_->frames[0], 7, 8), 12);
}

TEST_F(GraphTest, AfterRestoreCrtModeWaitingPresentsNothing) {
    Open();
    RestoreCrtMode();
    EXPECT_EQ(log_->closes, 1);
    // No frame can be awaited here, so the key comes on the third move, which gives the wait
    // several rounds in which it could wrongly present.
    ScriptedSource source([](int move) { return move >= 3; });
    auto& keyboard = text::TheKeyboard();
    const auto added = keyboard.AddSource(&source);
    ASSERT_EQ(keyboard.WaitForKey(), text::Keyboard::Wait::Ok);
    EXPECT_EQ(keyboard.Take().code, 13);
    EXPECT_TRUE(log_->frames.empty());
}

// Opening twice, or again after a return to text, leaves one hook: one frame per wait.
TEST_F(GraphTest, EachWaitPresentsOnceHoweverOftenTheScreenWasOpened) {
    Open();
    Open();
    RestoreCrtMode();
    Open();
    // The three rounds before the key also show that one wait does not present again on later
    // rounds.
    ScriptedSource source([](int move) { return move >= 3; });
    auto& keyboard = text::TheKeyboard();
    const auto added = keyboard.AddSource(&source);
    ASSERT_EQ(keyboard.WaitForKey(), text::Keyboard::Wait::Ok);
    EXPECT_EQ(log_->frames.size(), 1u);
}

// A wait after nothing was drawn shows nothing new; a wait after drawing shows the frame.
TEST_F(GraphTest, AWaitPresentsOnlyWhatWasDrawnSinceTheLastOne) {
    Open();
    auto& keyboard = text::TheKeyboard();
    // One complete wait with its own source, which is gone again afterwards. The key is taken so
    // that the next wait does not end at once on an old one. A failed ASSERT leaves just the
    // lambda.
    const auto wait = [&] {
        ScriptedSource source([](int move) { return move >= 2; });
        const auto added = keyboard.AddSource(&source);
        ASSERT_EQ(keyboard.WaitForKey(), text::Keyboard::Wait::Ok);
        keyboard.Take();
    };
    wait();
    // Opening counts as a change, so the first wait shows the empty frame.
    EXPECT_EQ(log_->presents, 1);
    wait();
    EXPECT_EQ(log_->presents, 1);
    OutTextXY(10, 10, "A");
    wait();
    EXPECT_EQ(log_->presents, 2);
    SetFillStyle(SolidFill, 3);
    Bar(1, 1, 2, 2);
    // Two waits after one bar: the first presents, the second has nothing new, so the count goes
    // from 2 to 3.
    wait();
    wait();
    EXPECT_EQ(log_->presents, 3);
    Open();  // reopened: cleared, so shown again
    wait();
    EXPECT_EQ(log_->presents, 4);
}

// What the device is given besides the pixels: the one-pixel lines and the
// texts, as drawn and as later drawing takes them away.
// ---- A map of cells at once ----

struct CellsCase {
    const char* name;
    // The map's top-left corner, the size in pixels of one cell, and the number of cells across
    // and down.
    int x0, y0, width, height, columns, rows;
};
void PrintTo(const CellsCase& c, std::ostream* os) { *os << c.name; }
// Where the screen's two maps start.
constexpr int LeftMap = layout::ImageLeft(0), RightMap = layout::ImageLeft(1);
class CellsTest : public GraphTest, public ::testing::WithParamInterface<CellsCase> {
protected:
    // The frame, lines and texts after the cells of the case, in seeded
    // random colours, drawn over lines and texts inside, across and outside
    // them; by one bar per cell or by BarCells.
    struct Drawn {
        Frame frame;
        std::vector<screen::Line> lines;
        std::vector<screen::Text> texts;
        // The colour of a dot drawn after the cells, which reveals the fill style they left.
        std::uint8_t fillAfter;
    };
    // Runs in one of two ways that must be indistinguishable afterwards. All else, from the marks
    // underneath to the colours, is the same in both.
    Drawn Draw(bool oneByOne) {
        Open();
        const CellsCase& c = GetParam();
        SetFillStyle(SolidFill, 3);
        Bar(c.x0 + 1, c.y0 + 1, c.x0 + 1, c.y0 + 1);                              // a dot in cell (0, 0)
        Bar(c.x0, c.y0 + c.height - 1, c.x0 + c.width - 1, c.y0 + c.height - 1);  // a row of cell (0, 0)
        Bar(c.x0 + 1, c.y0 + 2, c.x0 + 2 * c.width, c.y0 + 2);                    // across two cells
        Rectangle(c.x0 - 3, c.y0 - 3, c.x0 + c.columns * c.width + 2, c.y0 + c.rows * c.height + 2);  // around
        SetTextStyle(DefaultFont, VertDir, 1);
        OutTextXY(c.x0 + c.width, c.y0 + c.height, "in");
        OutTextXY(c.x0 + c.columns * c.width, c.y0, "beside");
        OutTextXY(c.x0 - 1, c.y0 + c.rows * c.height - 1, "before");
        OutTextXY(c.x0 + c.columns * c.width - 1, c.y0 + c.rows * c.height - 1, "corner");
        // The seed comes from the case alone, 16 * 100 + 16 = 1616 for the first, so both runs
        // draw the same colours.
        std::mt19937 gen(static_cast<unsigned>(c.width * 100 + c.columns));
        std::vector<std::uint8_t> colours(static_cast<std::size_t>(c.columns * c.rows));
        for (auto& colour : colours) colour = static_cast<std::uint8_t>(gen() % 16);
        // Set before the branch, so BarCells starts in a style that it has to leave as it was.
        SetFillStyle(SolidFill, 9);
        if (oneByOne) {
            for (int col = 0; col < c.columns; ++col)
                for (int row = 0; row < c.rows; ++row) {
                    // Colours go column by column, top to bottom: with 4 rows, the cell in column
                    // 2, row 1 takes index 2 * 4 + 1 = 9. BarCells reads the list in the same
                    // order.
                    SetFillStyle(SolidFill, colours[static_cast<std::size_t>(col * c.rows + row)]);
                    // Both ends are included, hence the - 1: with x0 = 10 and width 5, column 1
                    // covers 15 to 19 and touches its neighbours without overlap.
                    Bar(c.x0 + col * c.width, c.y0 + row * c.height, c.x0 + (col + 1) * c.width - 1,
                        c.y0 + (row + 1) * c.height - 1);
                }
            // The loop ends in the last cell's colour, so the style is put back to what BarCells
            // is expected to keep.
            SetFillStyle(SolidFill, 9);
        } else {
            screen::BarCells(c.x0, c.y0, c.width, c.height, c.columns, c.rows, colours);
        }
        Bar(0, 479, 0, 479);  // in the fill style the cells leave
        screen::Present();
        // The lists are those of the Present just above, and the pixel is the dot drawn before it.
        return {screen::Current(), log_->lines.back(), log_->texts.back(), At(0, 479)};
    }
};

TEST_P(CellsTest, AreBarsOneByOne) {
    const Drawn bars = Draw(true);
    const Drawn cells = Draw(false);
    EXPECT_TRUE(SameFrame(bars.frame, cells.frame));
    // Lines are compared in full and in order, so both ways must drop the same covered lines and
    // report the same new ones, such as those from cells one pixel wide or high.
    EXPECT_EQ(bars.lines, cells.lines);
    ASSERT_EQ(bars.texts.size(), cells.texts.size());
    for (std::size_t k = 0; k < bars.texts.size(); ++k) EXPECT_EQ(bars.texts[k].text, cells.texts[k].text);
    EXPECT_EQ(cells.fillAfter, 9) << "BarCells keeps the fill style";
}

// Besides the two real map layouts: cells that are themselves one-pixel lines, maps cut at the
// right and bottom (600 + 64 is past 640) and at the top left, a single cell, and 10 by 10 cells
// of 64 by 48 that cover the screen exactly.
INSTANTIATE_TEST_SUITE_P(Cells, CellsTest,
                         ::testing::Values(CellsCase{"LeftMapOfSixteen", LeftMap, layout::ImageTop, 16, 16, 16, 16},
                                           CellsCase{"RightMapOfEight", RightMap, layout::ImageTop, 32, 32, 8, 8},
                                           CellsCase{"OnePixelWide", 10, 10, 1, 5, 20, 4},
                                           CellsCase{"OnePixelHigh", 10, 10, 5, 1, 4, 20},
                                           CellsCase{"CutAtTheRightAndBottom", 600, 450, 16, 16, 4, 4},
                                           CellsCase{"FromAboveTheTopLeft", -8, -8, 16, 16, 3, 3},
                                           CellsCase{"OneCell", 100, 100, 2, 2, 1, 1},
                                           CellsCase{"WholeScreen", 0, 0, 64, 48, 10, 10}),
                         [](const ::testing::TestParamInfo<CellsCase>& info) { return std::string(info.param.name); });

// Seeded random drawing, through every operation that writes pixels (bars of
// whole rows among them, which pass over rows known to have their colour),
// with the plain forms and with the fast paths: the same frame after each.
TEST_F(GraphTest, RandomDrawingAsThePlainFormsDrawIt) {
    const auto draw = [&](bool plain) {
        plain_forms::Scope scope;
        // Chosen before Open, so the whole run, its first clearing included, goes by one form.
        plain_forms::Use(plain);
        Open();
        std::vector<std::uint64_t> frames;  // a hash of the frame after each step
        // The fixed seed gives both runs the same steps. C++ leaves open the order in which
        // arguments are evaluated, so the drawing may differ between compilers, but not between
        // the two runs of one build.
        std::mt19937 gen(31);
        // Both limits are included: any(0, 6) is gen() % 7, so 0 to 6.
        const auto any = [&](int low, int high) {
            return low + static_cast<int>(gen() % static_cast<unsigned>(high - low + 1));
        };
        for (int step = 0; step < 400; ++step) {
            switch (any(0, 6)) {
                case 0:  // whole rows
                    // Just four colours are used, so a row often already has the colour asked for,
                    // which is the situation the skipping of known rows depends on.
                    SetFillStyle(any(0, 1), any(0, 3));
                    // The two heights are drawn independently, so they may come in either order or
                    // lie off the screen.
                    Bar(0, any(-5, 479), 639, any(0, 484));
                    break;
                case 1:
                    SetFillStyle(SolidFill, any(0, 3));
                    Bar(any(-5, 639), any(-5, 479), any(0, 644), any(0, 484));
                    break;
                case 2:
                    SetTextStyle(DefaultFont, any(0, 1), static_cast<std::uint16_t>(any(1, 2)));
                    OutTextXY(any(-10, 640), any(-10, 480),
                              std::string(static_cast<std::size_t>(any(1, 6)), static_cast<char>(any(33, 126))));
                    break;
                case 3: Rectangle(any(0, 639), any(0, 479), any(0, 639), any(0, 479)); break;
                case 4: {
                    // Sixteen colours for the 4 by 4 cells below; the two must be changed
                    // together.
                    std::vector<std::uint8_t> colours(16);
                    for (auto& c : colours) c = static_cast<std::uint8_t>(any(0, 3));
                    screen::BarCells(any(-20, 620), any(-20, 460), any(1, 40), any(1, 40), 4, 4, colours);
                    break;
                }
                case 5:
                    // One in ten of these steps reopens, about 1 in 70 overall, so most drawing
                    // lands on a well-filled frame.
                    if (any(0, 9) == 0) Open();  // cleared again
                    break;
                default:
                    SetFillStyle(SolidFill, 0);
                    Bar(layout::LegendBand.left, layout::LegendBand.top, layout::LegendBand.right,
                        layout::LegendBand.bottom);  // the legend band
                    break;
            }
            // Eight bytes stand for the 307,200 pixels of a step, so a run of 400 steps keeps
            // little. The product wraps modulo 2 to the 64th, as unsigned arithmetic does.
            std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
            for (const std::uint8_t pixel : screen::Current()) hash = (hash ^ pixel) * 1099511628211ull;
            frames.push_back(hash);
        }
        return frames;
    };
    const std::vector<std::uint64_t> plain = draw(true);
    const std::vector<std::uint64_t> fast = draw(false);
    ASSERT_EQ(plain.size(), fast.size());
    // The frame carries over from step to step, so the first difference names the step that caused
    // it; steps count from 0.
    for (std::size_t k = 0; k < plain.size(); ++k) ASSERT_EQ(plain[k], fast[k]) << "the frames differ after step " << k;
}

TEST_F(GraphTest, TheDeviceIsGivenTheLinesAndTextsAsDrawn) {
    using L = screen::Line;
    Open();
    // Presents and returns the newest list. When nothing has changed, Present logs nothing and
    // this is the earlier list again.
    const auto lines = [&] {
        screen::Present();
        return log_->lines.back();
    };
    const auto texts = [&] {
        screen::Present();
        return log_->texts.back();
    };
    Rectangle(382, 0, 639, 257);
    // A rectangle is reported as four lines in the order top, bottom, left, right, with the
    // corners in rising order.
    EXPECT_EQ(lines(),
              (std::vector<L>{{382, 0, 639, 0}, {382, 257, 639, 257}, {382, 0, 382, 257}, {639, 0, 639, 257}}));
    Rectangle(639, 257, 382, 0);  // the same outline again: nothing new
    EXPECT_EQ(lines().size(), 4u);
    SetFillStyle(SolidFill, 2);
    Bar(10, 400, 700, 400);  // one pixel high, clipped at the edge
    Bar(380, 0, 639, 100);   // covers the top line whole, the sides in part
    Bar(5, 5, 20, 30);       // a bar of no line at all
    // The top line is gone because it was covered whole. The sides keep their full length although
    // the bar crossed them, and the new line comes last, cut to end at 639.
    EXPECT_EQ(lines(),
              (std::vector<L>{{382, 257, 639, 257}, {382, 0, 382, 257}, {639, 0, 639, 257}, {10, 400, 639, 400}}));

    SetTextStyle(DefaultFont, VertDir, 1);
    OutTextXY(48, 260, "17.07");
    SetTextStyle(DefaultFont, HorizDir, 2);
    OutTextXY(100, 420, "ab");
    auto shown = texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "17.07");
    EXPECT_EQ(shown[0].x, 48);
    EXPECT_EQ(shown[0].y, 260);
    EXPECT_TRUE(shown[0].vertical);
    EXPECT_EQ(shown[0].size, 1);
    EXPECT_EQ(shown[0].colour, 15);
    EXPECT_FALSE(shown[1].vertical);
    EXPECT_EQ(shown[1].size, 2);
    SetFillStyle(SolidFill, 0);
    // The bar takes rows 260 to 300 and so the corner (48, 260), which removes that text from the
    // list. The text at (100, 420) lies below it and stays.
    Bar(0, 260, 639, 300);  // over the first text's corner
    shown = texts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "ab");

    // Reopening empties the lists as well as the pixels.
    Open();
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(texts().empty());
}

}  // namespace

// ---- The colours on view ----

// Other colours show the same frame again at the next Present (nothing drawn
// anew), the same colours again show nothing; they outlast a reopening, and a
// new session starts in the standard ones.
TEST_F(GraphTest, ColoursOnViewGoToTheDeviceWithTheSameFrame) {
    Open();
    Bar(10, 10, 20, 20);
    screen::Present();
    graph::Colours grey{};
    // Sixteen even greys: 17 * 15 = 255 is full white, and entry 8, checked below, is 17 * 8 =
    // 136, which differs from the standard palette's entry.
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = {static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(17 * i),
                   static_cast<std::uint8_t>(17 * i)};
    graph::ShowColours(grey);
    screen::Present();
    ASSERT_EQ(log_->presents, 2);
    // The pixels are colour numbers, so changing the colours on view leaves the frame itself
    // equal.
    EXPECT_TRUE(log_->frames[0] == log_->frames[1]);
    EXPECT_EQ(log_->colours[0][8].r, graph::Palette[8].r);
    EXPECT_EQ(log_->colours[1][8].r, 136);
    graph::ShowColours(grey);
    screen::Present();
    EXPECT_EQ(log_->presents, 2);
    // Reopening makes the frame new and so forces another presentation, which must still carry the
    // greys.
    Open();
    screen::Present();
    EXPECT_EQ(log_->colours.back()[8].r, 136);
    EXPECT_EQ(graph::ShownColours()[15].g, 255);
    // Starting another session is what brings the standard colours back; reopening the screen
    // above did not.
    const support::MemoryScreenSession fresh;
    EXPECT_EQ(graph::ShownColours()[8].r, graph::Palette[8].r);
}

// The caption goes to the device with what its screen is, before it: a new
// info alone is shown at the next Present, a caption without one has none,
// and opening the screen clears both.
TEST_F(GraphTest, TheCaptionGoesToTheDeviceWithWhatTheScreenIs) {
    graph::ScreenInfo first;
    first.name = "Phase Contrast";
    first.screen = 1;
    first.screens = 4;
    first.values = {{"the added constant", "2i added", 4, -8, 8, "Left/Right", "Left", "Right"}};
    // Differs from `first` in one value alone, with the caption text unchanged, to show that a
    // change of info by itself is enough for a new presentation.
    graph::ScreenInfo other = first;
    other.values[0].shown = "2.5i added";
    other.values[0].number = 5;
    Open();
    graph::SetCaption("a caption", first);
    screen::Present();
    graph::SetCaption("a caption", other);
    screen::Present();
    graph::SetCaption("a caption", other);
    screen::Present();  // nothing new: nothing shown
    // Without an info argument the earlier one is dropped, not kept, so the third logged info is
    // an empty one.
    graph::SetCaption("a caption");
    screen::Present();
    // Cleared by the Open that follows before any Present, so "another" must not appear in the
    // log.
    graph::SetCaption("another", first);
    Open();
    screen::Present();
    // Five calls of Present, four shown: the one after the repeated caption and info had nothing
    // new.
    ASSERT_EQ(log_->presents, 4);
    EXPECT_EQ(log_->captions, (std::vector<std::string>{"a caption", "a caption", "a caption", ""}));
    EXPECT_EQ(log_->infos, (std::vector<graph::ScreenInfo>{first, other, {}, {}}));
}
