/*
 * Builds split layouts from the built-in arrangements, recognises them again and repairs loaded
 * ones. from_arrangement is the base of the rest: with_arrangement copies the old boxes' content
 * into its result, detect_arrangement compares against it, and normalize takes its boxes when a
 * layout has none.
 */
#include "zevo-core/config/split_screen.hpp"

#include "zevo-core/config/arrangements.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>

namespace zevo {
namespace {

constexpr SplitArrangement bubble_arrangement = 6;
constexpr std::size_t max_slots = 4;

// Equal as floats: a NaN matches nothing, -0 matches 0.
bool same_rect(const LayerRect& a, const LayerRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

bool Caption::has_text() const {
    return !text::trim(text).empty();
}

SplitScreen SplitScreen::from_arrangement(SplitArrangement a) {
    // custom_arrangement (7) falls in here too, so it builds arrangement 0.
    if (a >= arrangement_count)
        a = 0;
    SplitScreen out;
    for (const LayerRect& rect : layout::arrangement_rects(a)) {
        Slot slot;
        slot.rect = rect;
        out.slots.push_back(std::move(slot));
    }
    if (a == bubble_arrangement && out.slots.size() > 1)
        out.slots[1].shape = SlotShape::Circle;
    return out;
}

SplitScreen SplitScreen::with_arrangement(SplitArrangement a, const SplitScreen& old) {
    SplitScreen out = from_arrangement(a);
    const std::size_t kept = std::min(out.slots.size(), old.slots.size());
    for (std::size_t i = 0; i < kept; ++i) {
        Slot& to = out.slots[i];
        const Slot& from = old.slots[i];
        to.source_id = from.source_id;
        to.fit = from.fit;
        to.above = from.above;
        to.below = from.below;
        // In the bubble arrangement the shapes belong to the layout: copying an old Rectangle into
        // box 2 would lose the circle, and detect_arrangement would no longer recognise the
        // result.
        if (a != bubble_arrangement)
            to.shape = from.shape;
    }
    out.backdrop = old.backdrop;
    return out;
}

SplitArrangement SplitScreen::detect_arrangement() const {
    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        const SplitScreen built = from_arrangement(a);
        if (built.slots.size() != slots.size())
            continue;
        bool same = true;
        // Boxes are compared by position, so the same rectangles in another order count as custom.
        for (std::size_t i = 0; i < slots.size() && same; ++i)
            same = same_rect(built.slots[i].rect, slots[i].rect) && built.slots[i].shape == slots[i].shape;
        if (same)
            return a;
    }
    return custom_arrangement;
}

void SplitScreen::normalize() {
    if (slots.empty()) {
        if (first)
            slots.push_back(std::move(*first));
        if (second)
            slots.push_back(std::move(*second));
    }
    // Moving out of an optional leaves it engaged, so both are reset explicitly, also when slots
    // was already filled and they were not used.
    first.reset();
    second.reset();
    if (slots.empty())
        slots = from_arrangement(0).slots;
    if (slots.size() > max_slots)
        slots.resize(max_slots);
}

} // namespace zevo
