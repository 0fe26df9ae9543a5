/*
 * Runs two passes over a 16 x 16 alternating grating, the second with 2 added. Each pass shows the
 * grating beside its centred spectrum, repeats that with 12 added, masks the spectrum and
 * transforms it back. The steps share FieldA and FieldB and overwrite what earlier ones left, so
 * their order matters.
 */
#include <cmath>
#include <cstdint>

#include "common/sinc.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/centring.h"
#include "demos/index_table.h"

// NOLINTNEXTLINE(readability-function-cognitive-complexity): the lesson's steps, in order, in one procedure
void AmplitudeFilter(Lesson& lesson) {
    Field& FieldA = lesson.FieldA;
    Field& FieldB = lesson.FieldB;
    std::int16_t& GridSize = lesson.GridSize;
    // The mask: the block [8 - h ... 7 + h] in both indices, stopped (0, the
    // rest 1) or passed (1, the rest 0).
    const std::int16_t h = lesson.BlockHalfWidth();
    // A half width of 0 gives first 8 and last 7: the block loop does not run and the whole mask
    // is `rest`. A half width of 2 gives 6 to 9.
    const auto first = static_cast<std::int16_t>(8 - h);
    const auto last = static_cast<std::int16_t>(7 + h);
    const Extended block = lesson.MaskPasses() ? Extended(1) : Extended(0);
    const Extended rest = lesson.MaskPasses() ? Extended(0) : Extended(1);
    GridSize = 16;
    const IndexTable cosine(GridSize, [](int k) { return Cos(k * Pi); });
    for (std::int16_t p = 0; p <= 1; ++p) {
        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) {
                FieldA.Re[i][j] = cosine(i) + cosine(j) + 2 * p;
                FieldA.Im[i][j] = Extended(0);
            }
        TransformAndCentre(FieldA, FieldB, GridSize, ForwardFlag);
        lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 4 * p + 1);
        lesson.SkipLine();

        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) FieldA.Re[i][j] = FieldA.Re[i][j] + Extended(12);
        TransformAndCentre(FieldA, FieldB, GridSize, ForwardFlag);
        lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 4 * p + 2);
        lesson.SkipLine();

        // The transform worked on a copy, so FieldA.Im is free to hold the mask.
        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) FieldA.Im[i][j] = rest;
        for (std::int16_t i = first; i <= last; ++i)
            for (std::int16_t j = first; j <= last; ++j) FieldA.Im[i][j] = block;
        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) {
                FieldB.Re[i][j] = Extended(FieldB.Re[i][j]) * FieldA.Im[i][j];
                FieldB.Im[i][j] = Extended(FieldB.Im[i][j]) * FieldA.Im[i][j];
            }
        // The mask is passed as both parts because FieldA.Re still holds the raised grating.
        lesson.ShowMagnitudePair(FieldA.Im, FieldA.Im, FieldB.Re, FieldB.Im, 4 * p + 3);
        lesson.SkipLine();

        // The spectrum goes in still centred: a shift by half the size changes only signs in the
        // image, not magnitudes.
        TransformAndCentre(FieldB, FieldA, GridSize, InverseFlag);
        lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 4 * p + 4);
        lesson.SkipLine();
    }
}
