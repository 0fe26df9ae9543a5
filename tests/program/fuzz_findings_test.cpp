// The fuzzer's harness in the ordinary builds: its seed corpus replayed, and
// each finding kept as a row with the outcome it must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/program_input.h"

namespace {

using fuzz::Device;
using fuzz::RunProgram;

const char* Name(Device d) { return d == Device::Pipe ? "piped" : "typed"; }

// Every seed ends the program with one of its statuses and clean output,
// through a pipe and from a terminal alike.
TEST(FuzzCorpus, EverySeedEndsTheProgramCleanly) {
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FT_SOURCE_DIR "/tests/fuzz/corpus")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const Device device : {Device::Pipe, Device::Terminal})
            EXPECT_EQ(fuzz::Fault(RunProgram(input, device)), "") << entry.path().filename() << ", " << Name(device);
        ++seeds;
    }
    EXPECT_GE(seeds, 30);
}

// A finding: an input that went wrong, and an input without the fault's
// trigger whose session it must equal.
struct Finding {
    const char* name;
    Device device;
    std::string input, same;
    int status;
};

void PrintTo(const Finding& f, std::ostream* os) { *os << f.name; }

class FuzzFindings : public testing::TestWithParam<Finding> {};

TEST_P(FuzzFindings, EndAsTheSessionWithoutTheTrigger) {
    const Finding& f = GetParam();
    const auto got = RunProgram(f.input, f.device);
    const auto want = RunProgram(f.same, f.device);
    EXPECT_EQ(fuzz::Fault(got), "");
    EXPECT_EQ(got.status, f.status);
    EXPECT_EQ(want.status, f.status);
    const auto differ = std::mismatch(got.output.begin(), got.output.end(), want.output.begin(), want.output.end());
    EXPECT_TRUE(got.output == want.output)
        << "the outputs differ from byte " << differ.first - got.output.begin() << ": "
        << testing::PrintToString(std::string(differ.first, got.output.end()).substr(0, 80));
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz, FuzzFindings,
    testing::Values(
        // Found from outside before this fuzzer existed.
        Finding{"CtrlCByteAfterTheSession", Device::Pipe, "1\n5\n10\n\n0\n\x03", "1\n5\n10\n\n0\n", 0},
        Finding{"NulSwallowedTheNextKey", Device::Pipe, std::string("1\n5\0\n10\n\n0\n", 11), "1\n5\n10\n\n0\n", 0},
        Finding{"TabWasDeleted", Device::Pipe, "1\n7\n21\t30\n\n0\n", "1\n7\n21\n\n0\n", 0},
        // Replies are no keys, however long; keys among them are.
        Finding{"OverlongReplies", Device::Terminal,
                "4\r\x1b_G" + std::string(20000, 'x') + "\x1b\\\x1b[?" + std::string(300, '4') + "c\r\r\r\r\r0\r",
                "4\r\r\r\r\r\r0\r", 0},
        Finding{"KeysAmongReplies", Device::Terminal,
                "4\r\x1b_Gi=31;OK\x1b\\"
                "ab\x1b[?62;c\r\r\r\r\r0\r",
                "4\rab\r\r\r\r\r0\r", 0},
        // Enter breaks an unfinished reply off and counts.
        Finding{"EnterThroughABrokenReply", Device::Terminal, "4\r\x1b[?6\r\r\r\r\r0\r", "4\r\r\r\r\r\r0\r", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
