/*
 * Turns a menu choice into keystrokes, either as prepared strings and batches or as a dialogue.
 * Choose runs the dialogue through a Typist's two functions and types a reply only after its
 * prompt has shown, so the same steps serve a pseudo-terminal and a tmux pane. For tmux the keys
 * first pass through TmuxKeys, which spells them as shell words.
 */
#include "tests/support/typing.h"

#include <chrono>

#include "text/control_sequences.h"

namespace support {

MenuChoice SamplingTheorem(int samples, int points) {
    return {'1', {{"take?  ", std::to_string(samples)}, {"estimate?  ", std::to_string(points)}}};
}

MenuChoice GraphicsChoice(char option) { return {option, {}}; }

std::string KeysFor(const MenuChoice& choice, std::string_view enter) {
    std::string keys = std::string(1, choice.option) + std::string(enter);
    for (const Reply& r : choice.replies) keys += r.text + std::string(enter);
    return keys;
}

std::vector<std::string> PiecesOf(const MenuChoice& choice) {
    std::vector<std::string> pieces = {std::string(1, choice.option) + "\r"};
    for (const Reply& r : choice.replies) pieces.push_back(r.text + "\r");
    return pieces;
}

void TypeInto(ScriptedKeys& keys, const MenuChoice& choice) {
    for (const std::string& piece : PiecesOf(choice)) keys.Batch(piece);
}

Typist OnThePty(PtyChild& p, std::chrono::seconds bound) {
    // Both functions hold the child by reference, so it has to outlive the Typist.
    return {[&p](const std::string& keys) { p.Type(keys); },
            [&p, bound](const std::string& text) { return p.Expect(text, bound); }};
}

Typist InThePane(const std::string& tmux) {
    return {[tmux](const std::string& keys) { CommandOutput(tmux + "send-keys " + TmuxKeys(keys)); },
            [tmux](const std::string& text) {
                // "take?  " is looked for as "take?", since the pane's rows lose their trailing
                // blanks.
                const std::string shown = text.substr(0, text.find_last_not_of(' ') + 1);
                return Eventually(
                    [&] {
                        return CommandOutput(tmux + "capture-pane -p 2>/dev/null").find(shown) != std::string::npos;
                    },
                    std::chrono::seconds(40));
            }};
}

std::string TmuxKeys(const std::string& keys) {
    std::string out, text;
    const auto word = [&out](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
    const auto endText = [&] {
        if (!text.empty()) word("'" + text + "'");
        text.clear();
    };
    for (const char c : keys) {
        if (c == '\r' || c == '\x1b') {
            endText();
            word(c == '\r' ? "Enter" : "Escape");
        } else if (c == '\'') {
            // A single quote can't stand inside single quotes, so it becomes a word of its own:
            // it's and Enter give 'it' "'" 's' Enter.
            endText();
            word("\"'\"");
        } else {
            text += c;
        }
    }
    endText();
    return out;
}

std::string Choose(const Typist& typist, const MenuChoice& choice, const std::optional<std::string>& answer) {
    std::string typed = std::string(1, choice.option) + "\r";
    typist.type(typed);
    for (const Reply& r : choice.replies) {
        if (!typist.shows(r.prompt)) return "no \"" + r.prompt + "\" after " + typed;
        typed = r.text + "\r";
        typist.type(typed);
    }
    // Without an answer the query isn't waited for; an empty answer still requires it but types
    // nothing.
    if (!answer) return "";
    if (!typist.shows(std::string(text::QueryDeviceAttributes))) return "no query of the terminal after " + typed;
    if (!answer->empty()) typist.type(*answer);
    return "";
}

void TypeOption(ScriptedKeys& keys, const GraphicsOption& option) {
    keys.Batch(std::string(1, option.key) + "\r");
    // Option '2' with its 4 screens makes five batches.
    for (int k = 0; k < option.screens; ++k) keys.Batch("\r");
}

}  // namespace support
