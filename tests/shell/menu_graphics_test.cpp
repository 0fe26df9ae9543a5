// The menu with a screen device to open.
#include <gtest/gtest.h>

#include <vector>

#include "display/layout.h"
#include "graph/screen.h"
#include "shell/menu.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"
#include "tests/support/screen_reading.h"

namespace {

using namespace support;

// Whether (x, y) lies on the outline of a box.
bool OnOutline(const layout::Rect& box, int x, int y) {
    // Right and bottom belong to the box: with left 2 and right 5, columns 2, 3, 4 and 5 count as
    // inside.
    const bool inside = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
    return inside && (x == box.left || x == box.right || y == box.top || y == box.bottom);
}

// Black but for the two white outlines.
void ExpectFramesOnly(const graph::Frame& f) {
    for (int y = 0; y < graph::Height; ++y)
        for (int x = 0; x < graph::Width; ++x) {
            const bool outline = OnOutline(layout::LeftBox, x, y) || OnOutline(layout::RightBox, x, y);
            // ASSERT leaves only this helper, at the first wrong pixel, so a bad picture gives one
            // failure and the caller's later checks still run.
            ASSERT_EQ(Pixel(f, x, y), outline ? 15 : 0) << x << "," << y;
        }
}

class MenuOpensTheScreen : public testing::TestWithParam<std::string> {};

TEST_P(MenuOpensTheScreen, FramesBellAndBackToTheMenu) {
    support::MemoryScreenSession screen;
    // What the menu's canvas holds as the screen closes.
    std::vector<graph::Frame> closedOn;
    screen->onClose = [&] { closedOn.push_back(graph::Current()); };
    MemoryConsole con(false);
    con.Keys().Batch(GetParam() + "\r").Batch("0\r");
    EXPECT_EQ(con.Run([&] { MainMenu(text::TheKeyboard(), screen.session); }), 0);
    EXPECT_EQ(screen->opens, 1);
    EXPECT_EQ(screen->closes, 1);
    ASSERT_EQ(closedOn.size(), 1u);
    ExpectFramesOnly(closedOn[0]);
    EXPECT_EQ(con.Out().text, MenuText() + "\a" + MenuText());
}

// Only the first character counts, so " 4" is a blank, not option 4.
INSTANTIATE_TEST_SUITE_P(Menu, MenuOpensTheScreen, testing::Values("x", "", " 4", "9", "A"));

}  // namespace
