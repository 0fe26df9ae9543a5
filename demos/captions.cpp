#include "demos/captions.h"

#include <array>
#include <span>


namespace {

struct Captions {
    const char* option;
    std::span<const char* const> screens;
};

// The two sampling demonstrations differ only in their pattern.
constexpr const char* Spectrum = "the pattern's magnitude beside the magnitude of its centred spectrum";
constexpr const char* Thinned = "the pattern enlarged to 16 x 16 beside it thinned to every second sample";
constexpr const char* Interpolated = "the enlarged pattern beside its sinc interpolation, half a sample off the grid";
constexpr std::array SamplingDemo1 = {"the sine pattern, one period along i (8 x 8), beside its imaginary part, zero",
                                      Spectrum, Thinned, Interpolated};
constexpr std::array SamplingDemo2 = {
    "the sum of two sines, along i and along j (8 x 8), beside its imaginary part, zero", Spectrum, Thinned,
    Interpolated};
constexpr std::array PhaseContrast = {
    "the phase object's real part beside its imaginary part: rows in opposite phase",
    "the phase object's magnitude, one flat square, beside a field of zeros",
    "the real part again beside the imaginary part with 2 added everywhere",
    "the phase object's magnitude beside the magnitude with 2i added: now the rows show",
};
constexpr std::array AmplitudeFilter = {
    "the grating beside the magnitude of its centred spectrum",
    "the grating raised by 12 beside its spectrum, zero frequency now large",
    "the mask, zero frequency blocked, beside the filtered spectrum",
    "the filtered image, its offset gone, beside the filtered spectrum",
    "second pass: the grating raised by 2 beside its centred spectrum",
    "second pass: raised by 12 more, beside its spectrum",
    "second pass: the mask beside the filtered spectrum",
    "second pass: the filtered image, every offset gone, beside the filtered spectrum",
};

Captions Of(Demonstration d) {
    switch (d) {
        case Demonstration::SamplingDemo1: return {"2-D Sampling Theorem Demo 1", SamplingDemo1};
        case Demonstration::SamplingDemo2: return {"2-D Sampling Theorem Demo 2", SamplingDemo2};
        case Demonstration::PhaseContrast: return {"Phase Contrast", PhaseContrast};
        case Demonstration::AmplitudeFilter: break;
    }
    return {"Amplitude Filter", AmplitudeFilter};
}

}  // namespace

int ScreenCount(Demonstration demonstration) { return static_cast<int>(Of(demonstration).screens.size()); }

std::string CaptionText(Demonstration demonstration, int screen, LessonValues values) {
    (void)values;
    const Captions c = Of(demonstration);
    const int count = static_cast<int>(c.screens.size());
    // Plain ASCII: every window title and every terminal shows it alike.
    const char* keys = screen < count ? "Enter: next, Esc: back to the menu" : "Enter or Esc: back to the menu";
    return std::string(c.option) + " - screen " + std::to_string(screen) + " of " + std::to_string(count) + ": " +
           c.screens[static_cast<std::size_t>(screen - 1)] + ". " + keys;
}

std::string CaptionText(Demonstration demonstration, int screen) {
    return CaptionText(demonstration, screen, StartingValues(demonstration));
}
