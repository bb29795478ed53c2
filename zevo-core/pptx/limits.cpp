/*
 * Plausibility checks on sizes in EMU, each giving an error text or none. The slide size is tested
 * alone; items are then measured against that slide, and the first one too large ends the search.
 */
#include "zevo-core/pptx/limits.hpp"

namespace zevo::pptx {

std::optional<std::string> slide_size_problem(std::int64_t width_emu, std::int64_t height_emu) {
    auto side_ok = [](std::int64_t side) { return side >= min_side_emu && side <= max_side_emu; };
    // The range checks come first, so the product is formed only from a width already known to be
    // small and cannot overflow.
    if (side_ok(width_emu) && side_ok(height_emu) && height_emu <= width_emu * max_height_per_width)
        return std::nullopt;
    return "the slide size inside that file can't be right (" + std::to_string(width_emu) + " x " +
           std::to_string(height_emu) + " EMU)";
}

std::optional<std::string> slide_items_problem(const Slide& slide, std::int64_t width_emu,
                                               std::int64_t height_emu, std::size_t slide_number) {
    auto too_large = [&](std::int64_t cx, std::int64_t cy) {
        // Dividing the item's side avoids the overflow that multiplying the slide's side could
        // cause. The division drops the remainder: on a slide 1000 wide, 4003 / 4 is 1000 and
        // still passes, while 4004 fails.
        return cx / max_item_per_slide > width_emu || cy / max_item_per_slide > height_emu;
    };
    for (const SlideItem& item : slide.items) {
        bool bad = false;
        if (const auto* box = std::get_if<TextBox>(&item))
            bad = too_large(box->cx, box->cy);
        else if (const auto* picture = std::get_if<Picture>(&item))
            bad = too_large(picture->cx, picture->cy);
        if (bad)
            return "slide " + std::to_string(slide_number) +
                   " holds a picture or text box far larger than the slide";
    }
    return std::nullopt;
}

} // namespace zevo::pptx
