// In-place help: the small guide button at the end of section and card
// headers, which opens the built-in guide at the section's anchor, and the
// rich hover tips (title, optional shortcut, hint) drawn as the tip card.
#pragma once

#include "zevo-app/net/guide.hpp"
#include "zevo-app/shell/openers.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/interaction.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
struct FrameStyle;
struct Style;
} // namespace zevo::ui

namespace zevo::ui5 {

// The guide icon in `rect`, which the caller has reserved. A click opens
// the guide at `anchor` through `opener`; a failure goes to the failure
// slot the status line empties. Its id holds the anchor and the rect's
// whole-number corner, so two buttons of one anchor keep their own states.
void guide_button(ui::Ui& ui, const ui::Rect& rect, std::string_view anchor,
                  const help_doc::Opener& opener = app_paths::open_with_shell);

// The tip card as the hover tip of the response's widget, under the
// toolkit's delay and one-tip rules (never on a disabled widget).
ui::Response tip(const ui::Response& response, std::string_view title,
                 std::optional<std::string_view> shortcut, std::string_view hint);

// The tip card, at least 236 wide, 8 points right of the widget and level
// with its top, from the first frame the widget is hovered.
void tip_right(const ui::Response& response, std::string_view title, std::optional<std::string_view> shortcut,
               std::string_view hint);

// The box of the toolkit's hover tips: the tip card's background.
ui::FrameStyle tip_look(const ui::Style& style);

} // namespace zevo::ui5
