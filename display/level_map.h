// The level rule of the display and its fast form, open to the tests.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/real.h"

namespace level_map {

// The scale of one image: its range and the step of one level, in Extended.
struct Scale {
    Extended min;
    Extended max;
    Extended step;  // 0 for a flat image
};

// The step (max - min) / 15, or 0 when it is below a hundredth of the minimum.
Scale ScaleOf(Extended min, Extended max);

// The level rule: 0 or 15 for a flat image, else (v - min) / step cut toward
// zero, for min <= v <= max.
std::int16_t LevelOf(Extended v, const Scale& scale);

// The same levels for the Real values of an image, from the image's 16
// thresholds: threshold m is the least Real whose level is m or more, found
// once per image, so that a cell takes four comparisons of doubles instead of
// a subtraction and a division in Extended. Plain form: LevelOf for every
// cell; LevelThresholds tests (edge cases of the rule, every screen's images
// and seeded random ones) prove them equal.
class Thresholds {
public:
    explicit Thresholds(const Scale& scale);
    // The level of a Real given as its double.
    std::int16_t LevelOfDouble(double v) const {
        if (flatLevel_ >= 0) return flatLevel_;
        // The thresholds at or below v (level 0's always), counted two at a
        // time without a branch: each comparison that holds gives -1.
        using Pair = double __attribute__((vector_size(16)));
        using Counts = long long __attribute__((vector_size(16)));
        const Pair value = {v, v};
        Counts count = {0, 0};
        for (std::size_t k = 0; k < 16; k += 2) {
            Pair least;
            std::memcpy(&least, &least_[k], sizeof least);
            count += value >= least;
        }
        return static_cast<std::int16_t>(-(count[0] + count[1]) - 1);
    }
    // The least value of each level (level 0: minus infinity; a level that no
    // value of the range reaches: plus infinity).
    const std::array<double, 16>& Least() const { return least_; }

private:
    std::array<double, 16> least_{};
    std::int16_t flatLevel_ = -1;  // the level of every cell of a flat image
};

// The legend's text for a value: its fixed-point text with two decimals in a
// field of five. Values whose hundredths are plainly on one side of a half
// are formed directly from their binary form; the rest, and large values,
// through the general conversion. Plain form: FixedText(value, 5, 2);
// LegendLabel tests (every screen's labels, halves and near-halves, seeded
// random values) prove them equal.
std::string Label(Extended value);

}  // namespace level_map
