// The corner or centre of the frame that text, pictures and name cards are
// placed from. The order is the stored variant index.
#pragma once

#include <cstdint>

namespace zevo {

enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight, Center };

namespace overlay {

struct AnchoredPosition {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The top-left corner of a box placed by an anchor: 2% of the canvas size in
// from the anchored corner (or centred), then moved by the offsets, which are
// shares of the canvas width and height (truncated, saturating, NaN as 0).
AnchoredPosition anchored_position(Anchor anchor, std::uint32_t canvas_width, std::uint32_t canvas_height,
                                   std::int64_t box_width, std::int64_t box_height, float offset_x,
                                   float offset_y);

} // namespace overlay
} // namespace zevo
