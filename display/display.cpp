#include "display/display.h"

#include <cmath>
#include <cstring>

#include "common/fixed_text.h"
#include "graph/graph.h"

namespace {

// Range and step of one image, in Extended.
struct Scale {
    Extended min;
    Extended max;
    Extended step;
};

Scale FindStep(Extended min, Extended max) {
    Extended step = (max - min) / 15;
    // Flat when the range is small against the minimum (never for a minimum of 0 or below).
    if (step < Hundredth * min) step = 0;
    return {min, max, step};
}

std::int16_t Level(Extended v, const Scale& s) {
    if (s.step == 0) return s.max == 0 ? 0 : 15;
    const Extended quotient = (v - s.min) / s.step;
    return static_cast<std::int16_t>(Truncate(quotient));  // cut toward zero; it is never negative
}

std::string Label(const Scale& s, std::int16_t m) { return FixedText(s.min + m * s.step, 5, 2); }

// Draws the working images L and R with their legend.
void DrawPair(const Grid& L, const Grid& R, std::int16_t n) {
    // Values beyond any Real, so that the first element replaces them.
    const Extended Beyond = 1e300;
    Extended maxL = -Beyond, minL = Beyond;
    Extended maxR = -Beyond, minR = Beyond;
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            const Extended l = L[i][j];
            if (l > maxL) maxL = l;
            if (l < minL) minL = l;
            const Extended r = R[i][j];
            if (r > maxR) maxR = r;
            if (r < minR) minR = r;
        }
    const Scale left = FindStep(minL, maxL);
    const Scale right = FindStep(minR, maxR);

    SetTextStyle(DefaultFont, VertDir, 1);
    // The band is blacked out across the whole width and down to the bottom of
    // the screen: the last label reaches x = 615, and labels of six or seven
    // characters run below y = 349, so a narrower band would leave digits of
    // the previous screen beside them.
    SetFillStyle(SolidFill, 0);
    Bar(0, 260, 639, 479);
    for (std::int16_t m = 0; m <= 15; ++m) {
        SetFillStyle(SolidFill, GreyLevelColour(m));
        Bar(40 * m, 300, 40 * m + 39, 309);
        OutTextXY(40 * m + 8, 260, Label(left, m));
        OutTextXY(40 * m + 8, 309, Label(right, m));
    }

    const std::int16_t h = 256 / n;
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            SetFillStyle(SolidFill, GreyLevelColour(Level(L[i][j], left)));
            Bar(i * h + 1, j * h + 1, (i + 1) * h, (j + 1) * h);
            SetFillStyle(SolidFill, GreyLevelColour(Level(R[i][j], right)));
            Bar(i * h + 383, j * h + 1, (i + 1) * h + 382, (j + 1) * h);
        }
}

bool SizeInRange(std::int16_t n) { return n >= 1 && n <= GridMax; }

}  // namespace

std::int16_t GreyLevelColour(std::int16_t level) {
    static const std::int16_t colours[16] = {0, 8, 1, 9, 2, 10, 3, 11, 5, 13, 6, 4, 12, 14, 7, 15};
    if (level < 0) return colours[0];
    if (level > 15) return colours[15];
    return colours[level];
}

void ShowRealPair(const Grid& left, const Grid& right, std::int16_t n) {
    if (!SizeInRange(n)) return;
    Grid L, R;
    std::memcpy(L, left, sizeof L);
    std::memcpy(R, right, sizeof R);
    DrawPair(L, R, n);
}

void ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                       std::int16_t n) {
    if (!SizeInRange(n)) return;
    Grid L, R;
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            const Extended lr = leftRe[i][j], li = leftIm[i][j];
            L[i][j] = Sqrt(lr * lr + li * li);
            const Extended rr = rightRe[i][j], ri = rightIm[i][j];
            R[i][j] = Sqrt(rr * rr + ri * ri);
        }
    DrawPair(L, R, n);
}
