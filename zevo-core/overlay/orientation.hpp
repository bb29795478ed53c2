// Turning and mirroring pictures.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::overlay {

// New picture flipped left to right.
RgbaImage mirrored_copy(const RgbaImage& picture);

// Turned clockwise by quarter_turns (modulo 4), then flipped left to right
// and top to bottom as asked. Returns the same shared picture when nothing
// changes.
SharedImage apply_orientation(const SharedImage& picture, bool flip_h, bool flip_v,
                              std::uint8_t quarter_turns);

} // namespace zevo::overlay
