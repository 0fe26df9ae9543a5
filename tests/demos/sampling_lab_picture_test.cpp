// Option 1's lab drawn away from its first values, read back from the frame
// by the colours of its marks: the alias's curve through the samples, the
// samples' spectrum with its tallest bar at the alias, the Nyquist frequency's
// mark, and colours that every colour set shows apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <utility>

#include "common/palettes.h"
#include "demos/sampling_picture.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "tests/support/colour_difference.h"
#include "tests/support/memory_screen.h"

namespace {

using namespace sampling_picture;

struct LabCase {
    const char* name;
    LabValues values;
};
void PrintTo(const LabCase& c, std::ostream* os) { *os << c.name; }

std::uint8_t At(const graph::Frame& f, int x, int y) {
    return f[static_cast<std::size_t>(y) * graph::Width + static_cast<std::size_t>(x)];
}

// The alias as a reader works it out: the distance from the signal's
// frequency to the nearest multiple of the rate.
int AliasFrequency(int periods, int rate) {
    const int r = periods % rate;
    return 2 * r > rate ? rate - r : r;
}

// The column of a frequency on the spectrum's axis: 0 at the plot's left,
// the higher of R / 2 and the signal's frequency at SpectrumRight.
int ColumnOfFrequency(double frequency, int rate, int periods) {
    const double top = std::max(rate / 2.0, static_cast<double>(periods));
    return PlotLeft + static_cast<int>(std::lround(frequency / top * (SpectrumRight - PlotLeft)));
}

// The rows of a column that have a colour, within rows [from, to], as the
// least and the greatest; none where no pixel has it.
std::optional<std::pair<int, int>> RowsOf(const graph::Frame& f, int x, std::uint8_t colour, int from, int to) {
    std::optional<std::pair<int, int>> rows;
    for (int y = from; y <= to; ++y) {
        if (At(f, x, y) != colour) continue;
        if (!rows) rows = std::pair{y, y};
        rows->second = y;
    }
    return rows;
}

class LabPicture : public testing::TestWithParam<LabCase> {
protected:
    void SetUp() override {
        std::int16_t driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), grOk);
        lab_ = ComputeLab(GetParam().values);
        caption_ = DrawSamplingPicture(lab_);
        frame_ = screen_.canvas.Pixels();
        graph::Present();
    }

    int Rate() const { return lab_.lists.sampleDivisor; }
    bool Undersampled() const { return 2 * GetParam().values.periods > Rate(); }

    support::MemoryScreenSession screen_;
    Lab lab_;
    std::string caption_;
    graph::Frame frame_{};
};

// The plot is the smaller one: its zero line at row 140, nothing of the
// first picture's at row 240; the caption is that of the lists.
TEST_P(LabPicture, TheSmallerPlotAboveTheSpectrum) {
    int zero = 0, old = 0;
    for (int x = PlotLeft; x <= PlotRight; ++x) {
        zero += At(frame_, x, LabLayout.zeroY) == AxisColour;
        old += At(frame_, x, FirstLayout.zeroY) == AxisColour;
    }
    EXPECT_GT(zero, (PlotRight - PlotLeft) / 2);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(caption_, SamplingCaption(lab_.lists));
    ASSERT_FALSE(screen_->texts.empty());
    const auto& texts = screen_->texts.back();
    const auto named = [&](const std::string& text, std::uint8_t colour) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const graph::Text& t) { return t.text == text && t.colour == colour; });
    };
    EXPECT_TRUE(named("alias", AliasColour) == Undersampled()) << "the key names the alias where it is drawn";
    const int rate = Rate();
    const std::string nyquist = std::to_string(rate / 2) + (rate % 2 != 0 ? ".5" : "");
    EXPECT_TRUE(named("Nyquist " + nyquist, NyquistColour));
    EXPECT_TRUE(named("signal " + std::to_string(GetParam().values.periods), CurveColour));
    const int alias = AliasFrequency(GetParam().values.periods, rate);
    EXPECT_TRUE(named("alias " + std::to_string(alias), AliasColour) == (alias != GetParam().values.periods));
}

// Undersampled, the alias's curve (in its colour) passes through every
// sample's dot: in the columns just clear of the dot on either side its rows
// lie either side of the sample's row (or within the dot's reach of it).
// Elsewhere no pixel of the plot has the alias's colour.
TEST_P(LabPicture, TheAliasCurvePassesThroughEverySample) {
    const Layout& layout = LabLayout;
    int aliasPixels = 0;
    for (int y = layout.top; y <= layout.bottom; ++y)
        for (int x = PlotLeft; x <= PlotRight; ++x) aliasPixels += At(frame_, x, y) == AliasColour;
    if (!Undersampled()) {
        EXPECT_EQ(aliasPixels, 0);
        return;
    }
    ASSERT_GT(aliasPixels, (PlotRight - PlotLeft) / 2);
    const SamplingLists& lists = lab_.lists;
    const int reach = SampleReach(lists);
    for (int L = 0; L <= lists.lastSample; ++L) {
        SCOPED_TRACE("sample " + std::to_string(L));
        const int x =
            PlotLeft +
            static_cast<int>(std::lround(static_cast<double>(L) / lists.sampleDivisor * (PlotRight - PlotLeft)));
        const int y =
            layout.zeroY - static_cast<int>(std::lround(
                               static_cast<double>(lists.sampled[static_cast<std::size_t>(L)]) * layout.pixelsPerUnit));
        int low = y, high = y;
        int sides = 0;
        for (const int side : {x - reach - 1, x + reach + 1}) {
            if (side < PlotLeft || side > PlotRight) continue;
            const auto rows = RowsOf(frame_, side, AliasColour, layout.top, layout.bottom);
            ASSERT_TRUE(rows) << "no alias beside the dot at column " << side;
            low = std::min(low, rows->first);
            high = std::max(high, rows->second);
            ++sides;
            // Near the dot: the curve meets the samples there.
            EXPECT_LE(std::min(std::abs(rows->first - y), std::abs(rows->second - y)), 4 * (reach + 1) + 6);
        }
        ASSERT_GE(sides, 1);
        if (sides == 2) {
            const auto left = RowsOf(frame_, x - reach - 1, AliasColour, layout.top, layout.bottom);
            const auto right = RowsOf(frame_, x + reach + 1, AliasColour, layout.top, layout.bottom);
            const bool between = std::min(left->first, right->first) <= y + reach + 1 &&
                                 std::max(left->second, right->second) >= y - reach - 1;
            EXPECT_TRUE(between) << "the curve passes " << left->first << ".." << left->second << " and "
                                 << right->first << ".." << right->second << ", the sample at row " << y;
        }
    }
}

// The bars: the tallest at the alias's frequency (the signal's own where it
// is well sampled), none beyond the Nyquist frequency's column, the tallest
// as high as the alias's amplitude.
TEST_P(LabPicture, TheTallestBarIsTheAlias) {
    const LabValues& v = GetParam().values;
    const int rate = Rate();
    int tallest = -1, height = 0, beyond = 0;
    const int nyquistColumn = ColumnOfFrequency(rate / 2.0, rate, v.periods);
    for (int x = PlotLeft - 3; x <= PlotRight; ++x) {
        int h = 0;
        while (h < SpectrumPixelsPerUnit + 1 && At(frame_, x, SpectrumBase - h) == BarColour) ++h;
        if (h > height) tallest = x, height = h;
        if (x > nyquistColumn + 6 && h > 0) ++beyond;
    }
    const int alias = AliasFrequency(v.periods, rate);
    const int want = ColumnOfFrequency(alias, rate, v.periods);
    ASSERT_GE(tallest, 0);
    // The first column of the bar that is tallest, within its width.
    EXPECT_LE(tallest, want) << "alias " << alias;
    EXPECT_GE(tallest, want - 6) << "alias " << alias;
    EXPECT_EQ(beyond, 0);
    // A sine at the alias has amplitude 1, except at frequency 0 and R / 2,
    // where the samples hold |sin phi| of it.
    const double phase = v.phaseStep * 3.14159265358979323846 / 12;
    const bool edge = alias == 0 || 2 * alias == rate;
    const double amplitude = edge ? std::abs(std::sin(phase)) : 1.0;
    EXPECT_NEAR(height, amplitude * SpectrumPixelsPerUnit + 1, 1.5);
}

// The Nyquist frequency's mark: below its name, every pixel of its colour in
// the band lies in the column of R / 2.
TEST_P(LabPicture, TheNyquistMarkIsAtHalfTheRate) {
    const int rate = Rate();
    const int want = ColumnOfFrequency(rate / 2.0, rate, GetParam().values.periods);
    int inColumn = 0, elsewhere = 0;
    for (int y = MarkLabelY + 10 * MarkLabelRows; y <= SpectrumBase; ++y)
        for (int x = 0; x < graph::Width; ++x) {
            if (At(frame_, x, y) != NyquistColour) continue;
            if (x == want) ++inColumn;
            else ++elsewhere;
        }
    EXPECT_GT(inColumn, 4);
    EXPECT_EQ(elsewhere, 0);
}

// The readout given with the picture: every point, its place a fraction of
// the window (of the period where the signal has 1 period across it), its
// true value the signal's there (worked out here in double), the difference
// the rebuilt value less it; under the pointer over the smaller plot.
TEST_P(LabPicture, ItsPointsReadOutTheSignal) {
    ASSERT_FALSE(screen_->readouts.empty());
    const graph::Readout& readout = screen_->readouts.back();
    const LabValues& v = GetParam().values;
    ASSERT_EQ(readout.points.count, v.points);
    const std::string unit = v.periods == 1 ? "period" : "window";
    const std::regex form(R"(point (\d+) at (\d\.\d{3}) of the )" + unit +
                          R"(: true (-?\d\.\d{3}), rebuilt (-?\d+\.\d{3}), difference (-?\d+\.\d{3}))");
    const double pi = 3.14159265358979323846;
    for (int I = 0; I < v.points; ++I) {
        const int x = PlotLeft + static_cast<int>(std::lround((I + 0.5) / v.points * (PlotRight - PlotLeft)));
        const std::string text = graph::ReadoutAt(readout, x, LabLayout.zeroY);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, form)) << text;
        EXPECT_EQ(std::stoi(m[1]), I + 1);
        EXPECT_NEAR(std::stod(m[2]), (I + 0.5) / v.points, 0.0005 + 1e-12);
        const double truth = std::sin(2 * pi * v.periods * (I + 0.5) / v.points + v.phaseStep * pi / 12);
        EXPECT_NEAR(std::stod(m[3]), truth, 0.0005 + 1e-9) << text;
        EXPECT_NEAR(std::stod(m[5]), std::stod(m[4]) - std::stod(m[3]), 0.0011) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, LabPicture,
                         testing::Values(LabCase{"Aliased5Of8", {8, 16, 5, 0, LabRebuild::Sum}},
                                         LabCase{"WellSampled3Of8", {8, 16, 3, 0, LabRebuild::Sum}},
                                         LabCase{"Aliased7Of10Cosine", {10, 20, 7, 6, LabRebuild::Periodic}},
                                         LabCase{"OddRate3Of5", {5, 10, 3, 2, LabRebuild::Sum}},
                                         LabCase{"Constant8Of8", {8, 16, 8, 3, LabRebuild::Sum}},
                                         LabCase{"Beyond14Of12", {12, 24, 14, 0, LabRebuild::Periodic}},
                                         LabCase{"NyquistCosine3Of6", {6, 12, 3, 6, LabRebuild::Sum}},
                                         LabCase{"WellSampled20Of200", {200, 200, 20, 4, LabRebuild::Sum}},
                                         LabCase{"Aliased2Of3Uneven", {3, 10, 2, 0, LabRebuild::Sum}},
                                         LabCase{"OneSampleTwoPeriods", {1, 7, 2, 5, LabRebuild::Sum}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lab's marks in every colour set the P key gives stand apart from what
// they are drawn among: the alias's curve from the background, the true
// curve, the samples and the retrieved values; the bars and the Nyquist mark
// from the background and the marks of the band (the signal's in the curve's
// colour, the alias's). Apart: a CIEDE2000 difference of at least 9.5, two
// steps of the grey set's ramp.
TEST(LabPictureColours, EveryColourSetShowsTheMarksApart) {
    struct Meeting {
        std::uint8_t mark, other;
        const char* what;
    };
    const Meeting meetings[] = {
        {AliasColour, 0, "alias on the background"},
        {AliasColour, CurveColour, "alias and true curve"},
        {AliasColour, SampleColour, "alias and samples"},
        {AliasColour, RetrievedColour, "alias and crosses"},
        {BarColour, 0, "bars on the background"},
        {BarColour, NyquistColour, "bars and Nyquist mark"},
        {BarColour, CurveColour, "bars and signal mark"},
        {BarColour, AliasColour, "bars and alias mark"},
        {NyquistColour, 0, "Nyquist on the background"},
        {NyquistColour, CurveColour, "Nyquist and signal marks"},
        {NyquistColour, AliasColour, "Nyquist and alias marks"},
    };
    for (const auto& set : palettes::All) {
        SCOPED_TRACE(std::string(set.name));
        for (const Meeting& m : meetings) {
            const double d =
                support::DeltaE2000(support::LabOf(set.colours[m.mark]), support::LabOf(set.colours[m.other]));
            EXPECT_GE(d, 9.5) << m.what;
        }
    }
}

}  // namespace
