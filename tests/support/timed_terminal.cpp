/*
 * Plays queued pieces of bytes into a key decoder on a clock that moves only inside Move. Each
 * WaitReady lets one Move act, and that Move either feeds the front piece or lets the decoder's
 * deadline pass.
 */
#include "tests/support/timed_terminal.h"

namespace support {

TimedTerminal& TimedTerminal::Piece(std::string bytes, int afterMs) {
    pieces_.push_back({std::move(bytes), std::chrono::milliseconds(afterMs)});
    return *this;
}

TimedTerminal& TimedTerminal::Pieces(const std::string& bytes, const std::vector<std::size_t>& cuts, int pauseMs,
                                     int afterMs) {
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        // Cuts have to ascend: {2, 5} on 8 bytes gives pieces of 2, 3 and 3.
        Piece(bytes.substr(from, cut - from), from == 0 ? afterMs : pauseMs);
        from = cut;
    }
    return Piece(bytes.substr(from), from == 0 ? afterMs : pauseMs);
}

text::KeySource::Pump TimedTerminal::Move(text::Keyboard& kb) {
    if (!waited_) return Pump::Ok;  // bytes come only while the program waits
    waited_ = false;
    const auto due = decoder_.Deadline();
    if (pieces_.empty()) {
        if (!due) return Pump::End;
        now_ = *due;
        decoder_.Flush(kb);
        return Pump::Ok;
    }
    Timed& next = pieces_.front();
    // With a piece 100 ms off and a deadline 30 ms off, the flush comes first and the piece keeps
    // 70 ms.
    if (due && *due < now_ + next.after) {
        next.after -= *due - now_;
        now_ = *due;
        decoder_.Flush(kb);
        return Pump::Ok;
    }
    now_ += next.after;
    const std::string bytes = std::move(next.bytes);
    pieces_.pop_front();
    decoder_.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kb, now_);
    return Pump::Ok;
}

}  // namespace support
