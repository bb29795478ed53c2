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

// Draws a popup surface `id` with its top-left corner at `pos`, as the menu
// at `depth`; its contents are at least `min_width` wide and rows span the
// widest content of the last frame. The rectangle it covered.
Rect show(Ctx& ctx, Id id, Vec2 pos, float min_width, std::size_t depth,
          const std::function<void(Ui&)>& body);

} // namespace popup_detail

} // namespace zevo::ui
