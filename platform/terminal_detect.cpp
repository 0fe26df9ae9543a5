/*
 * Asks a terminal what it can draw by writing queries and parsing what comes back on the same
 * input that carries typed keys. Detect writes the queries, then polls and reads until a deadline,
 * passing the growing buffer to ReadReplies, which fills the answer and sets other bytes aside.
 * Those bytes reach the keyboard only once the loop has ended, in the order they arrived.
 */
#include "platform/terminal_detect.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/terminal_keys.h"

namespace platform::termdetect {
namespace {

constexpr char Esc = 27;

// Empty fields are kept and the result has at least one part: "4;;7" gives "4", "" and "7", and an
// empty string gives one empty part.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == by) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

std::string Queries() {
    return "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics protocol: answers OK where supported
           "\x1b[14t"                                   // the text area in pixels
           "\x1b[c";                                    // primary device attributes
}

// Can be called again as bytes arrive: an unfinished sequence stays at the front of bytes, while
// answer and rest build up across calls.
bool ReadReplies(std::string& bytes, Answer& answer, std::string& rest) {
    std::size_t k = 0;
    bool done = false;
    while (k < bytes.size() && !done) {
        if (bytes[k] != Esc) {
            rest += bytes[k++];
            continue;
        }
        if (k + 1 >= bytes.size()) break;  // the rest of the sequence is still on its way
        const char kind = bytes[k + 1];
        if (kind == '_') {  // an application program command: the graphics reply
            const auto end = bytes.find("\x1b\\", k + 2);
            if (end == std::string::npos) break;
            const std::string body = bytes.substr(k + 2, end - k - 2);
            if (body.rfind("Gi=31", 0) == 0 && body.find(";OK") != std::string::npos)
                answer.graphics = Graphics::Kitty;
            k = end + 2;
        } else if (kind == '[') {  // a control sequence: up to its final byte
            std::size_t f = k + 2;
            while (f < bytes.size() && !(bytes[f] >= 0x40 && bytes[f] <= 0x7e)) ++f;
            if (f >= bytes.size()) break;
            const std::string params = bytes.substr(k + 2, f - k - 2);
            const char final = bytes[f];
            if (final == 'c' && !params.empty() && params[0] == '?') {
                answer.answered = true;
                // Kitty graphics, once confirmed, is not downgraded to sixel. Otherwise a
                // parameter of exactly 4 selects sixel, so "?62;4" does and "?64" does not.
                if (answer.graphics != Graphics::Kitty)
                    for (const auto& p : Split(params.substr(1), ';'))
                        if (p == "4") answer.graphics = Graphics::Sixel;
                done = true;
            } else if (final == 't') {
                const auto parts = Split(params, ';');
                // Height comes before width: "4;480;640" gives a pixelHeight of 480 and a
                // pixelWidth of 640.
                if (parts.size() == 3 && parts[0] == "4") {
                    answer.pixelHeight = std::atoi(parts[1].c_str());
                    answer.pixelWidth = std::atoi(parts[2].c_str());
                }
            } else {
                // A key's sequence (a cursor key typed meanwhile): it is no reply.
                rest.append(bytes, k, f + 1 - k);
            }
            k = f + 1;
        } else {
            // Only the Esc is moved here; the byte after it is examined afresh in the next round.
            rest += bytes[k++];
        }
    }
    bytes.erase(0, k);
    return done;
}

Answer Detect(int in, int out, int timeoutMs, Keyboard& keyboard) {
    Answer answer;
    const std::string q = Queries();
    if (::write(out, q.data(), q.size()) != static_cast<ssize_t>(q.size())) return answer;
    using Clock = std::chrono::steady_clock;
    // One deadline covers all the reads, so input that trickles in cannot extend the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string pending, rest;
    bool done = false;
    while (!done) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{in, POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[512];
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        done = ReadReplies(pending, answer, rest);
    }
    // Whatever was typed meanwhile is kept as keys, as if read by the console.
    rest += pending;
    // Bytes that followed the attributes reply in the same read were still in pending, so
    // appending it last keeps the typing order.
    TerminalKeyDecoder decoder;
    decoder.Feed(reinterpret_cast<const unsigned char*>(rest.data()), rest.size(), keyboard);
    decoder.Flush(keyboard);
    return answer;
}

}  // namespace platform::termdetect
