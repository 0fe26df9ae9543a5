// A terminal's bytes at moments of a test's own clock, read through the
// terminal key decoder as the console's terminal input reads them: for tests
// of replies and reports that come in pieces, without a real pause.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "text/key_decoder.h"
#include "text/keyboard.h"

namespace support {

class TimedTerminal final : public text::KeySource {
public:
    using Clock = text::TerminalKeyDecoder::Clock;

    // `bytes` arrive `afterMs` after the bytes before, once the program waits
    // for a key with nothing left to read (as a person types when the program
    // asks). Where the decoder's wait ends before they come, it is decided
    // then, and the program is given what that decides first.
    TimedTerminal& Piece(std::string bytes, int afterMs = 0);
    // Pieces of `bytes`: cut after each position in `cuts`, each piece
    // `pauseMs` after the one before (the first after `afterMs`).
    TimedTerminal& Pieces(const std::string& bytes, const std::vector<std::size_t>& cuts, int pauseMs, int afterMs = 0);
    std::size_t PiecesLeft() const { return pieces_.size(); }
    text::TerminalKeyDecoder& Decoder() { return decoder_; }
    Clock::time_point Now() const { return now_; }

    bool Primary() const override { return true; }
    void WaitReady(int) override { waited_ = true; }
    Pump Move(text::Keyboard& kb) override;

private:
    struct Timed {
        std::string bytes;
        Clock::duration after;
    };
    std::deque<Timed> pieces_;
    text::TerminalKeyDecoder decoder_;
    Clock::time_point now_{std::chrono::hours(1)};
    bool waited_ = false;
};

}  // namespace support
