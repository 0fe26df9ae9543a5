#include <cmath>
#include <cstdint>

#include "common/sinc.h"
#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/workspace.h"
#include "display/display.h"
#include "sampling/sampling.h"
#include "demos/services.h"

namespace {

enum class Pattern { AlongFirstIndex, AlongBothIndices };

// The four screens that both demonstrations show after their pattern.
void RunSamplingDemo(Pattern pattern) {
    const Demonstration demonstration =
        pattern == Pattern::AlongFirstIndex ? Demonstration::SamplingDemo1 : Demonstration::SamplingDemo2;
    OpenGraphics();

    GridSize = 8;
    const IndexTable sine(GridSize, [](int k) { return Sin(k * TwoPi / GridSize); });
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) {
            if (pattern == Pattern::AlongFirstIndex) FieldA.Re[i][j] = sine(i);
            else FieldA.Re[i][j] = sine(i) + sine(j);
            FieldA.Im[i][j] = Extended(0);
        }

    ShowRealPair(FieldA.Re, FieldA.Im, GridSize);
    CaptionScreen(demonstration, 1);
    WaitForEnter();

    TransformAndCentre(FieldA, FieldB, GridSize, 0);
    ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
    CaptionScreen(demonstration, 2);
    WaitForEnter();

    GridSize = 16;
    ExpandByTwo(FieldA.Re, GridSize);
    ExpandByTwo(FieldA.Im, GridSize);
    FieldB = FieldA;
    KeepEvenSamples(FieldB.Re, GridSize);
    KeepEvenSamples(FieldB.Im, GridSize);
    ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
    CaptionScreen(demonstration, 3);
    WaitForEnter();

    FieldB = FieldA;
    SincReconstruct(FieldB.Re, GridSize);
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) FieldB.Im[i][j] = Extended(0);
    ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
    CaptionScreen(demonstration, 4);
    WaitForEnter();
}

}  // namespace

void SamplingDemo2D1() { RunSamplingDemo(Pattern::AlongFirstIndex); }

void SamplingDemo2D2() { RunSamplingDemo(Pattern::AlongBothIndices); }
