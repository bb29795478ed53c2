// Small drawings in the program's look: the badge, the toolbar divider, the
// tools row of an editor section, the tiles of the live toolbar and the
// element palette, and the toolbar caption. They lay themselves out in a
// Ui of the toolkit layer, on the UI thread.
#pragma once

#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zevo::ui {
class Ui;
}

namespace zevo::theme {

namespace card_look {
struct Normal {};
struct Selected {};
struct Alert {
    // The corner dot shows only during the first half of every 1.6 s.
    bool blinking = false;
};
struct On {};
struct Locked {};
} // namespace card_look

using CardLook =
    std::variant<card_look::Normal, card_look::Selected, card_look::Alert, card_look::On, card_look::Locked>;

// A rounded badge: the on-air red with white text while active, otherwise
// an outline with the readable weak text colour.
ui::Response pill(ui::Ui& ui, bool active, std::string_view text);

// A 76 x 7 point divider between toolbar groups.
ui::Response separator(ui::Ui& ui);

// The tools row of an editor section, as wide as the room and as tall as a
// button, its tools at the right end: the guide's "Learn more" link when a
// topic is given, a "Reset" button left of it when `what` names the thing
// to reset. True in the pass in which Reset was clicked.
bool section_heading(ui::Ui& ui, std::optional<std::string_view> what, std::optional<std::string_view> topic);

// A clickable 76-point-wide tile (44 high, 38 when compact) with an icon
// and a title. It shows its focus ring while it has keyboard focus.
ui::Response card_title(ui::Ui& ui, std::string_view icon, std::string_view title, const CardLook& look,
                        bool compact);
// The same tile without its own description, for a caller that describes it
// (a click event carries the first description given in a frame).
ui::Response card_tile(ui::Ui& ui, std::string_view icon, std::string_view title, const CardLook& look,
                       bool compact);
// The same under an id of the caller's, for a tile whose title changes while
// it is pressed (a running time).
ui::Response card_tile(ui::Ui& ui, ui::Id id, std::string_view icon, std::string_view title,
                       const CardLook& look, bool compact);

// A 76 x 22 point caption of the live toolbar.
ui::Response semibold_label(ui::Ui& ui, std::string_view text);

// The Reset button's hover text for a reset name, both translated.
std::string reset_hint(std::string_view what);

// Whether a blinking mark is shown at `seconds` (widgets pass their
// context's cycle clock, which galleries hold still): during the first half of
// every period, and always while animations are left out.
bool blink_on(double seconds, double period);

} // namespace zevo::theme
