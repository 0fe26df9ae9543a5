/*
 * Checks the in-place fast Fourier transform over 6-byte Real numbers, for single lines of up to
 * 256 elements and for two-dimensional blocks. Each test fills a buffer with a sentinel,
 * overwrites the part to be transformed, keeps a copy where the input is needed later, and then
 * runs the transform. Results are held to a tolerance against the defining sum, to exact values
 * where the arithmetic is exact, or byte for byte against other formulations that round in the
 * same places. The byte comparisons cover whole buffers, so a write beyond the requested length
 * also fails them. Because the transforms overwrite their input, references and copies must be
 * made first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/grid.h"
#include "common/plain_forms.h"
#include "common/real.h"
#include "common/sinc.h"
#include "transform/fft.h"
#include "transform/fft_detail.h"

namespace {

// These are the powers of two up to 256. The buffers are used up to index 256, so even the longest
// transform leaves one sentinel element behind it to check.
constexpr std::int16_t Lengths[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};

// Compares the six stored bytes rather than the values, so a difference in the last bit of
// rounding counts as a mismatch.
bool SameBits(Real a, Real b) { return std::memcmp(a.Bytes(), b.Bytes(), 6) == 0; }

// A value no transform of the inputs below can produce; reading it would
// spoil the results, writing over it shows.
const Real Sentinel = 1.0e30L;

// One complex line, real and imaginary parts apart. Assignment copies the elements, which the
// tests rely on to keep the input of an in-place transform.
struct Vector {
    RealVector re;
    RealVector im;
};

// Fills all 257 elements, the same range SameVector reads, so a comparison never meets an element
// that was not set.
void FillSentinel(Vector& v) {
    for (int m = 0; m < 257; ++m) {
        v.re[m] = Sentinel;
        v.im[m] = Sentinel;
    }
}

// The sentinel goes in first and the first n elements are then overwritten, so elements n to 256
// still hold it. The generator is seeded on each call, so the same n and seed give the same line
// again. With n = 257 no sentinel is left.
void FillRandom(Vector& v, int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    FillSentinel(v);
    for (int m = 0; m < n; ++m) {
        v.re[m] = static_cast<Extended>(dist(gen));
        v.im[m] = static_cast<Extended>(dist(gen));
    }
}

// Includes the elements beyond the transformed length, so equality also shows that the tail was
// not touched. Both vectors must have been filled completely beforehand.
bool SameVector(const Vector& a, const Vector& b) {
    for (int m = 0; m < 257; ++m)
        if (!SameBits(a.re[m], b.re[m]) || !SameBits(a.im[m], b.im[m])) return false;
    return true;
}

// Gives the largest complex magnitude among the first n elements, used to scale a tolerance; it is
// 0 when n is 0.
Extended MaxMagnitude(const Vector& v, int n) {
    Extended largest = 0.0L;
    for (int m = 0; m < n; ++m)
        largest = std::max(largest, std::hypot(static_cast<Extended>(v.re[m]), static_cast<Extended>(v.im[m])));
    return largest;
}

// The defining sum, in Extended, with the angle reduced modulo n first.
void DirectDft(const Vector& in, int n, bool inverse, std::vector<Extended>& outRe, std::vector<Extended>& outIm) {
    // The outputs are accumulated with += below, so they have to start from zero whatever the
    // caller's vectors held.
    outRe.assign(n, 0.0L);
    outIm.assign(n, 0.0L);
    const Extended sign = inverse ? 1.0L : -1.0L;
    for (int k = 0; k < n; ++k) {
        for (int m = 0; m < n; ++m) {
            // The exponential repeats every n steps, so reducing m * k changes nothing
            // mathematically but keeps the angle within one turn, where cos and sin lose less
            // accuracy. For n = 256 and m = k = 255 the product 65025 reduces to 1.
            const Extended angle = sign * TwoPi * ((m * k) % n) / n;
            const Extended c = std::cos(angle);
            const Extended s = std::sin(angle);
            const Extended xr = in.re[m];
            const Extended xi = in.im[m];
            outRe[k] += xr * c - xi * s;
            outIm[k] += xr * s + xi * c;
        }
        // The division by n comes last here, while the transform divides its input first. The two
        // orders differ only by rounding for the inputs used, which the caller's tolerance
        // absorbs.
        if (inverse) {
            outRe[k] /= n;
            outIm[k] /= n;
        }
    }
}

// Picks the direction from a bool so that tests can loop over both. The length is narrowed to 16
// bits, so n has to fit in that type.
void Transform(Vector& v, int n, bool inverse) {
    if (inverse) FftInverse(v.re, v.im, static_cast<std::int16_t>(n));
    else FftForward(v.re, v.im, static_cast<std::int16_t>(n));
}

// Both directions against the defining sum, for every length, with the
// elements from n upward holding a sentinel that must be neither read nor
// written.
TEST(FftTest, MatchesDefiningSumAndLeavesTailAlone) {
    for (bool inverse : {false, true}) {
        for (std::int16_t n : Lengths) {
            SCOPED_TRACE("n = " + std::to_string(n) + (inverse ? " inverse" : " forward"));
            Vector v;
            // The seed depends on n alone, so the forward and inverse runs of one length start
            // from the same input.
            FillRandom(v, n, 100u + n);
            std::vector<Extended> wantRe, wantIm;
            // The reference has to be computed before Transform, which overwrites v with its
            // result.
            DirectDft(v, n, inverse, wantRe, wantIm);
            Transform(v, n, inverse);
            Extended largest = 0.0L;
            // The tolerance is relative to the largest expected output, not to each one: a small
            // output can be the remainder of large terms that cancel, and its error is then of the
            // size of those terms.
            for (int k = 0; k < n; ++k) largest = std::max(largest, std::hypot(wantRe[k], wantIm[k]));
            // Real keeps 40 bits (2^-40 is about 9e-13); log2(n) stages add up.
            const Extended tolerance = 1e-11L * largest;
            for (int k = 0; k < n; ++k) {
                EXPECT_NEAR(static_cast<Extended>(v.re[k]), wantRe[k], tolerance) << "k = " << k;
                EXPECT_NEAR(static_cast<Extended>(v.im[k]), wantIm[k], tolerance) << "k = " << k;
            }
            // For n = 256 this checks index 256 alone; for n = 1 it checks the 256 elements after
            // the first.
            for (int m = n; m < 257; ++m) {
                EXPECT_TRUE(SameBits(v.re[m], Sentinel)) << "re[" << m << "] written";
                EXPECT_TRUE(SameBits(v.im[m], Sentinel)) << "im[" << m << "] written";
            }
        }
    }
}

// With n = 1 the sum has one term and the inverse divides by 1, so both directions must return the
// input bit for bit, tail included.
TEST(FftTest, LengthOneLeavesTheElementAsItIs) {
    for (bool inverse : {false, true}) {
        Vector v;
        FillSentinel(v);
        v.re[0] = 0.1L;
        v.im[0] = -7.3L;
        const Vector before = v;
        Transform(v, 1, inverse);
        EXPECT_TRUE(SameVector(v, before)) << (inverse ? "inverse" : "forward");
    }
}

TEST(FftTest, LengthTwoIsSumAndDifference) {
    // Values whose sums, differences and halves are exact.
    Vector v;
    FillSentinel(v);
    v.re[0] = 3.25L;
    v.im[0] = 1.5L;
    v.re[1] = -0.75L;
    v.im[1] = 2.0L;
    // The copy for the inverse must be taken here, before the forward transform replaces the
    // contents of v.
    Vector w = v;
    FftForward(v.re, v.im, 2);
    EXPECT_EQ(static_cast<Extended>(v.re[0]), 2.5L);
    EXPECT_EQ(static_cast<Extended>(v.im[0]), 3.5L);
    EXPECT_EQ(static_cast<Extended>(v.re[1]), 4.0L);
    EXPECT_EQ(static_cast<Extended>(v.im[1]), -0.5L);
    // The inverse halves the sum and difference: 3.25 + (-0.75) = 2.5 gives 1.25 at [0], and 1.5 -
    // 2.0 = -0.5 gives -0.25 as the imaginary part at [1].
    FftInverse(w.re, w.im, 2);
    EXPECT_EQ(static_cast<Extended>(w.re[0]), 1.25L);
    EXPECT_EQ(static_cast<Extended>(w.im[0]), 1.75L);
    EXPECT_EQ(static_cast<Extended>(w.re[1]), 2.0L);
    EXPECT_EQ(static_cast<Extended>(w.im[1]), -0.25L);
}

// The inverse divides each line's input by n before the butterflies: four
// values of 2^-127 become 2^-129 each, below Real's range, so the transform
// is of zeros. Dividing the output instead would leave 2^-125 / 4 = 2^-127 at
// [0], since every other division by a power of two is exact.
TEST(FftTest, TheInverseScalesItsInputBeforeTheButterflies) {
    // This has to be representable itself, otherwise the input would already be zero and the test
    // would prove nothing about the order of scaling.
    const Real tiny = std::ldexp(1.0L, -127);
    Vector v;
    FillSentinel(v);
    for (int m = 0; m < 4; ++m) {
        v.re[m] = tiny;
        v.im[m] = 0.0L;
    }
    FftInverse(v.re, v.im, 4);
    for (int m = 0; m < 4; ++m) {
        EXPECT_EQ(static_cast<Extended>(v.re[m]), 0.0L) << m;
        EXPECT_EQ(static_cast<Extended>(v.im[m]), 0.0L) << m;
    }
    Grid re, im;
    for (int p = 0; p < GridMax; ++p)
        for (int q = 0; q < GridMax; ++q) {
            re[p][q] = tiny;
            im[p][q] = 0.0L;
        }
    // The second length is 1, so the only real work is along the row, and its division by 4 must
    // flush to zero as in the single-line case. An implementation working in doubles can hold
    // 2^-129, so it has to apply Real's smaller range explicitly.
    Fft2D(re, im, 4, 1, InverseFlag);  // one line of four
    for (int q = 0; q < 4; ++q) EXPECT_EQ(static_cast<Extended>(re[0][q]), 0.0L) << q;
}

// Inputs whose transforms are exact: every butterfly either adds equal
// values or multiplies zeros, so every output is exactly what is expected.
struct ExactCase {
    const char* name;
    bool inverse;
    // Gives the real part of input element m; the test sets all the imaginary parts to zero.
    Extended (*inputRe)(int m, int n);
    // The argument c receives the constant already rounded to Real, so the expected value is n
    // times what the input really holds, not n times the decimal 0.3.
    Extended (*expectedRe)(int k, int n, Real c);
};

// Doubling changes only the exponent, so c + c, 2c + 2c and so on up to 256c keep the stored bits
// without rounding.
const Real Constant = 0.3L;  // not a binary fraction: n * c must still be exact

// The alternating case traced for n = 4: the inputs 1, -1, 1, -1 are reordered to 1, 1, -1, -1,
// the first stage gives 2, 0, -2, 0, and the second leaves 4 at index 2 = n / 2 and zeros
// elsewhere.
const ExactCase ExactCases[] = {
    {"impulse forward gives ones", false, [](int m, int) { return m == 0 ? 1.0L : 0.0L; },
     [](int, int, Real) { return 1.0L; }},
    {"ones inverse give the impulse", true, [](int, int) { return 1.0L; },
     [](int k, int, Real) { return k == 0 ? 1.0L : 0.0L; }},
    {"constant forward", false, [](int, int) { return static_cast<Extended>(Constant); },
     [](int k, int n, Real c) { return k == 0 ? n * static_cast<Extended>(c) : 0.0L; }},
    {"alternating forward", false, [](int m, int) { return m % 2 == 0 ? 1.0L : -1.0L; },
     [](int k, int n, Real) { return k == n / 2 ? static_cast<Extended>(n) : 0.0L; }},
};

TEST(FftTest, ExactPatterns) {
    for (const ExactCase& c : ExactCases) {
        for (std::int16_t n : Lengths) {
            if (n < 2) continue;
            SCOPED_TRACE(std::string(c.name) + ", n = " + std::to_string(n));
            Vector v;
            FillSentinel(v);
            for (int m = 0; m < n; ++m) {
                v.re[m] = c.inputRe(m, n);
                v.im[m] = 0.0L;
            }
            Transform(v, n, c.inverse);
            for (int k = 0; k < n; ++k) {
                EXPECT_EQ(static_cast<Extended>(v.re[k]), c.expectedRe(k, n, Constant)) << "k = " << k;
                // Exact equality is possible because the odd-half values that meet a twiddle other
                // than 1 are zeros, so the inexact sines and cosines never reach the output.
                EXPECT_EQ(static_cast<Extended>(v.im[k]), 0.0L) << "k = " << k;
            }
        }
    }
}

// exp(+2 pi i m / n) is the frequency +1: the forward transform puts it at
// index 1, and the inverse of the same input stands at index n - 1.
TEST(FftTest, SignConvention) {
    for (bool inverse : {false, true}) {
        // Lengths below 4 are left out: for n = 2 the indices 1 and n - 1 coincide, so the peak
        // could not tell the two directions apart.
        for (std::int16_t n : {4, 8, 16, 256}) {
            SCOPED_TRACE("n = " + std::to_string(n) + (inverse ? " inverse" : " forward"));
            Vector v;
            FillSentinel(v);
            for (int m = 0; m < n; ++m) {
                v.re[m] = std::cos(TwoPi * m / n);
                v.im[m] = std::sin(TwoPi * m / n);
            }
            Transform(v, n, inverse);
            // The inverse sums exp(2 pi i m (k + 1) / n), which cancels unless k + 1 is a multiple
            // of n, hence k = n - 1. There the n terms of 1 add up to n and the scaling brings the
            // height back to 1.
            const int peak = inverse ? n - 1 : 1;
            const Extended height = inverse ? 1.0L : static_cast<Extended>(n);
            for (int k = 0; k < n; ++k) {
                EXPECT_NEAR(static_cast<Extended>(v.re[k]), k == peak ? height : 0.0L, 1e-11L * height) << "k = " << k;
                EXPECT_NEAR(static_cast<Extended>(v.im[k]), 0.0L, 1e-11L * height) << "k = " << k;
            }
        }
    }
}

TEST(FftTest, ForwardThenInverseRestores) {
    for (std::int16_t n : {8, 16}) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("n = " + std::to_string(n) + ", seed " + std::to_string(seed));
            Vector v;
            FillRandom(v, n, seed);
            // Magnitudes of a few orders, so that the bound is relative to the largest.
            v.re[3] = 250.0L;
            // The copy is taken after element 3 is replaced, so the comparison and the tolerance
            // both see the 250. That value dominates the line, which makes the tolerance about
            // 2.5e-9.
            const Vector original = v;
            const Extended tolerance = 1e-11L * MaxMagnitude(original, n);
            FftForward(v.re, v.im, n);
            FftInverse(v.re, v.im, n);
            for (int m = 0; m < n; ++m) {
                EXPECT_NEAR(static_cast<Extended>(v.re[m]), static_cast<Extended>(original.re[m]), tolerance);
                EXPECT_NEAR(static_cast<Extended>(v.im[m]), static_cast<Extended>(original.im[m]), tolerance);
            }
        }
    }
}

TEST(FftTest, AnyNonZeroFlagIsTheInverse) {
    Vector base;
    FillRandom(base, 16, 7u);
    Vector inverse = base;
    FftInverse(inverse.re, inverse.im, 16);
    // The values cover both signs and both ends of the 16-bit range. A check of one bit or of the
    // low byte would fail here: 2 has its lowest bit clear, and -32768 has only its top bit set.
    for (std::int16_t flag : {1, 2, -1, 32767, -32768}) {
        Vector v = base;
        Fft(v.re, v.im, 16, flag);
        EXPECT_TRUE(SameVector(v, inverse)) << "flag " << flag;
    }
    Vector forward = base;
    FftForward(forward.re, forward.im, 16);
    Vector v = base;
    Fft(v.re, v.im, 16, ForwardFlag);
    EXPECT_TRUE(SameVector(v, forward));
    // Without this the flag comparisons would mean little, since they would also hold if both
    // directions gave the same result for this input.
    EXPECT_FALSE(SameVector(forward, inverse));
}

TEST(FftTest, InvalidLengthsChangeNothing) {
    // Beyond plain non-powers of two, the list holds values that pass weaker checks: 0 and -32768
    // satisfy a 16-bit n & (n - 1) == 0, -256 has a valid magnitude, and 512 and 1024 are powers
    // of two longer than the buffers.
    for (std::int16_t n : {0, -1, -2, -256, 3, 6, 12, 100, 255, 257, 512, 1024, 32767, -32768}) {
        for (const std::int16_t flag : {ForwardFlag, InverseFlag}) {
            Vector v;
            // All 257 elements are random here, so a write to an element shows unless it happens
            // to store the same bytes.
            FillRandom(v, 257, 11u);
            const Vector before = v;
            Fft(v.re, v.im, n, flag);
            EXPECT_TRUE(SameVector(v, before)) << "n = " << n << ", flag " << flag;
        }
    }
}

TEST(FftTest, SwapRealExchangesValues) {
    Real a = 1.5L;
    Real b = -0.1L;
    SwapReal(a, b);
    EXPECT_TRUE(SameBits(a, Real(-0.1L)));
    EXPECT_TRUE(SameBits(b, Real(1.5L)));
}

// Length 4 worked by hand, one Real operation at a time: the permutation
// (x0, x2, x1, x3), a stage without twiddles, then a stage whose second
// group uses the twiddle with index 1. Every operation is rounded to Real,
// the tables are built from 2 pi taken to Real and the angle 1 * step.
Real Add(Real a, Real b) { return static_cast<Extended>(a) + static_cast<Extended>(b); }
Real Sub(Real a, Real b) { return static_cast<Extended>(a) - static_cast<Extended>(b); }
// The product of two 40-bit mantissas can need 80 bits, more than Extended may hold, so the value
// can be rounded twice: once there and once on the return to Real.
Real Mul(Real a, Real b) { return static_cast<Extended>(a) * static_cast<Extended>(b); }

void HandLengthFour(Vector& v, bool inverse) {
    const Real four = 4.0L;
    const Real s = inverse ? 1.0L : -1.0L;
    const Real twoPi = TwoPi;
    const Real step = static_cast<Extended>(twoPi) / static_cast<Extended>(four);
    const Real angle = Mul(Real(1.0L), step);
    // The sine is rounded to Real before the sign is applied. The sign is what turns the forward
    // twiddle into the inverse one; the cosine is the same for both.
    const Real s1 = Mul(s, Real(std::sin(static_cast<Extended>(angle))));
    // The angle is a rounded pi / 2, so this cosine is a tiny number and not zero. The products
    // with c1 below therefore have to stay, or the last bits could differ.
    const Real c1 = std::cos(static_cast<Extended>(angle));
    Real xr[4], xi[4];
    for (int m = 0; m < 4; ++m) {
        // The inverse divides before the first addition, and all inputs are copied out before any
        // element of v is written.
        xr[m] = inverse ? Real(static_cast<Extended>(v.re[m]) / static_cast<Extended>(four)) : v.re[m];
        xi[m] = inverse ? Real(static_cast<Extended>(v.im[m]) / static_cast<Extended>(four)) : v.im[m];
    }
    // The reordered line (x0, x2, x1, x3) is combined in neighbouring pairs: b0 and b1 are the sum
    // and difference of x0 and x2, b2 and b3 those of x1 and x3.
    const Real b0r = Add(xr[0], xr[2]), b0i = Add(xi[0], xi[2]);
    const Real b1r = Sub(xr[0], xr[2]), b1i = Sub(xi[0], xi[2]);
    const Real b2r = Add(xr[1], xr[3]), b2i = Add(xi[1], xi[3]);
    const Real b3r = Sub(xr[1], xr[3]), b3i = Sub(xi[1], xi[3]);
    const Real tr = Sub(Mul(b3r, c1), Mul(b3i, s1));
    const Real ti = Add(Mul(b3r, s1), Mul(b3i, c1));
    // Outputs 0 and 2 use the twiddle 1 and need no multiplication; outputs 1 and 3 use b3
    // multiplied by the twiddle, held in tr and ti.
    v.re[0] = Add(b0r, b2r);
    v.im[0] = Add(b0i, b2i);
    v.re[2] = Sub(b0r, b2r);
    v.im[2] = Sub(b0i, b2i);
    v.re[1] = Add(b1r, tr);
    v.im[1] = Add(b1i, ti);
    v.re[3] = Sub(b1r, tr);
    v.im[3] = Sub(b1i, ti);
}

// The same, with every intermediate kept in Extended and only the outputs
// rounded: what the transform must not do.
void ExtendedLengthFour(Vector& v) {
    const Real twoPi = TwoPi;
    const Real step = static_cast<Extended>(twoPi) / 4.0L;
    // The step is still rounded to Real as in HandLengthFour, so the angle agrees and the
    // difference lies in the twiddles and the intermediates, which stay in Extended. The minus
    // sign makes this the forward direction only.
    const Extended s1 = -std::sin(static_cast<Extended>(step));
    const Extended c1 = std::cos(static_cast<Extended>(step));
    Extended xr[4], xi[4];
    for (int m = 0; m < 4; ++m) {
        xr[m] = v.re[m];
        xi[m] = v.im[m];
    }
    const Extended b0r = xr[0] + xr[2], b0i = xi[0] + xi[2];
    const Extended b1r = xr[0] - xr[2], b1i = xi[0] - xi[2];
    const Extended b2r = xr[1] + xr[3], b2i = xi[1] + xi[3];
    const Extended b3r = xr[1] - xr[3], b3i = xi[1] - xi[3];
    const Extended tr = b3r * c1 - b3i * s1;
    const Extended ti = b3r * s1 + b3i * c1;
    v.re[0] = b0r + b2r;
    v.im[0] = b0i + b2i;
    v.re[2] = b0r - b2r;
    v.im[2] = b0i - b2i;
    v.re[1] = b1r + tr;
    v.im[1] = b1i + ti;
    v.re[3] = b1r - tr;
    v.im[3] = b1i - ti;
}

TEST(FftTest, LengthFourRoundsEveryOperationToReal) {
    // Counts the inputs on which rounding each step changes the result. A single line may come out
    // the same either way, so the test asks for at least one difference in 200 and not for one
    // each time.
    int differFromExtended = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Vector v;
        FillRandom(v, 4, seed);
        for (bool inverse : {false, true}) {
            Vector got = v;
            Vector want = v;
            Transform(got, 4, inverse);
            HandLengthFour(want, inverse);
            EXPECT_TRUE(SameVector(got, want)) << "seed " << seed << (inverse ? " inverse" : " forward");
        }
        Vector got = v;
        Vector extended = v;
        FftForward(got.re, got.im, 4);
        ExtendedLengthFour(extended);
        if (!SameVector(got, extended)) ++differFromExtended;
    }
    // The comparison above tells Real from Extended intermediates apart.
    EXPECT_GT(differFromExtended, 0);
}

// A second, recursive formulation of the same transform: X = E + W^k O and
// E - W^k O from the transforms E and O of the even and odd elements, with
// every operation rounded to Real and the twiddle W^k of a sub-transform of
// length len read from the length-n table at index k * (n / len). It makes
// the same operations on the same operands as the in-place transform, so
// the results must agree byte for byte.
void RecursiveFft(Real* re, Real* im, int len, int tableStride, const Real* cosine, const Real* sine) {
    // A single element is its own transform. The halving reaches 1 exactly only when len is a
    // power of two.
    if (len == 1) return;
    const int h = len / 2;
    // The even and odd elements are copied out because the results are written back over re and
    // im. The name orr avoids or, which is an operator token in C++.
    std::vector<Real> er(h), ei(h), orr(h), oi(h);
    for (int m = 0; m < h; ++m) {
        er[m] = re[2 * m];
        ei[m] = im[2 * m];
        orr[m] = re[2 * m + 1];
        oi[m] = im[2 * m + 1];
    }
    // Halving the length doubles the stride, so len * tableStride stays equal to n. For n = 8, the
    // sub-transforms of length 4 read the table with stride 2, and their k = 1 uses entry 2, a
    // quarter turn.
    RecursiveFft(er.data(), ei.data(), h, 2 * tableStride, cosine, sine);
    RecursiveFft(orr.data(), oi.data(), h, 2 * tableStride, cosine, sine);
    for (int k = 0; k < h; ++k) {
        Real tr = orr[k];
        Real ti = oi[k];
        // The twiddle for k = 0 is 1, so the odd element is used as it is, without a
        // multiplication.
        if (k != 0) {
            const int w = k * tableStride;
            tr = Sub(Mul(orr[k], cosine[w]), Mul(oi[k], sine[w]));
            ti = Add(Mul(orr[k], sine[w]), Mul(oi[k], cosine[w]));
        }
        re[k] = Add(er[k], tr);
        im[k] = Add(ei[k], ti);
        // The second half reuses tr and ti with a minus sign because the twiddle at k + h is the
        // negative of the one at k.
        re[k + h] = Sub(er[k], tr);
        im[k + h] = Sub(ei[k], ti);
    }
}

// Sets up what RecursiveFft expects: input already scaled for the inverse, and tables of n / 2
// twiddles with the direction's sign in the sines. Elements from n upward are not touched, so they
// can be compared as well.
void ReferenceFft(Vector& v, int n, bool inverse) {
    const Real length = static_cast<Extended>(n);
    const Real s = inverse ? 1.0L : -1.0L;
    if (inverse)
        for (int m = 0; m < n; ++m) {
            v.re[m] = static_cast<Extended>(v.re[m]) / static_cast<Extended>(length);
            v.im[m] = static_cast<Extended>(v.im[m]) / static_cast<Extended>(length);
        }
    const Real twoPi = TwoPi;
    const Real step = static_cast<Extended>(twoPi) / static_cast<Extended>(length);
    // The recursion reads indices k * n / len with k < len / 2, which stay below n / 2, so the
    // extra element is never read; it keeps the tables from being empty when n = 1.
    std::vector<Real> cosine(n / 2 + 1), sine(n / 2 + 1);
    for (int t = 0; t < n / 2; ++t) {
        // Each angle is the index times the rounded step. Adding the step repeatedly would
        // accumulate rounding and give other bytes.
        const Real angle = Mul(Real(static_cast<Extended>(t)), step);
        sine[t] = Mul(s, Real(std::sin(static_cast<Extended>(angle))));
        cosine[t] = std::cos(static_cast<Extended>(angle));
    }
    RecursiveFft(v.re, v.im, n, 1, cosine.data(), sine.data());
}

TEST(FftTest, SameBytesAsRecursiveRealFormulation) {
    for (bool inverse : {false, true}) {
        for (std::int16_t n : Lengths) {
            for (unsigned seed = 1; seed <= 3; ++seed) {
                Vector got;
                // Since n is at most 256, a factor of 500 keeps the seeds of different (seed, n)
                // pairs apart.
                FillRandom(got, n, 500u * seed + n);
                Vector want = got;
                Transform(got, n, inverse);
                ReferenceFft(want, n, inverse);
                EXPECT_TRUE(SameVector(got, want))
                    << "n = " << n << ", seed " << seed << (inverse ? " inverse" : " forward");
            }
        }
    }
}

// ---- Two-dimensional transform ----

struct Field2 {
    // Two grids hold the real and imaginary parts of one field, indexed [p][q] with p along the
    // first index.
    Grid re;
    Grid im;
};

void FillSentinel(Field2& f) {
    for (int p = 0; p < GridMax; ++p)
        for (int q = 0; q < GridMax; ++q) {
            f.re[p][q] = Sentinel;
            f.im[p][q] = Sentinel;
        }
}

// The block has b rows and a columns, so a bounds the second index although it comes first in the
// argument list. Cells outside the block keep the sentinel.
void FillRandomBlock(Field2& f, int a, int b, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    FillSentinel(f);
    for (int p = 0; p < b; ++p)
        for (int q = 0; q < a; ++q) {
            f.re[p][q] = static_cast<Extended>(dist(gen));
            f.im[p][q] = static_cast<Extended>(dist(gen));
        }
}

// Compares the whole grids and not just the block, so a write outside the block makes the fields
// unequal.
bool SameField(const Field2& x, const Field2& y) {
    for (int p = 0; p < GridMax; ++p)
        for (int q = 0; q < GridMax; ++q)
            if (!SameBits(x.re[p][q], y.re[p][q]) || !SameBits(x.im[p][q], y.im[p][q])) return false;
    return true;
}

// The order (a, b) is that of Fft2D's arguments: {4, 2} means two rows of four elements. The tests
// include non-square sizes because swapping the two lengths would go unnoticed on square blocks.
struct BlockSize {
    std::int16_t a;  // along the second index
    std::int16_t b;  // along the first index
};

// The defining double sum over the b x a block, checked everywhere inside it;
// outside it (rows p >= b, columns q >= a) nothing may change.
TEST(Fft2DTest, MatchesDefiningSumAndLeavesOutsideAlone) {
    const BlockSize sizes[] = {{16, 16}, {8, 8}, {16, 8}, {8, 16}, {4, 2}, {2, 4}, {1, 16}, {16, 1}, {1, 1}};
    for (const std::int16_t flag : {ForwardFlag, InverseFlag}) {
        for (const BlockSize& s : sizes) {
            SCOPED_TRACE("a = " + std::to_string(s.a) + ", b = " + std::to_string(s.b) + ", flag " +
                         std::to_string(flag));
            Field2 f;
            FillRandomBlock(f, s.a, s.b, 1000u + s.a * 17u + s.b);
            const Field2 original = f;
            Fft2D(f.re, f.im, s.a, s.b, flag);
            const Extended sign = flag == ForwardFlag ? -1.0L : 1.0L;
            // A forward transform is not scaled; the inverse divides by a along one index and by b
            // along the other, together 1 / (a * b).
            const Extended scale = flag == ForwardFlag ? 1.0L : 1.0L / (s.a * s.b);
            for (int u = 0; u < s.b; ++u) {
                for (int v = 0; v < s.a; ++v) {
                    Extended wantRe = 0.0L, wantIm = 0.0L;
                    for (int p = 0; p < s.b; ++p)
                        for (int q = 0; q < s.a; ++q) {
                            // The phase is a fraction of a full turn, with each index reduced by
                            // its own length. With b = 16, u = 3 and p = 7 the first part is 21 %
                            // 16 = 5, so 5 / 16.
                            const Extended turns =
                                static_cast<Extended>((u * p) % s.b) / s.b + static_cast<Extended>((v * q) % s.a) / s.a;
                            const Extended c = std::cos(sign * TwoPi * turns);
                            const Extended sn = std::sin(sign * TwoPi * turns);
                            const Extended xr = original.re[p][q];
                            const Extended xi = original.im[p][q];
                            wantRe += xr * c - xi * sn;
                            wantIm += xr * sn + xi * c;
                        }
                    // Inputs lie within 1 of zero, so a sum can grow with a * b and the allowance
                    // grows with it: 2.56e-9 for a forward 16 x 16 block. For the inverse the
                    // scale cancels that factor and leaves 1e-11.
                    const Extended tolerance = 1e-11L * s.a * s.b * scale;
                    EXPECT_NEAR(static_cast<Extended>(f.re[u][v]), wantRe * scale, tolerance) << u << "," << v;
                    EXPECT_NEAR(static_cast<Extended>(f.im[u][v]), wantIm * scale, tolerance) << u << "," << v;
                }
            }
            for (int p = 0; p < GridMax; ++p)
                for (int q = 0; q < GridMax; ++q)
                    if (p >= s.b || q >= s.a) {
                        EXPECT_TRUE(SameBits(f.re[p][q], Sentinel)) << "re " << p << "," << q;
                        EXPECT_TRUE(SameBits(f.im[p][q], Sentinel)) << "im " << p << "," << q;
                    }
        }
    }
}

// Real fields whose forward transforms are exact: one non-zero element and
// exact zeros everywhere else, or ones everywhere.
struct ExactFieldCase {
    const char* name;
    std::int16_t size;
    Extended (*input)(int p, int q);
    Extended (*expected)(int u, int v, int size);
};

// The constants gather n * n * c at [0][0], again a power of two times c and so exact. The
// alternating patterns peak at half the length, index 8 of 16, and on different axes, so
// exchanging the two indices would be caught.
const ExactFieldCase ExactFieldCases[] = {
    {"impulse at [0][0]", 16, [](int p, int q) { return p == 0 && q == 0 ? 1.0L : 0.0L; },
     [](int, int, int) { return 1.0L; }},
    {"constant 16", 16, [](int, int) { return static_cast<Extended>(Constant); },
     [](int u, int v, int n) { return u == 0 && v == 0 ? n * n * static_cast<Extended>(Constant) : 0.0L; }},
    {"constant 8", 8, [](int, int) { return static_cast<Extended>(Constant); },
     [](int u, int v, int n) { return u == 0 && v == 0 ? n * n * static_cast<Extended>(Constant) : 0.0L; }},
    {"alternating along the first index", 16, [](int p, int) { return p % 2 == 0 ? 1.0L : -1.0L; },
     [](int u, int v, int) { return u == 8 && v == 0 ? 256.0L : 0.0L; }},
    {"alternating along the second index", 16, [](int, int q) { return q % 2 == 0 ? 1.0L : -1.0L; },
     [](int u, int v, int) { return u == 0 && v == 8 ? 256.0L : 0.0L; }},
};

TEST(Fft2DTest, ExactForwardPatterns) {
    for (const ExactFieldCase& c : ExactFieldCases) {
        SCOPED_TRACE(c.name);
        Field2 f;
        FillSentinel(f);
        for (int p = 0; p < c.size; ++p)
            for (int q = 0; q < c.size; ++q) {
                f.re[p][q] = c.input(p, q);
                f.im[p][q] = 0.0L;
            }
        Fft2D(f.re, f.im, c.size, c.size, ForwardFlag);
        for (int u = 0; u < c.size; ++u)
            for (int v = 0; v < c.size; ++v) {
                EXPECT_EQ(static_cast<Extended>(f.re[u][v]), c.expected(u, v, c.size)) << u << "," << v;
                EXPECT_EQ(static_cast<Extended>(f.im[u][v]), 0.0L) << u << "," << v;
            }
    }
}

TEST(Fft2DTest, ForwardThenInverseRestores) {
    for (std::int16_t n : {8, 16}) {
        Field2 f;
        FillRandomBlock(f, n, n, 50u + n);
        // One element far larger than the random ones, inside the block for both sizes. It sets
        // the largest magnitude, so the tolerance becomes about 9e-10.
        f.re[1][2] = -90.0L;
        const Field2 original = f;
        Extended largest = 0.0L;
        for (int p = 0; p < n; ++p)
            for (int q = 0; q < n; ++q)
                largest = std::max(largest, std::hypot(static_cast<Extended>(original.re[p][q]),
                                                       static_cast<Extended>(original.im[p][q])));
        Fft2D(f.re, f.im, n, n, ForwardFlag);
        Fft2D(f.re, f.im, n, n, InverseFlag);
        for (int p = 0; p < n; ++p)
            for (int q = 0; q < n; ++q) {
                EXPECT_NEAR(static_cast<Extended>(f.re[p][q]), static_cast<Extended>(original.re[p][q]),
                            1e-11L * largest);
                EXPECT_NEAR(static_cast<Extended>(f.im[p][q]), static_cast<Extended>(original.im[p][q]),
                            1e-11L * largest);
            }
    }
}

TEST(Fft2DTest, AnyNonZeroFlagIsTheInverse) {
    Field2 base;
    // The block is not square, so the flag is also tried where the lines along the two indices
    // differ in length.
    FillRandomBlock(base, 16, 8, 3u);
    Field2 inverse = base;
    Fft2D(inverse.re, inverse.im, 16, 8, InverseFlag);
    for (std::int16_t flag : {2, -1, 32767}) {
        Field2 f = base;
        Fft2D(f.re, f.im, 16, 8, flag);
        EXPECT_TRUE(SameField(f, inverse)) << "flag " << flag;
    }
}

// The fast path (the block as doubles, each length's twiddle factors built
// once for the call) against the plain form (Fft on each line in turn), byte
// for byte, both directions, square blocks and others; outside the block
// both leave the sentinels.
TEST(Fft2DTest, SameBytesAsLineByLine) {
    const BlockSize sizes[] = {{16, 16}, {8, 8}, {16, 8}, {8, 16}, {4, 2}, {2, 16}, {1, 8}, {16, 1}, {1, 1}};
    for (std::int16_t flag : {ForwardFlag, InverseFlag}) {
        for (const BlockSize& s : sizes) {
            Field2 fast;
            FillRandomBlock(fast, s.a, s.b, 2000u + s.a * 31u + s.b);
            // The copy is made before either call, so both forms start from the same bytes,
            // sentinels included.
            Field2 plain = fast;
            Fft2D(fast.re, fast.im, s.a, s.b, flag);
            {
                // The plain form applies while this object lives. It needs a name, since an
                // unnamed temporary would be gone before the call, and the closing brace ends it
                // so that the next pass runs the fast path again.
                const plain_forms::Scope lineByLine;
                Fft2D(plain.re, plain.im, s.a, s.b, flag);
            }
            EXPECT_TRUE(SameField(fast, plain)) << "a = " << s.a << ", b = " << s.b << ", flag " << flag;
        }
    }
}

TEST(Fft2DTest, InvalidSizesChangeNothing) {
    // Either length being invalid must stop the whole call, so each kind is tried on both sides.
    // The limit is lower than for a single line: 32 and 256 are valid lengths for Fft but are
    // rejected here.
    const BlockSize sizes[] = {{0, 16},  {16, 0},  {-16, 16}, {16, -1}, {3, 16},    {16, 12},
                               {32, 16}, {16, 32}, {256, 1},  {1, 256}, {32767, 16}};
    for (const BlockSize& s : sizes) {
        Field2 f;
        // The filled block is always 16 x 16 and does not follow the tested size, which could be
        // negative or reach beyond the grid.
        FillRandomBlock(f, 16, 16, 9u);
        const Field2 before = f;
        Fft2D(f.re, f.im, s.a, s.b, ForwardFlag);
        EXPECT_TRUE(SameField(f, before)) << "a = " << s.a << ", b = " << s.b;
    }
}

}  // namespace
