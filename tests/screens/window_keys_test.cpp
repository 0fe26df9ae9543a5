// Which of the X server's key presses are keys typed into the window: a key
// already down when the window got the keyboard is repeated by the server,
// and those presses are no keys until it has been released and pressed anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "screens/window_keys.h"

namespace {

using screens::window_keys::HeldKeys;
using screens::window_keys::KeyVector;

constexpr unsigned Escape = 9, Enter = 36, Last = 255;

KeyVector Down(std::initializer_list<unsigned> codes) {
    KeyVector v{};
    for (unsigned code : codes) v[code / 8] = static_cast<std::uint8_t>(v[code / 8] | (1U << (code % 8)));
    return v;
}

// What reaches the window, in order: the keyboard coming to it (with the keys
// down then), presses and releases the server makes, and for each press
// whether it is a key.
struct Step {
    enum Kind { Focus, Forget, Press, Release } kind;
    KeyVector down{};  // Focus
    unsigned code = 0;
    unsigned long time = 0;
    bool typed = false;  // Press: taken as a key
};
Step FocusWith(std::initializer_list<unsigned> codes) { return {Step::Focus, Down(codes)}; }
Step Pressed(unsigned code, unsigned long time, bool typed) { return {Step::Press, {}, code, time, typed}; }
Step Released(unsigned code, unsigned long time) { return {Step::Release, {}, code, time}; }

struct HeldCase {
    const char* name;
    std::vector<Step> steps;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class KeysHeldAtFocus : public testing::TestWithParam<HeldCase> {};

TEST_P(KeysHeldAtFocus, PressesOfAKeyDownBeforeTheKeyboardCameAreNoKeys) {
    HeldKeys held;
    int at = 0;
    for (const Step& s : GetParam().steps) {
        ++at;
        switch (s.kind) {
            case Step::Focus: held.Focused(s.down); break;
            case Step::Forget: held.Forget(); break;
            case Step::Release: held.Release(s.code, s.time); break;
            case Step::Press: EXPECT_EQ(held.Press(s.code, s.time), s.typed) << "step " << at; break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysHeldAtFocus,
    testing::Values(
        // Esc left down by a screen gone: the server's repeats into the next window.
        HeldCase{"RepeatsOfAKeyDownAtFocus",
                 {FocusWith({Escape}), Pressed(Escape, 700, false), Pressed(Escape, 740, false)}},
        HeldCase{"ReleasedThenPressedAnew",
                 {FocusWith({Escape}), Pressed(Escape, 700, false), Released(Escape, 800), Pressed(Escape, 900, true),
                  Pressed(Escape, 1560, true)}},
        // Without detectable repeat the server repeats a key as a release and
        // a press at the same moment.
        HeldCase{"ARepeatAsAReleaseAndAPress",
                 {FocusWith({Enter}), Released(Enter, 700), Pressed(Enter, 700, false), Released(Enter, 740),
                  Pressed(Enter, 741, false), Released(Enter, 800), Pressed(Enter, 820, true)}},
        HeldCase{"OtherKeysAreKeys", {FocusWith({Escape}), Pressed(Enter, 10, true), Pressed(Last, 20, true)}},
        HeldCase{"TheLastKeyCode", {FocusWith({Last}), Pressed(Last, 10, false), Pressed(Escape, 20, true)}},
        HeldCase{"FocusAgainWithOtherKeysDown",
                 {FocusWith({Escape}), FocusWith({Enter}), Pressed(Escape, 10, true), Pressed(Enter, 20, false)}},
        HeldCase{"NothingHeldOnceForgotten",
                 {FocusWith({Escape, Enter}), Step{Step::Forget}, Pressed(Escape, 10, true), Pressed(Enter, 20, true)}},
        HeldCase{"AReleaseWithoutAHeldKeyChangesNothing",
                 {FocusWith({}), Released(Enter, 10), Pressed(Enter, 10, true), Pressed(Enter, 50, true)}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
