#include "display/display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "common/fixed_text.h"
#include "common/pc_colours.h"
#include "common/plain_forms.h"
#include "display/layout.h"
#include "display/level_map.h"
#include "graph/graph.h"
#include "graph/screen.h"

namespace level_map {

Scale ScaleOf(Extended min, Extended max) {
    Extended step = (max - min) / 15;
    // Flat when the range is small against the minimum (never for a minimum of 0 or below).
    if (step < Hundredth * min) step = 0;
    return {min, max, step};
}

std::int16_t LevelOf(Extended v, const Scale& s) {
    if (s.step == 0) return s.max == 0 ? 0 : 15;
    const Extended quotient = (v - s.min) / s.step;
    return static_cast<std::int16_t>(Truncate(quotient));  // cut toward zero; it is never negative
}

namespace {

// The Reals in order as whole numbers: a Real is a double whose 13 lowest
// significand bits are zero, so its magnitude's bits without them count the
// Reals (and the doubles of that form between them) upwards, with the sign
// in front.
std::int64_t KeyOf(double v) {
    const auto bits = __builtin_bit_cast(std::uint64_t, v);
    const auto magnitude = static_cast<std::int64_t>((bits & ~(std::uint64_t{1} << 63)) >> 13);
    return (bits >> 63) != 0 ? -magnitude : magnitude;
}

double DoubleOfKey(std::int64_t key) {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(key < 0 ? -key : key) << 13;
    return __builtin_bit_cast(double, magnitude | (key < 0 ? std::uint64_t{1} << 63 : 0));
}

// The level of the Real of each key, for a scale that is not flat.
class LevelOfKey {
public:
    explicit LevelOfKey(const Scale& scale) : scale_(scale) {}
    std::int16_t operator()(std::int64_t key) const { return LevelOf(Extended(DoubleOfKey(key)), scale_); }

private:
    const Scale& scale_;
};

// Narrows the bounds from guess, which lies between them: steps of 1, 2, 4...
// away from it, toward the bound on the other side of level m's boundary,
// until one crosses the boundary or reaches that bound.
void Gallop(const LevelOfKey& levelAt, std::int16_t m, std::int64_t guess, std::int64_t& below,
            std::int64_t& atOrAbove) {
    if (levelAt(guess) >= m) {
        atOrAbove = guess;
        for (std::int64_t d = 1; guess - d > below; d *= 2) {
            if (levelAt(guess - d) < m) {
                below = guess - d;
                return;
            }
            atOrAbove = guess - d;
        }
    } else {
        below = guess;
        for (std::int64_t d = 1; guess + d < atOrAbove; d *= 2) {
            if (levelAt(guess + d) >= m) {
                atOrAbove = guess + d;
                return;
            }
            below = guess + d;
        }
    }
}

// The least key at level m or higher, of those above `below` (a key under
// level m) up to `atOrAbove` (a key at level m or higher).
std::int64_t LeastKeyOfLevel(const LevelOfKey& levelAt, const Scale& scale, std::int16_t m, std::int64_t below,
                             std::int64_t atOrAbove) {
    std::int64_t guess = KeyOf(Real(scale.min + m * scale.step).ToDouble());
    if (guess <= below) guess = below + 1;
    if (guess > atOrAbove) guess = atOrAbove;
    Gallop(levelAt, m, guess, below, atOrAbove);
    while (atOrAbove - below > 1) {
        const std::int64_t middle = below + (atOrAbove - below) / 2;
        if (levelAt(middle) >= m) atOrAbove = middle;
        else below = middle;
    }
    return atOrAbove;
}

}  // namespace

// The level rule is a step function of the value that never goes down, so
// threshold m is found by a search over the keys between min and max, which
// starts at the Real nearest min + m * step: the boundary is one or two keys
// from there, since Real's 40 bits are far coarser than Extended's 64.
Thresholds::Thresholds(const Scale& scale) {
    if (scale.step == 0) {
        flatLevel_ = LevelOf(Extended(0), scale);
        return;
    }
    const LevelOfKey levelAt(scale);
    const std::int64_t lowest = KeyOf(static_cast<double>(scale.min));  // level 0
    const std::int64_t highest = KeyOf(static_cast<double>(scale.max));
    const std::int16_t top = levelAt(highest);
    least_[0] = -std::numeric_limits<double>::infinity();
    for (std::int16_t m = 1; m <= 15; ++m) {
        double& least = least_[static_cast<std::size_t>(m)];
        if (top < m) least = std::numeric_limits<double>::infinity();  // a level no value reaches
        else least = DoubleOfKey(LeastKeyOfLevel(levelAt, scale, m, lowest, highest));
    }
}

namespace {

using U128 = unsigned __int128;

// The short path of Label for |value| from 2^-20 up to below 2^20: there
// 100 |value| = significand * 100 / 2^shift with 44 <= shift <= 83, exactly.
// The general conversion first takes the value to 18 significant digits,
// which moves 100 |value| by less than 10^-9, then rounds the hundredths half
// up; so unless the fraction of 100 |value| lies within 2^-29 of a half (and
// is not exactly a half, which 18 digits hold exactly), the count of
// hundredths is 100 |value| rounded half up. False where that does not hold.
bool ShortLabel(Extended value, std::string& out) {
    const X87Bits bits = BitsOf(value);
    const bool negative = (bits.signExponent & 0x8000) != 0;
    const int field = bits.signExponent & 0x7fff;
    if (field == 0 || (bits.significand >> 63) == 0) return false;  // zero, denormals, invalid: general path
    const int power = field - 16383;                                // value in [2^power, 2^(power + 1))
    std::uint64_t hundredths;
    if (power < -20) {
        hundredths = 0;
    } else if (power < 20) {
        const int shift = 63 - power;
        const U128 scaled = static_cast<U128>(bits.significand) * 100u;
        const auto whole = static_cast<std::uint64_t>(scaled >> shift);
        const U128 fraction = scaled & ((static_cast<U128>(1) << shift) - 1);
        const U128 half = static_cast<U128>(1) << (shift - 1);
        const U128 margin = static_cast<U128>(1) << (shift - 29);
        const U128 distance = fraction > half ? fraction - half : half - fraction;
        if (distance != 0 && distance <= margin) return false;
        hundredths = whole + (fraction >= half ? 1 : 0);
    } else {
        return false;
    }
    // Sign, whole part, point, two decimals, right-aligned in five.
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    std::uint64_t v = hundredths;
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative) *--p = '-';
    while (end - p < 5) *--p = ' ';
    out.assign(p, end);
    return true;
}

}  // namespace

std::string Label(Extended value) {
    std::string text;
    if (ShortLabel(value, text)) return text;
    return FixedText(value, 5, 2);
}

}  // namespace level_map

namespace {

using level_map::Scale;

// The colour of each level, as a palette index.
std::array<std::uint8_t, 16> LevelColours() {
    std::array<std::uint8_t, 16> colours{};
    for (std::int16_t m = 0; m < 16; ++m)
        colours[static_cast<std::size_t>(m)] = static_cast<std::uint8_t>(GreyLevelColour(m));
    return colours;
}

// A bar in the current fill over a rectangle of the layout.
void BarOver(const layout::Rect& r) {
    Bar(static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.right),
        static_cast<std::int16_t>(r.bottom));
}

// The working images as doubles, which every Real is exactly, element [i][j]
// at i * n + j.
using Values = std::array<double, GridMax * GridMax>;

// The scales of the working images L and R, of n x n elements. The range
// scan is on the doubles, so that the comparisons are those of Extended; the
// first element replaces the values beyond any Real.
std::pair<Scale, Scale> ScalesOf(const Values& L, const Values& R, std::int16_t n) {
    const int count = n * n;
    const double Beyond = 1e300;
    double maxL = -Beyond, minL = Beyond;
    double maxR = -Beyond, minR = Beyond;
    for (int k = 0; k < count; ++k) {
        const double l = L[static_cast<std::size_t>(k)];
        if (l > maxL) maxL = l;
        if (l < minL) minL = l;
        const double r = R[static_cast<std::size_t>(k)];
        if (r > maxR) maxR = r;
        if (r < minR) minR = r;
    }
    return {level_map::ScaleOf(minL, maxL), level_map::ScaleOf(minR, maxR)};
}

// The text of label m as drawn, kept for the readout (cut to the room there,
// which no value of a Real's range needs).
void KeepLabel(graph::ReadoutImage& image, int m, const std::string& text) {
    auto& kept = image.labels[static_cast<std::size_t>(m)];
    const std::size_t length = std::min(text.size(), kept.size() - 1);
    std::memcpy(kept.data(), text.data(), length);
    kept[length] = '\0';
}

// The legend: a swatch of each level's colour, and for each image the value
// at which the level begins.
void DrawLegend(const Scale& left, const Scale& right, bool plain, graph::Readout& readout) {
    SetTextStyle(DefaultFont, VertDir, 1);
    // The band is blacked out across the whole width and down to the bottom of
    // the screen: the last label reaches x = 615, and labels of six or seven
    // characters run below y = 349, so a narrower band would leave digits of
    // the previous screen beside them.
    SetFillStyle(SolidFill, 0);
    BarOver(layout::LegendBand);
    // Label m of an image: the value at which its level m begins, as vertical
    // text at size 1 (the style just set), its characters set eight pixels at
    // a time. Plain form: OutTextXY, dot by dot.
    const auto label = [plain, &readout](std::int16_t m, int side, const Scale& scale) {
        const Extended value = scale.min + m * scale.step;
        const auto x = static_cast<std::int16_t>(layout::LabelLeft(m));
        const auto y = static_cast<std::int16_t>(layout::LabelTop(side));
        const std::string text = plain ? FixedText(value, 5, 2) : level_map::Label(value);
        if (plain) OutTextXY(x, y, text);
        else graph::VerticalText(x, y, text);
        KeepLabel(readout.image[static_cast<std::size_t>(side)], m, text);
    };
    for (std::int16_t m = 0; m <= 15; ++m) {
        SetFillStyle(SolidFill, GreyLevelColour(m));
        BarOver(layout::Swatch(m));
        const layout::Rect swatch = layout::Swatch(m);
        readout.swatch[static_cast<std::size_t>(m)] = {swatch.left, swatch.top, swatch.right, swatch.bottom};
        label(m, 0, left);
        label(m, 1, right);
    }
}

// The least value of each level of an image, for the readout. A flat image's
// cells are all at one level: minus infinity up to it, plus infinity above.
void KeepLeast(graph::ReadoutImage& image, const Scale& scale, const level_map::Thresholds& levels) {
    if (scale.step != 0) {
        image.least = levels.Least();
        return;
    }
    const std::int16_t flatLevel = level_map::LevelOf(Extended(0), scale);
    for (int m = 0; m < 16; ++m)
        image.least[static_cast<std::size_t>(m)] =
            m <= flatLevel ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// What the readout keeps of image `side` besides its levels, labels and
// least values: its name, size, place and values.
void KeepImage(graph::ReadoutImage& image, int side, const Values& values, std::int16_t n, const Scale& scale) {
    std::memcpy(image.name, side == 0 ? "left" : "right", side == 0 ? 5 : 6);
    image.n = n;
    image.left = layout::ImageLeft(side);
    image.top = layout::ImageTop;
    image.cell = layout::ImageSide / n;
    image.flat = scale.step == 0;
    std::copy_n(values.begin(), n * n, image.values.begin());
}

// The level maps of L and R as bars, a cell of each in turn.
void DrawMapsPlain(const Values& L, const Values& R, std::int16_t n, const Scale& left, const Scale& right,
                   graph::Readout& readout) {
    const auto h = static_cast<std::int16_t>(layout::ImageSide / n);
    const int leftX = layout::ImageLeft(0), rightX = layout::ImageLeft(1), top = layout::ImageTop;
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            const std::size_t k = static_cast<std::size_t>(i * n + j);
            const std::int16_t leftLevel = level_map::LevelOf(L[k], left);
            const std::int16_t rightLevel = level_map::LevelOf(R[k], right);
            readout.image[0].levels[k] = static_cast<std::uint8_t>(leftLevel);
            readout.image[1].levels[k] = static_cast<std::uint8_t>(rightLevel);
            SetFillStyle(SolidFill, GreyLevelColour(leftLevel));
            BarOver({leftX + i * h, top + j * h, leftX + (i + 1) * h - 1, top + (j + 1) * h - 1});
            SetFillStyle(SolidFill, GreyLevelColour(rightLevel));
            BarOver({rightX + i * h, top + j * h, rightX + (i + 1) * h - 1, top + (j + 1) * h - 1});
        }
}

// The levels from each image's thresholds, and each map drawn whole: the
// cells of the two maps do not overlap, so drawing all of the left map
// before the right one gives the frame of the interleaved bars. Plain
// form: DrawMapsPlain; DisplayFastPaths tests prove them equal.
void DrawMaps(const Values& L, const Values& R, std::int16_t n, const Scale& left, const Scale& right,
              graph::Readout& readout) {
    const auto h = static_cast<std::int16_t>(layout::ImageSide / n);
    const int leftX = layout::ImageLeft(0), rightX = layout::ImageLeft(1), top = layout::ImageTop;
    const int count = n * n;
    static const std::array<std::uint8_t, 16> colourOf = LevelColours();
    const level_map::Thresholds leftLevels(left), rightLevels(right);
    std::array<std::uint8_t, GridMax * GridMax> leftColours, rightColours;
    auto& leftKept = readout.image[0].levels;
    auto& rightKept = readout.image[1].levels;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        leftKept[k] = static_cast<std::uint8_t>(leftLevels.LevelOfDouble(L[k]));
        rightKept[k] = static_cast<std::uint8_t>(rightLevels.LevelOfDouble(R[k]));
        leftColours[k] = colourOf[leftKept[k]];
        rightColours[k] = colourOf[rightKept[k]];
    }
    KeepLeast(readout.image[0], left, leftLevels);
    KeepLeast(readout.image[1], right, rightLevels);
    const auto cells = static_cast<std::size_t>(count);
    graph::BarCells(leftX, top, h, h, n, n, std::span(leftColours).first(cells));
    graph::BarCells(rightX, top, h, h, n, n, std::span(rightColours).first(cells));
    SetFillStyle(SolidFill, rightColours[cells - 1]);  // the fill of the last cell drawn
}

// Draws the working images L and R with their legend.
void DrawPair(const Values& L, const Values& R, std::int16_t n) {
    const auto [left, right] = ScalesOf(L, R, n);
    const bool plain = plain_forms::On();
    // What the frame is drawn from, handed on to the graphics layer as one block.
    graph::Readout readout = graph::NoReadout();
    readout.images = 2;
    KeepImage(readout.image[0], 0, L, n, left);
    KeepImage(readout.image[1], 1, R, n, right);
    DrawLegend(left, right, plain, readout);
    if (plain) {
        DrawMapsPlain(L, R, n, left, right, readout);
        KeepLeast(readout.image[0], left, level_map::Thresholds(left));
        KeepLeast(readout.image[1], right, level_map::Thresholds(right));
    } else {
        DrawMaps(L, R, n, left, right, readout);
    }
    graph::SetReadout(readout);
}

// |re + i im| in Extended, rounded to a Real, as a double; the parts are
// Reals as doubles.
inline double Magnitude(double re, double im) {
    const Extended r = re, i = im;
    return Real(Sqrt(r * r + i * i)).ToDouble();
}

// The magnitudes along one column of a field, one element at a time. A zero
// element (both parts zero: the magnitude is zero) and an element equal to the
// one before it take no square root: almost half the elements of the
// program's spectra are zero, and its patterns repeat along columns. Plain
// form: every magnitude computed afresh; DisplayFastPaths tests prove them
// equal.
class ColumnMagnitudes {
public:
    double Next(double re, double im) {
        if (re != lastRe_ || im != lastIm_) {
            lastRe_ = re;
            lastIm_ = im;
            last_ = re == 0 && im == 0 ? 0.0 : Magnitude(re, im);
        }
        return last_;
    }

private:
    // Not a number at first: unequal to every part.
    double lastRe_ = std::numeric_limits<double>::quiet_NaN(), lastIm_ = 0;
    double last_ = 0;
};

bool SizeInRange(std::int16_t n) { return n >= 1 && n <= GridMax; }

}  // namespace

std::int16_t GreyLevelColour(std::int16_t level) {
    const auto& colours = pc_colours::LevelIndex;
    if (level < 0) return static_cast<std::int16_t>(colours[0]);
    if (level > 15) return static_cast<std::int16_t>(colours[15]);
    return static_cast<std::int16_t>(colours[static_cast<std::size_t>(level)]);
}

void ShowRealPair(const Grid& left, const Grid& right, std::int16_t n) {
    if (!SizeInRange(n)) return;
    Values L, R;
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            L[static_cast<std::size_t>(i * n + j)] = left[i][j].ToDouble();
            R[static_cast<std::size_t>(i * n + j)] = right[i][j].ToDouble();
        }
    DrawPair(L, R, n);
}

void ShowMagnitudePair(const Grid& leftRe, const Grid& leftIm, const Grid& rightRe, const Grid& rightIm,
                       std::int16_t n) {
    if (!SizeInRange(n)) return;
    Values L, R;
    const bool plain = plain_forms::On();
    for (std::int16_t i = 0; i < n; ++i) {
        ColumnMagnitudes left, right;
        for (std::int16_t j = 0; j < n; ++j) {
            const auto k = static_cast<std::size_t>(i * n + j);
            const double lr = leftRe[i][j].ToDouble(), li = leftIm[i][j].ToDouble();
            const double rr = rightRe[i][j].ToDouble(), ri = rightIm[i][j].ToDouble();
            L[k] = plain ? Magnitude(lr, li) : left.Next(lr, li);
            R[k] = plain ? Magnitude(rr, ri) : right.Next(rr, ri);
        }
    }
    DrawPair(L, R, n);
}
