/*
 * Looks a palette up among the known sets, in order, by exact comparison of all 16 colours.
 */
#include "common/palettes.h"

#include <algorithm>

namespace palettes {

std::optional<int> Of(const std::array<pc_colours::Rgb, 16>& colours) {
    // Rgb defines no equality operator, so std::equal needs this one.
    const auto same = [](const pc_colours::Rgb& a, const pc_colours::Rgb& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b;
    };
    for (std::size_t i = 0; i < All.size(); ++i)
        if (std::equal(colours.begin(), colours.end(), All[i].colours.begin(), same)) return static_cast<int>(i);
    return std::nullopt;
}

}  // namespace palettes
