// Small pieces that panels put between their controls: a heading over a
// group of fields, a muted hint line that wraps, and the help button that
// opens the built-in guide at one section.
#pragma once

#include "zevo-app/net/guide.hpp"
#include "zevo-app/shell/openers.hpp"

#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// `text` as given (no change of case) in "heading" 13, in the readable
// secondary text colour; one row, cut with "…" where it does not fit.
void heading_label(ui::Ui& ui, std::string_view text);

// `text` in the proportional font at 13.5 and palette colour 9, wrapped at
// the room's width.
void hint_label(ui::Ui& ui, std::string_view text);

// An 18 × 18 button with the 16-point "help" icon, in the accent while
// hovered and the style's weak text colour otherwise, with the guide label
// as its name and tip. A click or the keyboard's activation opens the guide
// at `anchor` through `opener`; a failure goes to the failure slot that the
// status line empties.
void help_button(ui::Ui& ui, std::string_view anchor,
                 const help_doc::Opener& opener = app_paths::open_with_shell);

} // namespace zevo::ui2_widgets
