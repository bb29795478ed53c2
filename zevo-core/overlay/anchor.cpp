/*
 * Maps stored placement keys to field numbers and works out where an anchored box goes. The
 * position is found in whole pixels from margin and box size, then shifted by the offsets, with no
 * clamping to the canvas, so a box may lie partly or wholly outside it.
 */
#include "zevo-core/overlay/anchor.hpp"

#include "zevo-core/overlay/numeric.hpp"

namespace zevo {

std::uint8_t Placement::field_from_str(std::string_view key) {
    // Compared by length first: only two lengths can name a field.
    if (key.size() == 8) {
        if (key == "offset_x")
            return 1;
        if (key == "offset_y")
            return 2;
    } else if (key.size() == 6) {
        if (key == "anchor")
            return 0;
        if (key == "flip_h")
            return 3;
        if (key == "flip_v")
            return 4;
        if (key == "rotate")
            return 5;
    }
    return 6;
}

namespace overlay {

using detail::saturate_i32;

AnchoredPosition anchored_position(Anchor anchor, std::uint32_t canvas_width, std::uint32_t canvas_height,
                                   std::int64_t box_width, std::int64_t box_height, float offset_x,
                                   float offset_y) {
    const std::int64_t cw = canvas_width;
    const std::int64_t ch = canvas_height;
    // The fraction is cut off: a 1920 by 1080 canvas gets margins 38 and 21, so a 300 by 100 box
    // at BottomRight starts at 1582, 959.
    const std::int64_t mx = saturate_i32(static_cast<float>(canvas_width) * 0.02f);
    const std::int64_t my = saturate_i32(static_cast<float>(canvas_height) * 0.02f);
    AnchoredPosition at;
    switch (anchor) {
    case Anchor::TopLeft:
        at = {mx, my};
        break;
    case Anchor::TopRight:
        at = {cw - mx - box_width, my};
        break;
    case Anchor::BottomLeft:
        at = {mx, ch - my - box_height};
        break;
    case Anchor::BottomRight:
        at = {cw - mx - box_width, ch - my - box_height};
        break;
    case Anchor::Center:
        // A box wider than the canvas gets a negative x and overhangs on both sides.
        at = {(cw - box_width) / 2, (ch - box_height) / 2};
        break;
    }
    // An offset_x of -0.25 on 1920 columns moves the box 480 to the left.
    at.x += saturate_i32(offset_x * static_cast<float>(cw));
    at.y += saturate_i32(offset_y * static_cast<float>(ch));
    return at;
}

} // namespace overlay
} // namespace zevo
