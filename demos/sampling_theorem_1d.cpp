#include <cstdint>
#include <string>

#include "common/fixed_text.h"
#include "demos/demos.h"
#include "demos/sampling_lab_screen.h"
#include "graph/graph.h"
#include "graph/screen.h"
#include "text/console.h"

namespace {

constexpr std::int16_t TableSize = SamplingLists::TableSize;

std::string Number(Extended v) { return FixedText(v, 5, 3); }

// Asks until the reply is a count from `low` to `high` (below 1 the divisions
// are undefined, above 200 the tables overflow; no whole number, the same
// hint). Once reads have ended (Esc, the way back to the menu) it asks nothing
// more and gives 0.
std::int16_t AskCount(const char* question, std::int16_t low, std::int16_t high) {
    while (!text::ReadsEnded()) {
        text::WriteText(question);
        std::int32_t reply = 0;  // stays 0 when the reply is none
        const bool number = text::TryReadInteger(reply);
        text::SkipLine();
        if (text::ReadsEnded() || (number && reply >= low && reply <= high)) return static_cast<std::int16_t>(reply);
        text::WriteText("Please type a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ".");
        text::WriteLineEnd();
    }
    return 0;
}
}  // namespace

void SamplingTheorem1D(text::Keyboard& keyboard) {
    SamplingLists lists;
    SamplingTheorem1D(keyboard, lists);
}

void SamplingTheorem1D(text::Keyboard& keyboard, SamplingLists& lists) {
    const char* const AskSamples = "How many samples of the sine wave do you want to take?  ";
    const char* const AskIntermediate = "How many intermediate values do you want estimate?  ";

    lists = SamplingLists{};
    text::ClearScreen();
    const std::int16_t SampleCount = AskCount(AskSamples, 1, TableSize);
    const std::int16_t IntermediateCount = AskCount(AskIntermediate, SampleCount, TableSize);
    if (text::ReadsEnded()) return;  // Esc at a prompt: back to the menu, nothing more written
    text::WriteLineEnd();
    text::WriteText("Sampled sine wave data:");
    text::WriteLineEnd();

    lists = SamplingCounts(SampleCount, IntermediateCount);
    for (std::int16_t I = 0; I <= lists.lastSample; ++I) {
        const Extended v = SampleValue(lists, I);
        text::WriteText(Number(v) + "  ");
        lists.sampled[static_cast<std::size_t>(I)] = v;
    }
    text::WriteLineEnd();
    text::WriteLineEnd();
    text::WriteText("Actual intermediate values for sine wave:");
    text::WriteLineEnd();

    for (std::int16_t I = 0; I < IntermediateCount; ++I) {
        const Extended v = ActualValue(lists, I);
        text::WriteText(Number(v) + " ");
        lists.actual[static_cast<std::size_t>(I)] = v;
    }
    text::WriteLineEnd();
    text::WriteLineEnd();
    text::WriteText("Intermediate values retrieved using the Sampling Theorem:");
    text::WriteLineEnd();

    for (std::int16_t I = 0; I < IntermediateCount; ++I) {
        const Extended v = RetrievedValue(lists, I);
        text::WriteText(Number(v) + " ");
        lists.retrieved[static_cast<std::size_t>(I)] = v;
    }
    text::WriteLineEnd();
    // Drawn too where a picture can be shown beside the text, until the Enter;
    // meanwhile the keys typed there change the picture's values (the lab).
    if (!graph::OpenBesideText()) {
        text::SkipLine();
        return;
    }
    SamplingLabScreen lab(keyboard, SampleCount, IntermediateCount);
    lab.Draw();
    lab.SkipLine();
    RestoreCrtMode();
}
