// Which key presses that reach the window on X are keys typed into it.
//
// The X server repeats a key for as long as it has it down, to whichever
// window has the keyboard. A key that is already down when the window gets
// the keyboard was pressed for something else: in the terminal, or on a
// screen whose window has gone since (its release sent to the hidden window
// by another client, which leaves the server's key down). Its presses are the
// server's repeats of that key, not keys of the screen on view.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>

namespace screens::window_keys {

// The server's key vector (KeymapNotify, XQueryKeymap): bit k % 8 of byte
// k / 8 for key code k.
using KeyVector = std::array<std::uint8_t, 32>;

class HeldKeys {
public:
    // The window has got the keyboard, with these keys down.
    void Focused(const KeyVector& down);
    // Nothing held: the window shown anew, before it has the keyboard.
    void Forget();
    // A press made by the server (not sent by another client): whether it
    // is a key typed into the window. The press of a key held since the
    // window got the keyboard is not, until the key has been released and
    // pressed anew.
    bool Press(unsigned code, unsigned long time);
    // A release made by the server. Where the server repeats a key as a
    // release and a press at the same time, the pair is no release.
    void Release(unsigned code, unsigned long time);

private:
    std::bitset<256> held_;
    std::bitset<256> released_;  // since the last press, at releaseTime_
    std::array<unsigned long, 256> releaseTime_{};
};

}  // namespace screens::window_keys
