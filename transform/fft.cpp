#include "transform/fft.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

#include "common/bit_keyed_cache.h"
#include "common/plain_forms.h"
#include "common/sinc.h"
#include "transform/fft_detail.h"
#include "transform/real_arithmetic.h"

// Every sum, difference, product and quotient below is formed at Real
// precision: its exact result rounded to the nearest Real.

namespace {

using namespace real_arithmetic;

constexpr std::int16_t MaxLength = 256;

// The sine and cosine of an angle rounded to Real (as doubles), remembered by
// the angle's bits: every call of one length meets the same angles. A pure
// function's values, taken only for the very bits they were computed for, so
// nothing a call gives depends on the calls before it. Plain form:
// Real(Sin(angle)) and Real(Cos(angle)) afresh; the transform tests (against
// direct sums and a second formulation, byte for byte) and
// ExtendedSine.RememberedSineCosineIsSinAndCos hold it to that.
struct TwiddleValues {
    double sine, cosine;
};

const TwiddleValues& TwiddlesOf(double angle) {
    constinit static BitKeyedCache<TwiddleValues, 8> values;
    return values.Get(KeyOf(angle), [angle] {
        const SineCosine both = RememberedSineCosine(angle);
        return TwiddleValues{Real(both.sine).ToDouble(), Real(both.cosine).ToDouble()};
    });
}

bool IsPowerOfTwoUpTo(std::int16_t n, std::int16_t max) { return n >= 1 && n <= max && (n & (n - 1)) == 0; }

}  // namespace

void SwapReal(Real& a, Real& b) {
    const Real t = a;
    a = b;
    b = t;
}

namespace {

// The twiddle factors of one length and direction, cosine[t] + i sine[t] =
// exp(s 2 pi i t / n), built from 2 pi taken to Real and the angle t * step
// (not 2 pi t / n). The angle is a Real, so exactly an Extended; its sine and
// cosine are the program's own, correctly rounded to Extended, then rounded
// to Real. Built by each call of a transform for the lengths it needs and
// handed to each line's butterflies; nothing of it outlives the call.
struct Twiddles {
    Twiddles(std::int16_t n, double s) {
        const double twoPi = Real(TwoPi).ToDouble();
        const double step = Div(twoPi, static_cast<double>(n));
        for (std::int16_t t = 0; t < n / 2; ++t) {
            const double angle = Mul(t, step);
            const TwiddleValues& v = TwiddlesOf(angle);
            sine[t] = s < 0 ? -v.sine : v.sine;  // the product with s = +-1, which is exact
            cosine[t] = v.cosine;
        }
    }
    double sine[MaxLength / 2];
    double cosine[MaxLength / 2];
};

// The direction factor s of a transform's exponent: -1 forward (ForwardFlag),
// +1 inverse.
double DirectionOf(std::int16_t flag) { return flag != ForwardFlag ? 1.0 : -1.0; }

// Bit-reversal permutation; j runs through the reversed values of i.
void BitReverse(double* xr, double* xi, std::int16_t n) {
    std::int16_t j = 0;
    for (std::int16_t i = 0; i < n - 1; ++i) {
        if (i < j) {
            std::swap(xr[i], xr[j]);
            std::swap(xi[i], xi[j]);
        }
        std::int16_t r = n / 2;
        while (r <= j) {
            j -= r;
            r /= 2;
        }
        j += r;
    }
}

// Butterfly stages of span half = 1, 2, 4, ...; group g of a stage uses
// the twiddle factor with index g * stride.
void Butterflies(double* xr, double* xi, std::int16_t n, const Twiddles& twiddles) {
    std::int16_t stages = 0;
    for (std::int16_t rest = n; rest > 1; rest /= 2) ++stages;
    std::int16_t half = 1;
    std::int16_t size = 2;
    for (std::int16_t stage = 0; stage < stages; ++stage) {
        const auto stride = static_cast<std::int16_t>(n / size);
        // Group 0: the twiddle factor is 1, no multiplication.
        for (std::int16_t k = 0; k < n; k += size) {
            const std::int16_t p = k + half;
            const double tr = xr[p];
            const double ti = xi[p];
            xr[p] = Sub(xr[k], tr);
            xi[p] = Sub(xi[k], ti);
            xr[k] = Add(xr[k], tr);
            xi[k] = Add(xi[k], ti);
        }
        std::int16_t w = stride;
        for (std::int16_t g = 1; g < half; ++g) {
            const double c = twiddles.cosine[w];
            const double sn = twiddles.sine[w];
            for (std::int16_t k = g; k < n; k += size) {
                const std::int16_t p = k + half;
                const double tr = Sub(Mul(xr[p], c), Mul(xi[p], sn));
                const double ti = Add(Mul(xr[p], sn), Mul(xi[p], c));
                xr[p] = Sub(xr[k], tr);
                xi[p] = Sub(xi[k], ti);
                xr[k] = Add(xr[k], tr);
                xi[k] = Add(xi[k], ti);
            }
            w += stride;
        }
        size *= 2;
        half *= 2;
    }
}

// The transform of n values held as doubles (each of them a Real), n a power
// of two up to MaxLength, with the twiddle factors of n and the flag's
// direction: the whole of Fft but the conversions.
void FftOfDoubles(double* xr, double* xi, std::int16_t n, std::int16_t flag, const Twiddles& twiddles) {
    // The inverse divides its input by n before anything else.
    if (flag != ForwardFlag) {
        const double length = n;
        for (std::int16_t m = 0; m < n; ++m) {
            xr[m] = Div(xr[m], length);
            xi[m] = Div(xi[m], length);
        }
    }
    BitReverse(xr, xi, n);
    Butterflies(xr, xi, n, twiddles);
}

// Fft2D as its definition has it: each line copied into the working vectors,
// transformed there by Fft and copied back.
void Fft2DByLines(Grid& re, Grid& im, std::int16_t a, std::int16_t b, std::int16_t flag) {
    RealVector lineRe;
    RealVector lineIm;
    for (std::int16_t p = 0; p < b; ++p) {
        for (std::int16_t q = 0; q < a; ++q) {
            lineRe[q] = re[p][q];
            lineIm[q] = im[p][q];
        }
        if (flag == ForwardFlag) FftForward(lineRe, lineIm, a);
        else FftInverse(lineRe, lineIm, a);
        for (std::int16_t q = 0; q < a; ++q) {
            re[p][q] = lineRe[q];
            im[p][q] = lineIm[q];
        }
    }
    for (std::int16_t q = 0; q < a; ++q) {
        for (std::int16_t p = 0; p < b; ++p) {
            lineRe[p] = re[p][q];
            lineIm[p] = im[p][q];
        }
        if (flag == ForwardFlag) FftForward(lineRe, lineIm, b);
        else FftInverse(lineRe, lineIm, b);
        for (std::int16_t p = 0; p < b; ++p) {
            re[p][q] = lineRe[p];
            im[p][q] = lineIm[p];
        }
    }
}

}  // namespace

void Fft(RealVector& re, RealVector& im, std::int16_t n, std::int16_t flag) {
    // A length the arrays cannot hold, or that is no power of two, is ignored.
    if (!IsPowerOfTwoUpTo(n, MaxLength)) return;
    // The butterflies run on the values as doubles, each of them a Real.
    double xr[MaxLength];
    double xi[MaxLength];
    for (std::int16_t m = 0; m < n; ++m) {
        xr[m] = re[m].ToDouble();
        xi[m] = im[m].ToDouble();
    }
    FftOfDoubles(xr, xi, n, flag, Twiddles(n, DirectionOf(flag)));
    for (std::int16_t m = 0; m < n; ++m) {
        re[m] = Real::FromExactDouble(xr[m]);
        im[m] = Real::FromExactDouble(xi[m]);
    }
}

void FftForward(RealVector& re, RealVector& im, std::int16_t n) { Fft(re, im, n, ForwardFlag); }

void FftInverse(RealVector& re, RealVector& im, std::int16_t n) { Fft(re, im, n, InverseFlag); }

// The lines are transformed on the block held as doubles, converted once
// (what Fft leaves in a line as Reals it would read back as the same doubles),
// with the twiddle factors of each length built once for the call instead of
// once per line. Plain form: Fft2DByLines, Fft on each line;
// Fft2DTest.SameBytesAsLineByLine and FastPaths.EveryScreenAsThePlainFormsDrawIt
// prove them equal.
void Fft2D(Grid& re, Grid& im, std::int16_t a, std::int16_t b, std::int16_t flag) {
    // Sizes beyond the grid, or no power of two, are ignored.
    if (!IsPowerOfTwoUpTo(a, GridMax) || !IsPowerOfTwoUpTo(b, GridMax)) return;
    if (plain_forms::On()) {
        Fft2DByLines(re, im, a, b, flag);
        return;
    }
    double xr[GridMax][GridMax];
    double xi[GridMax][GridMax];
    for (std::int16_t p = 0; p < b; ++p)
        for (std::int16_t q = 0; q < a; ++q) {
            xr[p][q] = re[p][q].ToDouble();
            xi[p][q] = im[p][q].ToDouble();
        }
    const Twiddles across(a, DirectionOf(flag));
    for (std::int16_t p = 0; p < b; ++p) FftOfDoubles(xr[p], xi[p], a, flag, across);
    const Twiddles down(b, DirectionOf(flag));
    double lineRe[GridMax];
    double lineIm[GridMax];
    for (std::int16_t q = 0; q < a; ++q) {
        for (std::int16_t p = 0; p < b; ++p) {
            lineRe[p] = xr[p][q];
            lineIm[p] = xi[p][q];
        }
        FftOfDoubles(lineRe, lineIm, b, flag, down);
        for (std::int16_t p = 0; p < b; ++p) {
            xr[p][q] = lineRe[p];
            xi[p][q] = lineIm[p];
        }
    }
    for (std::int16_t p = 0; p < b; ++p)
        for (std::int16_t q = 0; q < a; ++q) {
            re[p][q] = Real::FromExactDouble(xr[p][q]);
            im[p][q] = Real::FromExactDouble(xi[p][q]);
        }
}
