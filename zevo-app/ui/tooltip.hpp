// Tips over items: shown once the pointer has rested on an enabled item for
// the style's tooltip delay with no button held (and kept while it stays on
// the item), below the item's bottom-left corner and 4 points down, turned
// to the other side of the item at the window's edges, at most the style's
// tooltip width wide. One tip a frame: the first item to ask has it. While
// a popup is open only its own items show tips, so that the tip of the item
// that opened it gives way.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <functional>
#include <string_view>

namespace zevo::ui {

class Ui;

// A tip of wrapped text; the same response, for chaining.
Response on_hover_text(const Response& response, std::string_view text);
// A tip laid out by `body`.
Response on_hover_ui(const Response& response, const std::function<void(Ui&)>& body);

// A tip of the caller's own while the item is hovered, from the first frame
// on and whether the item is enabled or not: `body` in a passive Tooltip
// area `id` whose top-left corner is at `pos`. It is not the frame's one
// tip and leaves that to others.
void on_hover_ui_at(const Response& response, Id id, Vec2 pos, const std::function<void(Ui&)>& body);

} // namespace zevo::ui
