// The speaker end to end through SDL's disk audio driver, which writes what
// the device plays into a file, in the device's format and at its pace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "sound/synthesis.h"
#include "speaker/speaker.h"
#include "tests/support/child_process.h"
#include "tests/support/pcm_spectrum.h"
#include "tests/support/scratch_dir.h"

namespace {

using std::chrono::seconds;

// A variable of the environment set until this goes.
class Setting {
public:
    Setting(std::string name, const std::string& value) : name_(std::move(name)) {
        if (const char* was = std::getenv(name_.c_str())) was_ = was;
        ::setenv(name_.c_str(), value.c_str(), 1);
    }
    ~Setting() {
        if (was_) ::setenv(name_.c_str(), was_->c_str(), 1);
        else ::unsetenv(name_.c_str());
    }
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

private:
    std::string name_;
    std::optional<std::string> was_;
};

// SDL's disk driver writing into a file of the test's own, and a speaker on it.
class DiskSpeaker : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(speaker_->Ready()) << speaker_->Unheard();
        const std::optional<speaker::DeviceFormat> format = speaker_->Format();
        ASSERT_TRUE(format.has_value());
        ASSERT_EQ(format->driver, "disk");
        ASSERT_EQ(format->channels, 1);
        ASSERT_TRUE(format->signed16LittleEndian);
        ASSERT_GT(format->rate, 0);
        rate_ = format->rate;
    }

    // What the device has written so far.
    std::vector<std::int16_t> Written() const {
        std::ifstream in(file_, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return support::LittleEndianSamples(bytes);
    }

    // Where the first sample that is not silence was written, if one was.
    static std::optional<std::size_t> FirstSound(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
        for (std::size_t i = from; i < samples.size(); ++i)
            if (samples[i] != 0) return i;
        return std::nullopt;
    }

    // Samples at the device's rate for a span of the sound's own.
    std::size_t AtDeviceRate(std::size_t soundSamples) const {
        return soundSamples * static_cast<std::size_t>(rate_) / sound::Rate;
    }

    support::Scratch scratch_;
    std::string file_ = scratch_.Path() + "/played.raw";
    Setting driver_{"SDL_AUDIODRIVER", "disk"};
    Setting output_{"SDL_DISKAUDIOFILE", file_};
    std::unique_ptr<speaker::Speaker> speaker_ = speaker::NewSpeaker();
    int rate_ = 0;
};

sound::Pcm Signal(int periods) {
    sound::Table table{};
    // A triangle of `periods` periods: its strongest component is its fundamental.
    for (int k = 0; k < sound::WindowPoints; ++k) {
        const int phase = k * periods % sound::WindowPoints;  // 0 .. 199 over each period
        const double t = static_cast<double>(phase) / sound::WindowPoints;
        table[static_cast<std::size_t>(k)] = t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
    }
    return sound::Parts({.signal = table}).signal;
}

// A part of 3 periods a window is played at 660 Hz: the device writes a whole
// part of it while the test goes on, and has played it all in the end.
TEST_F(DiskSpeaker, PlaysTheSamplesAtTheirPitch) {
    const speaker::Played played = speaker_->Play(Signal(3));
    ASSERT_TRUE(played.heard) << played.reason;
    EXPECT_TRUE(speaker_->Playing());  // Play has not waited for the sound
    std::vector<std::int16_t> written;
    ASSERT_TRUE(support::Eventually(
        [&] {
            written = Written();
            const std::optional<std::size_t> first = FirstSound(written);
            return first && written.size() >= *first + AtDeviceRate(sound::PartSamples);
        },
        seconds(30)))
        << written.size() << " samples written";
    const std::size_t first = *FirstSound(written);
    // A fifth of a second, past the fade-in.
    const std::span<const std::int16_t> heard(written.data() + first + AtDeviceRate(400), AtDeviceRate(8800));
    const double bin = static_cast<double>(rate_) / static_cast<double>(heard.size());
    EXPECT_NEAR(support::StrongestFrequency(heard, rate_), 660.0, bin);
    EXPECT_TRUE(support::Eventually([&] { return !speaker_->Playing(); }, seconds(30)));
}

// Stopped early in a sequence of three seconds, the device writes only
// silence from then on (past what it had already taken).
TEST_F(DiskSpeaker, StopEndsTheSound) {
    const sound::Pcm three = sound::InSequence({Signal(1), Signal(2), Signal(3)});
    ASSERT_TRUE(speaker_->Play(three).heard);
    ASSERT_TRUE(support::Eventually(
        [&] {
            const std::vector<std::int16_t> written = Written();
            const std::optional<std::size_t> first = FirstSound(written);
            return first && written.size() >= *first + AtDeviceRate(sound::Rate / 10);
        },
        seconds(30)));
    speaker_->Stop();
    EXPECT_FALSE(speaker_->Playing());
    const std::size_t stoppedAt = Written().size();
    // What was already on its way: the device's buffer, and the file's own
    // buffering before its bytes are seen in the file.
    const std::size_t onItsWay = 8192;
    const std::size_t silentFrom = stoppedAt + onItsWay;
    const std::size_t seen = silentFrom + AtDeviceRate(sound::Rate / 4);
    std::vector<std::int16_t> written;
    ASSERT_TRUE(support::Eventually(
        [&] {
            written = Written();
            return written.size() >= seen;
        },
        seconds(30)))
        << written.size() << " samples written";
    const std::optional<std::size_t> late = FirstSound(written, silentFrom);
    EXPECT_FALSE(late.has_value()) << "sound at sample " << *late << ", stopped at " << stoppedAt;
    // And what was played before the stop is less than the sequence.
    EXPECT_LT(stoppedAt + onItsWay - *FirstSound(written), AtDeviceRate(three.size()));
}

// Played again while playing, the new samples take the old ones' place.
TEST_F(DiskSpeaker, PlayAgainReplacesTheSound) {
    ASSERT_TRUE(speaker_->Play(Signal(1)).heard);
    ASSERT_TRUE(speaker_->Play(Signal(5)).heard);
    std::vector<std::int16_t> written;
    ASSERT_TRUE(support::Eventually(
        [&] {
            written = Written();
            const std::optional<std::size_t> first = FirstSound(written);
            return first && written.size() >= *first + AtDeviceRate(sound::PartSamples);
        },
        seconds(30)));
    // Past the device's first buffers, which may hold the first sound's start.
    const std::size_t from = *FirstSound(written) + 8192;
    const std::span<const std::int16_t> heard(written.data() + from, AtDeviceRate(8800));
    const double bin = static_cast<double>(rate_) / static_cast<double>(heard.size());
    EXPECT_NEAR(support::StrongestFrequency(heard, rate_), 1100.0, bin);
}

}  // namespace
