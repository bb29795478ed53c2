// The fingerprint that on-screen picture cues compare: a difference hash of
// 8 rows of 9 blocks of the picture's brightness.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::lower_third {

// Bit 8 * row + column is set when that block is brighter than the block to
// its right; 0 for a picture without pixels (and for a uniform one).
std::uint64_t picture_hash(const RgbaImage& picture);

} // namespace zevo::lower_third
