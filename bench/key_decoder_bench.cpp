// The terminal's bytes turned into keys: a typist's keys among the replies to
// the graphics query, all in one read and a reply in pieces after pauses.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "text/key_decoder.h"
#include "text/keyboard.h"

namespace {

using Clock = text::TerminalKeyDecoder::Clock;

// Keys as typed (digits, Enter, arrows, a function key, Backspace), with the
// three replies to the queries and a mouse report among them.
const std::string& TypedBytes() {
    static const std::string bytes = [] {
        std::string b;
        for (int k = 0; k < 64; ++k) {
            b += "12\r\x1b[A\x1b[B\x1b[1;5C\x1bOP\x1b[15~\x7f";
            if (k % 8 == 0) b += "\x1b_Gi=31;OK\x1b\\\x1b[4;600;1000t\x1b[?62;4c\x1b[<35;12;7M";
        }
        return b;
    }();
    return bytes;
}

void BM_TerminalKeysDecoded(benchmark::State& state) {
    const std::string& bytes = TypedBytes();
    text::TerminalKeyDecoder decoder;
    text::Keyboard kb;
    for (auto _ : state) {
        decoder.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), kb);
        benchmark::DoNotOptimize(kb.Size());
        kb.Clear();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TerminalKeysDecoded)->Unit(benchmark::kMicrosecond);

// The replies split at every byte after their introducer, each piece 50 ms
// after the one before (the clock is the benchmark's own): the decoder's
// decisions at every pause.
void BM_RepliesInPiecesDecoded(benchmark::State& state) {
    const std::string replies[] = {"\x1b_Gi=31;OK\x1b\\", "\x1b[4;600;1000t", "\x1b[?62;4c",
                                   "\x1b]11;rgb:0000/0000/0000\x07"};
    text::TerminalKeyDecoder decoder;
    text::Keyboard kb;
    Clock::time_point now{std::chrono::hours(1)};
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& reply : replies) {
            const auto* b = reinterpret_cast<const unsigned char*>(reply.data());
            decoder.Feed(b, 2, kb, now);
            for (std::size_t k = 2; k < reply.size(); ++k) {
                now += std::chrono::milliseconds(50);
                decoder.Feed(b + k, 1, kb, now);
            }
            now += std::chrono::milliseconds(50);
            bytes += reply.size();
        }
    }
    if (!kb.Empty()) state.SkipWithError("a reply became keys");
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RepliesInPiecesDecoded)->Unit(benchmark::kMicrosecond);

}  // namespace
