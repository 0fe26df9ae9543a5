// The WAV file of samples: its header's fields read back, then the samples.
#include "sound/wav.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/support/pcm_spectrum.h"

namespace {

// Builds the number from its highest byte down, each shift making room for the next lower one: C0
// 57 01 00 with size 4 gives 0x000157C0, which is 88000. The checked at() throws past the end, so
// a file that is too short fails the test.
std::uint32_t Little(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(at + static_cast<std::size_t>(i));
    return value;
}

// The size decides which expectation counts: at 0 the tag is compared and value is ignored,
// otherwise value is compared and tag is ignored.
struct Field {
    std::string name;
    std::size_t at;
    int size;             // bytes of a number; 0 for a tag
    std::uint32_t value;  // for a number of this many samples
    std::string tag;
};

// Both ends of the 16-bit range, both signs and the step from 255 to 256, so that a lost sign or
// swapped bytes would show. The little-endian test relies on 256 staying at index 4.
const sound::Pcm Samples = {0, 1, -1, 255, 256, -256, 32767, -32767, -32768, 12345};
// Two bytes for each of the ten samples; the count is written by hand and must follow the list
// above.
constexpr std::uint32_t DataBytes = 2 * 10;

class WavHeader : public ::testing::TestWithParam<Field> {};

TEST_P(WavHeader, FieldReadsBack) {
    const Field f = GetParam();
    const std::vector<std::uint8_t> wav = sound::WavFile(Samples);
    if (f.size == 0) {
        const auto at = wav.begin() + static_cast<std::ptrdiff_t>(f.at);
        EXPECT_EQ(std::string(at, at + static_cast<std::ptrdiff_t>(f.tag.size())), f.tag);
    } else {
        EXPECT_EQ(Little(wav, f.at, f.size), f.value);
    }
}

// The size at 4 leaves out the tag before it and itself, 8 bytes: 44 + 20 - 8 = 56, or 36 +
// DataBytes.
INSTANTIATE_TEST_SUITE_P(Fields, WavHeader,
                         ::testing::Values(Field{"Riff", 0, 0, 0, "RIFF"}, Field{"RiffSize", 4, 4, 36 + DataBytes, ""},
                                           Field{"Wave", 8, 0, 0, "WAVE"}, Field{"Fmt", 12, 0, 0, "fmt "},
                                           Field{"FmtSize", 16, 4, 16, ""}, Field{"Pcm", 20, 2, 1, ""},
                                           Field{"Channels", 22, 2, 1, ""}, Field{"Rate", 24, 4, 44000, ""},
                                           Field{"BytesASecond", 28, 4, 88000, ""}, Field{"BytesAFrame", 32, 2, 2, ""},
                                           Field{"BitsASample", 34, 2, 16, ""}, Field{"Data", 36, 0, 0, "data"},
                                           Field{"DataSize", 40, 4, DataBytes, ""}),
                         [](const auto& info) { return info.param.name; });

TEST(WavFile, SamplesFollowTheHeaderLittleEndian) {
    const std::vector<std::uint8_t> wav = sound::WavFile(Samples);
    ASSERT_EQ(wav.size(), sound::WavHeaderBytes + DataBytes);
    EXPECT_EQ(support::LittleEndianSamples(std::span(wav).subspan(sound::WavHeaderBytes)), Samples);
    // The raw bytes are checked too, since a writer and a reader that both swapped them would
    // still agree above.
    EXPECT_EQ(wav[sound::WavHeaderBytes + 2 * 4], 0x00);  // 256, its low byte first
    EXPECT_EQ(wav[sound::WavHeaderBytes + 2 * 4 + 1], 0x01);
}

TEST(WavFile, NoSamplesIsAHeaderOnly) {
    const std::vector<std::uint8_t> wav = sound::WavFile({});
    ASSERT_EQ(wav.size(), static_cast<std::size_t>(sound::WavHeaderBytes));
    EXPECT_EQ(Little(wav, 4, 4), 36u);
    EXPECT_EQ(Little(wav, 40, 4), 0u);
}

}  // namespace
