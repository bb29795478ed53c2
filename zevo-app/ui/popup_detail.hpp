// What the popup, menu and combo files share beyond popup.hpp: the slot as
// it stands in this frame, the closing rules, and the frame every popup and
// submenu is drawn in.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/popup_slot.hpp"

#include <cstddef>
#include <functional>
#include <optional>

namespace zevo::ui {

class Ctx;
class Ui;

namespace popup_detail {

// The context's slot with what went stale dropped: a popup, or a submenu,
// that was not drawn in the last frame is closed.
PopupSlot& slot(Ctx& ctx);

// Runs the closing rules for the open popup `id` in this frame: a press
// outside the popup, its submenus and `keep` (its opener), or an Escape
// press it takes, closes it. True while it stays open; it then offers to
// take the next Escape.
bool stays_open(Ctx& ctx, Id id, const std::optional<Rect>& keep);

// How every popup hangs from what opened it: below `anchor`, `gap` under
// it, its left edge at `left`; above it, as far off, only where it does not
// fit below but does above; where it fits on neither side, on the side
// with more room, no taller than that room (its contents then scroll).
// Moved left where needed, it stays inside the screen.
struct Hang {
    Rect anchor = Rect::nothing();
    float left = 0;
    float gap = 0;
    static Hang below(const Rect& anchor) { return {anchor, anchor.min.x, 0}; }
    // A point: a context menu at the pointer.
    static Hang at(Vec2 point) { return {Rect{point, point}, point.x, 0}; }
};

// The side a popup of `height` takes under that rule, and the most height
// it gets there (none: all of it).
struct HangSide {
    bool above = false;
    std::optional<float> max_height;
};
HangSide hang_side(const Hang& hang, float height, const Rect& screen);
// The top-left corner of a popup of `size` on that side.
Vec2 hang_corner(const Hang& hang, const HangSide& side, Vec2 size);

// Where a popup is placed, from its size: hanging from an anchor, or (a
// submenu) beside the row it opens from.
struct PopupPlace {
    std::optional<Hang> hang;
    // A submenu: right of `beside`, or left of it where it does not fit.
    Rect beside = Rect::nothing();
    float beside_gap = 0;
};

// Draws a popup surface `id` placed by `place`, as the menu at `depth`;
// its contents are at least `min_width` wide and rows span the widest
// content of the last frame. The rectangle it covered.
Rect show(Ctx& ctx, Id id, const PopupPlace& place, float min_width, std::size_t depth,
          const std::function<void(Ui&)>& body);

} // namespace popup_detail

} // namespace zevo::ui
