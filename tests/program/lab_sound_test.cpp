// The built program's option 1 heard: H at its picture plays the signal, the
// samples held and the rebuild through SDL's audio, here its disk driver,
// which writes what the device plays into a file at the device's pace (16-bit
// mono at 44,000 samples a second, as the program opens it); a key while it
// plays stops it. Without a sound device the caption says so and the program
// goes on. On a pseudo-terminal that answers as one showing sixel images.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/pcm_spectrum.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/typing.h"

namespace {

using namespace support;
using std::chrono::seconds;

constexpr int Rate = 44000;
constexpr std::size_t Part = Rate;     // a second
constexpr std::size_t Gap = Rate / 5;  // between two parts
constexpr std::size_t Sequence = 3 * Part + 2 * Gap;

const std::string SixelTerminal = "\x1b[4;600;1000t\x1b[?62;4c";
const std::string Up = "\x1b[A", PageUp = "\x1b[5~";

// Option 1 for the counts typed on the terminal, up to its picture shown.
testing::AssertionResult ShowOptionOne(PtyChild& p, int samples, int points) {
    if (!p.Expect("Option:  ")) return testing::AssertionFailure() << "no menu";
    const std::string why = Choose(OnThePty(p, seconds(40)), SamplingTheorem(samples, points), SixelTerminal);
    if (!why.empty()) return testing::AssertionFailure() << why;
    if (!p.Expect("\x1b\\", seconds(40)) || !p.Idle(seconds(40))) return testing::AssertionFailure() << "no picture";
    return testing::AssertionSuccess();
}

// Keys typed at the picture, once the program has drawn it anew for them.
testing::AssertionResult Redrawn(PtyChild& p, const std::string& keys) {
    p.Type(keys);
    if (!p.Expect("\x1b\\", seconds(40)) || !p.Idle(seconds(40))) return testing::AssertionFailure() << "no picture";
    return testing::AssertionSuccess();
}

// What the disk driver has written so far.
std::vector<std::int16_t> Written(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return LittleEndianSamples(bytes);
}

std::optional<std::size_t> FirstSound(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    for (std::size_t i = from; i < samples.size(); ++i)
        if (samples[i] != 0) return i;
    return std::nullopt;
}

// The strongest frequency of a fifth of a second (44 windows, 5 Hz a bin)
// starting `from` samples past the first sound and past a part's fade-in.
double StrongestAt(const std::vector<std::int16_t>& samples, std::size_t from) {
    return StrongestFrequency(std::span(samples).subspan(from + 400, 44 * 200), Rate);
}

// 5 periods sampled 8 times, heard: the signal at 1100 Hz, the samples held
// at the alias's 660 Hz; a key during the held samples stops the sound: from
// then on, past what the device had already taken, the driver writes only
// silence.
TEST(LabSoundOnAPty, HPlaysTheSignalThenTheHeldSamplesAndAKeyStopsIt) {
    const Scratch scratch;
    const std::string file = scratch.Path() + "/played.raw";
    PtyChild p({"DISPLAY", "WAYLAND_DISPLAY"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file});
    ASSERT_TRUE(ShowOptionOne(p, 8, 200));
    ASSERT_TRUE(Redrawn(p, Up + Up + Up + Up));  // 5 periods
    p.Type("h");
    ASSERT_TRUE(p.Expect("Playing: the signal, the samples held, the rebuild", seconds(40))) << p.Shown();

    // The signal, whole, then the held samples begun.
    std::vector<std::int16_t> written;
    const auto holds = [&](std::size_t samples) {
        return Eventually(
            [&] {
                written = Written(file);
                const std::optional<std::size_t> first = FirstSound(written);
                return first && written.size() >= *first + samples;
            },
            seconds(60));
    };
    ASSERT_TRUE(holds(Part + Gap + Part / 4)) << written.size() << " samples written";
    const std::size_t first = *FirstSound(written);
    EXPECT_DOUBLE_EQ(StrongestAt(written, first), 1100);
    EXPECT_DOUBLE_EQ(StrongestAt(written, first + Part + Gap), 660);

    // A key: once the program has taken it, the sound is stopped.
    ASSERT_TRUE(Redrawn(p, PageUp));
    const std::size_t stoppedAt = Written(file).size();
    // What was already on its way: the device's buffer, and the file's own
    // buffering before its bytes are seen in the file.
    const std::size_t onItsWay = 8192;
    const std::size_t silentFrom = stoppedAt + onItsWay;
    ASSERT_TRUE(Eventually(
        [&] {
            written = Written(file);
            return written.size() >= silentFrom + Rate / 4;
        },
        seconds(60)))
        << written.size() << " samples written";
    const std::optional<std::size_t> late = FirstSound(written, silentFrom);
    EXPECT_FALSE(late.has_value()) << "sound at sample " << *late << ", stopped at " << stoppedAt;
    EXPECT_LT(silentFrom - first, Sequence) << "the sound had ended before the key";

    p.Type("\r");
    ASSERT_TRUE(p.Expect("Option:  "));
    p.Type("0\r");
    EXPECT_EQ(p.Wait().status, 0);
}

// No sound device: SDL finds no such driver. H says so in the caption; the
// picture still takes keys, and the program ends as ever.
TEST(LabSoundOnAPty, WithoutASoundDeviceTheCaptionSaysSoAndTheProgramGoesOn) {
    for (const char* driver : {"nonexistent", "none"}) {
        SCOPED_TRACE(driver);
        PtyChild p({"DISPLAY", "WAYLAND_DISPLAY", "SDL_DISKAUDIOFILE"}, {std::string("SDL_AUDIODRIVER=") + driver});
        ASSERT_TRUE(ShowOptionOne(p, 8, 200));
        p.Type("h");
        ASSERT_TRUE(p.Expect("No sound device: nothing can be heard here", seconds(40))) << p.Shown();
        ASSERT_TRUE(p.Idle(seconds(40)));
        ASSERT_TRUE(Redrawn(p, Up));
        p.Type("\r");
        ASSERT_TRUE(p.Expect("Option:  "));
        p.Type("0\r");
        EXPECT_EQ(p.Wait().status, 0);
    }
}

}  // namespace
