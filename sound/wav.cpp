/*
 * Builds a WAV file in memory: WavFile writes the header field by field through Put and PutLittle,
 * then the samples, and the field widths must add up to WavHeaderBytes.
 */
#include "sound/wav.h"

#include <string_view>

namespace sound {
namespace {

constexpr int Channels = 1;
constexpr int BytesPerSample = 2;
constexpr int FormatChunkBytes = 16;
constexpr int PcmFormat = 1;

void Put(std::vector<std::uint8_t>& out, std::string_view tag) { out.insert(out.end(), tag.begin(), tag.end()); }

// value's low `bytes` bytes, the lowest first.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> WavFile(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * BytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(WavHeaderBytes + dataBytes);
    Put(out, "RIFF");
    // For 100 samples dataBytes is 200 and this field 236. Two bytes a sample keep the data even,
    // so the chunk needs no padding byte.
    PutLittle(out, WavHeaderBytes - 8 + dataBytes, 4);  // what follows this field
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLittle(out, FormatChunkBytes, 4);
    PutLittle(out, PcmFormat, 2);
    PutLittle(out, Channels, 2);
    PutLittle(out, Rate, 4);
    PutLittle(out, Rate * Channels * BytesPerSample, 4);  // bytes a second
    PutLittle(out, Channels * BytesPerSample, 2);         // bytes a frame
    PutLittle(out, 8 * BytesPerSample, 2);                // bits a sample
    Put(out, "data");
    PutLittle(out, dataBytes, 4);
    // Through uint16_t, so that a negative sample keeps its two's complement bits: -1 becomes
    // 65535, bytes 255 and 255.
    for (std::int16_t sample : pcm) PutLittle(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

}  // namespace sound
