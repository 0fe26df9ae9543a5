#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "text/process.h"
#include "text/signals.h"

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

// Two terminating signals before the program looks: the first one decides how
// it ends, whichever of the two it is. (raise() runs the handler before it
// returns, so the order is the order of the calls.)
TEST(ProcessExitDeathTest, TheFirstOfTwoTerminatingSignalsDecides) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct {
        int first, second;
    } const orders[] = {{SIGTERM, SIGHUP}, {SIGHUP, SIGTERM}};
    for (const auto& order : orders) {
        EXPECT_EXIT(
            {
                text::InstallSignalHandlers();
                ::raise(order.first);
                ::raise(order.second);
                text::EndOnTerminatingSignal();
                Say("not ended");
                std::_Exit(0);
            },
            ::testing::KilledBySignal(order.first), "")
            << "first " << order.first << ", then " << order.second;
    }
}

}  // namespace
