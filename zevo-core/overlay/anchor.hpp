// The corner or centre of the frame that text, pictures and name cards are
// placed from, and a layer's placement from it. The order of Anchor is the
// stored variant index.
#pragma once

#include <cstdint>
#include <string_view>

namespace zevo {

enum class Anchor { TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct Placement {
    Anchor anchor = Anchor::BottomRight;
    float offset_x = 0.0f; // share of the frame width
    float offset_y = 0.0f; // share of the frame height
    bool flip_h = false;
    bool flip_v = false;
    std::uint8_t rotate = 0; // quarter turns clockwise, modulo 4; turned before mirrored

    // The field that a stored key names: 0 to 5 in declaration order, 6 for
    // any other key (exact bytes, case-sensitive). Every reader of a
    // placement identifies its keys through this.
    static std::uint8_t field_from_str(std::string_view key);

    bool operator==(const Placement&) const = default;
};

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
