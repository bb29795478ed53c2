// One popup per context: a floating surface on the foreground layer that
// stays open from frame to frame until something closes it. Opening a popup
// closes any other. An open popup closes on a pointer press outside it (and
// outside its opener), in the first frame its opener is not drawn, and on
// an Escape press, which it takes so that nothing else acts on it.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <functional>

namespace zevo::ui {

class Ctx;
class Ui;

bool is_popup_open(const Ctx& ctx, Id id);
// Whether any popup of the context is open.
bool any_popup_open(const Ctx& ctx);
// Whether the rows of a popup or submenu are being drawn now.
bool drawing_menu(const Ctx& ctx);
void open_popup(Ctx& ctx, Id id);
// Closes the popup if it is `id`'s, else opens `id`'s.
void toggle_popup(Ctx& ctx, Id id);
// Closes whichever popup is open, its submenus with it.
void close_popup(Ctx& ctx);

// The popup `id` hanging from `anchor`: a click on the anchor opens or
// closes it; while open it is drawn below the anchor, left edges aligned,
// its contents laid out top-down in the popup frame and at least
// `min_width` wide. True in the frames it is drawn.
bool popup_below(Ui& ui, Id id, const Response& anchor, float min_width,
                 const std::function<void(Ui&)>& body);

// The same with its top-left corner at `pos` instead of below the anchor.
bool popup_at(Ui& ui, Id id, const Response& anchor, Vec2 pos, float min_width,
              const std::function<void(Ui&)>& body);

} // namespace zevo::ui
