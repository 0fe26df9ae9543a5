/*
 * Draws an object whose two kinds of cell differ in phase but not in magnitude, then adds a
 * constant to the imaginary part, which parts their magnitudes unless it is 0. FieldA keeps the
 * object through all four screens; FieldB is first blank, then the shifted copy.
 */
#include <cmath>
#include <cstdint>

#include "common/sinc.h"
#include "demos/demos.h"
#include "demos/lesson.h"
#include "demos/index_table.h"

void MakePhaseObject(Grid& re, Grid& im, std::int16_t& n) {
    n = 16;
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            re[i][j] = Extended(0);
            im[i][j] = Extended(0);
        }
    // The object: rows of 1 + 3i and 3 + 1i, all of magnitude sqrt(10).
    const IndexTable cosine(n + 1, [](int k) { return Cos(k * Pi); });
    for (std::int16_t i = 4; i <= 11; ++i)
        for (std::int16_t j = 4; j <= 11; ++j) {
            // At j = 4 the cosines are -1 and 1, giving 1 + 3i; at j = 5 they swap.
            re[i][j] = cosine(j + 1) + 2;
            im[i][j] = cosine(j) + 2;
        }
}

void PhaseContrast(Lesson& lesson) {
    Field& FieldA = lesson.FieldA;
    Field& FieldB = lesson.FieldB;
    std::int16_t& GridSize = lesson.GridSize;
    const Extended c = lesson.AddedConstant();
    MakePhaseObject(FieldA.Re, FieldA.Im, GridSize);

    lesson.ShowRealPair(FieldA.Re, FieldA.Im, 1);
    lesson.SkipLine();

    // The workspace outlasts a run, so old values must go.
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) {
            FieldB.Re[i][j] = Extended(0);
            FieldB.Im[i][j] = Extended(0);
        }
    lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 2);
    lesson.SkipLine();

    FieldB = FieldA;
    // The zero background shifts too: c = 2 gives it magnitude 2, and the object sqrt(26) and
    // sqrt(18).
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) FieldB.Im[i][j] = FieldB.Im[i][j] + c;

    lesson.ShowRealPair(FieldB.Re, FieldB.Im, 3);
    lesson.SkipLine();
    lesson.ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, 4);
    lesson.SkipLine();
}
