// The centring of spectra, and the transform every graphics demonstration
// makes: copied, transformed and centred in one step.
#pragma once

#include <cstdint>

#include "common/grid.h"
#include "transform/fft.h"

// Exchanges the diagonally opposite quadrants of the n x n block of (re, im),
// so that the zero-frequency term of a spectrum moves from [0][0] to [n/2][n/2].
// For an odd n the last row and column keep their values; n above 16 is
// refused and changes nothing.
void CentreQuadrants(Grid& re, Grid& im, std::int16_t n);

// Copies `from` into `into`, both grids whole, transforms the n x n block
// there (Fft2D with `flag`: ForwardFlag or InverseFlag) and centres it
// (CentreQuadrants): the three steps of every transform the demonstrations
// make.
void TransformAndCentre(const Field& from, Field& into, std::int16_t n, std::int16_t flag);
