#include "demos/lesson.h"

#include <string>

#include "demos/captions.h"
#include "demos/screen_keys.h"
#include "demos/screen_steps.h"
#include "display/display.h"
#include "graph/screen.h"
#include "graph/session.h"
#include "text/keyboard.h"

namespace {

using screen_keys::ValueKey;

// The option of the menu that runs the demonstration.
char OptionOf(Demonstration demonstration) {
    switch (demonstration) {
        case Demonstration::SamplingDemo1: return '2';
        case Demonstration::SamplingDemo2: return '3';
        case Demonstration::PhaseContrast: return '4';
        case Demonstration::AmplitudeFilter: break;
    }
    return '5';
}

bool Within(int value, ValueRange range) { return value >= range.lowest && value <= range.highest; }

}  // namespace

void Lesson::Run(Demonstration demonstration, Steps steps) {
    demonstration_ = demonstration;
    values_ = startAt_ ? *startAt_ : StartingValues(demonstration);
    startAt_.reset();
    const graph::DrawingOn drawing(session_, canvas_);
    replay_.Run([&] {
        screen_ = 0;
        computedWith_ = values_;
        ++runs_;
        steps(*this);
    });
}

void Lesson::OpenGraphics() {
    const graph::DrawingOn drawing(session_, canvas_);
    ::OpenGraphics();
}

void Lesson::ShowRealPair(const Grid& left, const Grid& right, int screen) {
    ::ShowRealPair(left, right, GridSize);
    screen_ = screen;
    saveKey_.Forget();
    Caption();
}

void Lesson::ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                               int screen) {
    ::ShowMagnitudePair(leftRe, leftIm, rightRe, rightIm, GridSize);
    screen_ = screen;
    saveKey_.Forget();
    Caption();
}

void Lesson::Caption() {
    info_ = ScreenInfoOf(demonstration_, screen_, values_, screen_keys::ColoursCaption());
    graph::SetCaption(CaptionText(info_), info_);
}

void Lesson::WaitForEnter() {
    // Its own read reports its failures, from where the pause is written.
    replay_.AtPause(screen_);
    const screen_keys::TakingKeys taking(
        [this](std::uint8_t code, bool extended, bool more) { return TakeKey(code, extended, more); });
    ::WaitForEnter();
}

void Lesson::SkipLine(text::Where where) {
    replay_.AtPause(screen_);
    const screen_keys::TakingKeys taking(
        [this](std::uint8_t code, bool extended, bool more) { return TakeKey(code, extended, more); });
    text::SkipLine(where);
}

bool Lesson::TakeKey(std::uint8_t code, bool extended, bool more) {
    if (!screen_keys::SavesScreen(code, extended)) saveKey_.Forget();  // an S after it is typed anew
    const bool taken = TakeScreenKey(code, extended);
    // A burst of keys (a paste, a key held down) saves the screen once, at
    // its end.
    if (!more && saveAsked_) {
        saveAsked_ = false;
        SaveScreen();
    }
    if (!taken) return TakeValueKey(code, extended, more);
    if (!more) ReplayIfChanged();
    return true;
}

bool Lesson::TakeScreenKey(std::uint8_t code, bool extended) {
    if (screen_keys::ChoosesCell(code, extended)) return true;
    if (screen_keys::SavesScreen(code, extended)) {
        if (!saveKey_.Repeats(code, keyboard_.Now())) saveAsked_ = true;
        return true;
    }
    if (screen_keys::ChangesColours(code, extended)) {
        // The screen on view is shown again in them, its caption naming them.
        if (screen_ > 0 && values_ == computedWith_) Caption();
        return true;
    }
    return false;
}

bool Lesson::TakeValueKey(std::uint8_t code, bool extended, bool more) {
    LessonValues next = values_;
    const ValueKey key = screen_keys::ValueKeyOf(code, extended);
    switch (key) {
        case ValueKey::Home: next = StartingValues(demonstration_); break;
        case ValueKey::Left: --next.first; break;
        case ValueKey::Right: ++next.first; break;
        case ValueKey::Up:
        case ValueKey::Down:
            if (!HasSecond(demonstration_)) {
                screen_keys::RingBell();
                if (!more) ReplayIfChanged();
                return true;
            }
            next.second += key == ValueKey::Up ? 1 : -1;
            break;
        default:
            // Not a key of the screen's: it joins the line, thrown away by the
            // pause; the last key of a burst shows the values it leaves (and
            // goes).
            return !more && ReplayIfChanged();
    }
    return Change(next, more);
}

void Lesson::SaveScreen() {
    if (screen_ == 0) return;
    const std::string stem = std::string("fourier-tutor-") + OptionOf(demonstration_) + "-" + std::to_string(screen_);
    // The message ends with the screen's keys, as its caption does.
    graph::SetCaption(screen_keys::SaveFrame(stem, CaptionText(info_)) + ". " + info_.keys, info_);
}

bool Lesson::Change(LessonValues next, bool more) {
    if (!Within(next.first, FirstRange(demonstration_)) ||
        (HasSecond(demonstration_) && !Within(next.second, SecondRange(demonstration_)))) {
        screen_keys::RingBell();  // past the end of a range: nothing changes
    } else {
        values_ = next;
    }
    // Keys waiting behind this one are taken first (nothing is shown while
    // keys wait): the screen is computed anew once, for the values they leave.
    if (!more) ReplayIfChanged();
    return true;
}

bool Lesson::ReplayIfChanged() {
    if (values_ == computedWith_) return false;
    replay_.ChangedAt(screen_);
    return true;
}
