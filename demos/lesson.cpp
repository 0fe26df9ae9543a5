#include "demos/lesson.h"

#include <chrono>
#include <exception>
#include <string>

#include "common/palettes.h"
#include "demos/captions.h"
#include "demos/screen_steps.h"
#include "display/display.h"
#include "graph/screen.h"
#include "pictures/png.h"
#include "text/kept_files.h"
#include "text/keyboard.h"
#include "text/scan_codes.h"

namespace {

constexpr char Bell = 7;
constexpr std::uint8_t Tab = 9;

// The screen's keys are taken while its pause waits, and only then.
class TakingKeys {
public:
    explicit TakingKeys(text::KeyTaker taker) { text::TakeKeys(std::move(taker)); }
    ~TakingKeys() { text::TakeKeys(nullptr); }
    TakingKeys(const TakingKeys&) = delete;
    TakingKeys& operator=(const TakingKeys&) = delete;
};

// Tab and Shift-Tab walk the readout's cell, shown by the device; the values
// stay. False for any other key.
bool ChoosesCell(std::uint8_t code, bool extended) {
    if (!extended && code == Tab) {
        graph::ChooseNextCell();
        return true;
    }
    if (extended && code == text::ScanCode(text::ExtendedKey::ShiftTab)) {
        graph::ChoosePreviousCell();
        return true;
    }
    return false;
}

// S (or s), typed: the screen on view is saved.
bool SavesScreen(std::uint8_t code, bool extended) { return !extended && (code == 'S' || code == 's'); }

// An S that is the same character as the S before it and comes sooner than
// this after it is that key held down: keyboards repeat a held key after 250
// to 660 ms, then 10 to 50 times a second.
constexpr std::chrono::milliseconds SaveKeyRepeat{700};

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

// The set of colours on view, as an index into palettes::All (the standard
// set where the colours are none of them).
int ColoursOnView() { return palettes::Of(graph::ShownColours()).value_or(0); }

// P (or p) shows the screen in the next set of colours; the frame stays.
bool ChangesColours(std::uint8_t code, bool extended) {
    if (extended || (code != 'p' && code != 'P')) return false;
    graph::ShowColours(palettes::All[static_cast<std::size_t>(palettes::Next(ColoursOnView()))].colours);
    return true;
}

}  // namespace

void Lesson::Run(Demonstration demonstration, Steps steps) {
    demonstration_ = demonstration;
    values_ = startAt_ ? *startAt_ : StartingValues(demonstration);
    startAt_.reset();
    replay_.Run([&] {
        screen_ = 0;
        computedWith_ = values_;
        ++runs_;
        steps(*this);
    });
}

void Lesson::OpenGraphics() { ::OpenGraphics(); }

void Lesson::ShowRealPair(const Grid& left, const Grid& right, int screen) {
    ::ShowRealPair(left, right, GridSize);
    screen_ = screen;
    lastSaveKey_.reset();
    Caption();
}

void Lesson::ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                               int screen) {
    ::ShowMagnitudePair(leftRe, leftIm, rightRe, rightIm, GridSize);
    screen_ = screen;
    lastSaveKey_.reset();
    Caption();
}

void Lesson::Caption() {
    const auto& colours = palettes::All[static_cast<std::size_t>(ColoursOnView())];
    info_ = ScreenInfoOf(demonstration_, screen_, values_, colours.caption);
    graph::SetCaption(CaptionText(info_), info_);
}

void Lesson::WaitForEnter() {
    // Its own read reports its failures, from where the pause is written.
    replay_.AtPause(screen_);
    const TakingKeys taking(
        [this](std::uint8_t code, bool extended, bool more) { return TakeKey(code, extended, more); });
    ::WaitForEnter();
}

void Lesson::SkipLine(text::Where where) {
    replay_.AtPause(screen_);
    const TakingKeys taking(
        [this](std::uint8_t code, bool extended, bool more) { return TakeKey(code, extended, more); });
    text::SkipLine(where);
}

bool Lesson::TakeKey(std::uint8_t code, bool extended, bool more) {
    if (!SavesScreen(code, extended)) lastSaveKey_.reset();  // an S after it is typed anew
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
    if (ChoosesCell(code, extended)) return true;
    if (SavesScreen(code, extended)) {
        if (!RepeatsSaveKey(code)) saveAsked_ = true;
        return true;
    }
    if (ChangesColours(code, extended)) {
        // The screen on view is shown again in them, its caption naming them.
        if (screen_ > 0 && values_ == computedWith_) Caption();
        return true;
    }
    return false;
}

bool Lesson::TakeValueKey(std::uint8_t code, bool extended, bool more) {
    using text::ExtendedKey, text::ScanCode;
    LessonValues next = values_;
    if (extended && code == ScanCode(ExtendedKey::Home)) {
        next = StartingValues(demonstration_);
    } else if ((extended && code == ScanCode(ExtendedKey::Left)) || (!extended && code == '-')) {
        --next.first;
    } else if ((extended && code == ScanCode(ExtendedKey::Right)) || (!extended && code == '+')) {
        ++next.first;
    } else if (extended && (code == ScanCode(ExtendedKey::Up) || code == ScanCode(ExtendedKey::Down))) {
        if (!HasSecond(demonstration_)) {
            text::WriteChar(Bell);
            if (!more) ReplayIfChanged();
            return true;
        }
        next.second += code == ScanCode(ExtendedKey::Up) ? 1 : -1;
    } else {
        // Not a key of the screen's: it joins the line, thrown away by the
        // pause; the last key of a burst shows the values it leaves (and goes).
        return !more && ReplayIfChanged();
    }
    return Change(next, more);
}

bool Lesson::RepeatsSaveKey(std::uint8_t code) {
    const text::Keyboard::Clock::time_point now = keyboard_.Now();
    const bool repeats = lastSaveKey_ && lastSaveKey_->code == code && now - lastSaveKey_->at < SaveKeyRepeat;
    lastSaveKey_ = SaveKey{code, now};
    return repeats;
}

void Lesson::SaveScreen() {
    if (screen_ == 0) return;
    const std::string stem = std::string("fourier-tutor-") + OptionOf(demonstration_) + "-" + std::to_string(screen_);
    text::KeptFile kept;
    try {
        const auto png = screens::IndexedPng(graph::Current(), 1, graph::ShownColours(), CaptionText(info_));
        kept = text::KeepNewFile({}, stem, ".png", png);
    } catch (const std::exception& e) {
        kept.error = e.what();
    }
    // The message ends with the screen's keys, as its caption does.
    const std::string said = kept.kept ? "Saved " + kept.name + " in " + kept.place : "Not saved: " + kept.error;
    graph::SetCaption(said + ". " + info_.keys);
}

bool Lesson::Change(LessonValues next, bool more) {
    if (!Within(next.first, FirstRange(demonstration_)) ||
        (HasSecond(demonstration_) && !Within(next.second, SecondRange(demonstration_)))) {
        text::WriteChar(Bell);  // past the end of a range: nothing changes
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
