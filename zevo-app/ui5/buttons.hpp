// The kit's text styles in "inter-semibold", its three buttons (text, icon
// and text, icon only) in four kinds, and the focus ring every widget of
// the kit draws around itself while it has keyboard focus.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui5/rich_text.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui5 {

enum class ButtonKind : std::uint8_t { Primary, Secondary, Ghost, Danger };

// Colour N of the current theme, read at every call.
ui::Color32 palette(std::size_t n);

// A 2-point outline in palette colour 22 around `rect` grown by 2 points,
// with the corner radius given.
void focus_ring(const ui::Painter& painter, const ui::Rect& rect, float rounding);

RichText semibold(std::string_view text, float size);
RichText semibold_owned(std::string text, float size);

// A label of `text` on one line (no wrapping) in its font and `colour`.
ui::Response rich_text_label(ui::Ui& ui, const RichText& text, ui::Color32 colour);

// Label width + 28 by `height`, rounding 8, label in "inter-semibold" 14.
ui::Response button(ui::Ui& ui, std::string_view label, ButtonKind kind, float height);
// The same under `id` instead of the next automatic one, for a button that
// scripts and tests reach by its id.
ui::Response button(ui::Ui& ui, ui::Id id, std::string_view label, ButtonKind kind, float height);
// A 16-point icon, 8 points of gap, then the label; below 34 points high
// the label is 13 points with 12-point margins, else 14 with 14.
ui::Response icon_text_button(ui::Ui& ui, std::string_view icon, std::string_view label, ButtonKind kind,
                              float height);
// A square icon-only button; a disabled one only senses hovering, shows no
// tip and is never clicked or focused.
ui::Response icon_button(ui::Ui& ui, std::string_view icon, std::string_view tooltip, float size,
                         float icon_size, bool enabled);

} // namespace zevo::ui5
