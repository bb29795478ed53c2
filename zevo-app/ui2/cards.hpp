// The two card containers of the kit: the plain card, a rounded, outlined
// panel of the full width around the caller's rows, and the sidebar card,
// which folds its body under a 60-point header with an icon, a title, a
// short subtitle, and optionally a guide button and an on/off switch.
#pragma once

#include "zevo-app/ui2/card_body.hpp"

#include <optional>
#include <string_view>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

// A card of the full available width around `add_contents`, its inner
// margin taken from NEXT_CARD_MARGIN (which it clears), else 16 at the
// sides and 12 above and below.
void card(ui::Ui& ui, const CardContents& add_contents);

struct SidebarCard {
    // With "ui2-scard" and the enclosing area's id it keys the open state,
    // so one id in two windows keeps two states.
    std::string_view id{};
    // An icon of the set at the header's left; none for none.
    std::optional<std::string_view> icon{};
    // Translated texts; an empty subtitle for none.
    std::string_view title{};
    std::string_view subtitle{};
    // The value the header's switch shows and flips; null for no switch.
    bool* header_switch = nullptr;
    // The guide section the header's guide button opens; none for none.
    std::optional<std::string_view> guide_anchor{};
    // The state while nothing is remembered yet.
    bool default_open = false;
};

// The card: its header opens and closes it on a click, or on Space or
// Enter while it has the focus; the body shows from that same frame. True
// only in the frame in which the header's switch flipped the value; a
// click on the switch leaves the card open or closed as it was. 16 points
// of space follow the card.
bool sidebar_card(ui::Ui& ui, const SidebarCard& card, const CardContents& add_contents);

} // namespace zevo::ui2_widgets
