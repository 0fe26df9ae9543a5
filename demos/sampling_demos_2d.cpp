#include <cmath>
#include <cstddef>
#include <cstdint>

#include "common/sinc.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/centring.h"
#include "demos/index_table.h"
#include "sampling/sampling.h"

namespace {

enum class Pattern { AlongFirstIndex, AlongBothIndices };

// The most periods across the grid, and so the largest multiple m * i of the
// angle 2 pi / GridSize that the pattern takes.
constexpr int MostPeriods = 7;
constexpr std::size_t MostMultiples = MostPeriods * (GridMax - 1) + 1;

// The four screens that both demonstrations show after their pattern.
void RunSamplingDemo(Lesson& lesson, Pattern pattern) {
    Field& FieldA = lesson.FieldA;
    Field& FieldB = lesson.FieldB;
    std::int16_t& GridSize = lesson.GridSize;
    const int m = lesson.Periods();
    lesson.OpenGraphics();

    GridSize = 8;
    // sin((m * i) * 2 pi / GridSize): the whole number m * i first.
    const auto f = [n = GridSize](int k) { return Sin(k * TwoPi / n); };
    const IndexTable<decltype(f), MostMultiples> sine(m * (GridSize - 1) + 1, f);
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) {
            if (pattern == Pattern::AlongFirstIndex) FieldA.Re[i][j] = sine(m * i);
            else FieldA.Re[i][j] = sine(m * i) + sine(m * j);
            FieldA.Im[i][j] = Extended(0);
        }

    lesson.ShowRealPair(FieldA.Re, FieldA.Im, 1);
    lesson.WaitForEnter();

    TransformAndCentre(FieldA, FieldB, GridSize, ForwardFlag);
    lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 2);
    lesson.WaitForEnter();

    GridSize = 16;
    ExpandByTwo(FieldA.Re, GridSize);
    ExpandByTwo(FieldA.Im, GridSize);
    FieldB = FieldA;
    KeepEvenSamples(FieldB.Re, GridSize);
    KeepEvenSamples(FieldB.Im, GridSize);
    lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 3);
    lesson.WaitForEnter();

    FieldB = FieldA;
    SincReconstruct(FieldB.Re, GridSize);
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) FieldB.Im[i][j] = Extended(0);
    lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 4);
    lesson.WaitForEnter();
}

}  // namespace

void SamplingDemo2D1(Lesson& lesson) { RunSamplingDemo(lesson, Pattern::AlongFirstIndex); }

void SamplingDemo2D2(Lesson& lesson) { RunSamplingDemo(lesson, Pattern::AlongBothIndices); }
