// One- and two-dimensional discrete Fourier transforms of complex sequences
// and fields, in place, radix 2.
#pragma once

#include <cstdint>

#include "common/grid.h"
#include "common/real.h"

// One part (real or imaginary) of a complex sequence: elements 0 .. 256.
using RealVector = Real[257];

// Replaces elements 0 .. n-1 of (re, im) by their forward transform
// X[k] = sum over m of x[m] * exp(-2 pi i m k / n), without scaling.
// n must be a power of two from 1 to 256; for any other n nothing is done,
// so that no element outside the vectors can be written. Elements from n
// upward are neither read nor written.
void FftForward(RealVector& re, RealVector& im, std::int16_t n);

// As FftForward, with exp(+2 pi i m k / n) and the factor 1/n.
void FftInverse(RealVector& re, RealVector& im, std::int16_t n);

// Exchanges the values of a and b.
void SwapReal(Real& a, Real& b);

// The direction of a transform, as Fft2D's `flag` (and Fft's) takes it.
constexpr std::int16_t ForwardFlag = 0;
constexpr std::int16_t InverseFlag = 1;

// Replaces the b x a block [p][q] (p < b along the first index, q < a along
// the second) of the field (re, im) by its two-dimensional transform: flag
// ForwardFlag forward, any other value (InverseFlag) inverse with the factor
// 1/(a b). Lines along the
// second index are transformed first, then lines along the first. Elements
// outside the block keep their values. a and b must be powers of two from 1
// to 16; for any other size nothing is done.
void Fft2D(Grid& re, Grid& im, std::int16_t a, std::int16_t b, std::int16_t flag);
