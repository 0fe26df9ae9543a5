// Option 1's counts and the three tables it prints: the samples, the true sine
// at the intermediate points and the values retrieved from the samples.
#pragma once

#include <array>
#include <cstdint>

#include "common/real.h"

// What one run of option 1 computed. The tables hold 200 entries, which bounds
// both counts; entries past the counts in use are 0.
struct SamplingLists {
    static constexpr std::int16_t TableSize = 200;

    std::int16_t sampleCount = 0;        // as typed
    std::int16_t intermediateCount = 0;  // as typed
    std::int16_t sampleStep = 0;         // intermediateCount div sampleCount
    std::int16_t lastSample = -1;        // the samples are 0 .. lastSample
    std::int16_t sampleDivisor = 0;      // sample L lies at L / sampleDivisor of the period
    std::array<Extended, TableSize> sampled{};
    std::array<Extended, TableSize> actual{};     // point I lies at (I + 1/2) / intermediateCount
    std::array<Extended, TableSize> retrieved{};  // at the same points
};

// The counts derived from the two typed ones (1 <= samples <= intermediate <=
// 200), tables cleared.
SamplingLists SamplingCounts(std::int16_t sampleCount, std::int16_t intermediateCount);

// The values, each as option 1 computes it (the same bits): sample I, the true
// sine at point I, and the interpolation sum at point I over lists.sampled.
Extended SampleValue(const SamplingLists& lists, std::int16_t I);
Extended ActualValue(const SamplingLists& lists, std::int16_t I);
Extended RetrievedValue(const SamplingLists& lists, std::int16_t I);

// The whole of what option 1 computes for the two counts, without printing.
SamplingLists ComputeSamplingLists(std::int16_t sampleCount, std::int16_t intermediateCount);
