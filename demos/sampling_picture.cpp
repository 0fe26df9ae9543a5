#include "demos/sampling_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/fixed_text.h"
#include "graph/graph.h"
#include "graph/screen.h"

namespace sampling_picture {

namespace {

constexpr int PlotWidth = PlotRight - PlotLeft;  // pixels from the period's start to its end
constexpr int AxisX = PlotLeft - 4;              // the value axis, clear of the first sample's stem
constexpr int TimeAxisY = PlotBottom + 4;        // the axis of the period, below the plot
constexpr int KeyY = 12;                         // the key's row of texts, above the plot

int Nearest(double v) { return static_cast<int>(std::lround(v)); }

Extended Magnitude(Extended v) { return v < 0 ? -v : v; }

std::int16_t Small(int v) { return static_cast<std::int16_t>(v); }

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

// The value axis with ticks and labels at -1, -0.5, 0, 0.5 and 1, the axis of
// the period below the plot with ticks at its quarters, and the zero line.
void DrawAxes() {
    SetColor(AxisColour);
    graph::DrawLine(AxisX, PlotTop, AxisX, PlotBottom);
    graph::DrawLine(AxisX, TimeAxisY, PlotRight, TimeAxisY);
    graph::DrawLine(AxisX, ZeroY, PlotRight, ZeroY);
    const char* const valueLabels[] = {"-1.0", "-0.5", "0.0", "0.5", "1.0"};
    for (int k = 0; k < 5; ++k) {
        const int y = ZeroY - (k - 2) * PixelsPerUnit / 2;
        SetColor(AxisColour);
        graph::DrawLine(AxisX - 4, y, AxisX, y);
        Text(AxisX - 8 - 8 * 4, y - 3, TextColour, valueLabels[k]);
    }
    const char* const periodLabels[] = {"0", "1/4", "1/2", "3/4", "1"};
    for (int k = 0; k < 5; ++k) {
        const int x = PlotLeft + PlotWidth * k / 4;
        SetColor(AxisColour);
        graph::DrawLine(x, TimeAxisY, x, TimeAxisY + 4);
        const std::string label = periodLabels[k];
        Text(x - 4 * static_cast<int>(label.size()), TimeAxisY + 8, TextColour, label);
    }
    Text(PlotRight - 8 * 6, TimeAxisY + 20, TextColour, "period");
}

// The true signal at every column of the window, each point joined to the last.
void DrawCurve(const LabValues& values) {
    SetColor(CurveColour);
    int lastY = RowOf(SignalAt(values, Extended(0)));
    for (int x = PlotLeft + 1; x <= PlotRight; ++x) {
        const int y = RowOf(SignalAt(values, Extended(x - PlotLeft) / PlotWidth));
        graph::DrawLine(x - 1, lastY, x, y);
        lastY = y;
    }
}

// The key: a mark of each of the three in its colour and its name.
void DrawKey() {
    constexpr int Entry = 184;  // pixels from one entry to the next
    SetColor(CurveColour);
    graph::DrawLine(PlotLeft, KeyY + 3, PlotLeft + 15, KeyY + 3);
    Text(PlotLeft + 24, KeyY, CurveColour, "true sine");
    Dot(PlotLeft + Entry + 8, KeyY + 3, 2);
    Text(PlotLeft + Entry + 24, KeyY, SampleColour, "samples");
    Cross(PlotLeft + 2 * Entry + 8, KeyY + 3, 3);
    Text(PlotLeft + 2 * Entry + 24, KeyY, RetrievedColour, "retrieved values");
}

}  // namespace

int ColumnOf(Extended fraction) { return PlotLeft + Nearest(static_cast<double>(fraction) * PlotWidth); }

int RowOf(Extended value) { return ZeroY - Nearest(static_cast<double>(value) * PixelsPerUnit); }

int SampleColumn(const SamplingLists& lists, int L) { return ColumnOf(Extended(L) / lists.sampleDivisor); }

int PointColumn(const SamplingLists& lists, int I) { return ColumnOf((Extended(I) + 0.5) / lists.intermediateCount); }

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

// Drawn from the back: axes, curve, stems with their dots, then the crosses,
// so that every retrieved value stays in sight.
std::string DrawSamplingPicture(const Lab& lab) {
    using namespace sampling_picture;
    const SamplingLists& lists = lab.lists;
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, graph::Width - 1, graph::Height - 1);
    DrawAxes();
    DrawCurve(lab.values);
    const int dot = SampleReach(lists);
    for (int L = 0; L <= lists.lastSample; ++L) {
        const int x = SampleColumn(lists, L), y = RowOf(lists.sampled[static_cast<std::size_t>(L)]);
        SetColor(SampleColour);
        graph::DrawLine(x, ZeroY, x, y);
        Dot(x, y, dot);
    }
    const int arm = CrossReach(lists);
    for (int I = 0; I < lists.intermediateCount; ++I)
        Cross(PointColumn(lists, I), RowOf(lists.retrieved[static_cast<std::size_t>(I)]), arm);
    DrawKey();
    SetColor(TextColour);
    std::string caption = SamplingCaption(lists);
    graph::SetCaption(caption);
    return caption;
}
