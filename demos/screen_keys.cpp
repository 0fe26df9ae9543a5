/*
 * Sorts a typed key into what a waiting screen does with it. ValueKeyOf and SavesScreen only
 * classify, while ChoosesCell and ChangesColours also act when they answer true, so asking twice
 * acts twice. The colours on view are read from the graphics layer each time, and SaveFrame writes
 * its PNG in them.
 */
#include "demos/screen_keys.h"

#include <exception>

#include "common/palettes.h"
#include "graph/screen.h"
#include "pictures/png.h"
#include "text/kept_files.h"
#include "text/scan_codes.h"

namespace screen_keys {

namespace {

constexpr char Bell = 7;
constexpr std::uint8_t Tab = 9;

constexpr std::chrono::milliseconds SaveKeyRepeatTime{700};

}  // namespace

ValueKey ValueKeyOf(std::uint8_t code, bool extended) {
    using text::ExtendedKey, text::ScanCode;
    // The flag decides first, since characters and scan codes share numbers: 45 is '-' only when
    // not extended.
    if (!extended) {
        if (code == '-') return ValueKey::Left;
        if (code == '+') return ValueKey::Right;
        return ValueKey::None;
    }
    switch (code) {
        case ScanCode(ExtendedKey::Left): return ValueKey::Left;
        case ScanCode(ExtendedKey::Right): return ValueKey::Right;
        case ScanCode(ExtendedKey::Up): return ValueKey::Up;
        case ScanCode(ExtendedKey::Down): return ValueKey::Down;
        case ScanCode(ExtendedKey::PageUp): return ValueKey::PageUp;
        case ScanCode(ExtendedKey::PageDown): return ValueKey::PageDown;
        case ScanCode(ExtendedKey::Home): return ValueKey::Home;
        default: break;
    }
    return ValueKey::None;
}

void RingBell() { text::WriteChar(Bell); }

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

bool SavesScreen(std::uint8_t code, bool extended) { return !extended && (code == 'S' || code == 's'); }

// Colours that match no set count as set 0, so P then moves on to the set after 0.
int ColoursOnView() { return palettes::Of(graph::ShownColours()).value_or(0); }

std::string_view ColoursCaption() { return palettes::All[static_cast<std::size_t>(ColoursOnView())].caption; }

bool ChangesColours(std::uint8_t code, bool extended) {
    if (extended || (code != 'p' && code != 'P')) return false;
    graph::ShowColours(palettes::All[static_cast<std::size_t>(palettes::Next(ColoursOnView()))].colours);
    return true;
}

bool SaveKeyRepeat::Repeats(std::uint8_t code, text::Keyboard::Clock::time_point now) {
    const bool repeats = last_ && last_->code == code && now - last_->at < SaveKeyRepeatTime;
    // Noted even for a repeat, so the time runs from the latest S: with the same S at 0, 500 and
    // 1000 ms, the last two both repeat.
    last_ = Key{code, now};
    return repeats;
}

std::string SaveFrame(const std::string& stem, const std::string& description) {
    text::KeptFile kept;
    // A standard exception while encoding or writing becomes the caption's reason, so a failed
    // save does not end the screen's pause.
    try {
        const auto png = screens::IndexedPng(graph::Current(), 1, graph::ShownColours(), description);
        kept = text::KeepNewFile({}, stem, ".png", png);
    } catch (const std::exception& e) {
        kept.error = e.what();
    }
    return kept.kept ? "Saved " + kept.name + " in " + kept.place : "Not saved: " + kept.error;
}

}  // namespace screen_keys
