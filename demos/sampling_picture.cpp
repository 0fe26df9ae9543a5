#include "demos/sampling_picture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fixed_text.h"
#include "graph/graph.h"
#include "graph/screen.h"

namespace sampling_picture {

namespace {

constexpr int PlotWidth = PlotRight - PlotLeft;   // pixels from the period's start to its end
constexpr int AxisX = PlotLeft - 4;               // the value axis, clear of the first sample's stem
constexpr int FrequencyAxisY = SpectrumBase + 4;  // the spectrum's axis of frequencies, below its bars

int Nearest(double v) { return static_cast<int>(std::lround(v)); }

Extended Magnitude(Extended v) { return v < 0 ? -v : v; }

std::int16_t Small(int v) { return static_cast<std::int16_t>(v); }

int TextWidth(const std::string& text) { return 8 * static_cast<int>(text.size()); }

// The least gap between the columns of neighbouring marks spaced 1 / count of
// the period apart: rounding each to its nearest column keeps every gap at
// least the whole pixels of the spacing.
int LeastGap(int count) { return PlotWidth / std::max(count, 1); }

void Text(int x, int y, std::uint8_t colour, const std::string& text) {
    SetColor(colour);
    OutTextXY(Small(x), Small(y), text);
}

void Dot(int x, int y, int reach) {
    SetFillStyle(SolidFill, SampleColour);
    Bar(Small(x - reach), Small(y - reach), Small(x + reach), Small(y + reach));
}

void Cross(int x, int y, int reach) {
    SetColor(RetrievedColour);
    graph::DrawLine(x - reach, y - reach, x + reach, y + reach);
    graph::DrawLine(x - reach, y + reach, x + reach, y - reach);
}

// A frequency as a text: a whole number, or one and a half ("2.5").
std::string FrequencyText(Extended frequency) {
    const int halves = Nearest(static_cast<double>(frequency * 2));
    return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : "");
}

// The value axis with ticks and labels at -1, -0.5, 0, 0.5 and 1, the axis of
// the window below the plot with ticks at its quarters (named as the period
// where the signal has one period across it), and the zero line.
void DrawAxes(const Layout& layout, const char* windowName) {
    const int timeAxisY = layout.bottom + 4;
    SetColor(AxisColour);
    graph::DrawLine(AxisX, layout.top, AxisX, layout.bottom);
    graph::DrawLine(AxisX, timeAxisY, PlotRight, timeAxisY);
    graph::DrawLine(AxisX, layout.zeroY, PlotRight, layout.zeroY);
    const char* const valueLabels[] = {"-1.0", "-0.5", "0.0", "0.5", "1.0"};
    for (int k = 0; k < 5; ++k) {
        const int y = layout.zeroY - (k - 2) * layout.pixelsPerUnit / 2;
        SetColor(AxisColour);
        graph::DrawLine(AxisX - 4, y, AxisX, y);
        Text(AxisX - 8 - 8 * 4, y - 3, TextColour, valueLabels[k]);
    }
    const char* const periodLabels[] = {"0", "1/4", "1/2", "3/4", "1"};
    for (int k = 0; k < 5; ++k) {
        const int x = PlotLeft + PlotWidth * k / 4;
        SetColor(AxisColour);
        graph::DrawLine(x, timeAxisY, x, timeAxisY + 4);
        const std::string label = periodLabels[k];
        Text(x - 4 * static_cast<int>(label.size()), timeAxisY + 8, TextColour, label);
    }
    Text(PlotRight - TextWidth(windowName), timeAxisY + 20, TextColour, windowName);
}

// A curve at every column of the window, each point joined to the last.
template <typename ValueAt>
void DrawCurve(const Layout& layout, std::uint8_t colour, ValueAt valueAt) {
    SetColor(colour);
    int lastY = RowOf(layout, valueAt(Extended(0)));
    for (int x = PlotLeft + 1; x <= PlotRight; ++x) {
        const int y = RowOf(layout, valueAt(Extended(x - PlotLeft) / PlotWidth));
        graph::DrawLine(x - 1, lastY, x, y);
        lastY = y;
    }
}

// The key: a mark of each of the curves and marks in its colour and its name,
// one after the other; the alias's where its curve is drawn.
void DrawKey(const Layout& layout, bool alias) {
    const int y = layout.keyY;
    // Option 1's entries, 184 pixels apart; the lab's with the alias's after
    // them, each 32 pixels after the name before it.
    const auto entry = [&](int k, int before) { return alias ? PlotLeft + before : PlotLeft + 184 * k; };
    int x = entry(0, 0);
    SetColor(CurveColour);
    graph::DrawLine(x, y + 3, x + 15, y + 3);
    Text(x + 24, y, CurveColour, "true sine");
    x = entry(1, 128);
    Dot(x + 8, y + 3, 2);
    Text(x + 24, y, SampleColour, "samples");
    x = entry(2, 240);
    Cross(x + 8, y + 3, 3);
    Text(x + 24, y, RetrievedColour, "retrieved values");
    if (!alias) return;
    x = entry(3, 424);
    SetColor(AliasColour);
    graph::DrawLine(x, y + 3, x + 15, y + 3);
    Text(x + 24, y, AliasColour, "alias");
}

// The samples on their stems, then the crosses of the retrieved values, so
// that every retrieved value stays in sight.
void DrawMarks(const Layout& layout, const SamplingLists& lists) {
    const int dot = SampleReach(lists);
    for (int L = 0; L <= lists.lastSample; ++L) {
        const int x = SampleColumn(lists, L), y = RowOf(layout, lists.sampled[static_cast<std::size_t>(L)]);
        SetColor(SampleColour);
        graph::DrawLine(x, layout.zeroY, x, y);
        Dot(x, y, dot);
    }
    const int arm = CrossReach(lists);
    for (int I = 0; I < lists.intermediateCount; ++I)
        Cross(PointColumn(lists, I), RowOf(layout, lists.retrieved[static_cast<std::size_t>(I)]), arm);
}

// ---- The spectrum (the lab's layout) ---------------------------------------

// The step between the frequency axis's labelled ticks: the least of 1, 2, 5,
// 10, 20 and 50 that leaves at most ten steps to the top.
int TickStep(Extended top) {
    for (const int step : {1, 2, 5, 10, 20})
        if (top <= 10 * step) return step;
    return 50;
}

// The amplitude axis (0, 0.5 and 1 labelled), the frequency axis with its
// ticks and their labels, and the band's name.
void DrawSpectrumAxes(const Lab& lab) {
    SetColor(AxisColour);
    graph::DrawLine(AxisX, SpectrumTop, AxisX, SpectrumBase);
    graph::DrawLine(AxisX, FrequencyAxisY, PlotRight, FrequencyAxisY);
    const char* const amplitudeLabels[] = {"0.0", "0.5", "1.0"};
    for (int k = 0; k < 3; ++k) {
        const int y = SpectrumBase - k * SpectrumPixelsPerUnit / 2;
        SetColor(AxisColour);
        graph::DrawLine(AxisX - 4, y, AxisX, y);
        Text(AxisX - 8 - 8 * 3, y - 3, TextColour, amplitudeLabels[k]);
    }
    const Extended top = TopFrequency(lab);
    const int step = TickStep(top);
    for (int f = 0; f <= top; f += step) {
        const int x = FrequencyColumn(lab, f);
        SetColor(AxisColour);
        graph::DrawLine(x, FrequencyAxisY, x, FrequencyAxisY + 4);
        const std::string label = std::to_string(f);
        Text(x - TextWidth(label) / 2, FrequencyAxisY + 8, TextColour, label);
    }
    const std::string name = "samples' spectrum: periods across the window";
    Text(PlotRight - TextWidth(name), FrequencyAxisY + 20, TextColour, name);
}

// A mark on the frequency axis: its name on the first of the label rows where
// it stays clear of the names placed before it (the last row where none
// does), and a line from below the name down to the bars' base, dashed for
// the Nyquist frequency.
struct Mark {
    Extended frequency;
    std::uint8_t colour;
    std::string name;
    bool dashed;
};

struct PlacedName {
    int row, left, right;
};

// Where a mark's name goes among those placed before it.
PlacedName NamePlace(const Lab& lab, const Mark& mark, const std::vector<PlacedName>& placed) {
    const int x = FrequencyColumn(lab, mark.frequency);
    const int width = TextWidth(mark.name);
    const int left = std::clamp(x - width / 2, 0, graph::Width - width);
    const auto clash = [&](int r) {
        return std::any_of(placed.begin(), placed.end(), [&](const PlacedName& p) {
            return p.row == r && left < p.right + 8 && p.left < left + width + 8;
        });
    };
    int row = 0;
    while (row + 1 < MarkLabelRows && clash(row)) ++row;
    return {row, left, left + width};
}

void DrawMarkAt(const Lab& lab, const Mark& mark, const PlacedName& place) {
    const int x = FrequencyColumn(lab, mark.frequency);
    const int y = MarkLabelY + 10 * place.row;
    Text(place.left, y, mark.colour, mark.name);
    SetColor(mark.colour);
    for (int from = y + 10; from <= SpectrumBase; from += mark.dashed ? 4 : SpectrumBase) {
        const int to = mark.dashed ? std::min(from + 1, SpectrumBase) : SpectrumBase;
        graph::DrawLine(x, from, x, to);
    }
}

void DrawMark(const Lab& lab, const Mark& mark, std::vector<PlacedName>& placed) {
    placed.push_back(NamePlace(lab, mark, placed));
    DrawMarkAt(lab, mark, placed.back());
}

// The bars of the samples' spectrum: one for each amplitude from frequency 0
// to R / 2, its height the amplitude (at most 1), its width by the spacing of
// the frequencies (at least one pixel, at most thirteen; clear of the axis).
void DrawBars(const Lab& lab) {
    const double spacing = (SpectrumRight - PlotLeft) / static_cast<double>(TopFrequency(lab));
    const int half = std::clamp(static_cast<int>(spacing * 0.3), 0, 6);
    SetFillStyle(SolidFill, BarColour);
    for (int k = 0; k < lab.spectrum.bins; ++k) {
        const Extended amplitude = std::min(lab.spectrum.amplitude[static_cast<std::size_t>(k)], Extended(1));
        const int height = Nearest(static_cast<double>(amplitude) * SpectrumPixelsPerUnit);
        if (height <= 0) continue;
        const int x = FrequencyColumn(lab, k);
        Bar(Small(std::max(x - half, AxisX + 1)), Small(SpectrumBase - height), Small(x + half), Small(SpectrumBase));
    }
}

// The signal's mark and, where it differs, the alias's, then the bars, which
// cover them where they meet; the Nyquist frequency's dashes last, through a
// bar at R / 2.
void DrawSpectrum(const Lab& lab) {
    DrawSpectrumAxes(lab);
    std::vector<PlacedName> placed;
    const Extended nyquist = NyquistFrequency(lab);
    const Mark nyquistMark{nyquist, NyquistColour, "Nyquist " + FrequencyText(nyquist), true};
    placed.push_back(NamePlace(lab, nyquistMark, placed));
    DrawMark(lab, {Extended(lab.values.periods), CurveColour, "signal " + std::to_string(lab.values.periods), false},
             placed);
    if (lab.alias.frequency != lab.values.periods)
        DrawMark(lab,
                 {Extended(lab.alias.frequency), AliasColour, "alias " + std::to_string(lab.alias.frequency), false},
                 placed);
    DrawBars(lab);
    DrawMarkAt(lab, nyquistMark, placed.front());
}

}  // namespace

bool AtFirstValues(const Lab& lab, const LabValues& first) { return lab.values == first; }

bool AtFirstValues(const Lab& lab) { return AtFirstValues(lab, FirstLabValues(lab.values.samples, lab.values.points)); }

const Layout& LayoutOf(const Lab& lab, const LabValues& first) {
    return AtFirstValues(lab, first) ? FirstLayout : LabLayout;
}

const Layout& LayoutOf(const Lab& lab) { return LayoutOf(lab, FirstLabValues(lab.values.samples, lab.values.points)); }

int ColumnOf(Extended fraction) { return PlotLeft + Nearest(static_cast<double>(fraction) * PlotWidth); }

int RowOf(Extended value) { return ZeroY - Nearest(static_cast<double>(value) * PixelsPerUnit); }

int RowOf(const Layout& layout, Extended value) {
    const int row = layout.zeroY - Nearest(static_cast<double>(value) * layout.pixelsPerUnit);
    return std::clamp(row, layout.top, layout.bottom);
}

int SampleColumn(const SamplingLists& lists, int L) { return ColumnOf(Extended(L) / lists.sampleDivisor); }

int PointColumn(const SamplingLists& lists, int I) { return ColumnOf((Extended(I) + 0.5) / lists.intermediateCount); }

Extended TopFrequency(const Lab& lab) { return std::max(NyquistFrequency(lab), Extended(lab.values.periods)); }

int FrequencyColumn(const Lab& lab, Extended frequency) {
    return PlotLeft + Nearest(static_cast<double>(frequency / TopFrequency(lab)) * (SpectrumRight - PlotLeft));
}

int SampleReach(const SamplingLists& lists) { return std::clamp(LeastGap(lists.sampleDivisor) - 1, 1, 2); }

int CrossReach(const SamplingLists& lists) { return std::clamp(LeastGap(lists.intermediateCount) - 1, 1, 3); }

int LargestErrorPoint(const SamplingLists& lists) {
    Extended largest = -1;
    for (int I = 0; I < lists.intermediateCount; ++I) {
        const auto i = static_cast<std::size_t>(I);
        largest = std::max(largest, Magnitude(lists.retrieved[i] - lists.actual[i]));
    }
    const std::string printed = FixedText(largest, 1, 3);
    for (int I = 0; I < lists.intermediateCount; ++I) {
        const auto i = static_cast<std::size_t>(I);
        if (FixedText(Magnitude(lists.retrieved[i] - lists.actual[i]), 1, 3) == printed) return I;
    }
    return 0;
}

}  // namespace sampling_picture

std::string SamplingCaption(const SamplingLists& lists) {
    const int point = sampling_picture::LargestErrorPoint(lists);
    const auto i = static_cast<std::size_t>(point);
    const Extended error = lists.retrieved[i] - lists.actual[i];
    return std::to_string(lists.lastSample + 1) + " samples, " + std::to_string(lists.intermediateCount) +
           " points: largest error " + FixedText(error < 0 ? -error : error, 1, 3) + " at point " +
           std::to_string(point + 1);
}

// The lab of the lists as they are (they are its lists at the first values):
// the rest of it from them, as ComputeLab gives it.
std::string DrawSamplingPicture(const SamplingLists& lists) {
    Lab lab;
    lab.values = FirstLabValues(lists.sampleCount, lists.intermediateCount);
    lab.rebuilt = LabRebuild::Sum;
    lab.rate = lists.sampleDivisor;
    lab.lists = lists;
    lab.alias = AliasOf(lab.values.periods, lab.values.phaseStep, lab.rate);
    lab.spectrum = SampleSpectrum(lists);
    lab.largest = LargestError(lists);
    return DrawSamplingPicture(lab);
}

graph::Readout SamplingReadout(const Lab& lab) {
    return SamplingReadout(lab, FirstLabValues(lab.values.samples, lab.values.points));
}

graph::Readout SamplingReadout(const Lab& lab, const LabValues& first) {
    using namespace sampling_picture;
    const Layout& layout = LayoutOf(lab, first);
    const SamplingLists& lists = lab.lists;
    graph::Readout readout = graph::NoReadout();
    graph::ReadoutPoints& points = readout.points;
    points.count = lists.intermediateCount;
    points.area = {PlotLeft, layout.top, PlotRight, layout.bottom};
    const std::string unit = lab.values.periods == 1 ? "period" : "window";
    std::copy(unit.begin(), unit.end(), points.unit.begin());
    // A mark from the true value to the cross, with a margin clear of both.
    const int margin = CrossReach(lists) + 2;
    for (int I = 0; I < lists.intermediateCount; ++I) {
        const auto i = static_cast<std::size_t>(I);
        graph::ReadoutPoint& point = points.point[i];
        point.column = PointColumn(lists, I);
        point.place = (Extended(I) + 0.5) / lists.intermediateCount;
        point.truth = lists.actual[i];
        point.rebuilt = lists.retrieved[i];
        const int truthRow = RowOf(layout, point.truth), rebuiltRow = RowOf(layout, point.rebuilt);
        point.mark = {point.column - margin, std::min(truthRow, rebuiltRow) - margin, point.column + margin,
                      std::max(truthRow, rebuiltRow) + margin};
    }
    return readout;
}

// Drawn from the back: axes, curves, stems with their dots, then the crosses.
std::string DrawSamplingPicture(const Lab& lab) {
    return DrawSamplingPicture(lab, FirstLabValues(lab.values.samples, lab.values.points));
}

std::string DrawSamplingPicture(const Lab& lab, const LabValues& first) {
    using namespace sampling_picture;
    const bool plain = AtFirstValues(lab, first);
    const Layout& layout = plain ? FirstLayout : LabLayout;
    const bool alias = !plain && lab.alias.undersampled;
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, graph::Width - 1, graph::Height - 1);
    DrawAxes(layout, lab.values.periods == 1 ? "period" : "window");
    DrawCurve(layout, CurveColour, [&](Extended x) { return SignalAt(lab.values, x); });
    if (alias) DrawCurve(layout, AliasColour, [&](Extended x) { return AliasAt(lab, x); });
    DrawMarks(layout, lab.lists);
    DrawKey(layout, alias);
    if (!plain) DrawSpectrum(lab);
    SetColor(TextColour);
    std::string caption = SamplingCaption(lab.lists);
    graph::SetCaption(caption);
    graph::SetReadout(SamplingReadout(lab, first));
    return caption;
}
