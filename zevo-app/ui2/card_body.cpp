/*
 * Prepares the room inside a card and publishes the card's outer rectangle and a fresh row count
 * for the rows drawn in it. A card takes its pending margin first, then draws the frame, and the
 * frame runs the body step with that same margin.
 */
#include "zevo-app/ui2/card_body.hpp"

#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/markers.hpp"

#include <utility>

namespace zevo::ui2_widgets {

namespace {

constexpr float body_radius = 12;

} // namespace

// Reads and clears the request in one step, so it applies to one card and the next gets the
// default.
CardMargin take_card_margin() {
    return std::exchange(NEXT_CARD_MARGIN, std::nullopt).value_or(default_card_margin);
}

void card_body(ui::Ui& body, const CardMargin& margin, const CardContents& add_contents) {
    ui::Style& style = body.style_mut();
    style.item_spacing_x = 8;
    style.item_spacing_y = 0;
    // A zero-high strip across the room: the frame around the body then
    // spans the whole width however narrow the contents are.
    body.allocate_space({body.available_size().x, 0});
    const ui::Rect room = body.max_rect();
    // With margins 16, 16, 12, 12, a room starting at (20, 30) gives an outer corner of (4, 18).
    const ui::Rect outer{{room.min.x - margin.left, room.min.y - margin.top},
                         {room.max.x + margin.right, room.max.y + margin.bottom}};
    // The scope needs a name: an unnamed temporary would end before the contents draw.
    const ui5::MarkerScope<std::optional<ui::Rect>> span(ROW_SPAN, outer);
    ROW_COUNTER = 0;
    add_contents(body);
}

// Frame and body must get the same margin, or ROW_SPAN would no longer match the drawn outline.
ui::Response card_frame(ui::Ui& ui, const CardMargin& margin, const CardContents& add_contents) {
    const theme::Theme& colours = theme::active();
    ui::FrameStyle look;
    look.fill = colours[2];
    look.stroke = ui::Stroke{1, colours[5]};
    look.radius = body_radius;
    look.margin_left = margin.left;
    look.margin_right = margin.right;
    look.margin_top = margin.top;
    look.margin_bottom = margin.bottom;
    return ui.frame(look, [&](ui::Ui& body) { card_body(body, margin, add_contents); });
}

} // namespace zevo::ui2_widgets
