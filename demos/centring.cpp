/*
 * Centres a grid by exchanging quadrants, and wraps that with a copy and a transform so that the
 * source field keeps its contents.
 */
#include <cstdint>

#include "demos/centring.h"
#include "transform/fft.h"

void CentreQuadrants(Grid& re, Grid& im, std::int16_t n) {
    // Sizes beyond the grid are refused: the copies below hold 16 x 16.
    if (n < 0 || n > GridMax) return;
    // Each quadrant is overwritten while its old values are still needed, so all reads come from
    // copies.
    Grid R, M;
    for (std::int16_t p = 0; p < n; ++p)
        for (std::int16_t q = 0; q < n; ++q) {
            R[p][q] = re[p][q];
            M[p][q] = im[p][q];
        }
    // For 16, indices 0 to 7 trade with 8 to 15; for 5, index 4 is left alone.
    const std::int16_t h = n / 2;
    for (std::int16_t p = 0; p < h; ++p)
        for (std::int16_t q = 0; q < h; ++q) {
            re[p][q] = R[p + h][q + h];
            im[p][q] = M[p + h][q + h];
            re[p + h][q + h] = R[p][q];
            im[p + h][q + h] = M[p][q];
            re[p][q + h] = R[p + h][q];
            im[p][q + h] = M[p + h][q];
            re[p + h][q] = R[p][q + h];
            im[p + h][q] = M[p][q + h];
        }
}

void TransformAndCentre(const Field& from, Field& into, std::int16_t n, std::int16_t flag) {
    into = from;
    Fft2D(into.Re, into.Im, n, n, flag);
    CentreQuadrants(into.Re, into.Im, n);
}
