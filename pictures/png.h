// The frame as a PNG image: what the kitty graphics protocol is sent, and
// what a screen is kept as in a file.
#pragma once

#include <string_view>
#include <vector>

#include "graph/screen.h"

namespace screens {

// The most image pixels a side an image gives a frame pixel.
constexpr int MaxPngScale = 16;

// The frame as a PNG image of 16 palette colours, four bits a pixel, the
// palette's colours those given, every pixel as scale x scale image pixels
// (1 <= scale <= MaxPngScale), with the description (where not empty) as its
// text chunk "Description". Throws where the compression fails.
std::vector<unsigned char> IndexedPng(const graph::Frame& frame, int scale = 1,
                                      const graph::Colours& colours = graph::Palette,
                                      std::string_view description = {});

}  // namespace screens
