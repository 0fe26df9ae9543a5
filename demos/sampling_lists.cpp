/*
 * Samples one period of a sine and rebuilds it at intermediate points by a sum of sinc terms,
 * beside the true sine. SamplingCounts comes first, as the value functions divide by the counts it
 * sets.
 */
#include "demos/sampling_lists.h"

#include <cmath>

#include "common/sinc.h"

SamplingLists SamplingCounts(std::int16_t sampleCount, std::int16_t intermediateCount) {
    SamplingLists lists;
    lists.sampleCount = sampleCount;
    lists.intermediateCount = intermediateCount;
    // Whole division drops the remainder, so more samples may be taken than asked: 3 samples and
    // 10 points give step 3, lastSample 3 (four samples) and divisor 3.
    lists.sampleStep = static_cast<std::int16_t>(intermediateCount / sampleCount);
    lists.lastSample = static_cast<std::int16_t>((intermediateCount - 1) / lists.sampleStep);
    lists.sampleDivisor = static_cast<std::int16_t>(intermediateCount / lists.sampleStep);
    return lists;
}

Extended SampleValue(const SamplingLists& lists, std::int16_t I) {
    const Extended t = I * TwoPi / lists.sampleDivisor;
    return Sin(t);
}

Extended ActualValue(const SamplingLists& lists, std::int16_t I) {
    const Extended t = (Extended(I) + 0.5) * Pi / (Extended(lists.intermediateCount) / 2);
    return Sin(t);
}

// The product of the two counts can exceed 16 bits (200 x 200): it is formed
// in a wider integer.
Extended RetrievedValue(const SamplingLists& lists, std::int16_t I) {
    const std::int32_t scale = std::int32_t{lists.intermediateCount} * lists.sampleStep;
    const Extended x = (Extended(I) + 0.5) / scale;
    Extended v = 0;
    // Here intermediateCount * x comes to (I + 0.5) / sampleStep: with step 3, point 4 gives 1.5,
    // midway between L = 1 and 2.
    for (std::int16_t L = 0; L <= lists.lastSample; ++L)
        v = RememberedSinc((lists.intermediateCount * x - L) * Pi) * lists.sampled[static_cast<std::size_t>(L)] + v;
    return v;
}

SamplingLists ComputeSamplingLists(std::int16_t sampleCount, std::int16_t intermediateCount) {
    SamplingLists lists = SamplingCounts(sampleCount, intermediateCount);
    // RetrievedValue sums over all the samples, so this loop must finish first.
    for (std::int16_t I = 0; I <= lists.lastSample; ++I)
        lists.sampled[static_cast<std::size_t>(I)] = SampleValue(lists, I);
    for (std::int16_t I = 0; I < intermediateCount; ++I) {
        lists.actual[static_cast<std::size_t>(I)] = ActualValue(lists, I);
        lists.retrieved[static_cast<std::size_t>(I)] = RetrievedValue(lists, I);
    }
    return lists;
}
