// The routine behind FftForward and FftInverse, visible to the tests only.
#pragma once

#include <cstdint>

#include "transform/fft.h"

// flag 0: forward transform; any other value: inverse transform with 1/n.
void Fft(RealVector& re, RealVector& im, std::int16_t n, std::int16_t flag);
