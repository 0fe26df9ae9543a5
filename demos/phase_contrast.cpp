#include <cmath>
#include <cstdint>

#include "common/sinc.h"
#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/workspace.h"
#include "display/display.h"
#include "text/console.h"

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
            re[i][j] = cosine(j + 1) + 2;
            im[i][j] = cosine(j) + 2;
        }
}

void PhaseContrast() {
    MakePhaseObject(FieldA.Re, FieldA.Im, GridSize);

    ShowRealPair(FieldA.Re, FieldA.Im, GridSize);
    CaptionScreen(Demonstration::PhaseContrast, 1);
    text::SkipLine();

    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) {
            FieldB.Re[i][j] = Extended(0);
            FieldB.Im[i][j] = Extended(0);
        }
    ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
    CaptionScreen(Demonstration::PhaseContrast, 2);
    text::SkipLine();

    FieldB = FieldA;
    for (std::int16_t i = 0; i < GridSize; ++i)
        for (std::int16_t j = 0; j < GridSize; ++j) FieldB.Im[i][j] = FieldB.Im[i][j] + Extended(2);

    ShowRealPair(FieldB.Re, FieldB.Im, GridSize);
    CaptionScreen(Demonstration::PhaseContrast, 3);
    text::SkipLine();
    ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
    CaptionScreen(Demonstration::PhaseContrast, 4);
    text::SkipLine();
}
