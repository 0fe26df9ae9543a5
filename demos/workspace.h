// What the graphics demonstrations share besides their lesson: the centring of
// spectra, the transform they all make, the table of a pattern's values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/grid.h"
#include "common/plain_forms.h"

// Exchanges the diagonally opposite quadrants of the n x n block of (re, im),
// so that the zero-frequency term of a spectrum moves from [0][0] to [n/2][n/2].
// For an odd n the last row and column keep their values; n above 16 is
// refused and changes nothing.
void CentreQuadrants(Grid& re, Grid& im, std::int16_t n);

// Copies `from` into `into`, both grids whole, transforms the n x n block
// there (Fft2D: flag 0 forward, any other value the inverse) and centres it
// (CentreQuadrants): the three steps of every transform the demonstrations
// make.
void TransformAndCentre(const Field& from, Field& into, std::int16_t n, std::int16_t flag);

// f(k) for the whole numbers k below count (at most Capacity), each computed
// once: the demonstrations' patterns take the sine or cosine of a few multiples
// of one angle in every cell, and again on later screens. Plain form: f called
// for each cell (what the table gives with the plain forms on);
// FastPaths.EveryScreenAsThePlainFormsDrawIt proves them equal.
template <class F, std::size_t Capacity = GridMax + 1>
class IndexTable {
public:
    IndexTable(int count, F f) : f_(f), plain_(plain_forms::On()) {
        if (!plain_)
            for (int k = 0; k < count && static_cast<std::size_t>(k) < Capacity; ++k) values_[k] = f_(k);
    }
    Extended operator()(int k) const { return plain_ ? f_(k) : values_[k]; }

private:
    F f_;
    bool plain_;
    Extended values_[Capacity]{};
};
