// The keyboard and its decoders: the keys a terminal's bytes stand for, the
// bulk operations against their plain forms, a pipe's bytes in pieces, and how
// long the wait for a key waits on a source that has to be pumped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "text/key_decoder.h"
#include "text/keyboard.h"

namespace {

struct DecodeCase {
    std::string bytes;
    std::vector<int> keys;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

class TerminalKeys : public testing::TestWithParam<DecodeCase> {};

TEST_P(TerminalKeys, Decode) {
    text::Keyboard kb;
    text::TerminalKeyDecoder d;
    const DecodeCase& c = GetParam();
    d.Feed(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), kb);
    d.Flush(kb);
    std::vector<int> got;
    while (!kb.Empty()) got.push_back(kb.Take().code);
    EXPECT_EQ(got, c.keys);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, TerminalKeys,
                         testing::Values(DecodeCase{"a\r", {'a', 13}}, DecodeCase{"\n", {13}}, DecodeCase{"\x7f", {8}},
                                         DecodeCase{"\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
                                         DecodeCase{"\x1bOP\x1bOS", {0, 59, 0, 62}},
                                         DecodeCase{"\x1b[15~\x1b[21~", {0, 63, 0, 68}},
                                         DecodeCase{"\x1b[1;5C", {0, 77}}, DecodeCase{"\x1b[3~", {0, 83}},
                                         DecodeCase{"\x1b[99~x", {'x'}}, DecodeCase{"\x1bx", {27, 'x'}},
                                         DecodeCase{"\x1b", {27}}, DecodeCase{"\x03", {3}},
                                         DecodeCase{"\x1b_Gi=31;OK\x1b\\z", {'z'}}));

// The keyboard's bulk operations against their plain forms, on random keys:
// PushPlain against Push one byte at a time (the keys and the break they set),
// TakePlainRun against Take while the key at the front is an untyped key other
// than a carriage return or Ctrl-C.
TEST(Keyboard, BulkOperationsEqualKeysOneByOne) {
    std::mt19937 random(7);
    using Key = text::Keyboard::Key;
    for (int trial = 0; trial < 2000; ++trial) {
        text::Keyboard bulk, plain;
        for (int r = 1 + static_cast<int>(random() % 6); r > 0; --r) {
            std::vector<unsigned char> bytes(random() % 12);
            for (auto& b : bytes)
                b = static_cast<unsigned char>(random() % 4 == 0 ? "\r\x03\0a"[random() % 4] : random());
            bulk.PushPlain(bytes.data(), bytes.size());
            for (unsigned char b : bytes) plain.Push(b, false);
            const auto other = static_cast<std::uint8_t>(random());
            const bool typed = random() % 2;
            if (random() % 2) {
                bulk.Push(other, typed);
                plain.Push(other, typed);
            } else {
                bulk.PushExtended(other, typed);
                plain.PushExtended(other, typed);
            }
        }
        ASSERT_EQ(bulk.Size(), plain.Size());
        // An untyped Ctrl-C is a key, a break only once it is read.
        ASSERT_EQ(bulk.BreakRequested(), plain.BreakRequested()) << "trial " << trial;
        const auto inRun = [](const Key& k) { return !k.typed && !k.extended && k.code != '\r' && k.code != 3; };
        while (!plain.Empty()) {
            std::string fast, slow;
            const std::size_t taken = bulk.TakePlainRun(fast);
            std::optional<Key> stop;
            while (!plain.Empty() && !stop) {
                const Key k = plain.Take();
                if (inRun(k)) slow.push_back(static_cast<char>(k.code));
                else stop = k;
            }
            EXPECT_EQ(fast, slow);
            EXPECT_EQ(taken, slow.size());
            if (stop) {
                ASSERT_FALSE(bulk.Empty());
                const Key b = bulk.Take();  // the key that ended the run
                EXPECT_EQ(b.code, stop->code);
                EXPECT_EQ(b.typed, stop->typed);
                EXPECT_EQ(b.extended, stop->extended);
            }
        }
        EXPECT_TRUE(bulk.Empty());
    }
}

// Bytes of a pipe, in pieces of any size, against the rule byte by byte: CR,
// LF and CR LF each one Enter, everything else a key as it is.
TEST(StreamKeys, AnyPiecesGiveTheKeysOfTheWhole) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 2000; ++trial) {
        std::string bytes(random() % 40, ' ');
        for (char& c : bytes) c = random() % 3 == 0 ? "\r\n\x03\0"[random() % 4] : static_cast<char>(random());
        std::vector<int> want;
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            if (bytes[k] == '\n' && k > 0 && bytes[k - 1] == '\r') continue;
            want.push_back(bytes[k] == '\n' ? '\r' : static_cast<unsigned char>(bytes[k]));
        }
        text::Keyboard kb;
        text::StreamKeyDecoder d;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t n = std::min<std::size_t>(bytes.size() - at, random() % 6);
            d.Feed(reinterpret_cast<const unsigned char*>(bytes.data() + at), n, kb);
            at += n;
        }
        std::vector<int> got;
        while (!kb.Empty()) {
            const auto key = kb.Take();
            EXPECT_FALSE(key.typed);
            got.push_back(key.code);
        }
        EXPECT_EQ(got, want) << testing::PrintToString(bytes);
    }
}

// A source without a descriptor that records how long each wait on it was
// allowed to take; a key arrives after its first wait.
class PumpedKeys final : public text::KeySource {
public:
    explicit PumpedKeys(bool seesAll) : seesAll_(seesAll) {}
    void WaitReady(int timeoutMs) override { timeouts.push_back(timeoutMs); }
    bool WaitSeesAllInput() const override { return seesAll_; }
    Pump Move(text::Keyboard& kb) override {
        if (!timeouts.empty() && !delivered_) {
            kb.Push('x', true);
            delivered_ = true;
        }
        return Pump::Ok;
    }
    std::vector<int> timeouts;

private:
    bool seesAll_;
    bool delivered_ = false;
};

// A pipe that stays silent, watched through its descriptor.
class SilentPipe final : public text::KeySource {
public:
    SilentPipe() { EXPECT_EQ(::pipe(fds_), 0); }
    ~SilentPipe() override {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    int Fd() const override { return fds_[0]; }
    Pump Move(text::Keyboard&) override { return Pump::Ok; }

private:
    int fds_[2] = {-1, -1};
};

struct SliceCase {
    const char* name;
    bool seesAll;     // the pumped source's wait sees every input (the page)
    bool withPipe;    // a descriptor is watched as well
    bool withPumped;  // a second source without a descriptor as well
    int timeout;      // what the first source's wait is given
};

void PrintTo(const SliceCase& c, std::ostream* os) { *os << c.name; }

class PumpedWait : public testing::TestWithParam<SliceCase> {};

// The page's keys, alone, are waited on without a limit (no timer runs while
// the program waits); a window, or the page's keys beside anything else that
// has to be looked at, in short slices.
TEST_P(PumpedWait, SliceOnlyWhereSomethingElseHasToBeSeen) {
    const SliceCase& c = GetParam();
    text::Keyboard kb;
    PumpedKeys first(c.seesAll);
    PumpedKeys second(false);
    SilentPipe pipe;
    std::vector<text::Registration> registered;
    registered.push_back(kb.AddSource(&first));
    if (c.withPipe) registered.push_back(kb.AddSource(&pipe));
    if (c.withPumped) registered.push_back(kb.AddSource(&second));
    ASSERT_EQ(kb.WaitForKey(), text::Keyboard::Wait::Ok);
    EXPECT_EQ(first.timeouts, std::vector<int>{c.timeout});
    EXPECT_TRUE(second.timeouts.empty());
    ASSERT_FALSE(kb.Empty());
    EXPECT_EQ(kb.Take().code, 'x');
}

INSTANTIATE_TEST_SUITE_P(Keyboard, PumpedWait,
                         testing::Values(SliceCase{"PageAlone", true, false, false, -1},
                                         SliceCase{"WindowAlone", false, false, false, 10},
                                         SliceCase{"PageAndPipe", true, true, false, 10},
                                         SliceCase{"PageAndAnotherPumped", true, false, true, 10},
                                         SliceCase{"WindowAndPipe", false, true, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
