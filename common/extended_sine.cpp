// Correctly rounded sine and cosine of 80-bit arguments in integer arithmetic.
//
// Method. An argument x = m 2^q (m the 64-bit significand) is reduced to
// x = (N + f) pi/2 with N an integer and |f| <= 1/2 by multiplying m by a
// window of the binary digits of 2/pi that starts just where the product's
// weight reaches 2 (the digits above only add multiples of 4 to N): 320 bits
// in the fast evaluation, so that the digits beyond the window change f by
// less than 2^-254, and f keeps at least 177 correct bits even at the
// closest an 80-bit number comes to a multiple of pi/2 (2^-76.2, found by
// scripts/make_sine_tables.py for every exponent). Arguments below pi/4 are
// not reduced. Then r = |f| pi/2 (or |x|) in 128-bit fixed point, relative
// error below 2^-125.
//
// Fast evaluation, in 128-bit fixed point: for r >= 2^-9, r = j/256 + t with
// |t| <= 2^-9 and a table of sin(j/256), cos(j/256) (128 bits each);
// sin(a + t) = S cos t + C sin t, cos(a + t) = C cos t - S sin t with
// Taylor polynomials of sin t to t^11 and cos t to t^10 (truncation below
// 2^-136). For r < 2^-9 no table: sin r = r (1 - r^2/3! + ...), relative.
// Error bound: at most 16 units of 2^-128 (or of r's last bit for the small
// sine), counted term by term in the functions below; 32 are allowed for.
// The fixed-point value then rounds to 64 bits unless it lies within the
// bound of a midpoint between two 80-bit values.
//
// Slow evaluation, only where the fast one cannot decide: the same reduction
// with 64 (W + 3) bits of 2/pi, the Taylor series of sin r and cos r in
// W-word fixed point without a table (error below 2^12 units of the last
// word), W = 4, 8, then 16 (1024 bits). A true sine or cosine of a nonzero
// 80-bit number is never a midpoint (it is transcendental), so some
// precision always decides; the known hard cases (for instance
// cos 2^-32 = 1 - 2^-65 + 2^-132.6 - ..., and 3 2^-31 whose sine lies 2^-124.6
// above a midpoint) are decided with 256 bits. Should 1024 bits not decide,
// the 1024-bit value is rounded as it stands.
#include "common/extended_sine.h"

#include <bit>
#include <cstddef>
#include <cstdint>

#include "common/extended_sine_detail.h"
#include "common/extended_sine_tables.h"

namespace {

namespace tables = extended_sine_tables;
using extended_sine_detail::Approximation;
using extended_sine_detail::Function;
using extended_sine_detail::Rounded;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int Bias = 16383;
constexpr u64 TopBit = u64{1} << 63;
constexpr X87Bits DefaultNaN{0xC000000000000000, 0xFFFF};
constexpr X87Bits One{TopBit, Bias};
constexpr std::uint64_t FastError = 32;  // units of the last bit, see above
constexpr std::uint64_t SlowError = 1u << 12;

// The reduction's windows: 5 words leave at least 177 correct bits after the
// leading zeros of |f| (320 - 66 - 76), and the widest window (19 words, one
// more read for the shift) at the largest exponent stays inside the table.
static_assert(64 * 5 - 66 - tables::ReductionLeadingZeros >= 177);
static_assert(((0x7FFE - Bias - 63 + 126) >> 6) + 19 + 1 <= tables::TwoOverPiWords);

constexpr u64 Hi(u128 v) { return static_cast<u64>(v >> 64); }
constexpr u64 Lo(u128 v) { return static_cast<u64>(v); }
constexpr u128 Join(u64 hi, u64 lo) { return (static_cast<u128>(hi) << 64) | lo; }
constexpr u128 Mul(u64 a, u64 b) { return static_cast<u128>(a) * b; }

// floor(a b / 2^128), exactly.
constexpr u128 MulHigh(u128 a, u128 b) {
    const u128 hh = Mul(Hi(a), Hi(b));
    const u128 hl = Mul(Hi(a), Lo(b));
    const u128 lh = Mul(Lo(a), Hi(b));
    const u128 ll = Mul(Lo(a), Lo(b));
    const u128 middle = (ll >> 64) + Lo(hl) + Lo(lh);
    return hh + (hl >> 64) + (lh >> 64) + (middle >> 64);
}

int LeadingZeros(u128 v) { return Hi(v) != 0 ? std::countl_zero(Hi(v)) : 64 + std::countl_zero(Lo(v)); }

// floor(2^128 / n!) for n >= 3.
constexpr u128 InverseFactorial(int n) {
    u128 f = 1;
    for (int i = 2; i <= n; ++i) f *= static_cast<u128>(i);
    return ~u128{0} / f;  // n! does not divide 2^128, so this is floor(2^128 / n!)
}

// --- Operands -------------------------------------------------------------

enum class Kind { Zero, Tiny, Normal, NaN, Invalid };

Kind Classify(X87Bits x) {
    const int e = x.signExponent & 0x7FFF;
    const bool lead = (x.significand >> 63) != 0;
    if (e == 0x7FFF) return lead && (x.significand << 1) != 0 ? Kind::NaN : Kind::Invalid;
    if (e == 0) return x.significand == 0 ? Kind::Zero : Kind::Tiny;  // denormal or pseudo-denormal
    if (!lead) return Kind::Invalid;                                  // unnormal
    return e < Bias - 32 ? Kind::Tiny : Kind::Normal;
}

// sin x = x and cos x = 1 for the kinds that need no evaluation. Below 2^-32,
// |sin x - x| <= |x|^3/6 < 2^-66.5 |x|, less than half the gap below x
// (at least 2^-65 |x|), and 1 - cos x < 2^-65, half the gap below 1.
X87Bits SpecialSine(X87Bits x, Kind kind) {
    switch (kind) {
        case Kind::NaN: return {x.significand | (u64{1} << 62), x.signExponent};
        case Kind::Invalid: return DefaultNaN;
        case Kind::Tiny:
            // A pseudo-denormal's value has the exponent 1.
            if ((x.signExponent & 0x7FFF) == 0 && (x.significand >> 63) != 0) x.signExponent |= 1;
            return x;
        default: return x;
    }
}

X87Bits SpecialCosine(X87Bits x, Kind kind) {
    if (kind == Kind::NaN || kind == Kind::Invalid) return SpecialSine(x, kind);
    return One;
}

// --- Argument reduction ----------------------------------------------------

// Word k of the digits of 2/pi (after the two zero words) from bit `bit` on
// (bit 0 being the top bit of the first zero word). Beyond the table: zeros;
// the reduction never reads there (see the static_assert above).
u64 TwoOverPiWindow(int bit, int k) {
    const int w = (bit >> 6) + k;
    const int o = bit & 63;
    const u64 a = w < tables::TwoOverPiWords ? tables::TwoOverPi[w] : 0;
    if (o == 0) return a;
    const u64 b = w + 1 < tables::TwoOverPiWords ? tables::TwoOverPi[w + 1] : 0;
    return (a << o) | (b >> (64 - o));
}

// With x = m 2^q, q >= -64: x 2/pi = N + f. Returns N mod 4 and writes |f|
// 2^(64 N) as g[0..N-1], most significant word first; `negative` is the sign
// of f. The window holds the digits of 2/pi of weights 2^-(q-1) to
// 2^-(q-2+64 N); the digits above give multiples of 4, those below change
// the product by less than m 2^(2-64 N).
template <std::size_t N>
unsigned Reduce(u64 m, int q, u64 (&g)[N], bool& negative) {
    constexpr int Words = static_cast<int>(N);
    const int bit = q + 126;  // digit of weight 2^-(q-1), after the 128 zero bits
    u64 z[N];
    u64 carry = 0;
    for (int k = Words - 1; k >= 1; --k) {
        const u128 t = Mul(m, TwoOverPiWindow(bit, k)) + carry;
        z[k] = Lo(t);
        carry = Hi(t);
    }
    z[0] = m * TwoOverPiWindow(bit, 0) + carry;  // the product mod 2^(64 N)
    // z / 2^(64 N - 2) is x 2/pi mod 4: two bits of N, then the fraction.
    unsigned quadrant = static_cast<unsigned>(z[0] >> 62);
    for (int k = 0; k < Words - 1; ++k) g[k] = (z[k] << 2) | (z[k + 1] >> 62);
    g[N - 1] = z[N - 1] << 2;
    negative = (g[0] >> 63) != 0;  // fraction >= 1/2: f = fraction - 1, N + 1
    if (negative) {
        quadrant += 1;
        u64 borrowIn = 1;  // g = 2^(64 N) - g
        for (int k = Words - 1; k >= 0; --k) {
            g[k] = ~g[k] + borrowIn;
            borrowIn = (borrowIn != 0 && g[k] == 0) ? 1 : 0;
        }
    }
    return quadrant & 3;
}

// The words of g from bit `shift` on: word k of g << shift, zeros beyond g.
template <std::size_t N>
u64 ShiftedWord(const u64 (&g)[N], int shift, int k) {
    constexpr int Words = static_cast<int>(N);
    const int w = (shift >> 6) + k;
    const int o = shift & 63;
    const u64 a = w < Words ? g[w] : 0;
    if (o == 0) return a;
    const u64 b = w + 1 < Words ? g[w + 1] : 0;
    return (a << o) | (b >> (64 - o));
}

template <std::size_t N>
int LeadingZeros(const u64 (&g)[N]) {
    constexpr int Words = static_cast<int>(N);
    for (int k = 0; k < Words; ++k)
        if (g[k] != 0) return 64 * k + std::countl_zero(g[k]);
    return 64 * Words;
}

// The reduced argument: sin x and cos x follow from sin r and cos r with
// r = r_value 2^(exponent - 128), r_value's top bit set, 0 < r <= pi/4 (a
// little more after rounding), by the quadrant and the sign of f.
struct Reduced {
    unsigned quadrant;
    bool negativeF;
    bool negativeX;
    u128 r;
    int exponent;
};

// |x| below pi/4: x itself (pi/4 = 0.C90FDAA22168C234C4C6... in hex).
bool BelowPiOverFour(int e, u64 m) { return e < Bias - 1 || (e == Bias - 1 && m <= 0xC90FDAA22168C234); }

Reduced ReduceFast(X87Bits x) {
    const int e = x.signExponent & 0x7FFF;
    const u64 m = x.significand;
    Reduced out{0, false, (x.signExponent >> 15) != 0, 0, 0};
    if (BelowPiOverFour(e, m)) {
        out.r = Join(m, 0);
        out.exponent = e - Bias + 1;
        return out;
    }
    // 320 bits: at most 76 leading zeros in |f| (the closest approach to a
    // multiple of pi/2), and an error below 2^66 units of the last word, so
    // 128 leading bits of |f| with a relative error below 2^-127 (truncated).
    u64 g[5];
    out.quadrant = Reduce(m, e - Bias - 63, g, out.negativeF);
    const int lz = LeadingZeros(g);
    const u128 f = Join(ShiftedWord(g, lz, 0), ShiftedWord(g, lz, 1));  // |f| = f 2^(-128-lz)
    // r = |f| pi/2 = f (pi/4) 2^(1-lz-128) with pi/4 to 128 bits, truncated:
    // relative error below 2^-127 (f) + 2^-127.6 (pi/4) + 2^-126 (product)
    // < 2^-125.
    u128 r = MulHigh(f, Join(tables::PiOverFour[0], tables::PiOverFour[1]));
    out.exponent = 1 - lz;
    if ((r >> 127) == 0) {
        r <<= 1;
        out.exponent -= 1;
    }
    out.r = r;
    return out;
}

// --- Fast evaluation -------------------------------------------------------

constexpr u128 K3 = InverseFactorial(3), K5 = InverseFactorial(5), K7 = InverseFactorial(7), K9 = InverseFactorial(9),
               K11 = InverseFactorial(11);
constexpr u128 K2 = u128{1} << 127, K4 = InverseFactorial(4), K6 = InverseFactorial(6), K8 = InverseFactorial(8),
               K10 = InverseFactorial(10);

// 1 - sin(t)/t = z/3! - z^2/5! + ... - z^5/11!, and 1 - cos t = z/2! - ... +
// z^5/10!, for z = t^2 2^128 <= 2^110. Each step's truncation costs one unit,
// and the units of the inner steps are multiplied by z < 2^-18: each result
// is within 2 units of the polynomial's value (given z), and the polynomials
// differ from the series by less than 2^-140.
u128 SineTail(u128 z) {
    u128 p = K11;
    p = K9 - MulHigh(z, p);
    p = K7 - MulHigh(z, p);
    p = K5 - MulHigh(z, p);
    p = K3 - MulHigh(z, p);
    return MulHigh(z, p);
}

u128 CosineTail(u128 z) {
    u128 p = K10;
    p = K8 - MulHigh(z, p);
    p = K6 - MulHigh(z, p);
    p = K4 - MulHigh(z, p);
    p = K2 - MulHigh(z, p);
    return MulHigh(z, p);
}

// sin r and cos r, each as y 2^exponent.
struct Pair {
    u128 sinY;
    int sinExponent;
    u128 cosY;
    int cosExponent;
};

// Fast path: stands for the table-free series of EvaluateSlow; the test
// ExtendedSine.FastEvaluationStaysWithinItsBound proves them equal within
// FastError and in their rounding.
Pair EvaluateFast(u128 r, int exponent, bool wantSine, bool wantCosine) {
    Pair out{0, 0, 0, 0};
    if (exponent <= -9) {
        // r < 2^-9: z = r^2 within 1 unit (plus r's relative error 2^-125,
        // which moves z by less than 2^-142). sin r = r (1 - tail): r within
        // 8 units of its last bit, the product 1 + 2, so within 11 units.
        // cos r = 1 - tail within 3 units.
        const int shift = -2 * exponent;
        const u128 z = shift >= 128 ? 0 : MulHigh(r, r) >> shift;
        if (wantSine) {
            out.sinY = r - MulHigh(r, SineTail(z));
            out.sinExponent = exponent - 128;
        }
        if (wantCosine) {
            const u128 tail = CosineTail(z);
            out.cosY = tail == 0 ? u128{1} << 127 : u128{0} - tail;  // 2^128 - tail
            out.cosExponent = tail == 0 ? -127 : -128;
        }
        return out;
    }
    // r in fixed point (shifting out at most 8 bits: 1 unit), within 5.5 + 1
    // units; r = j/256 + t, |t| <= 2^-9.
    const u128 fixed = r >> -exponent;
    const unsigned j = static_cast<unsigned>((fixed + (u128{1} << 119)) >> 120);
    const u128 signedT = fixed - (static_cast<u128>(j) << 120);
    const bool negativeT = (signedT >> 127) != 0;
    const u128 t = negativeT ? u128{0} - signedT : signedT;
    const u128 z = MulHigh(t, t);
    // sin|t| within 6.5 + 2 units, 1 - cos t within 2 (t's error moves it by
    // less than a unit); the table entries within 1 unit (tested).
    const u128 sinT = t - MulHigh(t, SineTail(z));
    const u128 cosTail = CosineTail(z);
    const int entry = j < static_cast<unsigned>(tables::SineEntries) ? static_cast<int>(j) : tables::SineEntries - 1;
    const u64* row = tables::SineCosine[entry];
    const u128 s = Join(row[0], row[1]);
    const u128 c = Join(row[2], row[3]);
    // S - S(1 - cos t) + C sin t: 1 + (1 + 2) + (1 + 8.5) + the table's 1 + 1
    // < 16 units; likewise the cosine. Modular arithmetic: the value is in range.
    if (wantSine) {
        const u128 cross = MulHigh(c, sinT);
        out.sinY = s - MulHigh(s, cosTail) + (negativeT ? u128{0} - cross : cross);
        out.sinExponent = -128;
    }
    if (wantCosine) {
        const u128 cross = MulHigh(s, sinT);
        out.cosY = c - MulHigh(c, cosTail) + (negativeT ? cross : u128{0} - cross);
        out.cosExponent = -128;
    }
    return out;
}

// The value with the sign bit set where `negative`.
X87Bits WithSign(X87Bits v, bool negative) {
    v.signExponent = static_cast<std::uint16_t>(v.signExponent | (negative ? 0x8000 : 0));
    return v;
}

// The 80-bit value of the leading 64 bits `hi` (top bit set) at the biased
// exponent, rounded up by one unit of the last place where `up`: a carry out
// of the significand gives 2^63 at the next exponent.
X87Bits RoundedUpWhere(bool up, u64 hi, int biased, bool negative) {
    if (up) {
        hi += 1;
        if (hi == 0) {
            hi = TopBit;
            biased += 1;
        }
    }
    return WithSign({hi, static_cast<std::uint16_t>(biased)}, negative);
}

// Rounds y 2^exponent (y != 0), known within `error` units of y's last bit,
// to the 80-bit format; undecided where a midpoint lies within the error.
Rounded RoundFixed(u128 y, int exponent, u64 error, bool negative) {
    const int s = LeadingZeros(y);
    y <<= s;
    error <<= s;
    exponent -= s;
    const u64 lo = Lo(y);
    const u64 distance = lo >= TopBit ? lo - TopBit : TopBit - lo;
    if (distance <= error) return {false, {0, 0}};
    return {true, RoundedUpWhere(lo > TopBit, Hi(y), exponent + 127 + Bias, negative)};
}

// Which of sin r, cos r gives the result, and its sign.
struct Selection {
    bool useCosineOfR;
    bool negative;
};

Selection Select(const Reduced& red, Function f) {
    const unsigned n = red.quadrant;
    if (f == Function::Sine) return {(n & 1) != 0, red.negativeX != ((n >= 2) != ((n & 1) == 0 && red.negativeF))};
    return {(n & 1) == 0, (n == 1 || n == 2) != ((n & 1) != 0 && red.negativeF)};
}

// --- Slow evaluation -------------------------------------------------------

constexpr int MaxWords = 16;

// Fractions of `n` words, most significant first: a = sum a[k] 2^(-64(k+1)).
struct Multi {
    u64 w[MaxWords];
};

// floor(a b) to n words.
Multi MulMulti(const Multi& a, const Multi& b, int n) {
    u64 full[2 * MaxWords] = {};
    for (int i = n - 1; i >= 0; --i) {
        u64 carry = 0;
        for (int j = n - 1; j >= 0; --j) {
            const u128 t = Mul(a.w[i], b.w[j]) + full[i + j + 1] + carry;
            full[i + j + 1] = Lo(t);
            carry = Hi(t);
        }
        full[i] = carry;
    }
    Multi out{};
    for (int k = 0; k < n; ++k) out.w[k] = full[k];
    return out;
}

Multi DivSmall(Multi a, u64 d, int n) {
    u64 rest = 0;
    for (int k = 0; k < n; ++k) {
        const u128 t = Join(rest, a.w[k]);
        a.w[k] = static_cast<u64>(t / d);
        rest = static_cast<u64>(t % d);
    }
    return a;
}

Multi AddMulti(Multi a, const Multi& b, int n) {
    u64 carry = 0;
    for (int k = n - 1; k >= 0; --k) {
        const u128 t = static_cast<u128>(a.w[k]) + b.w[k] + carry;
        a.w[k] = Lo(t);
        carry = Hi(t);
    }
    return a;
}

Multi SubMulti(Multi a, const Multi& b, int n) {
    u64 borrow = 0;
    for (int k = n - 1; k >= 0; --k) {
        const u64 d = a.w[k] - b.w[k] - borrow;
        borrow = (a.w[k] < b.w[k] || (a.w[k] == b.w[k] && borrow != 0)) ? 1 : 0;
        a.w[k] = d;
    }
    return a;
}

bool IsZero(const Multi& a, int n) {
    for (int k = 0; k < n; ++k)
        if (a.w[k] != 0) return false;
    return true;
}

int LeadingZeros(const Multi& a, int n) {
    for (int k = 0; k < n; ++k)
        if (a.w[k] != 0) return 64 * k + std::countl_zero(a.w[k]);
    return 64 * n;
}

// a shifted by `s` bits towards the top (s > 0) or the bottom (s < 0).
Multi ShiftMulti(const Multi& a, int s, int n) {
    Multi out{};
    for (int k = 0; k < n; ++k) {
        // Bits of out word k come from bit position 64 k + s of a.
        const int bit = 64 * k + s;
        const int w = bit >= 0 ? bit >> 6 : -((-bit + 63) >> 6);
        const int o = bit - 64 * w;
        const u64 hi = (w >= 0 && w < n) ? a.w[w] : 0;
        const u64 lo = (w + 1 >= 0 && w + 1 < n) ? a.w[w + 1] : 0;
        out.w[k] = o == 0 ? hi : (hi << o) | (lo >> (64 - o));
    }
    return out;
}

// Sum of (-1)^(k+1) z^k / (first (first+1) ... (2k+first-1)) for k >= 1:
// first = 2 gives 1 - sin(r)/r, first = 1 gives 1 - cos r. Every term is
// within 3 units, the terms fall by z/((2k)(2k+1)) < 1/8 and end before
// 2^-1024 within 100 of them: the sum is within 300 units plus z's error.
Multi SeriesTail(const Multi& z, u64 first, int n) {
    Multi term = DivSmall(z, first == 2 ? 6 : 2, n);
    Multi sum = term;
    for (u64 k = 2; !IsZero(term, n); ++k) {
        const u64 a = 2 * k - 2 + first;  // the next two factors of the factorial
        term = DivSmall(MulMulti(term, z, n), a * (a + 1), n);
        sum = (k & 1) != 0 ? AddMulti(sum, term, n) : SubMulti(sum, term, n);
    }
    return sum;
}

struct SlowReduced {
    unsigned quadrant;
    bool negativeF;
    bool negativeX;
    Multi r;  // in [1/2, 1)
    int exponent;
};

template <std::size_t N>
void ReduceSlowWith(u64 m, int q, int words, SlowReduced& out) {
    u64 g[N];
    out.quadrant = Reduce(m, q, g, out.negativeF);
    const int lz = LeadingZeros(g);
    Multi f{};
    for (int k = 0; k < words; ++k) f.w[k] = ShiftedWord(g, lz, k);
    Multi pi4{};
    for (int k = 0; k < words; ++k) pi4.w[k] = tables::PiOverFour[k];
    out.r = MulMulti(f, pi4, words);
    out.exponent = 1 - lz;
    if ((out.r.w[0] >> 63) == 0) {
        out.r = ShiftMulti(out.r, 1, words);
        out.exponent -= 1;
    }
}

// As ReduceFast with 64 (words + 3) bits of 2/pi: |f| keeps 64 words + 50
// correct bits, r is within 8 units of its last word.
SlowReduced ReduceSlow(X87Bits x, int words) {
    const int e = x.signExponent & 0x7FFF;
    const u64 m = x.significand;
    SlowReduced out{0, false, (x.signExponent >> 15) != 0, {}, 0};
    if (BelowPiOverFour(e, m)) {
        out.r.w[0] = m;
        out.exponent = e - Bias + 1;
        return out;
    }
    const int q = e - Bias - 63;
    if (words <= 4) ReduceSlowWith<7>(m, q, words, out);
    else if (words <= 8) ReduceSlowWith<11>(m, q, words, out);
    else ReduceSlowWith<19>(m, q, words, out);
    return out;
}

// Rounds the fraction y (n words) times 2^exponent, within `error` units of
// its last word.
Rounded RoundMulti(Multi y, int exponent, u64 error, bool negative, int n, u64 (&top)[2], int& topExponent) {
    const int s = LeadingZeros(y, n);
    y = ShiftMulti(y, s, n);
    error <<= s;
    exponent -= s;
    top[0] = y.w[0];
    top[1] = y.w[1];
    topExponent = exponent;
    // y's bits below the first word against one half of a unit there.
    Multi rest{};
    for (int k = 1; k < n; ++k) rest.w[k - 1] = y.w[k];
    Multi half{};
    half.w[0] = TopBit;
    const bool above = !(SubMulti(rest, half, n - 1).w[0] >> 63);  // rest >= half
    const Multi distance = above ? SubMulti(rest, half, n - 1) : SubMulti(half, rest, n - 1);
    bool near = distance.w[n - 2] <= error;
    for (int k = 0; k < n - 2; ++k) near = near && distance.w[k] == 0;
    if (near) return {false, {0, 0}};
    return {true, RoundedUpWhere(above, y.w[0], exponent - 1 + Bias, negative)};
}

extended_sine_detail::Wide EvaluateSlow(X87Bits x, Function f, int words) {
    extended_sine_detail::Wide out{true, {false, {0, 0}}, {0, 0}, 0, false};
    const SlowReduced red = ReduceSlow(x, words);
    const Reduced shape{red.quadrant, red.negativeF, red.negativeX, 0, 0};
    const Selection sel = Select(shape, f);
    out.negative = sel.negative;
    // z = r^2 within 16 units.
    const Multi z = ShiftMulti(MulMulti(red.r, red.r, words), 2 * red.exponent, words);
    if (sel.useCosineOfR) {
        const Multi tail = SeriesTail(z, 1, words);
        if (IsZero(tail, words)) {
            out.rounded = {true, WithSign(One, sel.negative)};
            out.top[0] = TopBit;
            out.exponent = 1;
            return out;
        }
        Multi zero{};
        const Multi y = SubMulti(zero, tail, words);  // 1 - tail
        out.rounded = RoundMulti(y, 0, SlowError, sel.negative, words, out.top, out.exponent);
    } else {
        const Multi tail = SeriesTail(z, 2, words);
        const Multi y = SubMulti(red.r, MulMulti(red.r, tail, words), words);
        out.rounded = RoundMulti(y, red.exponent, SlowError, sel.negative, words, out.top, out.exponent);
    }
    return out;
}

X87Bits Slow(X87Bits x, Function f) {
    extended_sine_detail::Wide w{};
    for (int words = 4; words <= MaxWords; words *= 2) {
        w = EvaluateSlow(x, f, words);
        if (w.rounded.decided) return w.rounded.value;
    }
    // Undecided even with 1024 bits: round the value as it stands.
    return RoundedUpWhere((w.top[1] >> 63) != 0, w.top[0], w.exponent - 1 + Bias, w.negative);
}

Rounded FastOne(const Reduced& red, Function f) {
    const Selection sel = Select(red, f);
    const Pair p = EvaluateFast(red.r, red.exponent, !sel.useCosineOfR, sel.useCosineOfR);
    return sel.useCosineOfR ? RoundFixed(p.cosY, p.cosExponent, FastError, sel.negative)
                            : RoundFixed(p.sinY, p.sinExponent, FastError, sel.negative);
}

}  // namespace

X87Bits SineBits(X87Bits x) {
    const Kind kind = Classify(x);
    if (kind != Kind::Normal) return SpecialSine(x, kind);
    const Rounded r = FastOne(ReduceFast(x), Function::Sine);
    return r.decided ? r.value : Slow(x, Function::Sine);
}

X87Bits CosineBits(X87Bits x) {
    const Kind kind = Classify(x);
    if (kind != Kind::Normal) return SpecialCosine(x, kind);
    const Rounded r = FastOne(ReduceFast(x), Function::Cosine);
    return r.decided ? r.value : Slow(x, Function::Cosine);
}

// Fast path: stands for {SineBits(x), CosineBits(x)}, sharing the reduction and
// t's polynomials; ExpectOursMatch in tests/common/extended_sine_test.cpp checks it
// against the reference wherever it checks the two.
X87SineCosine SineCosineBits(X87Bits x) {
    const Kind kind = Classify(x);
    if (kind != Kind::Normal) return {SpecialSine(x, kind), SpecialCosine(x, kind)};
    const Reduced red = ReduceFast(x);
    const Pair p = EvaluateFast(red.r, red.exponent, true, true);
    const Selection ss = Select(red, Function::Sine);
    const Selection cs = Select(red, Function::Cosine);
    // sin x uses cos r exactly when cos x uses sin r.
    const Rounded sinR = RoundFixed(p.sinY, p.sinExponent, FastError, false);
    const Rounded cosR = RoundFixed(p.cosY, p.cosExponent, FastError, false);
    const Rounded& forSine = ss.useCosineOfR ? cosR : sinR;
    const Rounded& forCosine = cs.useCosineOfR ? cosR : sinR;
    return {forSine.decided ? WithSign(forSine.value, ss.negative) : Slow(x, Function::Sine),
            forCosine.decided ? WithSign(forCosine.value, cs.negative) : Slow(x, Function::Cosine)};
}

namespace extended_sine_detail {

Approximation Fast(X87Bits x, Function f) {
    if (Classify(x) != Kind::Normal) return {false, false, 0, 0, 0};
    const Reduced red = ReduceFast(x);
    const Selection sel = Select(red, f);
    const Pair p = EvaluateFast(red.r, red.exponent, true, true);
    u128 y = sel.useCosineOfR ? p.cosY : p.sinY;
    int exponent = sel.useCosineOfR ? p.cosExponent : p.sinExponent;
    u64 error = FastError;
    const int s = LeadingZeros(y);
    y <<= s;
    exponent -= s;
    error <<= s;
    return {true, sel.negative, y, exponent, error};
}

Rounded FastRounded(X87Bits x, Function f) {
    if (Classify(x) != Kind::Normal) return {false, {0, 0}};
    return FastOne(ReduceFast(x), f);
}

Wide Slow(X87Bits x, Function f, int words) {
    if (Classify(x) != Kind::Normal || (words != 4 && words != 8 && words != 16))
        return {false, {false, {0, 0}}, {0, 0}, 0, false};
    return EvaluateSlow(x, f, words);
}

const int TableEntries = tables::SineEntries;

void TableEntry(int j, unsigned __int128& sine, unsigned __int128& cosine) {
    const u64* row = tables::SineCosine[j];
    sine = Join(row[0], row[1]);
    cosine = Join(row[2], row[3]);
}

const int TwoOverPiTableWords = tables::TwoOverPiWords - 2;
std::uint64_t TwoOverPiWord(int k) { return tables::TwoOverPi[k + 2]; }
const int PiOverFourTableWords = tables::PiOverFourWords;
std::uint64_t PiOverFourWord(int k) { return tables::PiOverFour[k]; }

}  // namespace extended_sine_detail
