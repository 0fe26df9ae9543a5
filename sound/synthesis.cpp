// The parts' samples from the window's tables. Plain double arithmetic only
// (no function of the C library's mathematics), so that the same tables give
// the same bytes on every machine the program is built for.
#include "sound/synthesis.h"

#include <cstddef>

namespace sound {
namespace {

bool IsNumber(double v) { return v == v; }

double Magnitude(double v) { return v < 0 ? -v : v; }

// The gain of the sample `distance` samples from the nearer end of its part:
// 0 at the end itself, rising smoothly (3t^2 - 2t^3) to 1 at FadeSamples.
double FadeGain(int distance) {
    if (distance >= FadeSamples) return 1.0;
    const double t = static_cast<double>(distance) / FadeSamples;
    return t * t * (3.0 - 2.0 * t);
}

// The nearest sample to v, a half away from zero, held to the 16-bit range
// (which PeakScale keeps every value within).
std::int16_t ToSample(double v) {
    if (!IsNumber(v)) return 0;
    if (v >= FullScale) return FullScale;
    if (v <= -FullScale) return -FullScale;
    const double magnitude = Magnitude(v);
    int rounded = static_cast<int>(magnitude);     // its whole part
    if (magnitude - rounded >= 0.5) rounded += 1;  // the fraction, exactly
    return static_cast<std::int16_t>(v < 0 ? -rounded : rounded);
}

double TablePeak(const std::optional<Table>& table) {
    double peak = 0;
    if (!table) return peak;
    for (double v : *table)
        if (IsNumber(v) && Magnitude(v) > peak) peak = Magnitude(v);
    return peak;
}

Pcm PartOf(const std::optional<Table>& table, double scale) { return table ? Part(*table, scale) : Pcm{}; }

void Append(Pcm& to, const Pcm& part) {
    if (part.empty()) return;
    if (!to.empty()) to.insert(to.end(), GapSamples, 0);
    to.insert(to.end(), part.begin(), part.end());
}

}  // namespace

double PeakScale(const WindowTables& tables) {
    double peak = Loudest;
    for (const std::optional<Table>* table : {&tables.signal, &tables.held, &tables.rebuilt})
        if (TablePeak(*table) > peak) peak = TablePeak(*table);
    return FullScale / peak;
}

Pcm Part(const Table& table, double scale) {
    Pcm pcm(PartSamples);
    for (int i = 0; i < PartSamples; ++i) {
        const int distance = i < PartSamples - 1 - i ? i : PartSamples - 1 - i;
        const double value = table[static_cast<std::size_t>(i % WindowPoints)] * scale;
        pcm[static_cast<std::size_t>(i)] = ToSample(distance < FadeSamples ? value * FadeGain(distance) : value);
    }
    return pcm;
}

PartsPcm Parts(const WindowTables& tables) {
    const double scale = PeakScale(tables);
    return {PartOf(tables.signal, scale), PartOf(tables.held, scale), PartOf(tables.rebuilt, scale)};
}

Pcm InSequence(const PartsPcm& parts) {
    Pcm pcm;
    pcm.reserve(3 * PartSamples + 2 * GapSamples);
    for (const Pcm* part : {&parts.signal, &parts.held, &parts.rebuilt}) Append(pcm, *part);
    return pcm;
}

}  // namespace sound
