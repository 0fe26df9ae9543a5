/*
 * Checks a shown screen against a colour set by sampling single pixels through the caller's
 * ShownAt function. LevelsWrong first reads the sixteen swatches, testing each against the set and
 * its predecessor, then uses the colours it read as the reference for the image cells. Problems
 * are returned as text, and an empty string means that none was found.
 */
#include "tests/support/level_colours.h"

#include <cstddef>
#include <stdexcept>

#include "display/layout.h"
#include "tests/support/colour_difference.h"

namespace support {
namespace {

using pc_colours::Rgb;

bool Same(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

std::string Text(const std::optional<Rgb>& c) {
    if (!c) return "no colour";
    return std::to_string(c->r) + "," + std::to_string(c->g) + "," + std::to_string(c->b);
}

// A channel as a register of whole percents holds it, back in 8 bits.
std::uint8_t ToThePercent(std::uint8_t v) {
    // Both steps round to the nearest whole number, so a value can shift: 100 becomes 39 percent,
    // which is 99 in 8 bits.
    const int percent = (v * 100 + 127) / 255;
    return static_cast<std::uint8_t>((percent * 255 + 50) / 100);
}

// Empty where the middle of every cell of the image shows its level's
// swatch colour.
std::string CellsWrong(const ShownAt& at, const graph::ReadoutImage& image, const std::array<Rgb, 16>& swatches) {
    for (int i = 0; i < image.n; ++i)
        for (int j = 0; j < image.n; ++j) {
            // The first index i runs across and j runs down, so the levels lie column by column:
            // in an image with n = 4, cell [1][2] is entry 6.
            const int level = image.levels[static_cast<std::size_t>(i * image.n + j)];
            const FramePoint p{image.left + i * image.cell + image.cell / 2,
                               image.top + j * image.cell + image.cell / 2};
            const std::optional<Rgb> shown = at(p);
            // Compares with the swatch as shown, not with the set's colour, so the check also
            // holds for a device that chooses its own colours.
            if (!shown || !Same(*shown, swatches[static_cast<std::size_t>(level)]))
                return std::string(image.name) + " [" + std::to_string(i) + "][" + std::to_string(j) + "], level " +
                       std::to_string(level) + ", shows " + Text(shown) + " at " + std::to_string(p.x) + "," +
                       std::to_string(p.y) + ", its swatch " + Text(swatches[static_cast<std::size_t>(level)]);
        }
    return "";
}

}  // namespace

FramePoint SwatchPoint(int m) {
    const layout::Rect r = layout::Swatch(m);
    // Multiplying before dividing keeps the precision: a width of 10 would give 7, where 3 * (10 /
    // 4) gives 6.
    return {r.left + 3 * layout::SwatchWidth / 4, (r.top + r.bottom) / 2};
}

Rgb AsShown(Rgb colour, Fidelity fidelity) {
    if (fidelity != Fidelity::Percent) return colour;
    return {ToThePercent(colour.r), ToThePercent(colour.g), ToThePercent(colour.b)};
}

std::string LevelsWrong(const ShownAt& at, const graph::Readout& readout, const palettes::NamedColours& set,
                        LevelRule rule) {
    std::array<Rgb, 16> swatches{};
    // Below any lightness, so that a black level 0 with L* 0 still counts as rising.
    double last = -1;
    for (int m = 0; m < 16; ++m) {
        const auto level = static_cast<std::size_t>(m);
        const std::optional<Rgb> shown = at(SwatchPoint(m));
        if (!shown) return "swatch " + std::to_string(m) + " shows no colour";
        swatches[level] = *shown;
        const Rgb want = AsShown(set.levels[level], rule.fidelity);
        if (rule.fidelity != Fidelity::OwnChoice && !Same(swatches[level], want))
            return "swatch " + std::to_string(m) + " shows " + Text(swatches[level]) + ", level " + std::to_string(m) +
                   " of " + std::string(set.name) + " is " + Text(want);
        const double lightness = LabOf(swatches[level]).l;
        // Equal lightness fails too. Lightness is taken from the colour shown, so rounding to
        // percents or a device's own choice is judged as the reader sees it.
        if (rule.rising && lightness <= last)
            return "swatch " + std::to_string(m) + " (" + Text(swatches[level]) + ", L* " + std::to_string(lightness) +
                   ") is no lighter than swatch " + std::to_string(m - 1) + " (L* " + std::to_string(last) + ")";
        last = lightness;
    }
    // Runs only once all sixteen swatches are filled in, since a cell may have any of their
    // levels.
    for (int k = 0; k < readout.images; ++k)
        if (std::string wrong = CellsWrong(at, readout.image[static_cast<std::size_t>(k)], swatches); !wrong.empty())
            return wrong;
    return "";
}

const palettes::NamedColours& SetNamed(std::string_view name) {
    const auto found = palettes::Find(name);
    // An unknown name throws, so a misspelt set stops the test instead of checking another set.
    if (!found) throw std::invalid_argument("no colour set " + std::string(name));
    return palettes::All[static_cast<std::size_t>(*found)];
}

}  // namespace support
