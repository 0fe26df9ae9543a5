// The keys a screen on view takes while its pause waits, shared by the
// graphics screens (the lesson) and option 1's picture (its lab): which value
// key a typed key is, the bell past the end of a range, Tab's walk of the
// readout, S's save with its rule for a key held down, and P's colours.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/console.h"
#include "text/keyboard.h"

namespace screen_keys {

// The keys that step a value: Left (or '-') and Right (or '+'), Up and Down,
// PageUp and PageDown, Home; None for any other key.
enum class ValueKey : std::uint8_t { None, Left, Right, Up, Down, PageUp, PageDown, Home };
ValueKey ValueKeyOf(std::uint8_t code, bool extended);

// The bell, for a key past the end of a range (nothing changes).
void RingBell();

// Tab and Shift-Tab walk the readout's cell, shown by the device; false for
// any other key.
bool ChoosesCell(std::uint8_t code, bool extended);

// Whether the key is S (or s), typed: the screen on view is to be saved.
bool SavesScreen(std::uint8_t code, bool extended);

// P (or p) shows the screen in the next set of colours (palettes::All; the
// frame stays as it is); false, and nothing changed, for any other key.
bool ChangesColours(std::uint8_t code, bool extended);
// The set of colours on view, as an index into palettes::All (the standard
// set where the colours are none of them), and the words a caption names it
// with ("Grey colours"; empty for the standard set).
int ColoursOnView();
std::string_view ColoursCaption();

// Tells an S held down from one typed again: an S that is the same character
// as the S before it and comes sooner than 0.7 s after it (on the keyboard's
// clock) repeats it, as keyboards repeat a held key after 250 to 660 ms, then
// 10 to 50 times a second.
class SaveKeyRepeat {
public:
    // Whether this S repeats the one before; notes it as the one before the
    // next.
    bool Repeats(std::uint8_t code, text::Keyboard::Clock::time_point now);
    // The next S is typed anew (another key came, or the screen was shown).
    void Forget() { last_.reset(); }

private:
    struct Key {
        std::uint8_t code;
        text::Keyboard::Clock::time_point at;
    };
    std::optional<Key> last_;
};

// The frame on view (graph::Current) as a PNG file in its colours as shown,
// `description` its description, named <stem>.png, or <stem>-2.png, -3, ...
// where that is taken (text::KeepNewFile); the caption's words for where it
// went ("Saved <name> in <place>") or why it did not ("Not saved: <why>").
std::string SaveFrame(const std::string& stem, const std::string& description);

// A screen's keys are taken while its pause waits, and only then: the taker
// is set for as long as this lasts.
class TakingKeys {
public:
    explicit TakingKeys(text::KeyTaker taker) { text::TakeKeys(std::move(taker)); }
    ~TakingKeys() { text::TakeKeys(nullptr); }
    TakingKeys(const TakingKeys&) = delete;
    TakingKeys& operator=(const TakingKeys&) = delete;
};

}  // namespace screen_keys
