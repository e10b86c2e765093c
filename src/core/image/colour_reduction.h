// Reduction of a true-colour image to 256 colours for GIF files: the image's own colours when
// there are at most 256 (chart images almost always qualify), else a fixed 6x6x6 colour cube with
// each pixel mapped to the nearest cube colour.
#pragma once

#include "core/image/rgb_image.h"

namespace tickwise {

// Exact colours are numbered in order of first appearance, row by row from the top; unused
// table entries are black.
IndexedImage ReduceTo256Colours(const RgbImage& image);

}  // namespace tickwise
