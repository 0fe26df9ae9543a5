// Option 1's sound from the lab: each part's pitch (the signal at 220 f Hz,
// the samples held and the rebuild at 220 times the alias), and H's sound
// started, started again and stopped on the program's speaker, or the words
// for no sound device.
#include "demos/sampling_sound.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "demos/sampling_lab.h"
#include "sound/synthesis.h"
#include "speaker/speaker.h"
#include "tests/support/pcm_spectrum.h"
#include "tests/support/recording_speaker.h"

namespace {

using sound::WindowPoints;

// The strongest frequency over 44 windows (a fifth of a second, 5 Hz a bin)
// of a part, starting `from` samples in, past the fade-in.
double Strongest(std::span<const std::int16_t> pcm, std::size_t from = 0) {
    return support::StrongestFrequency(pcm.subspan(from + 2 * WindowPoints, 44 * WindowPoints), sound::Rate);
}

struct Pitches {
    std::int16_t samples, points, periods;
    LabRebuild kind;
    double signal, held, rebuilt;  // Hz
};

void PrintTo(const Pitches& p, std::ostream* os) {
    *os << p.periods << " periods sampled " << p.samples << " times, "
        << (p.kind == LabRebuild::Sum ? "sum" : "periodic");
}

class PartPitch : public ::testing::TestWithParam<Pitches> {};

TEST_P(PartPitch, SignalAtItsFrequencyTheRestAtTheAlias) {
    const Pitches p = GetParam();
    const sound::PartsPcm parts = LabSoundParts(ComputeLab({p.samples, p.points, p.periods, 0, p.kind}));
    ASSERT_EQ(parts.signal.size(), static_cast<std::size_t>(sound::PartSamples));
    ASSERT_EQ(parts.held.size(), static_cast<std::size_t>(sound::PartSamples));
    ASSERT_EQ(parts.rebuilt.size(), static_cast<std::size_t>(sound::PartSamples));
    EXPECT_DOUBLE_EQ(Strongest(parts.signal), p.signal);
    EXPECT_DOUBLE_EQ(Strongest(parts.held), p.held);
    EXPECT_DOUBLE_EQ(Strongest(parts.rebuilt), p.rebuilt);
}

// 1, 3 and 5 periods sampled 8 times (5 aliased to 3), 2 sampled 3 times
// (aliased to 1), by either rebuild.
INSTANTIATE_TEST_SUITE_P(Lab, PartPitch,
                         ::testing::Values(Pitches{8, 200, 1, LabRebuild::Sum, 220, 220, 220},
                                           Pitches{8, 200, 1, LabRebuild::Periodic, 220, 220, 220},
                                           Pitches{8, 200, 3, LabRebuild::Sum, 660, 660, 660},
                                           Pitches{8, 200, 3, LabRebuild::Periodic, 660, 660, 660},
                                           Pitches{8, 200, 5, LabRebuild::Sum, 1100, 660, 660},
                                           Pitches{8, 200, 5, LabRebuild::Periodic, 1100, 660, 660},
                                           Pitches{3, 120, 2, LabRebuild::Sum, 440, 220, 220},
                                           Pitches{3, 120, 2, LabRebuild::Periodic, 440, 220, 220}));

// H: the three parts in the order signal, held, rebuilt, with the gaps
// between them, and the caption's words for it.
TEST(Hear, PlaysSignalHeldAndRebuildInTurn) {
    const support::RecordingSpeakerInUse speaker;
    const Lab lab = ComputeLab({8, 200, 5, 0, LabRebuild::Periodic});
    EXPECT_EQ(Hear(lab), HearingMessage);
    EXPECT_TRUE(Hearing());
    ASSERT_EQ(speaker.Log().played.size(), 1u);
    const sound::Pcm& pcm = speaker.Log().played[0];
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(3 * sound::PartSamples + 2 * sound::GapSamples));
    const std::size_t next = sound::PartSamples + sound::GapSamples;
    EXPECT_DOUBLE_EQ(Strongest(pcm), 1100);
    EXPECT_DOUBLE_EQ(Strongest(pcm, next), 660);
    EXPECT_DOUBLE_EQ(Strongest(pcm, 2 * next), 660);
    for (const std::size_t gap : {std::size_t{sound::PartSamples}, sound::PartSamples + next})
        for (std::size_t i = gap; i < gap + sound::GapSamples; ++i) ASSERT_EQ(pcm[i], 0) << i;
}

// H again while it plays: the sound starts again, at the values now on view.
TEST(Hear, AgainWhilePlayingStartsAgainAtTheNewValues) {
    const support::RecordingSpeakerInUse speaker;
    EXPECT_EQ(Hear(ComputeLab({8, 200, 1, 0, LabRebuild::Sum})), HearingMessage);
    EXPECT_EQ(Hear(ComputeLab({8, 200, 3, 0, LabRebuild::Sum})), HearingMessage);
    ASSERT_EQ(speaker.Log().played.size(), 2u);
    EXPECT_DOUBLE_EQ(Strongest(speaker.Log().played[0]), 220);
    EXPECT_DOUBLE_EQ(Strongest(speaker.Log().played[1]), 660);
    EXPECT_TRUE(Hearing());
}

TEST(Hear, StopHearingStopsTheSpeaker) {
    const support::RecordingSpeakerInUse speaker;
    (void)Hear(ComputeLab({8, 200, 1, 0, LabRebuild::Sum}));
    StopHearing();
    EXPECT_EQ(speaker.Log().stops, 1);
    EXPECT_FALSE(Hearing());
}

// Without a device the caption says so, and nothing plays; so too where the
// program chose no speaker.
TEST(Hear, WithoutADeviceTheCaptionSaysSo) {
    speaker::UseSpeaker(speaker::NoDeviceSpeaker("no device here"));
    const Lab lab = ComputeLab({8, 200, 1, 0, LabRebuild::Sum});
    EXPECT_EQ(Hear(lab), speaker::NoSoundDevice);
    EXPECT_FALSE(Hearing());
    StopHearing();
    speaker::UseSpeaker(nullptr);
    EXPECT_EQ(Hear(lab), speaker::NoSoundDevice);
    EXPECT_EQ(speaker::TheSpeaker().Unheard(), "no sound device was chosen");
}

}  // namespace
