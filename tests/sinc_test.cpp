#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/sinc.h"

namespace {

bool SameBits(Extended a, Extended b) { return BitsOf(a) == BitsOf(b); }

// The remembered values are Sinc's, bit for bit: for the arguments of the 1-D
// demonstration's sums (met again and again), for arguments that share a slot
// of the table and take turns in it, and for zero of both signs.
TEST(Sinc, RememberedIsSinc) {
    std::vector<Extended> arguments = {Extended(0.0), Extended(-0.0)};
    for (int intermediate : {10, 150, 200})
        for (int step : {1, 2, 7}) {
            const Extended scale = intermediate * step;
            for (int i = 0; i < intermediate; ++i)
                for (int l = 0; l < intermediate / step; ++l)
                    arguments.push_back((intermediate * ((Extended(i) + 0.5) / scale) - l) * Pi);
        }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> uniform(-700.0, 700.0);
    for (int k = 0; k < 20000; ++k) arguments.push_back(uniform(random));
    // Twice over, so that many are taken from the table the second time.
    for (int pass = 0; pass < 2; ++pass)
        for (const Extended x : arguments) ASSERT_TRUE(SameBits(RememberedSinc(x), Sinc(x))) << static_cast<double>(x);
}

}  // namespace
