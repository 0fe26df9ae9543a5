#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "text/process.h"

namespace {

void Say(const char* text) {
    std::size_t n = 0;
    while (text[n]) ++n;
    (void)!::write(2, text, n);
}

// A library that ends the process with exit() (Xlib does when the display
// goes away) still gets the clean-ups run, newest first, each once.
TEST(ProcessExitDeathTest, ExitFromElsewhereRunsTheRemainingCleanups) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // std::exit does not unwind: the registrations are still there.
            const auto first = text::AddCleanup([](bool fromSignal) { Say(fromSignal ? "first-signal " : "first "); });
            {
                const auto dropped = text::AddCleanup([](bool) { Say("dropped "); });
            }  // gone with its registration
            const auto second = text::AddCleanup([](bool) { Say("second "); });
            std::exit(7);
        },
        ::testing::ExitedWithCode(7), "^second first $");
}

TEST(ProcessExitDeathTest, CleanupsRunByExitDoNotRunAgain) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    text::SetExitHook({});
    EXPECT_EXIT(
        {
            const auto restore = text::AddCleanup([](bool) { Say("terminal restored "); });
            text::SetExitHook([](int status) { std::exit(status); });  // exit() after the clean-ups ran
            text::Exit(4);
        },
        ::testing::ExitedWithCode(4), "^terminal restored $");
}

}  // namespace
