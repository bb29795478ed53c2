// Size of an anchored picture: a share of the canvas width, the aspect ratio kept.
#pragma once

#include <cstdint>
#include <utility>

namespace zevo::overlay {

// (width, height), each at least 1; the scale counts as at least 0.01.
std::pair<std::uint32_t, std::uint32_t> scaled_layer_size(std::uint32_t canvas_width,
                                                          std::uint32_t picture_width,
                                                          std::uint32_t picture_height, float scale);

} // namespace zevo::overlay
