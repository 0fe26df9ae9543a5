/*
 * Builds the caption of a demonstration's screen in two stages. ScreenInfoOf gathers the name,
 * values, keys and description into one record, choosing the wording from the screen number and
 * the run's values; CaptionText then joins that record into a line without consulting the
 * demonstration again. The descriptions repeat in words what the demonstrations draw, so a change
 * to their screens, mask or offsets has to be followed here.
 */
#include "demos/captions.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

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

// Screens 1 and 2 only, indexed by screen - 1; the later screens depend on the constant and are
// worded in PhaseContrastDescription.
constexpr std::array PhaseContrastScreens = {
    "the phase object's real part beside its imaginary part: rows in opposite phase",
    "the phase object's magnitude, one flat square, beside a field of zeros",
};

// Two entries for each pass, the first pass leading; AmplitudeFilterDescription relies on this
// order for its index.
constexpr std::array AmplitudeFilterScreens = {
    "the grating beside the magnitude of its centred spectrum",
    "the grating raised by 12 beside its spectrum, zero frequency now large",
    "second pass: the grating raised by 2 beside its centred spectrum",
    "second pass: raised by 12 more, beside its spectrum",
};

// The last option leaves the switch by `break` and shares the final return, so every path returns
// a name. With no `default`, a compiler can still warn about an enumerator that has no case. The
// other switches over Demonstration are built the same way.
const char* OptionName(Demonstration d) {
    switch (d) {
        case Demonstration::SamplingDemo1: return "2-D Sampling Theorem Demo 1";
        case Demonstration::SamplingDemo2: return "2-D Sampling Theorem Demo 2";
        case Demonstration::PhaseContrast: return "Phase Contrast";
        case Demonstration::AmplitudeFilter: break;
    }
    return "Amplitude Filter";
}

// Only 1 takes the singular; SamplingPattern also passes 8 - m, so 7 periods are reported as seen
// as "1 period".
std::string Periods(int m) { return std::to_string(m) + (m == 1 ? " period" : " periods"); }

// A whole number of half steps as a decimal: 4 is "2", -1 is "-0.5".
std::string Halves(int halves) {
    // Division truncates towards zero: -3 gives -1 and then "-1.5", but -1 gives 0, which has lost
    // its sign, hence the separate "-0".
    const int whole = halves / 2;
    std::string text = halves < 0 && whole == 0 ? "-0" : std::to_string(whole);
    // The remainder of a negative odd number is -1, so the test is against 0 and not for 1.
    if (halves % 2 != 0) text += ".5";
    return text;
}

// The side is twice the half width, as the mask runs from 8 - h to 7 + h: 3 gives "6 x 6 block".
std::string BlockSize(int h) {
    return h == 0 ? std::string("no block") : std::to_string(2 * h) + " x " + std::to_string(2 * h) + " block";
}

// A value changed by Left and Right (or '-' and '+'), and one by Up and Down.
graph::ScreenValue SideToSide(std::string name, std::string shown, int number, ValueRange range) {
    return {std::move(name), std::move(shown), number, range.lowest, range.highest, "Left/Right", "Left", "Right"};
}
// The single keys are given as "Down", "Up", the reverse of the label "Up/Down", matching "Left",
// "Right" above: the lowering key comes first.
graph::ScreenValue UpAndDown(std::string name, std::string shown, int number, ValueRange range) {
    return {std::move(name), std::move(shown), number, range.lowest, range.highest, "Up/Down", "Down", "Up"};
}

// The values, named and shown as the caption gives them (no ": " inside
// them), with their ranges and keys.
std::vector<graph::ScreenValue> ValuesOf(Demonstration d, LessonValues v) {
    const ValueRange first = FirstRange(d);
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return {SideToSide("periods", Periods(v.first), v.first, first)};
        case Demonstration::PhaseContrast:
            return {SideToSide("the added constant", Halves(v.first) + "i added", v.first, first)};
        case Demonstration::AmplitudeFilter: break;
    }
    // The order here is the order in the caption: block size first, then stop or pass. Only this
    // option has a second value and asks for its range.
    return {SideToSide("block size", BlockSize(v.first), v.first, first),
            UpAndDown("stop or pass", v.second == PassMask ? "pass" : "stop", v.second, SecondRange(d))};
}

// What of the values acts from a later screen: option 4's constant, option
// 5's mask; nothing of options 2 and 3, whose values act from screen 1.
const char* Actor(Demonstration d) {
    // The empty string is also a signal: ActsFrom tests for it to tell that the values act from
    // the first screen.
    switch (d) {
        case Demonstration::SamplingDemo1:
        case Demonstration::SamplingDemo2: return "";
        case Demonstration::PhaseContrast: return "the constant";
        case Demonstration::AmplitudeFilter: break;
    }
    return "the mask";
}

// On a screen the values do not change, the screen they act from: the
// constant from screen 3, the mask from the third screen of each pass. 0
// where they act.
int ActsFrom(Demonstration d, int screen) {
    // Folds screens 1 to 8 into steps 1 to 4 of a pass. Screen 6 is step 2, so the result is 6 - 2
    // + 3 = 7; screen 7 is step 3, where the mask already acts, and gives 0.
    const int step = (screen - 1) % 4 + 1;
    if (step > 2 || std::string_view(Actor(d)).empty()) return 0;
    return screen - step + 3;
}

// Screen 1 of options 2 and 3: the pattern, and how its samples see it.
std::string SamplingPattern(Demonstration d, int m) {
    // Above 4 periods the 8 samples cannot tell m from 8 - m except by sign: sin(2 pi 5k/8) equals
    // -sin(2 pi 3k/8), so 5 periods are described as 3 reversed. Below 4 nothing is added.
    std::string text = d == Demonstration::SamplingDemo1
                           ? "the sine pattern, " + Periods(m) + " along i (8 x 8)"
                           : "the sum of two sines, " + Periods(m) + " along i and along j (8 x 8)";
    // The residues: at most about 7.3e-19 for one sine, twice that for the sum.
    if (m == 4)
        text += std::string(": every sample on a zero of the sine; what shows is rounding, below ") +
                (d == Demonstration::SamplingDemo1 ? "1e-18;" : "2e-18;");
    else if (m > 4) text += ", which 8 samples show as " + Periods(8 - m) + " with the sign reversed,";
    // The optional clauses end in their own semicolon or comma so that this ending reads on from
    // each of them.
    return text + " beside its imaginary part, zero";
}

std::string SamplingDescription(Demonstration d, int screen, int m) {
    // At 4 periods the later screens show only rounding residue too, so all of them switch wording
    // on the same test as the pattern's.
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
    // The constant is written without "i" here, since this screen shows the imaginary part by
    // itself; screen 4 speaks of the complex sum and writes "i".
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
    // Step 3 describes the mask; the code after this branch describes step 4, the filtered image.
    if (step == 3) {
        std::string mask = secondPass ? "second pass: the mask" : "the mask";
        // With no block the mask has one value everywhere: 0 when passing, which clears the
        // spectrum, and 1 when stopping, which leaves it as it was.
        if (h == 0) {
            return mask + (pass ? ", nothing passed, beside the filtered spectrum, zero"
                                : ", nothing blocked, beside the filtered spectrum, the spectrum itself");
        }
        // The grating alternates at every sample, so its terms are centred into row or column 0. A
        // block of half width 3 covers 5 to 10 and passes just the term at [8][8].
        return mask + (pass ? ", a " + block +
                                  " around zero frequency passed, beside the filtered spectrum, zero "
                                  "frequency alone"
                            : ", a " + block + " around zero frequency blocked, beside the filtered spectrum");
    }
    const std::string image = secondPass ? "second pass: the filtered image" : "the filtered image";
    // Tested before `pass`, because an empty passing block gives a zero image, not the flat mean.
    if (h == 0)
        return image + (pass ? ", zero, beside the filtered spectrum, zero"
                             : ", the raised grating unchanged, beside the filtered spectrum");
    if (pass) return image + " flat, the mean alone, beside the filtered spectrum";
    // The first pass carries only the 12 added; the second carries 2 and 12, hence "every offset".
    return image + (secondPass ? ", every offset gone, beside the filtered spectrum"
                               : ", its offset gone, beside the filtered spectrum");
}

std::string AmplitudeFilterDescription(int screen, LessonValues v) {
    const bool secondPass = screen > 4;
    const int step = secondPass ? screen - 4 : screen;
    // Screen 6 is step 2 of the second pass and takes entry 2 + 2 - 1 = 3, the last one.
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

// The filter runs its four steps twice, numbering its screens 4 * p + 1 to 4 * p + 4 for p of 0
// and 1; this count must agree with that.
int ScreenCount(Demonstration demonstration) { return demonstration == Demonstration::AmplitudeFilter ? 8 : 4; }

graph::ScreenInfo ScreenInfoOf(Demonstration demonstration, int screen, LessonValues values, std::string_view colours) {
    graph::ScreenInfo info;
    info.name = OptionName(demonstration);
    info.screen = screen;
    info.screens = ScreenCount(demonstration);
    info.values = ValuesOf(demonstration, values);
    info.home = "Home";
    info.actsFrom = ActsFrom(demonstration, screen);
    // The actor is named only together with a screen number, the same condition under which
    // CaptionText prints it.
    if (info.actsFrom > 0) info.actor = Actor(demonstration);
    info.shows = Description(demonstration, screen, values);
    info.colours = colours;
    // Plain ASCII: every window title and every terminal shows it alike.
    info.keys = screen < info.screens ? "Enter: next, Esc: back to the menu" : "Enter or Esc: back to the menu";
    return info;
}

std::string CaptionText(const graph::ScreenInfo& info) {
    std::string values, keys;
    // One pass builds two lists. `values` puts commas between entries, while `keys` ends each
    // entry with one, so that the Home key can follow the loop directly.
    for (const graph::ScreenValue& v : info.values) {
        values += (values.empty() ? "" : ", ") + v.shown;
        keys += v.keys + ": " + v.name + ", ";
    }
    // Right after the values: a caption cut at a terminal's width keeps it.
    if (info.actsFrom > 0) values += " (" + info.actor + " acts from screen " + std::to_string(info.actsFrom) + ")";
    keys += info.home + ": first values";
    // ": " separates the parts of the caption, which is why the values must not contain it. Empty
    // colours drop out together with their full stop.
    return info.name + " - screen " + std::to_string(info.screen) + " of " + std::to_string(info.screens) + ": " +
           values + ": " + info.shows + ". " + (info.colours.empty() ? std::string() : info.colours + ". ") + keys +
           ". " + info.keys;
}

std::string CaptionText(Demonstration demonstration, int screen, LessonValues values, std::string_view colours) {
    return CaptionText(ScreenInfoOf(demonstration, screen, values, colours));
}
