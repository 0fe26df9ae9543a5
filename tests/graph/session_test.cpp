// The screen session and the canvas as their owners use them: two canvases
// drawn in turn keep apart, a wait presents the canvas bound then, a session
// keeps its device and colours to itself and hands its probes its keyboard,
// and with nothing bound, or no device, nothing is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graph/canvas.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "tests/support/memory_screen.h"
#include "text/keyboard.h"

namespace {

std::uint8_t At(const graph::Frame& f, int x, int y) {
    return f[static_cast<std::size_t>(y) * graph::Width + static_cast<std::size_t>(x)];
}

void Open() {
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
}

// A session on the memory device of a log of the test's own.
std::vector<graph::Probe> MemoryProbe(const std::shared_ptr<support::MemoryScreenLog>& log) {
    return {[log](text::Keyboard&) -> std::unique_ptr<graph::Device> {
        ++log->probes;
        return std::make_unique<support::MemoryScreen>(log);
    }};
}

// Enter, pushed at the second pump: the keyboard's wait finds no key at
// first, so it runs its hooks (as where the program blocks), then has one.
class EnterAfterTheHooks final : public text::KeySource {
public:
    Pump Move(text::Keyboard& keyboard) override {
        if (++moves_ == 2) keyboard.Push('\r', true);
        return Pump::Ok;
    }

private:
    int moves_ = 0;
};

void WaitOn(text::Keyboard& keyboard) {
    EnterAfterTheHooks enter;
    const auto added = keyboard.AddSource(&enter);
    ASSERT_EQ(keyboard.WaitForKey(), text::Keyboard::Wait::Ok);
    keyboard.Clear();
}

// Each canvas keeps its own pixels, texts, lines and drawing state: what is
// drawn on one while it is bound is not on the other, and the colour set on
// the second does not carry over to the first.
TEST(Canvases, TwoDrawnInTurnDoNotMix) {
    text::Keyboard keyboard;
    auto log = std::make_shared<support::MemoryScreenLog>();
    graph::Session session(keyboard, MemoryProbe(log));
    graph::Canvas first, second;
    {
        const graph::DrawingOn on(session, first);
        Open();
        SetFillStyle(SolidFill, 4);
        Bar(10, 10, 19, 19);
        OutTextXY(100, 100, "first");
        {
            const graph::DrawingOn inner(session, second);
            Open();
            SetColor(9);
            SetFillStyle(SolidFill, 9);
            Bar(30, 30, 39, 39);
            Rectangle(200, 200, 220, 220);
            OutTextXY(300, 300, "second");
        }
        OutTextXY(100, 120, "again");  // in the first canvas's colour, 15
        Bar(50, 50, 59, 59);           // and its fill, 4
    }
    EXPECT_EQ(At(first.Pixels(), 15, 15), 4);
    EXPECT_EQ(At(first.Pixels(), 35, 35), 0);
    EXPECT_EQ(At(first.Pixels(), 200, 210), 0);
    EXPECT_EQ(At(first.Pixels(), 55, 55), 4);
    EXPECT_EQ(At(second.Pixels(), 15, 15), 0);
    EXPECT_EQ(At(second.Pixels(), 35, 35), 9);
    EXPECT_EQ(At(second.Pixels(), 200, 210), 9);
    ASSERT_EQ(first.Texts().size(), 2u);
    EXPECT_EQ(first.Texts()[0].text, "first");
    EXPECT_EQ(first.Texts()[1].text, "again");
    EXPECT_EQ(first.Texts()[1].colour, 15);
    EXPECT_TRUE(first.Lines().empty());
    ASSERT_EQ(second.Texts().size(), 1u);
    EXPECT_EQ(second.Texts()[0].text, "second");
    EXPECT_EQ(second.Lines().size(), 4u);
}

// A wait presents the canvas bound with the session at that moment, and
// another canvas bound later is presented at the next wait.
TEST(Canvases, AWaitPresentsTheOneBoundThen) {
    text::Keyboard keyboard;
    auto log = std::make_shared<support::MemoryScreenLog>();
    graph::Session session(keyboard, MemoryProbe(log));
    graph::Canvas first, second;
    const graph::DrawingOn on(session, first);
    Open();
    SetFillStyle(SolidFill, 2);
    Bar(0, 0, 9, 9);
    WaitOn(keyboard);
    {
        const graph::DrawingOn inner(session, second);
        SetFillStyle(SolidFill, 5);
        Bar(0, 0, 9, 9);
        WaitOn(keyboard);
    }
    ASSERT_EQ(log->frames.size(), 2u);
    EXPECT_EQ(At(log->frames[0], 5, 5), 2);
    EXPECT_EQ(At(log->frames[1], 5, 5), 5);
    EXPECT_EQ(At(first.Pixels(), 5, 5), 2);
}

// The probes are given the session's keyboard, and the frame is presented at
// the waits of that keyboard, not at another's.
TEST(Sessions, PresentAtTheWaitsOfTheirOwnKeyboard) {
    text::Keyboard keyboard, other;
    auto log = std::make_shared<support::MemoryScreenLog>();
    const text::Keyboard* given = nullptr;
    graph::Session session(keyboard, {[&given, log](text::Keyboard& k) -> std::unique_ptr<graph::Device> {
                               given = &k;
                               return std::make_unique<support::MemoryScreen>(log);
                           }});
    graph::Canvas canvas;
    const graph::DrawingOn on(session, canvas);
    Open();
    EXPECT_EQ(given, &keyboard);
    WaitOn(other);
    EXPECT_EQ(log->presents, 0);
    WaitOn(keyboard);
    EXPECT_EQ(log->presents, 1);
}

// Each session detects its own device and keeps its own colours; the one that
// goes closes its open screen.
TEST(Sessions, KeepTheirDevicesAndColoursApart) {
    text::Keyboard keyboard;
    auto firstLog = std::make_shared<support::MemoryScreenLog>();
    auto secondLog = std::make_shared<support::MemoryScreenLog>();
    graph::Session first(keyboard, MemoryProbe(firstLog));
    graph::Canvas canvas;
    graph::Colours grey{};
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = {static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(17 * i),
                   static_cast<std::uint8_t>(17 * i)};
    first.ShowColours(grey);
    {
        graph::Session second(keyboard, MemoryProbe(secondLog));
        const graph::DrawingOn on(second, canvas);
        Open();
        EXPECT_EQ(graph::ShownColours()[8].r, graph::Palette[8].r);
        graph::Colours dark{};
        graph::ShowColours(dark);
    }
    EXPECT_EQ(secondLog->opens, 1);
    EXPECT_EQ(secondLog->closes, 1) << "a session that goes closes its screen";
    EXPECT_EQ(firstLog->probes, 0) << "the first session has not looked for a device yet";
    EXPECT_EQ(first.ShownColours()[8].r, 136);
    const graph::DrawingOn on(first, canvas);
    Open();
    EXPECT_EQ(firstLog->probes, 1);
    EXPECT_EQ(firstLog->opens, 1);
}

// What each procedure does where it finds no screen to draw on: with nothing
// bound at all, and bound with a session that has no device. Nothing is drawn
// and none of them fails outright.
struct NoScreenCase {
    const char* name;
    bool bound;  // a session without devices bound, or nothing
};

void PrintTo(const NoScreenCase& c, std::ostream* os) { *os << c.name; }

class WithoutAScreen : public testing::TestWithParam<NoScreenCase> {};

TEST_P(WithoutAScreen, NothingIsDrawnOrShown) {
    text::Keyboard keyboard;
    graph::Session session(keyboard, {});
    graph::Canvas canvas;
    std::unique_ptr<graph::DrawingOn> on;
    if (GetParam().bound) on = std::make_unique<graph::DrawingOn>(session, canvas);
    std::int16_t driver = Detect, mode = 0;
    DetectGraph(driver, mode);
    EXPECT_EQ(driver, grNotDetected);
    InitGraph(driver, mode, "");
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(GraphResult(), GetParam().bound ? grNotDetected : grNoInitGraph);
    EXPECT_FALSE(graph::OpenBesideText());
    SetFillStyle(SolidFill, 7);
    Bar(0, 0, 639, 479);
    OutTextXY(10, 10, "x");
    graph::DrawLine(0, 0, 100, 50);
    PutPixel(1, 1, 3);
    EXPECT_EQ(GraphResult(), grNoInitGraph);
    graph::SetCaption("caption");
    graph::ChooseNextCell();
    graph::Present();
    RestoreCrtMode();
    EXPECT_EQ(graph::ShownColours()[8].r, graph::Palette[8].r);
    const auto black = [](const graph::Frame& f) {
        return std::all_of(f.begin(), f.end(), [](std::uint8_t pixel) { return pixel == 0; });
    };
    EXPECT_TRUE(black(canvas.Pixels()));
    EXPECT_TRUE(black(graph::Current()));
    EXPECT_TRUE(canvas.Texts().empty());
    EXPECT_EQ(graph::CurrentReadout().images, 0);
}

INSTANTIATE_TEST_SUITE_P(Graph, WithoutAScreen,
                         testing::Values(NoScreenCase{"NothingBound", false},
                                         NoScreenCase{"SessionWithoutDevices", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
