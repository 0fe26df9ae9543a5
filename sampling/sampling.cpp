#include "sampling/sampling.h"

#include "common/sinc.h"

namespace {

bool IsCount(std::int16_t n) { return n >= 1 && n <= GridMax; }

}  // namespace

void ExpandByTwo(Grid& grid, const std::int16_t& n) {
    if (!IsCount(n)) return;
    const std::int16_t count = n;
    Grid original;
    for (std::int16_t i = 0; i < GridMax; ++i)
        for (std::int16_t j = 0; j < GridMax; ++j) original[i][j] = grid[i][j];
    for (std::int16_t i = 0; i < count; ++i)
        for (std::int16_t j = 0; j < count; ++j) grid[i][j] = original[i / 2][j / 2];
}

void KeepEvenSamples(Grid& grid, std::int16_t n) {
    if (!IsCount(n)) return;
    const std::int16_t h = (n - 1) / 2;
    for (std::int16_t i = 0; i <= h; ++i) {
        for (std::int16_t j = 0; j <= h; ++j) {
            const std::int16_t p = 2 * i;
            const std::int16_t q = 2 * j;
            grid[p + 1][q] = Extended(0);
            grid[p][q + 1] = Extended(0);
            grid[p + 1][q + 1] = Extended(0);
        }
    }
}

// The weight of sample P at output I is Sinc(a) with a = (n * x - P) * pi and
// x = (I + 0.5) / n; the same function serves both indices, so it is
// tabulated once per call. Along a diagonal (I + 1, P + 1) the argument is
// usually the very same Extended value (always when n is a power of two),
// and then the weight is taken over instead of evaluating Sinc again.
//
// The sum for every output element is formed term by term in the order P
// (outer), Q (inner) as
//     sum = S[P][Q] * weight[I][P] * weight[J][Q] + sum
// (left to right, in Extended), exactly as four nested loops evaluating
// Sinc inside would form it, so the results are the same bit for bit. Four
// sums along J advance together so that they stay in registers. Two exact
// shortcuts keep the loads cheap: a Real is exactly a double, and every
// weight is split into a double and a small double remainder whose sum,
// formed in Extended, is the weight again. Plain form: those four nested
// loops with Sinc inside (some 400 times slower); SamplingTest's
// SincReconstructBitIdenticalToDirectForm and ...OnManyRandomGrids prove them
// equal.
void SincReconstruct(Grid& grid, std::int16_t n) {
    if (!IsCount(n)) return;

    Extended argument[GridMax][GridMax];
    Extended weight[GridMax][GridMax];
    for (std::int16_t i = 0; i < n; ++i) {
        const Extended x = (Extended(i) + 0.5) / Extended(n);
        for (std::int16_t p = 0; p < n; ++p) {
            argument[i][p] = (n * x - p) * Pi;
            if (i > 0 && p > 0 && argument[i][p] == argument[i - 1][p - 1])
                weight[i][p] = weight[i - 1][p - 1];
            else
                weight[i][p] = Sinc(argument[i][p]);
        }
    }

    constexpr std::int16_t Block = 4;

    // The samples at entry.
    double samples[GridMax][GridMax];
    for (std::int16_t p = 0; p < n; ++p)
        for (std::int16_t q = 0; q < n; ++q) samples[p][q] = static_cast<double>(static_cast<Extended>(grid[p][q]));

    // weight[J][Q] = high[Q][J] + low[Q][J] exactly: the nearest double and the
    // remainder, which has at most 11 significant bits. Columns from n up to
    // the end of the last block are zero and their sums are not stored.
    double high[GridMax][GridMax];
    double low[GridMax][GridMax];
    for (std::int16_t q = 0; q < n; ++q) {
        for (std::int16_t j = 0; j < GridMax; ++j) {
            if (j < n) {
                high[q][j] = static_cast<double>(weight[j][q]);
                low[q][j] = static_cast<double>(weight[j][q] - static_cast<Extended>(high[q][j]));
            } else {
                high[q][j] = 0.0;
                low[q][j] = 0.0;
            }
        }
    }

    for (std::int16_t i = 0; i < n; ++i) {
        for (std::int16_t j0 = 0; j0 < n; j0 += Block) {
            Extended sum0 = 0;
            Extended sum1 = 0;
            Extended sum2 = 0;
            Extended sum3 = 0;
            for (std::int16_t p = 0; p < n; ++p) {
                const Extended wi = weight[i][p];
                for (std::int16_t q = 0; q < n; ++q) {
                    const Extended term = samples[p][q] * wi;
                    const double* h = &high[q][j0];
                    const double* l = &low[q][j0];
                    sum0 = term * (static_cast<Extended>(h[0]) + l[0]) + sum0;
                    sum1 = term * (static_cast<Extended>(h[1]) + l[1]) + sum1;
                    sum2 = term * (static_cast<Extended>(h[2]) + l[2]) + sum2;
                    sum3 = term * (static_cast<Extended>(h[3]) + l[3]) + sum3;
                }
            }
            const Extended sums[Block] = {sum0, sum1, sum2, sum3};
            for (std::int16_t k = 0; k < Block && j0 + k < n; ++k) grid[i][j0 + k] = sums[k];
        }
    }
}
