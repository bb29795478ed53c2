/*
 * Draws the hairline between the rows of a card and keeps the count that tells the first row
 * apart.
 */
#include "zevo-app/ui2/row_markers.hpp"

#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"

namespace zevo::ui2_widgets {

void row_separator(ui::Ui& ui) {
    constexpr float strip_height = 25;
    // The count goes up before the early return, so the second row already sees 1 and draws.
    const std::uint32_t before = ROW_COUNTER++;
    if (before == 0)
        return;
    const ui::Response strip = ui.allocate_exact({ui.available_size().x, strip_height}, ui::Sense::hover());
    const float y = strip.rect.min.y + strip_height / 2;
    const ui::Rect across = ROW_SPAN.value_or(strip.rect);
    ui.painter().line_segment({across.min.x, y}, {across.max.x, y}, ui::Stroke{1, theme::active()[5]});
}

} // namespace zevo::ui2_widgets
