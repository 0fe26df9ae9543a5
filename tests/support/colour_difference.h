// Colour science for the tests of the palettes: sRGB to CIELAB (D65), the
// CIEDE2000 colour difference, and simulations of dichromatic vision.
#pragma once

#include "common/pc_colours.h"

namespace support {

struct Lab {
    double l, a, b;
};

// An 8-bit sRGB colour in CIELAB, white point D65.
Lab LabOf(pc_colours::Rgb colour);

// The CIEDE2000 difference of two colours (kL = kC = kH = 1).
double DeltaE2000(const Lab& one, const Lab& other);

enum class Vision { Normal, Deuteranopia, Protanopia, Tritanopia };

// The colour as a reader with that vision sees it, in CIELAB: the linear sRGB
// values through the full-severity matrix of Machado, Oliveira and Fernandes
// (2009), clipped to the gamut.
Lab SeenAs(pc_colours::Rgb colour, Vision vision);

}  // namespace support
