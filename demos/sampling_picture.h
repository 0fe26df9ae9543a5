// Option 1 drawn: the true sine over one period, the samples on stems and the
// values retrieved from them, in one picture on the graphics screen, with a
// caption naming the counts and the largest error; and the same for option
// 1's lab at any of its values, which away from the first values shows the
// samples' spectrum below a smaller plot, and the alias where the signal is
// undersampled.
#pragma once

#include <cstdint>
#include <string>

#include "demos/sampling_lab.h"
#include "demos/sampling_lists.h"
#include "graph/readout.h"

namespace sampling_picture {

// The plot area: the period runs from PlotLeft (its start) to PlotRight (its
// end), the values from +1.25 at PlotTop to -1.25 at PlotBottom, 0 at ZeroY.
// Every retrieved value lies within +-1.08, so nothing is cut.
inline constexpr int PlotLeft = 64;
inline constexpr int PlotRight = 623;
inline constexpr int ZeroY = 240;
inline constexpr int PixelsPerUnit = 160;
inline constexpr int PlotTop = ZeroY - PixelsPerUnit * 5 / 4;
inline constexpr int PlotBottom = ZeroY + PixelsPerUnit * 5 / 4;

// The rows of a picture: the key's row of texts, and the plot's values from
// +1.25 at `top` to -1.25 at `bottom`, 0 at `zeroY`. Option 1's picture (and
// the lab's at the first values) has the whole screen's; the lab's elsewhere
// a smaller plot, with the samples' spectrum below it. The columns are the
// same in both.
struct Layout {
    int keyY, zeroY, pixelsPerUnit, top, bottom;
};
inline constexpr Layout FirstLayout{12, ZeroY, PixelsPerUnit, PlotTop, PlotBottom};
inline constexpr Layout LabLayout{4, 140, 96, 140 - 96 * 5 / 4, 140 + 96 * 5 / 4};

// The spectrum's band in the lab's layout: bars from the row SpectrumBase
// (amplitude 0) up to SpectrumTop (amplitude 1), frequencies from 0 at
// PlotLeft to TopFrequency at SpectrumRight (room kept beyond it for the last
// bar and the names); the marks' names on the rows from MarkLabelY down, ten
// pixels apart.
inline constexpr int SpectrumRight = PlotRight - 32;
inline constexpr int SpectrumBase = 432;
inline constexpr int SpectrumPixelsPerUnit = 100;
inline constexpr int SpectrumTop = SpectrumBase - SpectrumPixelsPerUnit;
inline constexpr int MarkLabelY = 298;
inline constexpr int MarkLabelRows = 3;

// The colours (of the 16): the curve, the samples (dots and stems), the
// retrieved values (crosses), the axes with their ticks and the texts; in the
// lab's layout also the alias's curve and mark, the spectrum's bars (the
// samples' colour) and the Nyquist frequency's mark (the signal's is in the
// curve's colour). Each of the level-map colour sets (palettes::All) shows
// them apart from each other and from the background.
inline constexpr std::uint8_t CurveColour = 10;      // light green
inline constexpr std::uint8_t SampleColour = 14;     // yellow
inline constexpr std::uint8_t RetrievedColour = 12;  // light red
inline constexpr std::uint8_t AxisColour = 7;        // light grey
inline constexpr std::uint8_t TextColour = 15;       // white
inline constexpr std::uint8_t AliasColour = 13;      // light magenta
inline constexpr std::uint8_t BarColour = SampleColour;
inline constexpr std::uint8_t NyquistColour = 11;  // light cyan

// Whether the lab is at the first values `first` (the counts typed, 1 period,
// phase 0, the sinc sum), where its picture is option 1's; without them, the
// first values of its own counts (FirstLabValues). The layout of its picture.
bool AtFirstValues(const Lab& lab, const LabValues& first);
bool AtFirstValues(const Lab& lab);
const Layout& LayoutOf(const Lab& lab, const LabValues& first);
const Layout& LayoutOf(const Lab& lab);

// The column of a fraction of the period (0 to 1), the row of a value, both
// the nearest pixel; the row in a layout also kept within its plot.
int ColumnOf(Extended fraction);
int RowOf(Extended value);
int RowOf(const Layout& layout, Extended value);
// Where the picture puts sample L and intermediate point I.
int SampleColumn(const SamplingLists& lists, int L);
int PointColumn(const SamplingLists& lists, int I);

// The spectrum's axis: from 0 to the Nyquist frequency R / 2, or to the
// signal's frequency where that is higher (so that it is marked beside its
// alias); the column of a frequency on it, the nearest pixel.
Extended TopFrequency(const Lab& lab);
int FrequencyColumn(const Lab& lab, Extended frequency);

// The size of the marks, by the least gap in pixels between the columns of
// neighbouring marks: a dot reaches SampleReach pixels either side of its
// centre, a cross's arms CrossReach; neither reaches the next mark's column.
int SampleReach(const SamplingLists& lists);
int CrossReach(const SamplingLists& lists);

// The point of the largest error |retrieved - actual| (0-based). Errors that
// print the same to 3 decimals are one: the first point with the largest
// printed error is named.
int LargestErrorPoint(const SamplingLists& lists);

}  // namespace sampling_picture

// "<S> samples, <P> points: largest error <e> at point <I>": S the samples
// taken (lastSample + 1, which for counts that do not divide is not the count
// typed), P the intermediate points, e the largest error as option 1 prints
// values (3 decimals), I that point counted from 1 as the lists are read.
std::string SamplingCaption(const SamplingLists& lists);

// Draws the picture of the lists over the whole of the open graphics screen
// (640 x 480, cleared first), gives the graphics layer its caption
// (graph::SetCaption) and returns it. The lists need 1 <= sampleCount <=
// intermediateCount <= 200. Draws nothing without an open screen. The lab's
// picture at the first values of the lists' counts.
std::string DrawSamplingPicture(const SamplingLists& lists);

// What the lab's picture reads out under the pointer and walks with Tab: its
// points (graph::ReadoutPoints) over the plot, each at its column, its mark
// the pixels of its cross and of the true value there, its place in the
// window (named the period where the signal has 1 period across it) and its
// true and rebuilt values, as lab.lists holds them.
graph::Readout SamplingReadout(const Lab& lab, const LabValues& first);
graph::Readout SamplingReadout(const Lab& lab);

// Draws the lab's picture the same way: the lab's signal as the curve, its
// samples and its rebuilt values (lab.lists), with the caption of its lists
// (SamplingCaption), and gives the graphics layer its readout
// (SamplingReadout, graph::SetReadout). At the first values `first` (the
// counts the student typed; without them, FirstLabValues of the lab's own
// counts) it is the picture of option 1's lists, pixel for pixel. Elsewhere the plot is
// smaller (LabLayout) and below it the samples' spectrum: a bar for each
// amplitude (lab.spectrum), the Nyquist frequency marked and named, the
// signal's frequency and, where it differs, the alias's; where the signal is
// undersampled the alias's curve passes through the samples, named in the key.
std::string DrawSamplingPicture(const Lab& lab, const LabValues& first);
std::string DrawSamplingPicture(const Lab& lab);
