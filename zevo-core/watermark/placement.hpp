// Anchored placement of a picture on the canvas: scaled to a share of the
// canvas width, put at a corner (2 % margins) or the centre, shifted by
// offsets that are shares of the canvas size, optionally mirrored.
#pragma once

#include "zevo-core/config/layer.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/anchor.hpp"

#include <cstdint>

namespace zevo::watermark {

// A scale from the settings can ask for any size; pictures whose target size
// exceeds this many pixels (about 16 full 1080p frames) are not drawn.
inline constexpr std::uint64_t max_placed_pixels = 32u * 1024u * 1024u;

void draw_placed(RgbaImage& canvas, const RgbaImage& picture, const Placement& placement,
                 const MediaStyle& style);

// Red, green and blue change; the canvas alpha stays.
void blend_at(RgbaImage& canvas, const RgbaImage& picture, float offset_x, float offset_y, float scale,
              float opacity, Anchor anchor, bool flip_h, bool flip_v);

} // namespace zevo::watermark
