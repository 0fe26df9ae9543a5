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
            grid[p + 1][q] = 0.0L;
            grid[p][q + 1] = 0.0L;
            grid[p + 1][q + 1] = 0.0L;
        }
    }
}

// The weight of sample P at output I is Sinc((n * x - P) * pi) with
// x = (I + 0.5) / n, the same function for both indices, so it is tabulated
// once per call. The sum for every output element is still formed term by
// term in the order P (outer), Q (inner) as
//     sum = S[P][Q] * weight[I][P] * weight[J][Q] + sum
// (left to right, in Extended); only the loops over J are moved inside so
// that several independent sums advance together. The results are those of
// evaluating Sinc inside the four nested loops, bit for bit.
void SincReconstruct(Grid& grid, std::int16_t n) {
    if (!IsCount(n)) return;

    // The samples at entry, widened (exactly) to Extended.
    Extended samples[GridMax][GridMax];
    for (std::int16_t p = 0; p < GridMax; ++p)
        for (std::int16_t q = 0; q < GridMax; ++q) samples[p][q] = grid[p][q];

    // weight[I][P], and its transpose for the inner loop over J.
    Extended weight[GridMax][GridMax];
    Extended weightT[GridMax][GridMax];
    for (std::int16_t i = 0; i < n; ++i) {
        const Extended x = (static_cast<Extended>(i) + 0.5L) / static_cast<Extended>(n);
        for (std::int16_t p = 0; p < n; ++p) {
            weight[i][p] = Sinc((n * x - p) * Pi);
            weightT[p][i] = weight[i][p];
        }
    }

    for (std::int16_t i = 0; i < n; ++i) {
        Extended sum[GridMax];
        for (std::int16_t j = 0; j < n; ++j) sum[j] = 0.0L;
        for (std::int16_t p = 0; p < n; ++p) {
            const Extended wi = weight[i][p];
            for (std::int16_t q = 0; q < n; ++q) {
                const Extended term = samples[p][q] * wi;
                const Extended* wj = weightT[q];
                for (std::int16_t j = 0; j < n; ++j) sum[j] = term * wj[j] + sum[j];
            }
        }
        for (std::int16_t j = 0; j < n; ++j) grid[i][j] = sum[j];
    }
}
