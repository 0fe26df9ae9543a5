// The table of a pattern's values by a whole-number index, which the graphics
// demonstrations fill their grids from.
#pragma once

#include <cstddef>

#include "common/grid.h"
#include "common/plain_forms.h"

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
