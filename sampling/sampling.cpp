#include "sampling/sampling.h"

#include "common/plain_forms.h"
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
    const auto h = static_cast<std::int16_t>((n - 1) / 2);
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

namespace {

// The weights of one size, [I][P], and along J as the sums read them, [Q][J]
// with zeros for J from n on: on the hardware each split into a double and a
// small double remainder whose sum, formed in Extended, is the weight again.
struct Weights {
    std::int16_t n = 0;  // the size they are for; 0 before the first call
    Extended weight[GridMax][GridMax];
#if FT_SOFT_EXTENDED
    Extended along[GridMax][GridMax];
#else
    double high[GridMax][GridMax];
    double low[GridMax][GridMax];
#endif
};

// The weight of sample P at output I is Sinc(a) with a = (n * x - P) * pi and
// x = (I + 0.5) / n; the same function serves both indices, so it is
// tabulated once per size and kept for the next call of that size. Along a
// diagonal (I + 1, P + 1) the argument is usually the very same Extended
// value (always when n is a power of two), and then the weight is taken over
// instead of evaluating Sinc again.
const Weights& WeightsFor(std::int16_t n) {
    static Weights w;
    if (w.n == n) return w;
    Extended argument[GridMax][GridMax];
    for (std::int16_t i = 0; i < n; ++i) {
        const Extended x = (Extended(i) + 0.5) / Extended(n);
        for (std::int16_t p = 0; p < n; ++p) {
            argument[i][p] = (n * x - p) * Pi;
            if (i > 0 && p > 0 && argument[i][p] == argument[i - 1][p - 1]) w.weight[i][p] = w.weight[i - 1][p - 1];
            else w.weight[i][p] = Sinc(argument[i][p]);
        }
    }
    // weight[J][Q] = high[Q][J] + low[Q][J] exactly: the nearest double and the
    // remainder, which has at most 11 significant bits. Columns from n up to
    // the end of the last block are zero and their sums are not stored.
    for (std::int16_t q = 0; q < n; ++q)
        for (std::int16_t j = 0; j < GridMax; ++j) {
#if FT_SOFT_EXTENDED
            w.along[q][j] = j < n ? w.weight[j][q] : Extended(0);
#else
            w.high[q][j] = j < n ? static_cast<double>(w.weight[j][q]) : 0.0;
            w.low[q][j] = j < n ? static_cast<double>(w.weight[j][q] - static_cast<Extended>(w.high[q][j])) : 0.0;
#endif
        }
    w.n = n;
    return w;
}

// The plain form: four nested loops evaluating Sinc inside.
void SincReconstructPlain(Grid& grid, std::int16_t n) {
    Grid s;
    for (std::int16_t i = 0; i < GridMax; ++i)
        for (std::int16_t j = 0; j < GridMax; ++j) s[i][j] = grid[i][j];
    for (std::int16_t i = 0; i < n; ++i)
        for (std::int16_t j = 0; j < n; ++j) {
            const Extended x = (Extended(i) + 0.5) / Extended(n);
            const Extended y = (Extended(j) + 0.5) / Extended(n);
            Extended sum = 0;
            for (std::int16_t p = 0; p < n; ++p)
                for (std::int16_t q = 0; q < n; ++q) {
                    const Extended a = (n * x - p) * Pi;
                    const Extended b = (n * y - q) * Pi;
                    sum = s[p][q] * Sinc(a) * Sinc(b) + sum;
                }
            grid[i][j] = sum;
        }
}

// The samples at entry (samples), and the rows that hold any sample other than
// zero (rows); returns the count of those rows.
std::int16_t SamplesAndRows(const Grid& grid, std::int16_t n, double (&samples)[GridMax][GridMax],
                            std::int16_t (&rows)[GridMax]) {
    std::int16_t rowCount = 0;
    for (std::int16_t p = 0; p < n; ++p) {
        bool any = false;
        for (std::int16_t q = 0; q < n; ++q) {
            samples[p][q] = grid[p][q].ToDouble();
            any = any || samples[p][q] != 0;
        }
        if (any) rows[rowCount++] = p;
    }
    return rowCount;
}

// Every output's sum, over the given rows of samples.
#if FT_SOFT_EXTENDED
// The software type: four sums along J, each weight read as it is (an
// addition costs it more than a load).
[[gnu::always_inline]] inline void Sums(Grid& grid, std::int16_t n, const Weights& w,
                                        const double (&samples)[GridMax][GridMax], const std::int16_t (&rows)[GridMax],
                                        std::int16_t rowCount) {
    constexpr std::int16_t Block = 4;
    for (std::int16_t i = 0; i < n; ++i) {
        for (std::int16_t j0 = 0; j0 < n; j0 += Block) {
            Extended sum0 = 0;
            Extended sum1 = 0;
            Extended sum2 = 0;
            Extended sum3 = 0;
            for (std::int16_t r = 0; r < rowCount; ++r) {
                const std::int16_t p = rows[r];
                const Extended wi = w.weight[i][p];
                for (std::int16_t q = 0; q < n; ++q) {
                    const Extended term = samples[p][q] * wi;
                    const Extended* v = &w.along[q][j0];
                    sum0 = term * v[0] + sum0;
                    sum1 = term * v[1] + sum1;
                    sum2 = term * v[2] + sum2;
                    sum3 = term * v[3] + sum3;
                }
            }
            const Extended sums[Block] = {sum0, sum1, sum2, sum3};
            for (std::int16_t k = 0; k < Block && j0 + k < n; ++k) grid[i][j0 + k] = sums[k];
        }
    }
}
#else
// The hardware: the sums of two outputs along I and two along J advance
// together, each weight along J formed once for both rows and each term
// S[P][Q] * weight[I][P] once for both columns (the x87 registers hold
// four sums and what they need).
[[gnu::always_inline]] inline void Sums(Grid& grid, std::int16_t n, const Weights& w,
                                        const double (&samples)[GridMax][GridMax], const std::int16_t (&rows)[GridMax],
                                        std::int16_t rowCount) {
    for (std::int16_t i = 0; i < n; i += 2) {
        const bool second = i + 1 < n;  // a second row of outputs
        for (std::int16_t j = 0; j < n; j += 2) {
            Extended sum00 = 0;
            Extended sum01 = 0;
            Extended sum10 = 0;
            Extended sum11 = 0;
            for (std::int16_t r = 0; r < rowCount; ++r) {
                const std::int16_t p = rows[r];
                const Extended wi0 = w.weight[i][p];
                const Extended wi1 = second ? w.weight[i + 1][p] : Extended(0);
                for (std::int16_t q = 0; q < n; ++q) {
                    const Extended term0 = samples[p][q] * wi0;
                    const Extended term1 = samples[p][q] * wi1;
                    const double* h = &w.high[q][j];
                    const double* l = &w.low[q][j];
                    const Extended wj0 = static_cast<Extended>(h[0]) + l[0];
                    sum00 = term0 * wj0 + sum00;
                    sum10 = term1 * wj0 + sum10;
                    const Extended wj1 = static_cast<Extended>(h[1]) + l[1];  // zero beyond n
                    sum01 = term0 * wj1 + sum01;
                    sum11 = term1 * wj1 + sum11;
                }
            }
            grid[i][j] = sum00;
            if (j + 1 < n) grid[i][j + 1] = sum01;
            if (second) {
                grid[i + 1][j] = sum10;
                if (j + 1 < n) grid[i + 1][j + 1] = sum11;
            }
        }
    }
}
#endif

}  // namespace

// The sum for every output element is formed term by term in the order P
// (outer), Q (inner) as
//     sum = S[P][Q] * weight[I][P] * weight[J][Q] + sum
// (left to right, in Extended), exactly as the plain form's four nested loops
// form it, so the results are the same bit for bit. Several sums advance
// together so that they stay in registers; a Real is exactly a double, and
// on the hardware each weight along J is its double and remainder added in
// Extended (an 80-bit load costs more than a 64-bit load and an add). A row of
// samples that is all zero is passed over: its terms are zeros, and adding a
// zero leaves every sum as it is (a sum starts at +0 and is never -0). Plain
// form: SincReconstructPlain (some 150 times slower); SamplingTest's
// SincReconstructBitIdentical... tests (against a term-by-term reference, on
// random grids and where terms cancel) and
// FastPaths.EveryScreenAsThePlainFormsDrawIt prove them equal.
void SincReconstruct(Grid& grid, std::int16_t n) {
    if (!IsCount(n)) return;
    if (plain_forms::On()) {
        SincReconstructPlain(grid, n);
        return;
    }
    const Weights& w = WeightsFor(n);
    double samples[GridMax][GridMax];
    std::int16_t rows[GridMax];
    const std::int16_t rowCount = SamplesAndRows(grid, n, samples, rows);
    Sums(grid, n, w, samples, rows, rowCount);
}
