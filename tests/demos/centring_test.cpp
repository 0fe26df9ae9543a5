/*
 * Checks the quadrant exchange that centres a spectrum, first alone on numbered grids and then as
 * the last step of a combined call. The expected position of each element is computed by modular
 * arithmetic and compared over the whole 16 x 16 grid, so a stray write outside the requested size
 * shows up too. The combined call is held to the same steps done one by one on random fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "demos/centring.h"
#include "transform/fft.h"

namespace {

struct Pair {
    Grid re, im;
};

// Gives each element a value of its own: re runs from 0 to 255 and im from -1000 to -1255. At
// (1,2) they are 18 and -1018, so a misplaced element or a mix-up of the two parts cannot go
// unnoticed.
Pair Numbered() {
    Pair f;
    for (int p = 0; p < 16; ++p)
        for (int q = 0; q < 16; ++q) {
            f.re[p][q] = p * 16 + q;
            f.im[p][q] = -(p * 16 + q) - 1000;
        }
    return f;
}

Extended At(const Grid& g, int p, int q) { return g[p][q]; }

class CentreQuadrantsEven : public testing::TestWithParam<int> {};

TEST_P(CentreQuadrantsEven, MovesEveryElementByHalfAlongBothIndices) {
    const int n = GetParam(), h = n / 2;
    const Pair in = Numbered();
    Pair f = in;
    CentreQuadrants(f.re, f.im, static_cast<std::int16_t>(n));
    for (int p = 0; p < 16; ++p)
        for (int q = 0; q < 16; ++q) {
            const bool inside = p < n && q < n;
            // Source index of what should now lie at (p, q). With n = 8 and h = 4, row 1 comes
            // from row 5 and row 6 from (6 + 4) % 8 = 2; outside n the element stays put.
            const int sp = inside ? (p + h) % n : p, sq = inside ? (q + h) % n : q;
            ASSERT_EQ(At(f.re, p, q), At(in.re, sp, sq)) << p << "," << q;
            ASSERT_EQ(At(f.im, p, q), At(in.im, sp, sq)) << p << "," << q;
        }
    // Two shifts by h add up to n, which is no shift at all modulo n; this holds for even sizes.
    CentreQuadrants(f.re, f.im, static_cast<std::int16_t>(n));  // twice: back as it was
    for (int p = 0; p < 16; ++p)
        for (int q = 0; q < 16; ++q) ASSERT_EQ(At(f.re, p, q), At(in.re, p, q));
}

INSTANTIATE_TEST_SUITE_P(Demos, CentreQuadrantsEven, testing::Values(2, 8, 16));

TEST(CentreQuadrants, OddSizeLeavesTheLastRowAndColumn) {
    const Pair in = Numbered();
    Pair f = in;
    CentreQuadrants(f.re, f.im, 7);  // h = 3: the first six rows and columns are exchanged
    for (int p = 0; p < 16; ++p)
        for (int q = 0; q < 16; ++q) {
            const bool moved = p < 6 && q < 6;
            // The modulus is 2h = 6, not 7: row 1 comes from row 4, row 5 from row 2, and row 6
            // keeps its own.
            const int sp = moved ? (p + 3) % 6 : p, sq = moved ? (q + 3) % 6 : q;
            ASSERT_EQ(At(f.re, p, q), At(in.re, sp, sq)) << p << "," << q;
            ASSERT_EQ(At(f.im, p, q), At(in.im, sp, sq)) << p << "," << q;
        }
}

TEST(CentreQuadrants, TinyAndOversizedCountsChangeNothing) {
    // Half of 0 or 1 is zero in integer division, 17 exceeds the grid's 16 rows, and -3 is no size
    // at all.
    for (int n : {0, 1, 17, -3}) {
        const Pair in = Numbered();
        Pair f = in;
        CentreQuadrants(f.re, f.im, static_cast<std::int16_t>(n));
        for (int p = 0; p < 16; ++p)
            for (int q = 0; q < 16; ++q) ASSERT_EQ(At(f.re, p, q), At(in.re, p, q)) << n;
    }
}

// The copy, the transform and the centring, as the demonstrations spell them
// out, give the very bytes TransformAndCentre leaves in the field it writes,
// over the whole grid (what lay there before is gone), and the field it reads
// stays as it was: forward at both sizes and the inverse.
TEST(TransformAndCentre, IsTheCopyTheTransformAndTheCentring) {
    struct Case {
        std::int16_t n, flag;
    };
    // Compares stored bytes, which is stricter than comparing values: two zeros stored differently
    // would count as a difference.
    const auto same = [](const Field& a, const Field& b) { return std::memcmp(&a, &b, sizeof(Field)) == 0; };
    std::mt19937 random(23);
    std::uniform_real_distribution<double> uniform(-50.0, 50.0);
    const auto randomField = [&] {
        Field f;
        for (int p = 0; p < 16; ++p)
            for (int q = 0; q < 16; ++q) {
                f.Re[p][q] = uniform(random);
                f.Im[p][q] = uniform(random);
            }
        return f;
    };
    for (const Case c : {Case{8, ForwardFlag}, Case{16, ForwardFlag}, Case{16, InverseFlag}}) {
        const Field from = randomField();
        // The reference works in place on a copy, so the transform has to come before the
        // centring, and from stays intact for the comparison of the source.
        Field want = from;
        Fft2D(want.Re, want.Im, c.n, c.n, c.flag);
        CentreQuadrants(want.Re, want.Im, c.n);
        const Field source = from;
        // Filled with other random values, so that any cell the call fails to write differs from
        // the reference.
        Field into = randomField();
        TransformAndCentre(source, into, c.n, c.flag);
        EXPECT_TRUE(same(into, want)) << "n " << c.n << ", flag " << c.flag;
        EXPECT_TRUE(same(source, from)) << "n " << c.n << ", flag " << c.flag;
    }
}

}  // namespace
