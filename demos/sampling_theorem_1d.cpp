#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/fixed_text.h"
#include "common/sinc.h"
#include "demos/demos.h"
#include "text/console.h"

namespace {

constexpr std::int16_t TableSize = 200;

std::string Number(Extended v) { return FixedText(v, 5, 3); }

// Sinc values by the exact bits of their argument. The interpolation sum meets
// the same argument many times (it depends on I - L where the sample step is
// 1), and Sinc is a pure function, so each distinct argument is evaluated
// once and the sums stay bit for bit those of direct evaluation.
class SincMemo {
public:
    void Reset() {
        std::memset(used_, 0, sizeof used_);
        count_ = 0;
    }
    Extended operator()(Extended x) {
        std::uint64_t mant = 0;
        std::uint16_t signExp = 0;
        unsigned char raw[sizeof(Extended)];
        std::memcpy(raw, &x, sizeof raw);
        std::memcpy(&mant, raw, 8);
        std::memcpy(&signExp, raw + 8, 2);
        std::uint64_t h = (mant ^ (std::uint64_t{signExp} << 48)) * 0x9E3779B97F4A7C15ull;
        for (std::uint32_t slot = static_cast<std::uint32_t>(h >> 52);; slot = (slot + 1) & (Slots - 1)) {
            if (!used_[slot]) {
                if (count_ >= Slots / 2) return Sinc(x);  // full enough: evaluate directly
                used_[slot] = true;
                mant_[slot] = mant;
                exp_[slot] = signExp;
                value_[slot] = Sinc(x);
                ++count_;
                return value_[slot];
            }
            if (mant_[slot] == mant && exp_[slot] == signExp) return value_[slot];
        }
    }

private:
    static constexpr std::uint32_t Slots = 1u << 12;  // about twice the distinct arguments of 200 x 200
    bool used_[Slots];
    std::uint64_t mant_[Slots];
    std::uint16_t exp_[Slots];
    Extended value_[Slots];
    std::uint32_t count_ = 0;
};

SincMemo memo;

// Asks until the reply is a count from `low` to `high`: below 1 the divisions
// of the demonstration are undefined, above 200 the tables overflow.
std::int16_t AskCount(const char* question, std::int16_t low, std::int16_t high) {
    for (;;) {
        text::WriteText(question);
        const std::int32_t reply = text::ReadInteger();
        text::SkipLine();
        if (reply >= low && reply <= high) return static_cast<std::int16_t>(reply);
        text::WriteText("Please type a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + ".");
        text::WriteLineEnd();
    }
}

}  // namespace

void SamplingTheorem1D() {
    Extended SampledValues[TableSize];
    // What was printed, kept as the tables of the demonstration.
    [[maybe_unused]] Extended ActualValues[TableSize];
    [[maybe_unused]] Extended RetrievedValues[TableSize];

    text::ClearScreen();
    const std::int16_t SampleCount = AskCount("How many samples of the sine wave do you want to take?  ", 1, TableSize);
    const std::int16_t IntermediateCount =
        AskCount("How many intermediate values do you want estimate?  ", SampleCount, TableSize);
    text::WriteLineEnd();
    text::WriteText("Sampled sine wave data:");
    text::WriteLineEnd();

    const std::int16_t SampleStep = IntermediateCount / SampleCount;
    const std::int16_t LastSample = (IntermediateCount - 1) / SampleStep;
    const std::int16_t SampleDivisor = IntermediateCount / SampleStep;

    for (std::int16_t I = 0; I <= LastSample; ++I) {
        const Extended t = I * TwoPi / SampleDivisor;
        const Extended v = std::sin(t);
        text::WriteText(Number(v) + "  ");
        SampledValues[I] = v;
    }
    text::WriteLineEnd();
    text::WriteLineEnd();
    text::WriteText("Actual intermediate values for sine wave:");
    text::WriteLineEnd();

    for (std::int16_t I = 0; I < IntermediateCount; ++I) {
        const Extended t = (I + 0.5L) * Pi / (IntermediateCount / 2.0L);
        const Extended v = std::sin(t);
        text::WriteText(Number(v) + " ");
        ActualValues[I] = v;
    }
    text::WriteLineEnd();
    text::WriteLineEnd();
    text::WriteText("Intermediate values retrieved using the Sampling Theorem:");
    text::WriteLineEnd();

    // The product of the two counts can exceed 16 bits (200 x 200): it is
    // formed in a wider integer.
    const std::int32_t scale = std::int32_t{IntermediateCount} * SampleStep;
    memo.Reset();
    for (std::int16_t I = 0; I < IntermediateCount; ++I) {
        const Extended x = (I + 0.5L) / scale;
        Extended v = 0.0L;
        for (std::int16_t L = 0; L <= LastSample; ++L)
            v = memo((IntermediateCount * x - L) * Pi) * SampledValues[L] + v;
        text::WriteText(Number(v) + " ");
        RetrievedValues[I] = v;
    }
    text::WriteLineEnd();
    text::SkipLine();
}
