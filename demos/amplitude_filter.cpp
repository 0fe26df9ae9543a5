#include <cmath>
#include <cstdint>

#include "common/sinc.h"
#include "demos/captions.h"
#include "demos/demos.h"
#include "demos/workspace.h"
#include "display/display.h"
#include "text/console.h"

// NOLINTNEXTLINE(readability-function-cognitive-complexity): the lesson's steps, in order, in one procedure
void AmplitudeFilter() {
    GridSize = 16;
    const IndexTable cosine(GridSize, [](int k) { return Cos(k * Pi); });
    for (std::int16_t p = 0; p <= 1; ++p) {
        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) {
                FieldA.Re[i][j] = cosine(i) + cosine(j) + 2 * p;
                FieldA.Im[i][j] = Extended(0);
            }
        TransformAndCentre(FieldA, FieldB, GridSize, 0);
        ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
        CaptionScreen(Demonstration::AmplitudeFilter, 4 * p + 1);
        text::SkipLine();

        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) FieldA.Re[i][j] = FieldA.Re[i][j] + Extended(12);
        TransformAndCentre(FieldA, FieldB, GridSize, 0);
        ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
        CaptionScreen(Demonstration::AmplitudeFilter, 4 * p + 2);
        text::SkipLine();

        // The mask: ones, with the 2 x 2 block around zero frequency blocked.
        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) FieldA.Im[i][j] = Extended(1);
        for (std::int16_t i = 7; i <= 8; ++i)
            for (std::int16_t j = 7; j <= 8; ++j) FieldA.Im[i][j] = Extended(0);
        for (std::int16_t i = 0; i < GridSize; ++i)
            for (std::int16_t j = 0; j < GridSize; ++j) {
                FieldB.Re[i][j] = Extended(FieldB.Re[i][j]) * FieldA.Im[i][j];
                FieldB.Im[i][j] = Extended(FieldB.Im[i][j]) * FieldA.Im[i][j];
            }
        ShowMagnitudePair(FieldA.Im, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
        CaptionScreen(Demonstration::AmplitudeFilter, 4 * p + 3);
        text::SkipLine();

        TransformAndCentre(FieldB, FieldA, GridSize, 1);
        ShowMagnitudePair(FieldA.Re, FieldA.Im, FieldB.Re, FieldB.Im, GridSize);
        CaptionScreen(Demonstration::AmplitudeFilter, 4 * p + 4);
        text::SkipLine();
    }
}
