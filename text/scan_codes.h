// The extended keys the program knows, and their scan codes on the PC
// keyboard: the terminal's key decoder and the window both name a key, and
// this one table gives the code that reaches the console.
#pragma once

#include <cstdint>

namespace text {

enum class ExtendedKey {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    ShiftTab,
};

constexpr std::uint8_t ScanCode(ExtendedKey key) {
    switch (key) {
        case ExtendedKey::Up: return 72;
        case ExtendedKey::Down: return 80;
        case ExtendedKey::Left: return 75;
        case ExtendedKey::Right: return 77;
        case ExtendedKey::Home: return 71;
        case ExtendedKey::End: return 79;
        case ExtendedKey::PageUp: return 73;
        case ExtendedKey::PageDown: return 81;
        case ExtendedKey::Insert: return 82;
        case ExtendedKey::Delete: return 83;
        case ExtendedKey::F11: return 133;
        case ExtendedKey::F12: return 134;
        case ExtendedKey::ShiftTab: return 15;
        default:  // F1 to F10 are 59 to 68
            return static_cast<std::uint8_t>(59 + static_cast<int>(key) - static_cast<int>(ExtendedKey::F1));
    }
}

// The function key of a number from 1 to 12.
constexpr ExtendedKey FunctionKey(int number) {
    return static_cast<ExtendedKey>(static_cast<int>(ExtendedKey::F1) + number - 1);
}

}  // namespace text
