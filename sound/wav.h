// Samples as a WAV file: RIFF/WAVE, 16-bit PCM, mono, at sound::Rate.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/synthesis.h"

namespace sound {

// The header's 44 bytes come first, then the samples, little-endian.
constexpr int WavHeaderBytes = 44;

// The whole file: the RIFF chunk of form WAVE holding the "fmt " chunk (PCM,
// one channel, Rate samples a second, 16 bits a sample) and the "data" chunk
// of the samples.
std::vector<std::uint8_t> WavFile(const Pcm& pcm);

}  // namespace sound
