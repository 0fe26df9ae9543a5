// The demonstrations behind the menu options.
#pragma once

#include <cstdint>

#include "common/grid.h"
#include "demos/sampling_lists.h"

class Lesson;
namespace text {
class Keyboard;
}

// Option 1: samples one period of a sine and rebuilds it by sinc interpolation;
// `keyboard` is the console's, on whose clock its picture tells a key held
// down.
void SamplingTheorem1D(text::Keyboard& keyboard);
// The same, keeping what it computed in `lists` (counts and the three tables,
// filled as far as the printing got; cleared when it asked no more).
void SamplingTheorem1D(text::Keyboard& keyboard, SamplingLists& lists);

// The graphics options: each works in the lesson's workspace at the lesson's
// values, and is run by the lesson (Lesson::Run).

// Option 4: a pure phase object, invisible in its magnitude until a constant
// imaginary part is added.
void PhaseContrast(Lesson& lesson);
// Clears the n x n square of (re, im), n set to 16, and writes the phase object.
void MakePhaseObject(Grid& re, Grid& im, std::int16_t& n);

// Options 2 and 3: an 8 x 8 sine pattern (along the first index, or along
// both), its centred spectrum, the pattern enlarged, thinned, and rebuilt by
// sinc interpolation.
void SamplingDemo2D1(Lesson& lesson);
void SamplingDemo2D2(Lesson& lesson);

// Option 5: a grating, its spectrum, a mask blocking zero frequency and the
// filtered image, without and with an offset.
void AmplitudeFilter(Lesson& lesson);
