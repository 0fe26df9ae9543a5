/*
 * Asks a terminal which picture form it takes and how many pixels its text area has. Detect puts a
 * ReplyReader on the decoder before it writes the queries, then feeds it whatever poll and read
 * deliver; the decoder hands replies to the reader's sink, which fills in the Answer. The
 * attributes reply ends the exchange, so its query has to go out last. On a timeout, a signal or a
 * failed read, what was gathered so far is the result.
 */
#include "screens/terminal_detect.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "text/control_sequences.h"
#include "text/signals.h"
#include "text/terminal_io.h"

namespace screens {
namespace {

// Empty parts are kept: "4;;640" gives three parts and an empty text gives one, so a caller can
// test the count.
std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = s.find(by);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + 1);
    }
}

// The copy gives atoi its terminating zero, which a view lacks. Text without digits gives 0, the
// same as no answer.
int Number(std::string_view s) { return std::atoi(std::string(s).c_str()); }

}  // namespace

// The program's title follows the kitty query at once: a terminal that does
// not know the query may take its string for something else, and tmux takes
// every such string (an application program command) for the pane's title.
// Elsewhere it sets the title the terminal shows already.
std::string Queries() {
    return std::string(text::QueryKittyGraphics) + std::string(text::QuietProgramTitle) +
           std::string(text::QueryTextAreaPixels) + std::string(text::QueryDeviceAttributes);
}

// The sink holds `this`, so the reader must stay in place and the decoder must outlive it.
ReplyReader::ReplyReader(text::TerminalKeyDecoder& decoder, Clock::time_point sent) : decoder_(decoder) {
    decoder_.ExpectReplies(sent);
    decoder_.SetReplySink([this](const text::TerminalReply& reply) {
        if (answer_.answered) return;  // the attributes reply is the last of ours
        if (reply.kind == text::TerminalReply::Kind::CommandString) {
            // The graphics reply.
            if (reply.text.starts_with(text::KittyQueryReply) && reply.text.find(";OK") != std::string_view::npos)
                answer_.graphics = Graphics::Kitty;
        } else if (reply.final == 'c' && !reply.text.empty() && reply.text[0] == '?') {
            answer_.answered = true;
            // A kitty reply that came earlier outranks sixel. In "?62;4;22" the part "4" stands
            // for sixel; comparing whole parts keeps "14" from matching.
            if (answer_.graphics != Graphics::Kitty)
                for (const auto p : Split(reply.text.substr(1), ';'))
                    if (p == "4") answer_.graphics = Graphics::Sixel;
        } else if (reply.final == 't') {
            const auto parts = Split(reply.text, ';');
            // Height comes before width: "4;480;640" is 640 pixels wide.
            if (parts.size() == 3 && parts[0] == "4") {
                answer_.pixelHeight = Number(parts[1]);
                answer_.pixelWidth = Number(parts[2]);
            }
        }
    });
}

ReplyReader::~ReplyReader() {
    decoder_.SetReplySink(nullptr);
    decoder_.DetectionOver();
}

void ReplyReader::Feed(const unsigned char* bytes, std::size_t size, text::Keyboard& keyboard) {
    decoder_.Feed(bytes, size, keyboard);
}

void ReplyReader::Feed(const unsigned char* bytes, std::size_t size, text::Keyboard& keyboard,
                       Clock::time_point arrived) {
    decoder_.Feed(bytes, size, keyboard, arrived);
}

Answer Detect(int in, int out, int timeoutMs, text::Keyboard& keyboard, text::TerminalKeyDecoder& decoder) {
    ReplyReader reader(decoder);
    if (!text::WriteAll(out, Queries())) return reader.Result();
    using Clock = std::chrono::steady_clock;
    // A fixed deadline: interrupted or partial reads don't lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const unsigned signals = text::SignalCount();
    while (!reader.Done() && text::SignalCount() == signals) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p[2] = {{in, POLLIN, 0}, {text::SignalWakeFd(), POLLIN, 0}};
        const int r = ::poll(p, 2, static_cast<int>(left));  // a descriptor of -1 is left out
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        if (p[1].revents & POLLIN) text::DrainSignalWake();
        // A hang-up or error also goes on to read, whose failure ends the loop; otherwise poll
        // could return at once again and again.
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        unsigned char buf[4096];
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n <= 0) break;
        reader.Feed(buf, static_cast<std::size_t>(n), keyboard, Clock::now());
    }
    return reader.Result();
}

}  // namespace screens
