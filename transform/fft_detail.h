// The routine behind FftForward and FftInverse. No other room calls it; it has
// a header of its own so that the tests can check it with any direction flag.
#pragma once

#include <cstdint>

#include "transform/fft.h"

// flag ForwardFlag: forward transform; any other value (InverseFlag): inverse
// transform with 1/n.
void Fft(RealVector& re, RealVector& im, std::int16_t n, std::int16_t flag);
