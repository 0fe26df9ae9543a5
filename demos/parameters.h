// The graphics demonstrations and the values a student changes on their
// screens: each demonstration has a first value (and option 5 a second), a
// whole number in a range, starting where the demonstration stood before it
// had any.
#pragma once

enum class Demonstration { SamplingDemo1, SamplingDemo2, PhaseContrast, AmplitudeFilter };

// The values of one run: what they mean depends on the demonstration.
//   SamplingDemo1, SamplingDemo2: first, the periods of the sine across the
//     8 x 8 grid, 1 ... 7 (start 1).
//   PhaseContrast: first, the constant added to the imaginary part in half
//     steps, -8 ... 8 (-4 ... 4; start 4, so 2).
//   AmplitudeFilter: first, the mask's half-width h, 0 ... 7 (the block
//     [8 - h ... 7 + h] in both indices; start 1); second, its kind: 0 stop (the
//     block 0, the rest 1; the start), 1 pass (the block 1, the rest 0).
struct LessonValues {
    int first = 0;
    int second = 0;
    bool operator==(const LessonValues&) const = default;
};

// The values a value may take, ends included.
struct ValueRange {
    int lowest, highest;
};

LessonValues StartingValues(Demonstration demonstration);
ValueRange FirstRange(Demonstration demonstration);
// Only where HasSecond.
bool HasSecond(Demonstration demonstration);
ValueRange SecondRange(Demonstration demonstration);

// Option 5's kinds of mask.
constexpr int StopMask = 0;
constexpr int PassMask = 1;
