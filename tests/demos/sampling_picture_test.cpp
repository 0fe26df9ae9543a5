#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/fixed_text.h"
#include "demos/demos.h"
#include "demos/sampling_picture.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "tests/support/memory_console.h"
#include "tests/support/memory_screen.h"

namespace {

using namespace sampling_picture;

struct Counts {
    std::int16_t samples, points;
};

void PrintTo(const Counts& c, std::ostream* os) { *os << c.samples << "/" << c.points; }

std::uint8_t At(const graph::Frame& f, int x, int y) {
    return f[static_cast<std::size_t>(y) * graph::Width + static_cast<std::size_t>(x)];
}

class SamplingPicture : public testing::TestWithParam<Counts> {
protected:
    void SetUp() override {
        std::int16_t driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
        lists_ = ComputeSamplingLists(GetParam().samples, GetParam().points);
        caption_ = DrawSamplingPicture(lists_);
    }
    const graph::Frame& Frame() const { return screen_.canvas.Pixels(); }

    support::MemoryScreenSession screen_;
    SamplingLists lists_;
    std::string caption_;
};

// Option 1 keeps what it printed: the lists it hands on are the computed ones,
// bit for bit.
TEST_P(SamplingPicture, OptionOneKeepsTheListsItPrinted) {
    support::MemoryConsole con(false);
    const std::string typed[] = {std::to_string(GetParam().samples) + "\r", std::to_string(GetParam().points) + "\r",
                                 "\r"};
    for (const auto& line : typed) con.Keys().Batch(line);
    SamplingLists kept;
    con.Run([&] { SamplingTheorem1D(text::TheKeyboard(), kept); });
    EXPECT_EQ(kept.sampleCount, lists_.sampleCount);
    EXPECT_EQ(kept.intermediateCount, lists_.intermediateCount);
    EXPECT_EQ(kept.lastSample, lists_.lastSample);
    EXPECT_EQ(kept.sampleDivisor, lists_.sampleDivisor);
    for (std::size_t i = 0; i < SamplingLists::TableSize; ++i) {
        EXPECT_EQ(BitsOf(kept.sampled[i]), BitsOf(lists_.sampled[i])) << "sample " << i;
        EXPECT_EQ(BitsOf(kept.actual[i]), BitsOf(lists_.actual[i])) << "actual " << i;
        EXPECT_EQ(BitsOf(kept.retrieved[i]), BitsOf(lists_.retrieved[i])) << "retrieved " << i;
    }
    // The printed retrieved values are the kept ones.
    std::string retrieved;
    for (int I = 0; I < lists_.intermediateCount; ++I)
        retrieved += FixedText(lists_.retrieved[static_cast<std::size_t>(I)], 5, 3) + " ";
    EXPECT_NE(con.Out().text.find("Sampling Theorem:\n" + retrieved + "\n"), std::string::npos);
}

// The lab at the first values of the counts draws option 1's picture, with
// its caption, from lists it computed itself.
TEST_P(SamplingPicture, TheLabAtItsFirstValuesIsOptionOnesPicture) {
    const graph::Frame drawn = Frame();
    const Lab lab = ComputeLab(FirstLabValues(GetParam().samples, GetParam().points));
    EXPECT_EQ(DrawSamplingPicture(lab), caption_);
    EXPECT_TRUE(Frame() == drawn);
}

// Option 1 typed at a memory device: the text it wrote, the device's log.
std::string OptionOne(const Counts& counts, bool besideText, std::shared_ptr<support::MemoryScreenLog>& log,
                      bool typedAhead = false) {
    const support::MemoryScreenSession screen;
    log = screen.log;
    log->besideText = besideText;
    support::MemoryConsole con(true);
    const std::string typed[] = {std::to_string(counts.samples) + "\r", std::to_string(counts.points) + "\r", "\r"};
    if (typedAhead) con.Keys().Batch(typed[0] + typed[1] + typed[2]);
    else
        for (const auto& line : typed) con.Keys().Batch(line);
    EXPECT_EQ(con.Run([] { SamplingTheorem1D(text::TheKeyboard()); }), -1);
    return con.Out().text;
}

// Where a device shows pictures beside the text, option 1 shows its picture
// (with its caption) while it waits for the Enter and closes it with that
// Enter; the text is the same as where no picture can be shown.
TEST_P(SamplingPicture, OptionOneShowsItUntilTheEnter) {
    const graph::Frame drawn = Frame();
    std::shared_ptr<support::MemoryScreenLog> with, without;
    const std::string shown = OptionOne(GetParam(), true, with);
    EXPECT_EQ(with->besideOpens, 1);
    EXPECT_EQ(with->closes, 1);
    ASSERT_EQ(with->presents, 1);
    EXPECT_TRUE(with->frames[0] == drawn);
    EXPECT_EQ(with->captions[0], caption_);
    EXPECT_EQ(with->readouts[0].images, 0);  // no level maps: its points are read out
    EXPECT_EQ(with->readouts[0].points.count, GetParam().points);
    EXPECT_EQ(OptionOne(GetParam(), false, without), shown);
    EXPECT_EQ(without->opens + without->presents, 0);
}

// The words of a printed list, one a value.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The readout option 1's picture is shown with names each point as option 1
// printed it: its true and its retrieved value as the lists say them, its
// place (I + 1/2) / N of the period; under the pointer over the plot, at the
// point's column, that text; its mark takes in the cross drawn for it and
// the row of its true value.
TEST_P(SamplingPicture, ItsPointsReadOutAsTheListsPrintedThem) {
    std::shared_ptr<support::MemoryScreenLog> log;
    const std::string shown = OptionOne(GetParam(), true, log);
    ASSERT_EQ(log->presents, 1);
    const graph::Readout& readout = log->readouts[0];
    const graph::Frame& f = log->frames[0];
    const auto listAfter = [&](const std::string& head) {
        const auto at = shown.find(head + "\n");
        return at == std::string::npos ? std::vector<std::string>{}
                                       : Words(shown.substr(at + head.size() + 1,
                                                            shown.find('\n', at + head.size() + 1) - at - head.size()));
    };
    const auto actual = listAfter("Actual intermediate values for sine wave:");
    const auto retrieved = listAfter("Intermediate values retrieved using the Sampling Theorem:");
    const int n = GetParam().points;
    ASSERT_EQ(static_cast<int>(actual.size()), n);
    ASSERT_EQ(static_cast<int>(retrieved.size()), n);
    for (int I = 0; I < n; ++I) {
        SCOPED_TRACE("point " + std::to_string(I + 1));
        const graph::ReadoutCell cell{graph::PointsImage, I, 0};
        const std::string text = graph::CellText(readout, cell);
        const std::string place = FixedText((Extended(I) + 0.5) / n, 1, 3);
        const std::string head = "point " + std::to_string(I + 1) + " at " + place + " of the period: true " +
                                 actual[static_cast<std::size_t>(I)] + ", rebuilt " +
                                 retrieved[static_cast<std::size_t>(I)] + ", difference ";
        EXPECT_EQ(text.substr(0, head.size()), head);
        const int x = PlotLeft + static_cast<int>(std::lround((I + 0.5) / n * (PlotRight - PlotLeft)));
        EXPECT_EQ(graph::ReadoutAt(readout, x, ZeroY), text);
        const graph::ReadoutRect mark = graph::CellRect(readout, cell);
        ASSERT_LE(mark.left, x);
        ASSERT_GE(mark.right, x);
        int cross = 0;
        for (int y = mark.top; y <= mark.bottom; ++y) cross += At(f, x, y) == RetrievedColour;
        EXPECT_GE(cross, 1) << "no cross in the mark";
        const int truthRow =
            ZeroY - static_cast<int>(std::lround(std::stod(actual[static_cast<std::size_t>(I)]) * PixelsPerUnit));
        EXPECT_LE(mark.top, truthRow);
        EXPECT_GE(mark.bottom, truthRow);
    }
    EXPECT_EQ(graph::ReadoutAt(readout, PlotLeft - 10, ZeroY), "");
    EXPECT_EQ(graph::ReadoutAt(readout, 320, PlotBottom + 20), "");
}

// An Enter typed ahead ends option 1 as soon as the lists are written: the
// picture is never shown.
TEST(SamplingPictureShown, NotWhenTheEnterWasTypedAhead) {
    std::shared_ptr<support::MemoryScreenLog> log;
    const std::string shown = OptionOne({5, 10}, true, log, true);
    EXPECT_EQ(log->presents, 0);
    EXPECT_EQ(log->closes, log->opens);
    EXPECT_NE(shown.find("-0.757 -0.219 \n"), std::string::npos);
}

// The curve is the true sine at every column of the period: its pixel there,
// unless a mark (drawn over it) covers it, and joined to the next column's.
TEST_P(SamplingPicture, CurveIsTheSineAtEveryColumn) {
    const auto& f = Frame();
    int shown = 0;
    const int columns = PlotRight - PlotLeft + 1;
    for (int x = PlotLeft; x <= PlotRight; ++x) {
        const long double phase = 2 * 3.14159265358979323846L * (x - PlotLeft) / (PlotRight - PlotLeft);
        const int y = ZeroY - static_cast<int>(std::lround(std::sin(static_cast<double>(phase)) * PixelsPerUnit));
        const std::uint8_t c = At(f, x, y);
        if (c == CurveColour) ++shown;
        else EXPECT_TRUE(c == SampleColour || c == RetrievedColour) << "column " << x << " row " << y << ": " << int{c};
        // Continuous: the column holds curve pixels (or marks) from its own
        // row towards the next column's.
        if (x < PlotRight) {
            const long double next = 2 * 3.14159265358979323846L * (x + 1 - PlotLeft) / (PlotRight - PlotLeft);
            const int y2 = ZeroY - static_cast<int>(std::lround(std::sin(static_cast<double>(next)) * PixelsPerUnit));
            const int step = y2 > y ? 1 : -1;
            for (int r = y; r != y2 && std::abs(r - y) < std::abs(y2 - y) / 2; r += step) {
                const std::uint8_t g = At(f, x, r);
                EXPECT_TRUE(g == CurveColour || g == SampleColour || g == RetrievedColour || g == AxisColour)
                    << "gap in the curve at column " << x << " row " << r;
            }
        }
    }
    // Where the marks are dense the retrieved values lie on the curve and hide
    // most of it; where they are few it is in sight almost everywhere.
    EXPECT_GT(shown, lists_.intermediateCount <= 20 ? columns * 3 / 4 : columns / 20) << "the curve is hidden";
}

// Each sample: a stem from the zero line to its value and a dot there, in the
// column of L / SampleDivisor; nothing of the samples' colour beyond the dot.
TEST_P(SamplingPicture, SamplesAreDotsOnStemsWhereTheListsPlaceThem) {
    const auto& f = Frame();
    const int reach = SampleReach(lists_);
    for (int L = 0; L <= lists_.lastSample; ++L) {
        const int x =
            PlotLeft +
            static_cast<int>(std::lround(static_cast<double>(L) / lists_.sampleDivisor * (PlotRight - PlotLeft)));
        const int y = RowOf(lists_.sampled[static_cast<std::size_t>(L)]);
        const int away = y <= ZeroY ? -1 : 1;
        const int end = y + away * reach;  // the dot's far edge
        for (int r = ZeroY; r != end + away; r += away) {
            const std::uint8_t c = At(f, x, r);
            EXPECT_TRUE(c == SampleColour || c == RetrievedColour) << "sample " << L << " column " << x << " row " << r;
        }
        EXPECT_NE(At(f, x, end + away), SampleColour) << "sample " << L << ": the dot goes past its value";
        for (int dx = -reach; dx <= reach; ++dx) {
            const std::uint8_t c = At(f, x + dx, y);
            EXPECT_TRUE(c == SampleColour || c == RetrievedColour) << "sample " << L << ": no dot across " << dx;
        }
    }
}

// The crosses: in the column of (I + 1/2) / IntermediateCount just one pixel of
// the crosses' colour, the centre; its height read back is the retrieved value
// to the picture's resolution, and its arms run diagonally from it.
TEST_P(SamplingPicture, CrossesReadBackAsTheRetrievedValues) {
    const auto& f = Frame();
    const int arm = CrossReach(lists_);
    for (int I = 0; I < lists_.intermediateCount; ++I) {
        const int x =
            PlotLeft + static_cast<int>(std::lround((I + 0.5) / lists_.intermediateCount * (PlotRight - PlotLeft)));
        int found = -1, count = 0;
        for (int y = PlotTop; y <= PlotBottom; ++y)
            if (At(f, x, y) == RetrievedColour) {
                found = y;
                ++count;
            }
        ASSERT_EQ(count, 1) << "point " << I << " column " << x;
        const double read = static_cast<double>(ZeroY - found) / PixelsPerUnit;
        const double value = static_cast<double>(lists_.retrieved[static_cast<std::size_t>(I)]);
        EXPECT_LE(std::abs(read - value), 0.5 / PixelsPerUnit + 1e-12) << "point " << I;
        for (int d = 1; d <= arm; ++d) {
            EXPECT_EQ(At(f, x - d, found - d), RetrievedColour) << "point " << I;
            EXPECT_EQ(At(f, x + d, found + d), RetrievedColour) << "point " << I;
            EXPECT_EQ(At(f, x - d, found + d), RetrievedColour) << "point " << I;
            EXPECT_EQ(At(f, x + d, found - d), RetrievedColour) << "point " << I;
        }
    }
}

// The zero line, the axes with their ticks, the key with the three names in
// the three colours.
TEST_P(SamplingPicture, HasZeroLineTicksAndKey) {
    const auto& f = Frame();
    int zero = 0;
    for (int x = PlotLeft; x <= PlotRight; ++x) zero += At(f, x, ZeroY) == AxisColour;
    EXPECT_GT(zero, (PlotRight - PlotLeft) / 2);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(At(f, PlotLeft - 8, ZeroY - (k - 2) * PixelsPerUnit / 2), AxisColour) << "value tick " << k;
        EXPECT_EQ(At(f, PlotLeft + (PlotRight - PlotLeft) * k / 4, PlotBottom + 8), AxisColour) << "period tick " << k;
    }
    graph::Present();
    ASSERT_FALSE(screen_->texts.empty());
    const auto& texts = screen_->texts.back();
    const auto colourOf = [&](const std::string& name) {
        for (const auto& t : texts)
            if (t.text == name) return int{t.colour};
        return -1;
    };
    EXPECT_EQ(colourOf("true sine"), CurveColour);
    EXPECT_EQ(colourOf("samples"), SampleColour);
    EXPECT_EQ(colourOf("retrieved values"), RetrievedColour);
    for (const char* label : {"-1.0", "0.0", "1.0", "0", "1/2", "1"}) EXPECT_EQ(colourOf(label), TextColour) << label;
    EXPECT_EQ(screen_->captions.back(), caption_);
}

// The caption's counts and largest error, against the error worked out here
// from the lists: the largest |retrieved - actual| as printed, at the first
// point (counted from 1) that prints it.
TEST_P(SamplingPicture, CaptionNamesTheLargestError) {
    long double largest = -1;
    for (int I = 0; I < lists_.intermediateCount; ++I)
        largest = std::max(largest, static_cast<long double>(
                                        std::abs(static_cast<double>(lists_.retrieved[static_cast<std::size_t>(I)]) -
                                                 static_cast<double>(lists_.actual[static_cast<std::size_t>(I)]))));
    std::smatch m;
    const std::regex form(R"((\d+) samples, (\d+) points: largest error (\d+\.\d{3}) at point (\d+))");
    ASSERT_TRUE(std::regex_match(caption_, m, form)) << caption_;
    EXPECT_EQ(std::stoi(m[1]), lists_.lastSample + 1);
    EXPECT_EQ(std::stoi(m[2]), GetParam().points);
    const double printed = std::stod(m[3]);
    EXPECT_NEAR(printed, static_cast<double>(largest), 0.0005 + 1e-9) << caption_;
    const int point = std::stoi(m[4]);
    ASSERT_GE(point, 1);
    ASSERT_LE(point, lists_.intermediateCount);
    const auto errorAt = [&](int I) {
        return std::abs(static_cast<double>(lists_.retrieved[static_cast<std::size_t>(I)]) -
                        static_cast<double>(lists_.actual[static_cast<std::size_t>(I)]));
    };
    EXPECT_EQ(FixedText(Extended(errorAt(point - 1)), 1, 3), m[3].str()) << "the named point's error";
    for (int I = 0; I + 1 < point; ++I)
        EXPECT_NE(FixedText(Extended(errorAt(I)), 1, 3), m[3].str()) << "an earlier point " << I + 1 << " prints it";
}

INSTANTIATE_TEST_SUITE_P(Counts, SamplingPicture,
                         testing::Values(Counts{5, 10}, Counts{4, 10}, Counts{3, 10}, Counts{10, 10}, Counts{1, 1},
                                         Counts{200, 200}, Counts{7, 150}),
                         [](const testing::TestParamInfo<Counts>& info) {
                             return std::to_string(info.param.samples) + "of" + std::to_string(info.param.points);
                         });

// The frame and the caption as one number (64-bit FNV-1a over the frame's
// bytes, then the caption's).
std::uint64_t DigestOf(const graph::Frame& frame, const std::string& caption) {
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&](unsigned char byte) { h = (h ^ byte) * 1099511628211ull; };
    for (const std::uint8_t pixel : frame) add(pixel);
    for (const char c : caption) add(static_cast<unsigned char>(c));
    return h;
}

// Option 1's picture at the first values, for the count pairs of the kept
// texts, as the program drew it before it had a lab: the digests were taken
// from that build's frames and captions (every pair of counts was compared
// with its ft-screens-dump --picture when the lab came).
TEST(SamplingPictureKept, TheFirstValuesDrawTheKeptPictures) {
    const struct {
        std::int16_t samples, points;
        std::uint64_t digest;
    } kept[] = {
        {1, 1, 0xba49b16d44d14264ull},     {10, 10, 0x8ad5b2aa8880b293ull}, {13, 199, 0xe1c7e7620aaecef9ull},
        {200, 200, 0x98ab1c5aee9b1c19ull}, {3, 10, 0x5b7e473f3fb4d7fbull},  {4, 10, 0xd2a97a9389009b3dull},
        {5, 10, 0xd2a97a9389009b3dull},    {7, 150, 0xa7d344c86bd87ea4ull}, {1, 200, 0x6e2df0253e51ab0bull},
        {199, 200, 0x98ab1c5aee9b1c19ull},
    };
    support::MemoryScreenSession screen;
    std::int16_t driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    for (const auto& k : kept) {
        SCOPED_TRACE(std::to_string(k.samples) + " of " + std::to_string(k.points));
        const std::string caption = DrawSamplingPicture(ComputeLab(FirstLabValues(k.samples, k.points)));
        EXPECT_EQ(DigestOf(graph::Current(), caption), k.digest);
        EXPECT_EQ(DrawSamplingPicture(ComputeSamplingLists(k.samples, k.points)), caption);
        EXPECT_EQ(DigestOf(graph::Current(), caption), k.digest);
    }
}

TEST(SamplingCaption, FiveOfTenAsTheLessonSaysIt) {
    EXPECT_EQ(SamplingCaption(ComputeSamplingLists(5, 10)), "5 samples, 10 points: largest error 0.090 at point 1");
    EXPECT_EQ(SamplingCaption(ComputeSamplingLists(4, 10)), "5 samples, 10 points: largest error 0.090 at point 1");
}

}  // namespace
