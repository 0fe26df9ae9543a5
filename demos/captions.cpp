#include "demos/captions.h"

#include <array>
#include <span>

namespace {

// The two sampling demonstrations differ only in their pattern.
constexpr const char* Spectrum = "the pattern's magnitude beside the magnitude of its centred spectrum";
constexpr const char* Thinned = "the pattern enlarged to 16 x 16 beside it thinned to every second sample";
constexpr const char* Interpolated = "the enlarged pattern beside its sinc interpolation, half a sample off the grid";
// With 4 periods every sample falls on a zero of the sine.
constexpr const char* ResidueSpectrum =
    "the pattern's magnitude beside its centred spectrum, both of rounding residue alone";
constexpr const char* ResidueThinned =
    "the rounding residue enlarged to 16 x 16 beside it thinned to every second sample";
constexpr const char* ResidueInterpolated = "the enlarged rounding residue beside its sinc interpolation, residue too";

constexpr std::array PhaseContrastScreens = {
    "the phase object's real part beside its imaginary part: rows in opposite phase",
    "the phase object's magnitude, one flat square, beside a field of zeros",
};

constexpr std::array AmplitudeFilterScreens = {
    "the grating beside the magnitude of its centred spectrum",
    "the grating raised by 12 beside its spectrum, zero frequency now large",
    "second pass: the grating raised by 2 beside its centred spectrum",
    "second pass: raised by 12 more, beside its spectrum",
};

const char* OptionName(Demonstration d) {
    switch (d) {
        case Demonstration::SamplingDemo1: return "2-D Sampling Theorem Demo 1";
        case Demonstration::SamplingDemo2: return "2-D Sampling Theorem Demo 2";
        case Demonstration::PhaseContrast: return "Phase Contrast";
        case Demonstration::AmplitudeFilter: break;
    }
    return "Amplitude Filter";
}

// The keys that change the values, as the caption names them.
const char* ParameterKeys(Demonstration d) {
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return "Left/Right: periods, Home: first values";
        case Demonstration::PhaseContrast: return "Left/Right: the added constant, Home: first values";
        case Demonstration::AmplitudeFilter: break;
    }
    return "Left/Right: block size, Up/Down: stop or pass, Home: first values";
}

std::string Periods(int m) { return std::to_string(m) + (m == 1 ? " period" : " periods"); }

// A whole number of half steps as a decimal: 4 is "2", -1 is "-0.5".
std::string Halves(int halves) {
    const int whole = halves / 2;
    std::string text = halves < 0 && whole == 0 ? "-0" : std::to_string(whole);
    if (halves % 2 != 0) text += ".5";
    return text;
}

std::string BlockSize(int h) {
    return h == 0 ? std::string("no block") : std::to_string(2 * h) + " x " + std::to_string(2 * h) + " block";
}

// The values as the caption gives them (no ": " inside them).
std::string ValuesText(Demonstration d, LessonValues v) {
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return Periods(v.first);
        case Demonstration::PhaseContrast: return Halves(v.first) + "i added";
        case Demonstration::AmplitudeFilter: break;
    }
    return BlockSize(v.first) + (v.second == PassMask ? ", pass" : ", stop");
}

// On a screen the values do not change, the screen they act from, said right
// after them (a caption cut at a terminal's width keeps it): option 4's
// constant acts from screen 3, option 5's mask from the third screen of each
// pass. Empty where they act (options 2 and 3 from screen 1).
std::string ActsFrom(Demonstration d, int screen) {
    const int step = (screen - 1) % 4 + 1;
    if (step > 2) return {};
    const std::string from = " acts from screen " + std::to_string(screen - step + 3) + ")";
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return {};
        case Demonstration::PhaseContrast: return " (the constant" + from;
        case Demonstration::AmplitudeFilter: break;
    }
    return " (the mask" + from;
}

// Screen 1 of options 2 and 3: the pattern, and how its samples see it.
std::string SamplingPattern(Demonstration d, int m) {
    std::string text = d == Demonstration::SamplingDemo1
                           ? "the sine pattern, " + Periods(m) + " along i (8 x 8)"
                           : "the sum of two sines, " + Periods(m) + " along i and along j (8 x 8)";
    // The residues: at most about 7.3e-19 for one sine, twice that for the sum.
    if (m == 4)
        text += std::string(": every sample on a zero of the sine; what shows is rounding, below ") +
                (d == Demonstration::SamplingDemo1 ? "1e-18;" : "2e-18;");
    else if (m > 4) text += ", which 8 samples show as " + Periods(8 - m) + " with the sign reversed,";
    return text + " beside its imaginary part, zero";
}

std::string SamplingDescription(Demonstration d, int screen, int m) {
    const bool residue = m == 4;
    switch (screen) {
        case 1: return SamplingPattern(d, m);
        case 2: return residue ? ResidueSpectrum : Spectrum;
        case 3: return residue ? ResidueThinned : Thinned;
        default: break;
    }
    return residue ? ResidueInterpolated : Interpolated;
}

std::string PhaseContrastDescription(int screen, int halves) {
    if (screen <= 2) return PhaseContrastScreens[static_cast<std::size_t>(screen - 1)];
    const std::string c = Halves(halves);
    if (screen == 3)
        return halves == 0 ? "the real part again beside the imaginary part with nothing added, as before"
                           : "the real part again beside the imaginary part with " + c + " added everywhere";
    return halves == 0 ? "the phase object's magnitude beside the magnitude with 0i added: no contrast, the rows "
                         "stay hidden"
                       : "the phase object's magnitude beside the magnitude with " + c + "i added: now the rows show";
}

// Screens 3 and 4 of a pass of option 5: the mask and what it leaves.
std::string FilterDescription(int step, int h, bool pass, bool secondPass) {
    const std::string block = std::to_string(2 * h) + " x " + std::to_string(2 * h) + " block";
    if (step == 3) {
        std::string mask = secondPass ? "second pass: the mask" : "the mask";
        if (h == 0) {
            return mask + (pass ? ", nothing passed, beside the filtered spectrum, zero"
                                : ", nothing blocked, beside the filtered spectrum, the spectrum itself");
        }
        return mask + (pass ? ", a " + block +
                                  " around zero frequency passed, beside the filtered spectrum, zero "
                                  "frequency alone"
                            : ", a " + block + " around zero frequency blocked, beside the filtered spectrum");
    }
    const std::string image = secondPass ? "second pass: the filtered image" : "the filtered image";
    if (h == 0)
        return image + (pass ? ", zero, beside the filtered spectrum, zero"
                             : ", the raised grating unchanged, beside the filtered spectrum");
    if (pass) return image + " flat, the mean alone, beside the filtered spectrum";
    return image + (secondPass ? ", every offset gone, beside the filtered spectrum"
                               : ", its offset gone, beside the filtered spectrum");
}

std::string AmplitudeFilterDescription(int screen, LessonValues v) {
    const bool secondPass = screen > 4;
    const int step = secondPass ? screen - 4 : screen;
    if (step <= 2) return AmplitudeFilterScreens[static_cast<std::size_t>((secondPass ? 2 : 0) + step - 1)];
    return FilterDescription(step, v.first, v.second == PassMask, secondPass);
}

std::string Description(Demonstration d, int screen, LessonValues v) {
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return SamplingDescription(d, screen, v.first);
        case Demonstration::PhaseContrast: return PhaseContrastDescription(screen, v.first);
        case Demonstration::AmplitudeFilter: break;
    }
    return AmplitudeFilterDescription(screen, v);
}

}  // namespace

int ScreenCount(Demonstration demonstration) { return demonstration == Demonstration::AmplitudeFilter ? 8 : 4; }

std::string CaptionText(Demonstration demonstration, int screen, LessonValues values, std::string_view colours) {
    const int count = ScreenCount(demonstration);
    // Plain ASCII: every window title and every terminal shows it alike.
    const char* keys = screen < count ? "Enter: next, Esc: back to the menu" : "Enter or Esc: back to the menu";
    return std::string(OptionName(demonstration)) + " - screen " + std::to_string(screen) + " of " +
           std::to_string(count) + ": " + ValuesText(demonstration, values) + ActsFrom(demonstration, screen) + ": " +
           Description(demonstration, screen, values) + ". " +
           (colours.empty() ? std::string() : std::string(colours) + ". ") + ParameterKeys(demonstration) + ". " + keys;
}
