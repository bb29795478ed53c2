// Conversion of a finished RGBA frame into the I420 layout that the frame file
// and the stream encoder take: the Y plane (one byte per pixel), then the U and
// the V plane ((width / 2) x (height / 2) each), BT.601 limited range, no
// padding. Alpha is ignored; an odd last column or row has luma only.
#pragma once

#include "zevo-core/image.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zevo::watermark {

// Length of the I420 buffer of a width x height frame.
std::size_t i420_size(std::uint32_t width, std::uint32_t height);

std::vector<std::uint8_t> rgba_to_i420(const RgbaImage& frame);

// The same conversion into a buffer the caller keeps (at least
// i420_size(frame) bytes; a shorter one is left alone). A frame whose pixels
// are missing gives zeros.
void rgba_to_i420(const RgbaImage& frame, std::span<std::uint8_t> out);

} // namespace zevo::watermark
