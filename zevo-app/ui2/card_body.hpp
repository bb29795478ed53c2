// The inside of every card of the kit: the plain card, the body of a
// sidebar card, the card of a section and the layer-order card all run
// their contents through the one step here, so the rows inside them find
// the same per-thread state wherever they are drawn.
#pragma once

#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui2/row_markers.hpp"

#include <functional>

namespace zevo::ui {
class Ui;
}

namespace zevo::ui2_widgets {

using CardContents = std::function<void(ui::Ui&)>;

// The inner margin of a card when nobody asked for another.
inline constexpr CardMargin default_card_margin{16, 16, 12, 12};

// NEXT_CARD_MARGIN, which this clears, or the default when none is pending.
CardMargin take_card_margin();

// Runs `add_contents` in `body`, the room inside a card's margins: the body
// takes the whole width, spaces items 8 across and 0 down, and while the
// contents draw ROW_SPAN is the body's room grown by `margin` (the card's
// outer rectangle) and ROW_COUNTER starts at 0. ROW_SPAN is put back
// afterwards; the counter is left where the rows took it.
void card_body(ui::Ui& body, const CardMargin& margin, const CardContents& add_contents);

// The card look (fill colour 2, a 1-point outline in colour 5, corner
// radius 12, no shadow) with `margin` inside, around card_body. The frame's
// response.
ui::Response card_frame(ui::Ui& ui, const CardMargin& margin, const CardContents& add_contents);

} // namespace zevo::ui2_widgets
