/*
 * Holds the starting values and allowed ranges, which the lesson uses to begin a run, to answer
 * Home and to refuse a step past an end.
 */
#include "demos/parameters.h"

LessonValues StartingValues(Demonstration demonstration) {
    switch (demonstration) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return {1, 0};
        case Demonstration::PhaseContrast: return {4, 0};
        case Demonstration::AmplitudeFilter: break;
    }
    return {1, StopMask};
}

ValueRange FirstRange(Demonstration demonstration) {
    switch (demonstration) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return {1, 7};
        case Demonstration::PhaseContrast: return {-8, 8};
        case Demonstration::AmplitudeFilter: break;
    }
    // The widest half-width, 7, gives the block 1 ... 14, still inside 0 ... 15.
    return {0, 7};
}

bool HasSecond(Demonstration demonstration) { return demonstration == Demonstration::AmplitudeFilter; }

ValueRange SecondRange(Demonstration demonstration) {
    (void)demonstration;
    return {StopMask, PassMask};
}
