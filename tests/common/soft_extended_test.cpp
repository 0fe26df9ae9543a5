/*
 * Runs SoftExtended's operators, square root, comparisons and conversions on raw X87Bits patterns
 * and compares the resulting bits, so that signed zeros and NaN payloads count too. Expected
 * results come from integer arithmetic, from tables written by hand, from identities between
 * operations, from the slow versions of the same functions, and from the processor where
 * FT_NATIVE_X87 is defined. The rule table serves both sides: SoftOperation and NativeOperation
 * each evaluate its rows. The native sweeps all go through MatchesHardware, which returns false
 * after the first mismatch so that the calling loop can stop.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/soft_extended.h"
#include "common/x87_native.h"
#include "tests/support/x87_operands.h"

// The arithmetic of SoftExtended. The first group needs no native 80-bit
// arithmetic and runs on every machine: exact integer arithmetic, known bit
// patterns, the rounding and special-value rules, algebraic identities. The
// second group, where long double is the x87 format, compares every
// operation bit for bit with the hardware: every pair of edge values, named
// cases, and random sweeps over the whole format, over the program's range
// and over operands built to end on or next to a rounding midpoint.

namespace {

// The explicit integer bit of the significand. With it alone set, a pattern is an exact power of
// two.
constexpr std::uint64_t Top = std::uint64_t{1} << 63;
// The largest significand; adding half a unit or more to it carries into the exponent.
constexpr std::uint64_t Ones = ~std::uint64_t{0};
constexpr X87Bits PlusZero = Pattern(0x0000, 0);
constexpr X87Bits MinusZero = Pattern(0x8000, 0);
constexpr X87Bits PlusInfinity = Pattern(0x7fff, Top);
constexpr X87Bits MinusInfinity = Pattern(0xffff, Top);
// The pattern the x87 unit gives for an invalid operation: a quiet NaN with its sign bit set.
constexpr X87Bits DefaultNaN = Pattern(0xffff, 0xC000000000000000u);
// 2^-16445, the unit of the denormals: exponent field 0 scales like field 1, with the last place
// 63 bits below 2^-16382.
constexpr X87Bits LeastDenormal = Pattern(0x0000, 1);
// 2^-16382. Exponent field 1 with the integer bit set follows directly on the largest denormal,
// Top - 1 with field 0.
constexpr X87Bits LeastNormal = Pattern(0x0001, Top);
constexpr X87Bits Largest = Pattern(0x7ffe, Ones);

// Takes any pattern, including ones arithmetic does not produce, such as pseudo-denormals and
// unnormals.
SoftExtended S(X87Bits b) { return SoftExtended(b); }

// The operations under test, each as a function of bit patterns, the
// compound assignments beside the binary operators.
struct BinaryOperation {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing.
    X87Bits (*soft)(X87Bits, X87Bits);
};

// The order is relied on: MatchesHardware pairs entry k with native result k % 4, so the compound
// assignments must follow in the same order as the four operators, and the table must keep eight
// entries.
const BinaryOperation BinaryOperations[] = {
    {"+", [](X87Bits a, X87Bits b) { return (S(a) + S(b)).Bits(); }},
    {"-", [](X87Bits a, X87Bits b) { return (S(a) - S(b)).Bits(); }},
    {"*", [](X87Bits a, X87Bits b) { return (S(a) * S(b)).Bits(); }},
    {"/", [](X87Bits a, X87Bits b) { return (S(a) / S(b)).Bits(); }},
    {"+=",
     [](X87Bits a, X87Bits b) {
         // The assignment needs an object to modify; reading the bits from r afterwards checks
         // what was stored, not what the operator returned.
         SoftExtended r = S(a);
         r += S(b);
         return r.Bits();
     }},
    {"-=",
     [](X87Bits a, X87Bits b) {
         SoftExtended r = S(a);
         r -= S(b);
         return r.Bits();
     }},
    {"*=",
     [](X87Bits a, X87Bits b) {
         SoftExtended r = S(a);
         r *= S(b);
         return r.Bits();
     }},
    {"/=",
     [](X87Bits a, X87Bits b) {
         SoftExtended r = S(a);
         r /= S(b);
         return r.Bits();
     }},
};

// ---- Every machine -------------------------------------------------------

TEST(SoftExtendedPortable, IntegersAndDoublesHaveKnownPatterns) {
    struct Case {
        const char* what;
        SoftExtended value;
        X87Bits bits;
    };
    // Integers are shifted up until the integer bit is set. INT64_MAX, 63 ones, becomes Ones - 1
    // with exponent 0x3fff + 62 = 0x403d. Denormal doubles become normal here: 2^-1074 has
    // exponent field 16383 - 1074 = 0x3bcd.
    const Case cases[] = {
        {"0", SoftExtended(0), PlusZero},
        {"1", SoftExtended(1), Pattern(0x3fff, Top)},
        {"-1", SoftExtended(-1), Pattern(0xbfff, Top)},
        {"3", SoftExtended(std::int16_t{3}), Pattern(0x4000, 0xC000000000000000u)},
        {"int16 min", SoftExtended(std::int16_t{-32768}), Pattern(0xc00e, Top)},
        {"int32 min", SoftExtended(std::int32_t{INT32_MIN}), Pattern(0xc01e, Top)},
        {"int64 min", SoftExtended(std::int64_t{INT64_MIN}), Pattern(0xc03e, Top)},
        {"int64 max", SoftExtended(std::int64_t{INT64_MAX}), Pattern(0x403d, Ones - 1)},
        {"uint64 max", SoftExtended(std::uint64_t{UINT64_MAX}), Pattern(0x403e, Ones)},
        {"0.1 as a double", SoftExtended(0.1), Pattern(0x3ffb, 0xCCCCCCCCCCCCD000u)},
        {"-0.0", SoftExtended(-0.0), MinusZero},
        {"largest double", SoftExtended(1.7976931348623157e308), Pattern(0x43fe, 0xFFFFFFFFFFFFF800u)},
        {"least denormal double", SoftExtended(4.9406564584124654e-324), Pattern(0x3bcd, Top)},
        {"largest denormal double", SoftExtended(2.2250738585072009e-308), Pattern(0x3c00, 0xFFFFFFFFFFFFF000u)},
        {"infinity", SoftExtended(__builtin_bit_cast(double, 0xFFF0000000000000u)), MinusInfinity},
        {"quiet NaN", SoftExtended(__builtin_bit_cast(double, 0x7FF8000000000001u)),
         Pattern(0x7fff, 0xC000000000000800u)},
        {"signalling NaN, quieted", SoftExtended(__builtin_bit_cast(double, 0xFFF0000000000001u)),
         Pattern(0xffff, 0xC000000000000800u)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.Bits(), c.bits) << c.what;
}

TEST(SoftExtendedPortable, ConstantsAreTheNearestValues) {
    // pi * 2^126 = 0xC90FDAA22168C234 C4C6628B80DC1CD1...: the upper half
    // rounded by the lower half.
    const std::uint64_t piHigh = 0xC90FDAA22168C234u;
    const std::uint64_t piLow = 0xC4C6628B80DC1CD1u;
    // The top bit of the lower half is the rounding bit. It is set here, so the significand ends
    // in C235 rather than C234.
    const std::uint64_t piRounded = piHigh + (piLow >> 63);
    EXPECT_EQ(SoftExtended(PiBits).Bits(), Pattern(0x4000, piRounded));
    // Doubling changes only the exponent, so the nearest value to 2 pi is exactly twice the
    // nearest value to pi.
    EXPECT_EQ(SoftExtended(TwoPiBits).Bits(), (SoftExtended(PiBits) * 2).Bits());
    // 0.01 = s * 2^-70 with |100 s - 2^70| below half of 100.
    const X87Bits h = SoftExtended(HundredthBits).Bits();
    // 0.01 lies between 2^-7 and 2^-6. With the significand counted in units of 2^-63 this gives
    // the scale 2^-70 used below.
    EXPECT_EQ(h.signExponent, 16383 - 7);
    // 100 s is close to 2^70, too wide for 64 bits, and the difference may have either sign, hence
    // the signed 128-bit type.
    const auto error = static_cast<__int128>(static_cast<unsigned __int128>(h.significand) * 100) -
                       static_cast<__int128>(static_cast<unsigned __int128>(1) << 70);
    // An error under 50 in 100 s is under half a unit in s, so no other significand is nearer.
    EXPECT_LT(error < 0 ? -error : error, 50);
#ifdef FT_NATIVE_X87
    // Here the compiler's own rounding of the decimal literals is the second opinion.
    EXPECT_EQ(SoftExtended(PiBits).Bits(), BitsOf(3.14159265358979323846264338327950288L));
    EXPECT_EQ(SoftExtended(TwoPiBits).Bits(), BitsOf(2 * 3.14159265358979323846264338327950288L));
    EXPECT_EQ(SoftExtended(HundredthBits).Bits(), BitsOf(0.01L));
#endif
}

TEST(SoftExtendedPortable, SmallIntegerArithmeticIsExact) {
    // (Zero products and quotients are left to the sign rules below: the
    // integers have no -0.)
    for (int a = -70; a <= 70; ++a) {
        for (int b = -70; b <= 70; ++b) {
            ASSERT_EQ((SoftExtended(a) + SoftExtended(b)).Bits(), SoftExtended(a + b).Bits()) << a << "+" << b;
            ASSERT_EQ((SoftExtended(a) - SoftExtended(b)).Bits(), SoftExtended(a - b).Bits()) << a << "-" << b;
            if (a == 0 || b == 0) continue;
            ASSERT_EQ((SoftExtended(a) * SoftExtended(b)).Bits(), SoftExtended(a * b).Bits()) << a << "*" << b;
            // Other quotients, such as 1 / 3, are not integers and have no exact integer result to
            // compare with.
            if (a % b == 0) {
                ASSERT_EQ((SoftExtended(a) / SoftExtended(b)).Bits(), SoftExtended(a / b).Bits()) << a << "/" << b;
            }
        }
    }
    for (std::int64_t k = 0; k <= 3000; ++k) ASSERT_EQ(Sqrt(SoftExtended(k * k)).Bits(), SoftExtended(k).Bits()) << k;
    // Products and sums that need all 64 bits.
    OperandSource source(7);
    for (int k = 0; k < 20000; ++k) {
        // Two factors below 2^32 have a product below 2^64, so the integer product does not wrap
        // and fits the significand exactly.
        const std::uint64_t a = source.Next() >> 32;
        const std::uint64_t b = source.Next() >> 32;
        ASSERT_EQ((SoftExtended(a) * SoftExtended(b)).Bits(), SoftExtended(a * b).Bits()) << a << "*" << b;
        // With 63-bit operands the sum stays below 2^64 and the signed difference cannot overflow,
        // so both expected values are exact.
        const std::uint64_t c = source.Next() >> 1;
        const std::uint64_t d = source.Next() >> 1;
        ASSERT_EQ((SoftExtended(c) + SoftExtended(d)).Bits(), SoftExtended(c + d).Bits()) << c << "+" << d;
        ASSERT_EQ((SoftExtended(c) - SoftExtended(d)).Bits(),
                  SoftExtended(static_cast<std::int64_t>(c) - static_cast<std::int64_t>(d)).Bits())
            << c << "-" << d;
        const std::uint64_t s = source.Next() >> 32;
        ASSERT_EQ(Sqrt(SoftExtended(s * s)).Bits(), SoftExtended(s).Bits()) << s;
        // The zero check on b avoids 0 / 0. The quotient is exact because the dividend was built
        // as a * b without wrapping.
        if (a != 0 && b != 0) {
            ASSERT_EQ((SoftExtended(a * b) / SoftExtended(b)).Bits(), SoftExtended(a).Bits()) << a << "*" << b;
        }
    }
}

// Rounding and special results by the rules of the format: the x87 unit's
// results written out. Where long double is the x87 format the hardware is
// asked too, so that the table itself is checked.
struct RuleCase {
    const char* what;
    char op;  // + - * / or r (square root of a)
    X87Bits a;
    // Not used for 'r'; those rows pass PlusZero as a filler.
    X87Bits b;
    X87Bits expected;
};

// At 1 the last place is 2^-63, so adding 2^-64 is a tie. Just below 1 the spacing halves, so
// there 2^-65 is the tie. For products, 1.5 * (1 + 2^-63) exceeds 1.5 by 1.5 units and goes to the
// even 2. Largest has the last place 2^(16383 - 63), so adding 2^(16383 - 64) is exactly half a
// unit and reaches infinity, while anything less leaves it unchanged. In the root of the exact
// square, 0xA9 at power 7 is 169 and 0xD0 at power 3 is 13.
const RuleCase RuleCases[] = {
    {"tie at the 64th bit goes down to even", '+', PowerOfTwo(0), PowerOfTwo(-64), PowerOfTwo(0)},
    {"tie at the 64th bit goes up to even", '+', PowerOfTwo(0, Top + 1), PowerOfTwo(-64), PowerOfTwo(0, Top + 2)},
    {"just above a tie goes up", '+', PowerOfTwo(0), PowerOfTwo(-64, Top + 1), PowerOfTwo(0, Top + 1)},
    {"just below a tie goes down", '-', PowerOfTwo(0, Top + 1), PowerOfTwo(-64, Top + 1), PowerOfTwo(0)},
    {"tie below a power of two goes up to it", '-', PowerOfTwo(0), PowerOfTwo(-65), PowerOfTwo(0)},
    {"carry into a new power of two", '+', PowerOfTwo(0, Ones), PowerOfTwo(-64), PowerOfTwo(1)},
    {"product tie goes to even", '*', PowerOfTwo(0, 0xC000000000000000u), PowerOfTwo(0, Top + 1),
     PowerOfTwo(0, 0xC000000000000002u)},
    {"product rounds up into a new power of two", '*', PowerOfTwo(0, Ones - 1), PowerOfTwo(0, Top + 1), PowerOfTwo(1)},
    {"x - x is +0", '-', PowerOfTwo(5, 0xA5A5A5A5A5A5A5A5u, true), PowerOfTwo(5, 0xA5A5A5A5A5A5A5A5u, true), PlusZero},
    {"-x + x is +0", '+', PowerOfTwo(-3, Ones, true), PowerOfTwo(-3, Ones), PlusZero},
    {"-0 + -0 is -0", '+', MinusZero, MinusZero, MinusZero},
    {"-0 + +0 is +0", '+', MinusZero, PlusZero, PlusZero},
    {"-0 - +0 is -0", '-', MinusZero, PlusZero, MinusZero},
    {"+0 - +0 is +0", '-', PlusZero, PlusZero, PlusZero},
    {"-0 + x is x", '+', MinusZero, PowerOfTwo(3), PowerOfTwo(3)},
    {"0 times a negative is -0", '*', PlusZero, PowerOfTwo(0, Top, true), MinusZero},
    {"-0 times -0 is +0", '*', MinusZero, MinusZero, PlusZero},
    {"-0 divided by a positive is -0", '/', MinusZero, PowerOfTwo(2), MinusZero},
    {"cancellation to the least denormal", '-', Pattern(0x0001, Top + 1), LeastNormal, LeastDenormal},
    {"cancellation to one unit", '-', PowerOfTwo(0, Top + 1), PowerOfTwo(0), PowerOfTwo(-63)},
    {"x / x is 1", '/', PowerOfTwo(-9000, 0x9E3779B97F4A7C15u), PowerOfTwo(-9000, 0x9E3779B97F4A7C15u), PowerOfTwo(0)},
    {"-x / x is -1", '/', PowerOfTwo(77, Ones, true), PowerOfTwo(77, Ones), PowerOfTwo(0, Top, true)},
    {"1 / 0 is infinity", '/', PowerOfTwo(0), PlusZero, PlusInfinity},
    {"1 / -0 is -infinity", '/', PowerOfTwo(0), MinusZero, MinusInfinity},
    {"0 / 0 is invalid", '/', PlusZero, MinusZero, DefaultNaN},
    {"infinity / infinity is invalid", '/', PlusInfinity, MinusInfinity, DefaultNaN},
    {"infinity - infinity is invalid", '-', PlusInfinity, PlusInfinity, DefaultNaN},
    {"infinity + infinity is infinity", '+', MinusInfinity, MinusInfinity, MinusInfinity},
    {"0 * infinity is invalid", '*', MinusZero, PlusInfinity, DefaultNaN},
    {"x / infinity is a signed zero", '/', PowerOfTwo(0, Top, true), PlusInfinity, MinusZero},
    {"overflow to infinity", '*', Largest, PowerOfTwo(1), PlusInfinity},
    {"rounding up to infinity", '+', Largest, PowerOfTwo(16383 - 64), PlusInfinity},
    {"just below the rounding to infinity", '+', Largest, PowerOfTwo(16383 - 65, Ones), Largest},
    {"negative overflow", '-', Pattern(0xfffe, Top), Largest, MinusInfinity},
    {"gradual underflow", '/', LeastNormal, PowerOfTwo(1), Pattern(0x0000, 0x4000000000000000u)},
    {"denormal tie goes to even zero", '*', LeastDenormal, PowerOfTwo(-1), PlusZero},
    {"denormal tie goes to even two", '*', Pattern(0x0000, 3), PowerOfTwo(-1), Pattern(0x0000, 2)},
    {"underflow below half the least denormal", '*', Pattern(0x8001, Top), PowerOfTwo(-65), MinusZero},
    {"denormal rounding up into the normals", '*', Pattern(0x0000, Top - 1), PowerOfTwo(0, Top + 1), LeastNormal},
    {"largest denormal plus the least", '+', Pattern(0x0000, Top - 1), LeastDenormal, LeastNormal},
    {"pseudo-denormal is read as its value", '+', Pattern(0x0000, Top), PlusZero, LeastNormal},
    {"unnormal operand is invalid", '+', Pattern(0x3fff, 0x4000000000000000u), PowerOfTwo(0), DefaultNaN},
    {"quiet NaN passes through", '*', Pattern(0x7fff, 0xC123456789ABCDEFu), PowerOfTwo(0),
     Pattern(0x7fff, 0xC123456789ABCDEFu)},
    {"signalling NaN is quieted", '-', PowerOfTwo(0), Pattern(0xffff, 0x8000000000000005u),
     Pattern(0xffff, 0xC000000000000005u)},
    {"of two quiet NaNs the larger significand", '+', Pattern(0x7fff, 0xC000000000000001u),
     Pattern(0xffff, 0xC000000000000002u), Pattern(0xffff, 0xC000000000000002u)},
    {"of equal significands the positive one", '/', Pattern(0xffff, 0xC000000000000007u),
     Pattern(0x7fff, 0xC000000000000007u), Pattern(0x7fff, 0xC000000000000007u)},
    {"a quiet NaN before a signalling one", '*', Pattern(0x7fff, 0x8FFFFFFFFFFFFFFFu),
     Pattern(0xffff, 0xC000000000000001u), Pattern(0xffff, 0xC000000000000001u)},
    {"square root of an exact square", 'r', PowerOfTwo(7, 0xA900000000000000u), PlusZero,
     PowerOfTwo(3, 0xD000000000000000u)},
    {"square root of -0 is -0", 'r', MinusZero, PlusZero, MinusZero},
    {"square root of a negative is invalid", 'r', PowerOfTwo(-20, Top, true), PlusZero, DefaultNaN},
    {"square root of a negative denormal is invalid", 'r', Pattern(0x8000, 1), PlusZero, DefaultNaN},
    {"square root of infinity", 'r', PlusInfinity, PlusZero, PlusInfinity},
    {"square root of -infinity is invalid", 'r', MinusInfinity, PlusZero, DefaultNaN},
    {"square root of the least denormal", 'r', LeastDenormal, PlusZero, Pattern(16383 - 8223, 0xB504F333F9DE6484u)},
    {"square root of a NaN quiets it", 'r', Pattern(0x7fff, 0x8000000000000009u), PlusZero,
     Pattern(0x7fff, 0xC000000000000009u)},
};

// Evaluates a row of the rule table in software. An op other than the four signs takes the square
// root of a and ignores b.
X87Bits SoftOperation(char op, X87Bits a, X87Bits b) {
    switch (op) {
        case '+': return (S(a) + S(b)).Bits();
        case '-': return (S(a) - S(b)).Bits();
        case '*': return (S(a) * S(b)).Bits();
        case '/': return (S(a) / S(b)).Bits();
        default: return Sqrt(S(a)).Bits();
    }
}

#ifdef FT_NATIVE_X87
// The hardware's result. The operands pass through memory the compiler
// cannot see into, so that nothing is folded at compile time.
long double Opaque(long double v) {
    // The empty asm makes the compiler store v and load it again as an unknown value.
    asm volatile("" : "+m"(v));
    return v;
}

long double HardwareSqrt(long double v) {
    // The "+t" constraint places v on top of the x87 register stack, where fsqrt replaces it with
    // its root.
    asm("fsqrt" : "+t"(v));
    return v;
}

// The counterpart of SoftOperation with the same meaning of op. The results are made opaque as
// well as the operands, so that the operation really takes place at run time.
X87Bits NativeOperation(char op, X87Bits a, X87Bits b) {
    const long double x = Opaque(NativeFromBits(a));
    const long double y = Opaque(NativeFromBits(b));
    switch (op) {
        case '+': return BitsOf(Opaque(x + y));
        case '-': return BitsOf(Opaque(x - y));
        case '*': return BitsOf(Opaque(x * y));
        case '/': return BitsOf(Opaque(x / y));
        default: return BitsOf(Opaque(HardwareSqrt(x)));
    }
}
#endif

TEST(SoftExtendedPortable, RoundingAndSpecialResultsFollowTheRules) {
    for (const RuleCase& c : RuleCases) {
        // EXPECT rather than ASSERT lets the remaining rows run, so one failure does not hide
        // others.
        EXPECT_EQ(SoftOperation(c.op, c.a, c.b), c.expected) << c.what;
#ifdef FT_NATIVE_X87
        EXPECT_EQ(NativeOperation(c.op, c.a, c.b), c.expected) << "the hardware, " << c.what;
#endif
    }
}

TEST(SoftExtendedPortable, AlgebraicIdentitiesHold) {
    OperandSource source(11);
    const SoftExtended one = 1;
    const SoftExtended two = 2;
    for (int k = 0; k < SweepCount(200000); ++k) {
        // The two moduli give all four pairings of the sources: k = 0 takes both operands from
        // NearOne, 1 both from Canonical, 2 and 3 one from each. Some checks below expect the
        // pattern a back unchanged, which needs operands that arithmetic does not alter: a
        // signalling NaN would return quieted and an unnormal as the default NaN.
        const X87Bits a = k % 2 ? source.Canonical() : source.NearOne();
        const X87Bits b = k % 3 ? source.Canonical() : source.NearOne();
        const SoftExtended x = S(a);
        const SoftExtended y = S(b);
        // A NaN is the one kind of operand here that is unequal to itself, so no separate test for
        // it is needed.
        const bool xNaN = x != x;
        const bool yNaN = y != y;
        SCOPED_TRACE(Hex(a) + " " + Hex(b));
        ASSERT_EQ((x + y).Bits(), (y + x).Bits());
        ASSERT_EQ((x * y).Bits(), (y * x).Bits());
        // Subtraction hands on a NaN with its own sign, as the rule table shows, so the rewriting
        // as x + -y is claimed only for a y that is not a NaN.
        if (!yNaN) {
            ASSERT_EQ((x - y).Bits(), (x + -y).Bits());
        }
        // Equal operands are left out because x - y and y - x are both +0 then, and negating one
        // of them gives -0.
        if (!xNaN && !yNaN && x != y) {
            ASSERT_EQ((-(x - y)).Bits(), (y - x).Bits());
        }
        // x * 1, x / 1 and x + (-0) are x; x + 0 is x except for x = -0.
        ASSERT_EQ((x * one).Bits(), a);
        ASSERT_EQ((x / one).Bits(), a);
        ASSERT_EQ((x + SoftExtended(-0.0)).Bits(), a);
        // Doubling and halving are exact while the result stays normal.
        const unsigned e = a.signExponent & 0x7fff;
        // At exponent field 0x7ffe doubling would overflow to infinity, and halving could not
        // bring the value back.
        if (e > 1 && e < 0x7ffe) {
            ASSERT_EQ(((x * two) / two).Bits(), a);
        }
        // The square root of a square is the magnitude, with round to nearest.
        if (e > 8192 && e < 8192 + 16383) {
            // For fields 8193 to 24574 the square lies between 2^-16380 and 2^16384, so it is
            // neither denormal nor infinite. Outside that range lost bits or an overflow would
            // spoil the root. Clearing the sign bit gives the magnitude.
            const SoftExtended magnitude = S(Pattern(a.signExponent & 0x7fff, a.significand));
            ASSERT_EQ(Sqrt(x * x).Bits(), magnitude.Bits());
        }
        // Exactly one of <, ==, > holds unless a NaN is involved, and then none.
        const int relations = (x < y) + (x == y) + (x > y);
        // The comparisons count as 0 or 1, so the sum also catches two relations holding at once.
        ASSERT_EQ(relations, xNaN || yNaN ? 0 : 1);
        ASSERT_EQ(x <= y, (x < y) || (x == y));
        ASSERT_EQ(x >= y, (x > y) || (x == y));
        ASSERT_EQ(x != y, !(x == y));
        // Negating both sides reverses the order; with a NaN both comparisons are false, so the
        // equality still holds.
        ASSERT_EQ(x < y, -y < -x);
    }
}

// The inline fast paths against the cold paths, which handle every operand
// by the plain method (unpack, the exact result, one rounding): normal
// operands of the whole range, of the program's range, and with few
// significand bits (exact results and ties).
TEST(SoftExtendedPortable, FastPathsAgreeWithTheColdPaths) {
    using namespace soft_extended_detail;
    OperandSource source(12);
    for (long k = 0; k < SweepCount(1000000); ++k) {
        X87Bits a = k % 2 ? source.Canonical() : source.NearOne();
        X87Bits b = k % 3 ? source.Canonical() : source.NearOne();
        // Cutting the significand to between 1 and 64 bits makes exact results and ties frequent;
        // with random full significands they hardly occur.
        if (k % 5 == 0) a.significand = source.ShortSignificand(1 + static_cast<int>(source.Next() % 64));
        // Flips at random the sign and the two lowest exponent bits of a's field, so b's exponent
        // is within 3 of a's. That is where subtraction cancels leading bits.
        if (k % 7 == 0) b.signExponent = static_cast<std::uint16_t>(a.signExponent ^ (source.Next() & 0x8003));
        SCOPED_TRACE(Hex(a) + " " + Hex(b));
        // The fast path takes a sign mask, 0 to add and SignBit to subtract, where the slow one
        // takes a flag.
        ASSERT_EQ(Add(a, b, 0), AddSlow(a, b, false));
        ASSERT_EQ(Add(a, b, SignBit), AddSlow(a, b, true));
        ASSERT_EQ(Mul(a, b), MulSlow(a, b));
        ASSERT_EQ(Div(a, b), DivSlow(a, b));
        ASSERT_EQ(Sqrt(a), SqrtSlow(a));
        ASSERT_EQ(DoubleBits(a), DoubleBitsSlow(a));
        ASSERT_EQ(RealLayout(a), RealLayoutSlow(a));
    }
}

TEST(SoftExtendedPortable, ComparisonsFollowTheRules) {
    const SoftExtended nan = S(DefaultNaN);
    const SoftExtended unnormal = S(Pattern(0x3fff, 0x4000000000000000u));
    EXPECT_TRUE(S(PlusZero) == S(MinusZero));
    // The zeros are equal, so neither is less than the other even though their sign bits differ.
    EXPECT_FALSE(S(MinusZero) < S(PlusZero));
    EXPECT_TRUE(S(MinusZero) <= S(PlusZero));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    // Each ordered comparison must be false by itself; <= must not be computed as the negation of
    // >.
    EXPECT_FALSE(nan < SoftExtended(1) || nan > SoftExtended(1) || nan <= SoftExtended(1) || nan >= SoftExtended(1));
    // An unnormal counts as an invalid operand and so compares like a NaN, unequal even to itself.
    EXPECT_FALSE(unnormal == unnormal);
    EXPECT_TRUE(S(Pattern(0x0000, Top)) == S(LeastNormal));  // a pseudo-denormal is its value
    EXPECT_TRUE(S(LeastDenormal) < S(LeastNormal));
    EXPECT_TRUE(S(Largest) < S(PlusInfinity));
    EXPECT_TRUE(S(MinusInfinity) < S(Pattern(0xfffe, Ones)));
    EXPECT_TRUE(SoftExtended(-1) < SoftExtended(-0.5));
    EXPECT_TRUE(SoftExtended(-0.5) < S(MinusZero));
    // This line and the next put a plain number on either side, so the comparisons must accept
    // mixed operands in both orders.
    EXPECT_TRUE(SoftExtended(2) > 1.5);
    EXPECT_TRUE(0 == S(MinusZero));
}

TEST(SoftExtendedPortable, TruncationCutsTowardZeroAndSaturates) {
    struct Case {
        X87Bits value;
        std::int64_t to64;
        std::int32_t to32;
    };
    // The two widths saturate separately: 2^31 fits the 64-bit result but clamps the 32-bit one.
    // At power 31 a unit of the significand is 2^-32, so adding 2^32 to it adds 1, giving -2^31 -
    // 1. Ones at power 30 is 2^31 - 2^-33 and must be cut to 2^31 - 1, where rounding would give
    // 2^31.
    const Case cases[] = {
        {SoftExtended(2.75).Bits(), 2, 2},
        {SoftExtended(-2.75).Bits(), -2, -2},
        {SoftExtended(0.999).Bits(), 0, 0},
        {SoftExtended(-0.999).Bits(), 0, 0},
        {MinusZero, 0, 0},
        {LeastDenormal, 0, 0},
        {SoftExtended(std::int64_t{INT64_MAX}).Bits(), INT64_MAX, INT32_MAX},
        {SoftExtended(std::int64_t{INT64_MIN}).Bits(), INT64_MIN, INT32_MIN},
        {PowerOfTwo(63), INT64_MAX, INT32_MAX},                 // 2^63: beyond the range
        {PowerOfTwo(63, Top + 1, true), INT64_MIN, INT32_MIN},  // below -2^63
        {PowerOfTwo(62, Ones), 0x7FFFFFFFFFFFFFFF, INT32_MAX},  // 2^63 - 1
        {PowerOfTwo(31), std::int64_t{1} << 31, INT32_MAX},
        {PowerOfTwo(31, Top, true), -(std::int64_t{1} << 31), INT32_MIN},
        {PowerOfTwo(31, Top + (std::uint64_t{1} << 32), true), -(std::int64_t{1} << 31) - 1, INT32_MIN},
        {PowerOfTwo(30, Ones), (std::int64_t{1} << 31) - 1, INT32_MAX},
        {PowerOfTwo(1000), INT64_MAX, INT32_MAX},
        {PlusInfinity, INT64_MAX, INT32_MAX},
        {MinusInfinity, INT64_MIN, INT32_MIN},
        {DefaultNaN, 0, 0},
        {Pattern(0x7fff, 0xC000000000000001u), 0, 0},
        {Pattern(0x403f, 0x4000000000000000u), 0, 0},  // an unnormal: invalid, as a NaN
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(c.value).TruncToInt64(), c.to64) << Hex(c.value);
        EXPECT_EQ(S(c.value).TruncToInt32(), c.to32) << Hex(c.value);
    }
}

// The Real layout: exponent byte (bias 129), 39 fraction bits, sign bit 47.
constexpr std::uint64_t RealLayout(unsigned exponent, std::uint64_t fraction, bool negative) {
    // Builds the expected pattern from its parts, without the conversions under test. The fraction
    // must be below 2^39, or it would run into the sign bit.
    return exponent | (fraction << 8) | (std::uint64_t{negative} << 47);
}

TEST(SoftExtendedPortable, RealLayoutRoundsAwayFromZeroAndClamps) {
    // All 39 fraction bits set; with exponent byte 255 it forms the largest magnitude, to which
    // too large values, infinities and NaNs are clamped.
    constexpr std::uint64_t Fraction = (std::uint64_t{1} << 39) - 1;
    struct Case {
        const char* what;
        X87Bits value;
        std::uint64_t layout;
    };
    // The exponent byte is the power plus 129, so powers -128 to 126 give bytes 1 to 255. Of the
    // 64 significand bits the top 40 are kept, and bit 23 is half a unit. At power -129, Ones
    // rounds up to 2^-128 and becomes the least Real. Ones less 2^23 has 0x7FFFFF in its dropped
    // bits, just under half, so it does not carry and gives 0.
    const Case cases[] = {
        {"1", PowerOfTwo(0), RealLayout(129, 0, false)},
        {"-1.5", PowerOfTwo(0, 0xC000000000000000u, true), RealLayout(129, std::uint64_t{1} << 38, true)},
        {"a tie goes away from zero", PowerOfTwo(0, Top | (std::uint64_t{1} << 23)), RealLayout(129, 1, false)},
        {"a negative tie too", PowerOfTwo(0, Top | (std::uint64_t{1} << 23), true), RealLayout(129, 1, true)},
        {"below the tie", PowerOfTwo(0, Top | ((std::uint64_t{1} << 23) - 1)), RealLayout(129, 0, false)},
        {"rounding carries into the exponent", PowerOfTwo(0, Ones), RealLayout(130, 0, false)},
        {"the least Real", PowerOfTwo(-128), RealLayout(1, 0, false)},
        {"rounds up into the range", PowerOfTwo(-129, Ones), RealLayout(1, 0, false)},
        {"below the range", PowerOfTwo(-129, Ones - (std::uint64_t{1} << 23)), 0},
        {"denormal", LeastDenormal, 0},
        {"-0", MinusZero, 0},
        {"the largest Real", PowerOfTwo(126, Ones - ((std::uint64_t{1} << 24) - 1)), RealLayout(255, Fraction, false)},
        {"rounds above the range", PowerOfTwo(126, Ones), RealLayout(255, Fraction, false)},
        {"above the range", PowerOfTwo(200, Top, true), RealLayout(255, Fraction, true)},
        {"infinity", MinusInfinity, RealLayout(255, Fraction, true)},
        {"NaN", Pattern(0x7fff, 0xC000000000000001u), RealLayout(255, Fraction, false)},
        {"invalid operand, as the default NaN", Pattern(0x3fff, 0x4000000000000000u), RealLayout(255, Fraction, true)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RealLayoutFromBits(c.value), c.layout) << c.what;
        if (c.layout != 0 && (c.layout & 0xff) != 255) {  // widening gives the rounded value back
            EXPECT_EQ(RealLayoutFromBits(BitsFromRealLayout(c.layout)), c.layout) << c.what;
        }
    }
    EXPECT_EQ(BitsFromRealLayout(RealLayout(129, std::uint64_t{1} << 38, true)),
              PowerOfTwo(0, 0xC000000000000000u, true));
    EXPECT_EQ(BitsFromRealLayout(RealLayout(0, Fraction, true)), PlusZero);  // exponent byte 0 is zero
}

// ---- Against the hardware ------------------------------------------------

#ifdef FT_NATIVE_X87

// Compares every operation on one pair with the hardware; false (with a
// failure) at the first difference.
bool MatchesHardware(X87Bits a, X87Bits b) {
    const long double x = Opaque(NativeFromBits(a));
    const long double y = Opaque(NativeFromBits(b));
    // The order + - * / must match the first four entries of BinaryOperations.
    const X87Bits native[] = {BitsOf(Opaque(x + y)), BitsOf(Opaque(x - y)), BitsOf(Opaque(x * y)),
                              BitsOf(Opaque(x / y))};
    // Eight software operations meet four hardware results: k % 4 compares += with the same sum as
    // +, and so on.
    for (int k = 0; k < 8; ++k) {
        const X87Bits soft = BinaryOperations[k].soft(a, b);
        if (!(soft == native[k % 4])) {
            ADD_FAILURE() << Hex(a) << " " << BinaryOperations[k].name << " " << Hex(b) << ": " << Hex(soft)
                          << ", the hardware gives " << Hex(native[k % 4]);
            return false;
        }
    }
    // Only the root of a is checked; b's is covered when a caller also passes the pair the other
    // way round.
    const X87Bits root = Sqrt(S(a)).Bits();
    const X87Bits nativeRoot = BitsOf(Opaque(HardwareSqrt(x)));
    if (!(root == nativeRoot)) {
        ADD_FAILURE() << "sqrt " << Hex(a) << ": " << Hex(root) << ", the hardware gives " << Hex(nativeRoot);
        return false;
    }
    // Both arrays list the relations in the same order, and the failure message names them by
    // index: 0 is ==, 1 is !=, then <, <=, > and >=.
    const bool soft[] = {S(a) == S(b), S(a) != S(b), S(a) < S(b), S(a) <= S(b), S(a) > S(b), S(a) >= S(b)};
    const bool hard[] = {x == y, x != y, x<y, x <= y, x> y, x >= y};
    for (int k = 0; k < 6; ++k) {
        if (soft[k] != hard[k]) {
            ADD_FAILURE() << "comparison " << k << " of " << Hex(a) << " and " << Hex(b) << ": " << soft[k];
            return false;
        }
    }
    return true;
}

TEST(SoftExtendedNative, EveryPairOfEdgeValuesMatchesTheHardware) {
    const std::vector<X87Bits> values = EdgeValues();
    // Goes through ordered pairs, because a - b and a / b differ from b - a and b / a. The first
    // mismatch ends the test instead of flooding the log.
    for (X87Bits a : values)
        for (X87Bits b : values)
            if (!MatchesHardware(a, b)) return;
}

// Random operands of one kind, in pairs; the second of a pair now and then at
// a small exponent distance from the first (the cases where the sum cancels).
void SweepPairs(std::uint64_t seed, long count, X87Bits (OperandSource::*next)()) {
    OperandSource source(seed);
    for (long k = 0; k < count; ++k) {
        // The member pointer selects the kind of operand, so one loop serves the three sweeps
        // below.
        const X87Bits a = (source.*next)();
        X87Bits b = (source.*next)();
        if (k % 4 == 0) {
            const int distance = static_cast<int>(source.Next() % 5) - 2;
            // Keeps b's sign and significand and sets its exponent within 2 of a's. The mask wraps
            // at the ends: field 0 with distance -1 becomes 0x7fff, while the sign bit stays
            // untouched.
            b.signExponent = static_cast<std::uint16_t>((b.signExponent & 0x8000) |
                                                        (((a.signExponent & 0x7fff) + distance) & 0x7fff));
        }
        if (!MatchesHardware(a, b)) return;
    }
}

TEST(SoftExtendedNative, RandomBitPatternsMatchTheHardware) {
    SweepPairs(1, SweepCount(2000000), &OperandSource::AnyPattern);
}

TEST(SoftExtendedNative, RandomValuesOfTheWholeRangeMatchTheHardware) {
    SweepPairs(2, SweepCount(2000000), &OperandSource::Canonical);
}

TEST(SoftExtendedNative, RandomValuesOfTheProgramsRangeMatchTheHardware) {
    SweepPairs(3, SweepCount(2000000), &OperandSource::NearOne);
}

// Operands whose exact results lie on a rounding midpoint or next to one.
TEST(SoftExtendedNative, OperandsAtRoundingMidpointsMatchTheHardware) {
    OperandSource source(4);
    const long count = SweepCount(500000);
    for (long k = 0; k < count; ++k) {
        // Sums: y's bits below x's last place read 1000...0, or one off it.
        const int d = 1 + static_cast<int>(source.Next() % 66);
        const int e = -80 + static_cast<int>(source.Next() % 160);
        const std::uint64_t xs = source.Next() | Top;
        std::uint64_t ys = source.Next() | Top;
        // Distances 64 to 66 are left with random bits, since y is then smaller than one unit of
        // x's last place as a whole.
        if (d < 64) {
            // The low d bits of y fall below x's last place. For d = 3, half is 4, the low bits
            // become 100, and the step after it leaves them or makes them 011 or 101.
            const std::uint64_t half = std::uint64_t{1} << (d - 1);
            ys = (ys & ~((half << 1) - 1)) | half;
            ys += static_cast<std::uint64_t>(static_cast<int>(source.Next() % 3) - 1);
            // For d = 1 the step can carry out of a significand of all ones and leave 0; setting
            // the integer bit again keeps y normal.
            ys |= Top;
        }
        const bool negative = source.Next() & 1;
        const X87Bits x = PowerOfTwo(e, xs, source.Next() & 1);
        const X87Bits y = PowerOfTwo(e - d, ys, negative);
        // The swapped call reaches y - x and y / x, and the path where the smaller operand comes
        // first.
        if (!MatchesHardware(x, y) || !MatchesHardware(y, x)) return;
        // Products of significands with 33 and 32 bits: exact in 65 bits, so
        // the dropped bit is the whole remainder, a tie half the time.
        const X87Bits p = PowerOfTwo(e, source.ShortSignificand(33), source.Next() & 1);
        const X87Bits q = PowerOfTwo(-e / 2, source.ShortSignificand(32));
        if (!MatchesHardware(p, q)) return;
        // Square roots: exact squares, their neighbours, and values as close to
        // the square of a midpoint as 64 bits come.
        const std::uint64_t r = source.Next() >> 32 | (std::uint64_t{1} << 31);
        const std::uint64_t square = r * r;
        // r is at least 2^31, so its square is at least 2^62 and the shift is 0 or 1.
        const int shift = std::countl_zero(square);
        // One of -1, 0 and 1, with -1 held as an all-ones word that subtracts 1 through unsigned
        // wraparound.
        const std::uint64_t neighbour = static_cast<std::uint64_t>(static_cast<int>(source.Next() % 3) - 1);
        // The power 2 * e + 63 - shift undoes the normalising shift, so the operand without its
        // neighbour step is r * r * 2^(2e), whose root r * 2^e is exact.
        if (!MatchesHardware(PowerOfTwo(2 * e + 63 - shift, (square << shift) + neighbour), x)) return;
        const unsigned __int128 m = (static_cast<unsigned __int128>(source.Next() | Top) << 1) | 1;  // 2r + 1
        const unsigned __int128 midSquare = m * m;  // (2r + 1)^2 = 4 (r + 1/2)^2
        const auto high = static_cast<std::uint64_t>(midSquare >> 64);
        const int lead = std::countl_zero(high);
        const std::uint64_t near = static_cast<std::uint64_t>((midSquare << lead) >> 64) + neighbour;
        if (!MatchesHardware(PowerOfTwo(e, near | Top), y)) return;
        // Quotients next to exact ones: (q b +- 1) / b.
        const std::uint64_t bs = source.Next() >> 32 | (std::uint64_t{1} << 31);
        // qs is below 2^31 and bs below 2^32, so their product stays under 2^63 and the step by
        // one cannot wrap.
        const std::uint64_t qs = source.Next() >> 33 | (std::uint64_t{1} << 30);
        const std::uint64_t as = qs * bs + neighbour;
        const int lz = std::countl_zero(as);
        // Both integers are shifted until their top bit is set, lz places for the dividend and
        // always 32 for bs, whose bit 31 is set. The significands therefore represent a quotient
        // that misses the integer qs by 1 / bs at most.
        if (!MatchesHardware(PowerOfTwo(e, as << lz), PowerOfTwo(-e, bs << 32))) return;
    }
}

#endif  // FT_NATIVE_X87

}  // namespace
