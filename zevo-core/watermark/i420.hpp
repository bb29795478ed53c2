// Conversion of a finished RGBA frame into the I420 layout that the frame file
// and the stream encoder take: the Y plane (one byte per pixel), then the U and
// the V plane ((width / 2) x (height / 2) each), BT.601 limited range, no
// padding. Alpha is ignored; an odd last column or row has luma only.
#pragma once

#include "zevo-core/image.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zevo::watermark {

// Length of the I420 buffer of a width x height frame.
std::size_t i420_size(std::uint32_t width, std::uint32_t height);

std::vector<std::uint8_t> rgba_to_i420(const RgbaImage& frame);

} // namespace zevo::watermark
