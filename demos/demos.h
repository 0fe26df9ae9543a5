// The demonstrations behind the menu options.
#pragma once

#include <cstdint>

#include "common/grid.h"

// Option 1: samples one period of a sine and rebuilds it by sinc interpolation.
void SamplingTheorem1D();

// Option 4: a pure phase object, invisible in its magnitude until a constant
// imaginary part is added.
void PhaseContrast();
// Clears the n x n square of (re, im), n set to 16, and writes the phase object.
void MakePhaseObject(Grid& re, Grid& im, std::int16_t& n);
