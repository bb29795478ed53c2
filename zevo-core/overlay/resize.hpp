// Resizing a picture with a linear (triangle) filter, weighted by alpha so
// that transparent pixels lend no colour to their neighbours.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::overlay {

RgbaImage resize_linear(const RgbaImage& picture, std::uint32_t width, std::uint32_t height);

} // namespace zevo::overlay
