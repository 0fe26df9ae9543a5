// The strongest frequency in 16-bit samples, by a discrete Fourier transform
// written out: for the tests of the sound and its device.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace support {

// The frequency in Hz of the strongest component of the samples (taken at
// `rate` a second), the constant left out: the strongest of the transform's
// bins 1 .. n/2 over the n samples, bin k being k * rate / n Hz.
double StrongestFrequency(std::span<const std::int16_t> samples, int rate);

// 16-bit samples, little-endian, from bytes (an odd last byte left out).
std::vector<std::int16_t> LittleEndianSamples(std::span<const std::uint8_t> bytes);

}  // namespace support
