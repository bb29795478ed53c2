// Small drawings in the program's look: the badge, the toolbar divider, the
// tools row of an editor section, the tiles of the live toolbar and the
// element palette, and the toolbar caption. They draw into the current
// window of the UI toolkit, on the UI thread.
#pragma once

#include "zevo-app/ui/response.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
void pill(bool active, std::string_view text);

// A 76 x 7 point divider between toolbar groups.
void separator();

// The tools row of an editor section: the guide's "Learn more" link when a
// topic is given, a "Reset" button when `what` names the thing to reset.
// True in the pass in which Reset was clicked.
bool section_heading(std::optional<std::string_view> what, std::optional<std::string_view> topic);

// A clickable 76-point-wide tile (44 high, 38 when compact) with an icon
// and a title.
Response card_title(std::string_view icon, std::string_view title, const CardLook& look, bool compact);

// A 76 x 22 point caption of the live toolbar.
void semibold_label(std::string_view text);

// The inactive badge's text colour for a style: the weak text colour when it
// reaches 4.5:1 on the panel fill, else pulled toward the text colour until
// it does. The last answer is kept until one of its three colours changes.
Color32 pill_text_colour(const ui::Style& style);

// The Reset button's hover text for a reset name, both translated.
std::string reset_hint(std::string_view what);

// Whether a blinking mark is shown at `seconds`: during the first half of
// every period, and always while animations are left out.
bool blink_on(double seconds, double period);

} // namespace zevo::theme
