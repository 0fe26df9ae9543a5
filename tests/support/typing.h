// Choosing an option at the menu and answering what it asks, spelt once for
// every way a test types into the program: the keys typed at once (on a pipe,
// a pseudo-terminal, the in-memory console), one piece at a time as the
// program asks (on a pseudo-terminal, in a tmux pane, the in-memory console's
// batches), and the graphics options with an Enter for each of their screens.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/memory_console.h"

namespace support {

// A reply to a question of an option: typed, with its Enter, once the
// question is shown.
struct Reply {
    std::string prompt;  // how the question ends, as a terminal shows it
    std::string text;
};

// An option of the menu and the replies to its questions, in the order it
// asks them.
struct MenuChoice {
    char option;
    std::vector<Reply> replies;
};

// Option 1 for the counts: the samples taken, then the intermediate values.
MenuChoice SamplingTheorem(int samples, int points);
// A graphics option ('2' to '5'), which asks nothing.
MenuChoice GraphicsChoice(char option);

// The choice typed at once: the option and each reply, each ended by `enter`
// ("\r" as a terminal's Enter key sends it, "\n" for lines on a pipe).
std::string KeysFor(const MenuChoice& choice, std::string_view enter = "\r");
// The same in pieces: the option with its Enter, then each reply with its own.
std::vector<std::string> PiecesOf(const MenuChoice& choice);

// On the in-memory console: each piece a batch of its own, arriving as the
// program waits for it.
void TypeInto(ScriptedKeys& keys, const MenuChoice& choice);

// How a test types into a program that runs, and sees what it shows.
struct Typist {
    std::function<void(const std::string& keys)> type;   // the bytes a terminal sends for the keys
    std::function<bool(const std::string& text)> shows;  // whether the text comes on view within a bound
};
// On a pseudo-terminal: PtyChild::Type, and PtyChild::Expect (what has been
// shown since the last Expect) within the bound.
Typist OnThePty(PtyChild& p, std::chrono::seconds bound = std::chrono::seconds(20));
// In the tmux pane of the server that the command prefix names ("tmux -L
// name -f /dev/null "): send-keys, and the pane's text (which leaves out
// the blanks that end a row) within 40 s.
Typist InThePane(const std::string& tmux);

// The keys as tmux's send-keys takes them: Enter for a carriage return,
// Escape for an escape, everything else as quoted text.
std::string TmuxKeys(const std::string& keys);

// The choice typed with the menu on view: the option, each reply once its
// question is shown, then, where an answer is given, the terminal's answer
// once the picture's detection has asked its last query (an empty answer: a
// terminal that answers nothing). Empty when every question came, else which
// one did not.
std::string Choose(const Typist& typist, const MenuChoice& choice, const std::optional<std::string>& answer = {});

// The menu's graphics options and how many screens each shows.
struct GraphicsOption {
    char key;
    int screens;
};
inline constexpr GraphicsOption GraphicsOptions[] = {{'2', 4}, {'3', 4}, {'4', 4}, {'5', 8}};

// On the in-memory console: the option and an Enter for each of its screens,
// each a batch of its own (the pause between screens throws keys typed ahead
// away).
void TypeOption(ScriptedKeys& keys, const GraphicsOption& option);

}  // namespace support
