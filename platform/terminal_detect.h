// What a terminal can show: one round trip of queries, answered (or not)
// within a short wait.
#pragma once

#include <string>

#include "platform/keyboard.h"

namespace platform::termdetect {

enum class Graphics { Kitty, Sixel, TextCells };

struct Answer {
    Graphics graphics = Graphics::TextCells;
    bool answered = false;     // the attributes reply came
    int pixelWidth = 0;        // the text area in pixels, where the terminal told
    int pixelHeight = 0;
};

// The queries: the kitty graphics protocol's query, the text area's size in
// pixels, and the primary device attributes, whose reply comes last.
std::string Queries();

// Sends the queries to `out` and reads `in` until the attributes reply has
// come or timeoutMs has passed. Every byte of the replies is consumed; any
// other bytes (keys typed meanwhile) go into the keyboard as typed keys.
Answer Detect(int in, int out, int timeoutMs, Keyboard& keyboard);

// Reads the replies in `bytes` (for tests and for Detect): true once the
// attributes reply is complete; `rest` gets the bytes that are no reply.
bool ReadReplies(std::string& bytes, Answer& answer, std::string& rest);

}  // namespace platform::termdetect
