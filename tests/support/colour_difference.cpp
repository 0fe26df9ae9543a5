/*
 * Turns 8-bit sRGB colours into CIELAB and measures how different two of them look. A colour is
 * made linear channel by channel, optionally put through a matrix that simulates a colour vision
 * deficiency, and only then converted by way of XYZ to Lab. The difference works on finished Lab
 * values. Nothing is stored between calls, so their order does not matter.
 */
#include "tests/support/colour_difference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace support {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// The straight segment serves values up to 10 (10/255 = 0.0392); from 11 (0.0431) on the power
// curve applies.
double Linear(std::uint8_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

// Each row's weights add up to about the white point's X, Y or Z, so white comes out near (100, 0,
// 0) and greys get a and b near 0.
Lab LabOfLinear(const std::array<double, 3>& rgb) {
    const double x = 0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2];
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = 0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2];
    const double fx = LabF(x / 0.95047), fy = LabF(y), fz = LabF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// In all three matrices each row adds up to 1 within rounding, so greys and white pass through
// unchanged.
constexpr Matrix Deutan = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix Protan = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix Tritan = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

// The hue angle in degrees, 0..360; 0 for a grey.
double Hue(double a, double b) {
    if (a == 0 && b == 0) return 0;
    const double h = std::atan2(b, a) * 180 / std::numbers::pi;
    return h < 0 ? h + 360 : h;
}

}  // namespace

Lab LabOf(pc_colours::Rgb colour) { return LabOfLinear({Linear(colour.r), Linear(colour.g), Linear(colour.b)}); }

Lab SeenAs(pc_colours::Rgb colour, Vision vision) {
    if (vision == Vision::Normal) return LabOf(colour);
    const Matrix& m = vision == Vision::Deuteranopia ? Deutan : vision == Vision::Protanopia ? Protan : Tritan;
    const std::array<double, 3> in = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    // Negative coefficients can leave the gamut: pure blue gets a red of -0.228 from Deutan, which
    // is clipped to 0.
    std::array<double, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    return LabOfLinear(out);
}

double DeltaE2000(const Lab& one, const Lab& other) {
    const double c1 = std::hypot(one.a, one.b), c2 = std::hypot(other.a, other.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * one.a, a2 = (1 + g) * other.a;
    const double cp1 = std::hypot(a1, one.b), cp2 = std::hypot(a2, other.b);
    const double h1 = Hue(a1, one.b), h2 = Hue(a2, other.b);
    // True when either colour has no chroma. Its hue is then meaningless, so dh is 0 and hMean
    // stays the plain sum, which is the other colour's hue.
    const bool grey = cp1 * cp2 == 0;

    // Takes the short way round the circle: hues 350 and 10 differ by -340, which becomes 20.
    double dh = grey ? 0 : h2 - h1;
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
    const double dL = other.l - one.l;
    const double dC = cp2 - cp1;
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2));

    const double lMean = (one.l + other.l) / 2;
    const double cpMean = (cp1 + cp2) / 2;
    double hMean = h1 + h2;
    // The mean must lie on the shorter arc too: 350 and 10 give (360 - 360) / 2 = 0, not 180.
    if (!grey) {
        if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
        else if (h1 + h2 < 360) hMean = (h1 + h2 + 360) / 2;
        else hMean = (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rC = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sL = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sC = 1 + 0.045 * cpMean;
    const double sH = 1 + 0.015 * cpMean * t;
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

}  // namespace support
