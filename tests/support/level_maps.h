// Expected level maps of a screen, checked cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/screen_reading.h"

namespace support {

// The expected level of cell [i][j], or AtTheTop for a maximum that lies at
// level 14 or 15 depending on the last bits of the arithmetic.
constexpr int AtTheTop = 99;
using LevelMap = std::function<int(int i, int j)>;

inline testing::AssertionResult ImageIs(const Frame& f, int side, int n, const LevelMap& want) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int got = CellLevel(f, side, n, i, j);
            const int w = want(i, j);
            const bool ok = w == AtTheTop ? (got == 14 || got == 15) : got == w;
            if (!ok)
                return testing::AssertionFailure() << (side == 0 ? "left" : "right") << " cell [" << i << "][" << j
                                                   << "] is at level " << got << ", not " << w;
        }
    return testing::AssertionSuccess();
}

}  // namespace support
