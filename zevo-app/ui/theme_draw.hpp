// Small pieces shared by the program's own widgets: theme colours as the
// toolkit packs them, the baked fonts of a family at a size, and the hover
// tip that waits for the style's delay.
#pragma once

#include "zevo-app/ui/theme.hpp"

#include <cstdint>
#include <string_view>

struct ImFont;

namespace zevo::theme {

// A table colour (premultiplied) as the toolkit's packed straight colour.
std::uint32_t draw_colour(Color32 premultiplied);
std::uint32_t draw_colour(StraightColor straight);

// The baked font of the family at that size, or the current font when that
// one was not baked (missing font files); callers draw at `size` either way.
ImFont* font_or_current(std::string_view family, float size);

// Shows `text` as the tip of the last item once the pointer has rested on
// it for the style's tooltip delay.
void hover_tip(std::string_view text);

// Whether the last item has keyboard focus that is being shown (not the
// focus a mouse click leaves behind).
bool item_shows_focus();

} // namespace zevo::theme
