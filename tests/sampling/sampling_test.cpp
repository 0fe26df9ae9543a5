#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "common/grid.h"
#include "common/real.h"
#include "common/sinc.h"
#include "sampling/sampling.h"
#include "tests/support/extended_values.h"
#include "tests/support/sinc_reference.h"

namespace {

bool SameBits(Real a, Real b) { return std::memcmp(a.Bytes(), b.Bytes(), 6) == 0; }

struct Board {
    Grid g;
};

bool SameBoard(const Board& x, const Board& y) {
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j)
            if (!SameBits(x.g[i][j], y.g[i][j])) return false;
    return true;
}

void FillRandom(Board& b, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-2.0, 2.0);
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) b.g[i][j] = static_cast<Extended>(dist(gen));
}

void Fill(Board& b, Extended value) {
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) b.g[i][j] = value;
}

// ---- ExpandByTwo and KeepEvenSamples ----

TEST(SamplingTest, ExpandByTwoThenKeepEvenSamples) {
    Board b;
    FillRandom(b, 1u);
    const Board a = b;  // its top-left 8 x 8 square is the pattern A
    const std::int16_t n = 16;
    ExpandByTwo(b.g, n);
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) EXPECT_TRUE(SameBits(b.g[i][j], a.g[i / 2][j / 2])) << i << "," << j;
    KeepEvenSamples(b.g, n);
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) {
            const bool even = i % 2 == 0 && j % 2 == 0;
            const Real want = even ? a.g[i / 2][j / 2] : Real(Extended(0));
            EXPECT_TRUE(SameBits(b.g[i][j], want)) << i << "," << j;
        }
}

// Below 16 the square is expanded from the entry values and everything
// outside it keeps its value.
TEST(SamplingTest, ExpandByTwoSmallSquare) {
    for (std::int16_t n : {1, 2, 5, 8, 15}) {
        Board b;
        FillRandom(b, 2u + n);
        const Board before = b;
        ExpandByTwo(b.g, n);
        for (int i = 0; i < GridMax; ++i)
            for (int j = 0; j < GridMax; ++j) {
                const Real want = i < n && j < n ? before.g[i / 2][j / 2] : before.g[i][j];
                EXPECT_TRUE(SameBits(b.g[i][j], want)) << "n = " << n << " at " << i << "," << j;
            }
    }
}

// The blocks reach n rounded up to even: for even n they tile the square,
// for odd n they reach one beyond it.
TEST(SamplingTest, KeepEvenSamplesSizes) {
    for (std::int16_t n : {1, 2, 3, 7, 8, 15, 16}) {
        Board b;
        FillRandom(b, 20u + n);
        const Board before = b;
        KeepEvenSamples(b.g, n);
        const int reach = n % 2 == 0 ? n : n + 1;
        for (int i = 0; i < GridMax; ++i)
            for (int j = 0; j < GridMax; ++j) {
                const bool zeroed = i < reach && j < reach && (i % 2 == 1 || j % 2 == 1);
                const Real want = zeroed ? Real(Extended(0)) : before.g[i][j];
                EXPECT_TRUE(SameBits(b.g[i][j], want)) << "n = " << n << " at " << i << "," << j;
            }
    }
}

TEST(SamplingTest, KeepEvenSamplesOneStillTreatsABlock) {
    Board b;
    Fill(b, Ext(5.0L));
    KeepEvenSamples(b.g, 1);
    EXPECT_EQ(b.g[0][0].ToDouble(), 5.0);
    EXPECT_EQ(b.g[1][0].ToDouble(), 0.0);
    EXPECT_EQ(b.g[0][1].ToDouble(), 0.0);
    EXPECT_EQ(b.g[1][1].ToDouble(), 0.0);
    EXPECT_EQ(b.g[2][0].ToDouble(), 5.0);
    EXPECT_EQ(b.g[0][2].ToDouble(), 5.0);
}

// ---- SincReconstruct ----

// The one-dimensional weight of a sample d spacings before the output point
// (I + 1/2): sinc(pi (d + 1/2)) = (-1)^d / (pi (d + 1/2)).
Extended Weight(int d) {
    const Extended sign = (d % 2 == 0) ? 1 : -1;
    return sign / (Pi * (Extended(d) + 0.5));
}

TEST(SamplingTest, SincReconstructAllZero) {
    Board b;
    Fill(b, Ext(0.0L));
    SincReconstruct(b.g, 16);
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j) EXPECT_EQ(b.g[i][j].ToDouble(), 0.0) << i << "," << j;
}

struct ValueAt {
    int i;
    int j;
    double value;  // to three decimals
};

TEST(SamplingTest, SincReconstructImpulse) {
    Board b;
    Fill(b, Ext(0.0L));
    b.g[0][0] = Ext(1.0L);
    SincReconstruct(b.g, 16);
    for (const ValueAt& v : {ValueAt{0, 0, 0.405}, ValueAt{1, 0, -0.135}, ValueAt{0, 1, -0.135}, ValueAt{1, 1, 0.045}})
        EXPECT_NEAR(b.g[v.i][v.j].ToDouble(), static_cast<double>(v.value), 0.0005) << v.i << "," << v.j;
    // Everywhere: the product of the two one-dimensional weights.
    for (int i = 0; i < GridMax; ++i)
        for (int j = 0; j < GridMax; ++j)
            EXPECT_NEAR(b.g[i][j].ToDouble(), static_cast<double>(Weight(i) * Weight(j)), 1e-12) << i << "," << j;
}

TEST(SamplingTest, SincReconstructAllOnes) {
    Board b;
    Fill(b, Ext(1.0L));
    SincReconstruct(b.g, 16);
    for (const ValueAt& v : {ValueAt{0, 0, 1.316}, ValueAt{7, 7, 0.922}, ValueAt{8, 8, 1.082}, ValueAt{15, 15, 0.240}})
        EXPECT_NEAR(b.g[v.i][v.j].ToDouble(), static_cast<double>(v.value), 0.0005) << v.i << "," << v.j;
}

// Random samples against the closed form of the interpolation sum; the
// elements outside the square are not written.
TEST(SamplingTest, SincReconstructMatchesInterpolationSum) {
    for (std::int16_t n : {16, 5, 1}) {
        Board b;
        FillRandom(b, 30u + n);
        const Board s = b;
        SincReconstruct(b.g, n);
        for (int i = 0; i < GridMax; ++i)
            for (int j = 0; j < GridMax; ++j) {
                if (i >= n || j >= n) {
                    EXPECT_TRUE(SameBits(b.g[i][j], s.g[i][j])) << "n = " << n << " wrote " << i << "," << j;
                    continue;
                }
                Extended want = 0;
                for (int p = 0; p < n; ++p)
                    for (int q = 0; q < n; ++q)
                        want += static_cast<Extended>(s.g[p][q]) * Weight(i - p) * Weight(j - q);
                EXPECT_NEAR(b.g[i][j].ToDouble(), static_cast<double>(want), 1e-11)
                    << "n = " << n << " at " << i << "," << j;
            }
    }
}

// The tabulated form against the four nested loops that evaluate Sinc for
// every term: the same sums in the same order, so the same bytes.
struct GridCase {
    const char* name;
    void (*fill)(Board&);
};

const GridCase GridCases[] = {
    {"impulse at [0][0]",
     [](Board& b) {
         Fill(b, Ext(0.0L));
         b.g[0][0] = Ext(1.0L);
     }},
    {"impulse at [3][4]",
     [](Board& b) {
         Fill(b, Ext(0.0L));
         b.g[3][4] = Ext(-2.5L);
     }},
    {"all ones", [](Board& b) { Fill(b, Ext(1.0L)); }},
    {"random", [](Board& b) { FillRandom(b, 77u); }},
    {"random, with rows of zeros (passed over)",
     [](Board& b) {
         FillRandom(b, 79u);
         for (int i : {0, 1, 5, 14, 15})
             for (int j = 0; j < GridMax; ++j) b.g[i][j] = Ext(0.0L);
         b.g[7][0] = Ext(0.0L);  // a row that is not all zero
         b.g[8][15] = Ext(0.0L);
     }},
    {"random, large",
     [](Board& b) {
         FillRandom(b, 78u);
         b.g[2][9] = Ext(1.0e6L);
     }},
};

TEST(SamplingTest, SincReconstructBitIdenticalToDirectForm) {
    for (const GridCase& c : GridCases) {
        for (std::int16_t n : {16, 8, 5, 1}) {
            Board fast;
            c.fill(fast);
            Board direct = fast;
            SincReconstruct(fast.g, n);
            SincReconstructDirect(direct.g, n);
            EXPECT_TRUE(SameBoard(fast, direct)) << c.name << ", n = " << n;
        }
    }
}

// A weight that is off by one unit of Extended changes a rounded Real only
// now and then, so the two forms are also compared over many random grids of
// every size, powers of two and others, with magnitudes over several orders.
TEST(SamplingTest, SincReconstructBitIdenticalOnManyRandomGrids) {
    const std::int16_t sizes[] = {16, 15, 13, 12, 11, 10, 9, 7, 6, 5, 3, 2};
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    for (std::int16_t n : sizes) {
        const int grids = n == 16 ? 4 : 6;
        int mismatches = 0;
        for (int k = 0; k < grids; ++k) {
            Board fast;
            for (int i = 0; i < GridMax; ++i)
                for (int j = 0; j < GridMax; ++j) fast.g[i][j] = Extended(std::ldexp(mantissa(gen), exponent(gen)));
            Board direct = fast;
            SincReconstruct(fast.g, n);
            SincReconstructDirect(direct.g, n);
            for (int i = 0; i < GridMax; ++i)
                for (int j = 0; j < GridMax; ++j)
                    if (!SameBits(fast.g[i][j], direct.g[i][j])) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << "n = " << n;
    }
}

// Two samples in one column whose contributions to row I cancel to within the
// precision of a Real: what is left in that row is made of the last bits of
// the Extended weights, so a weight that differs by one unit shows in the
// result. Every row of every size that is no power of two (where n x can
// differ from I + 1/2 in its last bit).
// Four samples at [0][0], [0][1], [1][0] and [1][1], an outer product whose
// contributions cancel along row r and along column c: there the result is
// made of the rounding of the four terms, which depends on the order in which
// they are added (along each row of samples, then the next row).
TEST(SamplingTest, SincReconstructBitIdenticalWhereRowsAndColumnsCancel) {
    int cells = 0;
    for (std::int16_t n : {16, 12, 8, 5}) {
        for (int r = 1; r < n; r += 2) {
            const int c = n - r;
            const Extended u = -Weight(r) / Weight(r - 1);
            const Extended v = -Weight(c) / Weight(c - 1);
            Board fast;
            Fill(fast, Ext(0.0L));
            fast.g[0][0] = Ext(1.0L);
            fast.g[0][1] = v;
            fast.g[1][0] = u;
            fast.g[1][1] = Extended(Real(u)) * Extended(Real(v));
            Board direct = fast;
            SincReconstruct(fast.g, n);
            SincReconstructDirect(direct.g, n);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    if (i != r && j != c) continue;
                    ++cells;
                    EXPECT_TRUE(SameBits(fast.g[i][j], direct.g[i][j])) << "n = " << n << " at " << i << "," << j;
                }
            // The cancellation is real: the crossing is far below its terms.
            EXPECT_LT(std::fabs(direct.g[r][c].ToDouble()),
                      1e-9 * std::fabs(static_cast<double>(Weight(r) * Weight(c))))
                << "n = " << n << " at " << r << "," << c;
        }
    }
    EXPECT_GT(cells, 300);
}

TEST(SamplingTest, SincReconstructBitIdenticalWhereRowsCancel) {
    for (std::int16_t n : {15, 14, 13, 12, 11, 10, 9, 7, 6, 5, 3}) {
        for (int row = 0; row < n; ++row) {
            Board fast;
            Fill(fast, Ext(0.0L));
            fast.g[0][0] = Ext(1.0L);
            fast.g[1][0] = -Weight(row) / Weight(row - 1);
            Board direct = fast;
            SincReconstruct(fast.g, n);
            SincReconstructDirect(direct.g, n);
            for (int j = 0; j < n; ++j)
                EXPECT_TRUE(SameBits(fast.g[row][j], direct.g[row][j])) << "n = " << n << " at " << row << "," << j;
            // The cancellation is real: the row is far below its two terms.
            EXPECT_LT(std::fabs(direct.g[row][0].ToDouble()),
                      1e-9 * std::fabs(static_cast<double>(Weight(row) * Weight(0))))
                << "n = " << n << ", row " << row;
        }
    }
}

TEST(SamplingTest, InvalidCountsChangeNothing) {
    for (std::int16_t n : {0, -1, -16, 17, 32, 32767, -32768}) {
        Board b;
        FillRandom(b, 5u);
        const Board before = b;
        ExpandByTwo(b.g, n);
        EXPECT_TRUE(SameBoard(b, before)) << "ExpandByTwo, n = " << n;
        KeepEvenSamples(b.g, n);
        EXPECT_TRUE(SameBoard(b, before)) << "KeepEvenSamples, n = " << n;
        SincReconstruct(b.g, n);
        EXPECT_TRUE(SameBoard(b, before)) << "SincReconstruct, n = " << n;
    }
}

}  // namespace
