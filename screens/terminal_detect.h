// What a terminal can show: one round trip of queries, answered (or not)
// within a short wait.
#pragma once

#include <cstddef>
#include <string>

#include "text/keyboard.h"
#include "text/key_decoder.h"

namespace screens {

using text::Keyboard;
using text::TerminalKeyDecoder;

enum class Graphics { Kitty, Sixel, TextCells };

struct Answer {
    Graphics graphics = Graphics::TextCells;
    bool answered = false;  // the attributes reply came
    int pixelWidth = 0;     // the text area in pixels, where the terminal told
    int pixelHeight = 0;
};

// The queries: the kitty graphics protocol's query (and the program's title
// set again after it), the text area's size in pixels, and the primary device
// attributes, whose reply comes last.
std::string Queries();

// Reads the replies to the queries out of the terminal's bytes while it lives:
// the decoder takes every reply out of the stream, keys typed meanwhile go to
// the keyboard as typed keys. From its start the decoder awaits the replies
// (an Escape on its own is then a reply's start); afterwards it drops them,
// however late they come.
class ReplyReader {
public:
    using Clock = TerminalKeyDecoder::Clock;
    // `sent`: when the queries go out.
    explicit ReplyReader(TerminalKeyDecoder& decoder, Clock::time_point sent = Clock::now());
    ~ReplyReader();
    ReplyReader(const ReplyReader&) = delete;
    ReplyReader& operator=(const ReplyReader&) = delete;

    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& keyboard);
    void Feed(const unsigned char* bytes, std::size_t size, Keyboard& keyboard, Clock::time_point arrived);
    // True once the attributes reply has come; later replies change nothing.
    bool Done() const { return answer_.answered; }
    const Answer& Result() const { return answer_; }

private:
    TerminalKeyDecoder& decoder_;
    Answer answer_;
};

// Sends the queries to `out` and reads `in` through `decoder` until the
// attributes reply has come, timeoutMs has passed or a signal has arrived.
// A reply still arriving then is left to the decoder, which drops its rest.
Answer Detect(int in, int out, int timeoutMs, Keyboard& keyboard, TerminalKeyDecoder& decoder);

}  // namespace screens
