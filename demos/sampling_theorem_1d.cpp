#include <cmath>
#include <cstdint>
#include <string>

#include "common/fixed_text.h"
#include "common/sinc.h"
#include "demos/demos.h"
#include "text/console.h"

namespace {

constexpr std::int16_t TableSize = 200;

std::string Number(Extended v) { return FixedText(v, 5, 3); }

// Asks until the reply is a count from `low` to `high` (below 1 the divisions
// are undefined, above 200 the tables overflow; no whole number, the same
// hint). On the way back to the menu (Esc) it asks nothing more and gives 0.
std::int16_t AskCount(const char* question, std::int16_t low, std::int16_t high) {
    while (!text::Leaving()) {
        text::WriteText(question);
        std::int32_t reply = 0;  // stays 0 when the reply is none
        const bool number = text::TryReadInteger(reply);
        text::SkipLine();
        if (text::Leaving() || (number && reply >= low && reply <= high)) return static_cast<std::int16_t>(reply);
        text::WriteText("Please type a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ".");
        text::WriteLineEnd();
    }
    return 0;
}
}  // namespace

void SamplingTheorem1D() {
    Extended SampledValues[TableSize];
    [[maybe_unused]] Extended ActualValues[TableSize], RetrievedValues[TableSize];  // what was printed
    const char* const AskSamples = "How many samples of the sine wave do you want to take?  ";
    const char* const AskIntermediate = "How many intermediate values do you want estimate?  ";

    text::ClearScreen();
    const std::int16_t SampleCount = AskCount(AskSamples, 1, TableSize);
    const std::int16_t IntermediateCount = AskCount(AskIntermediate, SampleCount, TableSize);
    if (text::Leaving()) return;  // Esc at a prompt: back to the menu, nothing more written
    text::WriteLineEnd();
    text::WriteText("Sampled sine wave data:");
    text::WriteLineEnd();

    const std::int16_t SampleStep = IntermediateCount / SampleCount;
    const std::int16_t LastSample = static_cast<std::int16_t>((IntermediateCount - 1) / SampleStep);
    const std::int16_t SampleDivisor = IntermediateCount / SampleStep;

    for (std::int16_t I = 0; I <= LastSample; ++I) {
        const Extended t = I * TwoPi / SampleDivisor;
        const Extended v = Sin(t);
        text::WriteText(Number(v) + "  ");
        SampledValues[I] = v;
    }
    text::WriteLineEnd();
    text::WriteLineEnd();
    text::WriteText("Actual intermediate values for sine wave:");
    text::WriteLineEnd();

    for (std::int16_t I = 0; I < IntermediateCount; ++I) {
        const Extended t = (Extended(I) + 0.5) * Pi / (Extended(IntermediateCount) / 2);
        const Extended v = Sin(t);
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
    for (std::int16_t I = 0; I < IntermediateCount; ++I) {
        const Extended x = (Extended(I) + 0.5) / scale;
        Extended v = 0;
        for (std::int16_t L = 0; L <= LastSample; ++L)
            v = RememberedSinc((IntermediateCount * x - L) * Pi) * SampledValues[L] + v;
        text::WriteText(Number(v) + " ");
        RetrievedValues[I] = v;
    }
    text::WriteLineEnd();
    text::SkipLine();
}
