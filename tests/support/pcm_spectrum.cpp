/*
 * Finds the dominant frequency in samples by summing each bin of a Fourier transform directly from
 * one shared table of cosines and sines, at a cost that grows with the square of the sample count,
 * and builds such samples from raw bytes.
 */
#include "tests/support/pcm_spectrum.h"

#include <cmath>
#include <cstddef>
#include <numbers>

namespace support {

double StrongestFrequency(std::span<const std::int16_t> samples, int rate) {
    const std::size_t n = samples.size();
    if (n < 2) return 0;
    // exp(-2 pi i m / n) for every m: the factor of sample j in bin k is entry (j k) mod n.
    std::vector<double> cosines(n), sines(n);
    for (std::size_t m = 0; m < n; ++m) {
        const double angle = 2 * std::numbers::pi * static_cast<double>(m) / static_cast<double>(n);
        cosines[m] = std::cos(angle);
        sines[m] = std::sin(angle);
    }
    std::size_t strongest = 1;
    double strongestPower = -1;
    for (std::size_t k = 1; k <= n / 2; ++k) {
        double re = 0, im = 0;
        std::size_t m = 0;
        for (std::size_t j = 0; j < n; ++j) {
            re += samples[j] * cosines[m];
            im -= samples[j] * sines[m];
            m += k;
            // As k is at most n / 2, one subtraction brings m back below n.
            if (m >= n) m -= n;
        }
        const double power = re * re + im * im;
        // Equal powers keep the lower bin; silence therefore gives bin 1, that is rate / n, not 0.
        if (power > strongestPower) {
            strongestPower = power;
            strongest = k;
        }
    }
    return static_cast<double>(strongest) * rate / static_cast<double>(n);
}

std::vector<std::int16_t> LittleEndianSamples(std::span<const std::uint8_t> bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return samples;
}

}  // namespace support
