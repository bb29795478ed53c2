/*
 * Places small shared layout pieces, moving the parent's cursor past what they drew.
 */
#include "zevo-app/canvas/source_rows.hpp"

#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>

namespace zevo::sources_panel {

void row(ui::Ui& ui, const ui::Ui::Body& body) {
    ui::Rect room = ui.available_rect();
    // The row starts one interaction height tall, or less where less room is left.
    room.max.y = std::min(room.max.y, room.min.y + ui.style().interact_y);
    ui::Rect used = room;
    ui.child_at(room, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& line) {
        body(line);
        used = line.min_rect();
    });
    // Taller content pushes the end down: with a row from 100 to 124 and content reaching 130, the
    // next item starts below 130.
    ui.advance_past(ui::Rect{room.min, {std::max(room.min.x, used.max.x), std::max(room.max.y, used.max.y)}});
}

void hint(ui::Ui& ui, std::string_view text) {
    ui::text_block(ui, text, "proportional", 14, contrast::readable_text_colour(ui.style()));
}

void small_hint(ui::Ui& ui, std::string_view text) {
    ui::text_block(ui, text, "proportional", 12, contrast::readable_text_colour(ui.style()));
}

void spaced_separator(ui::Ui& ui) {
    ui.add_space(3);
    ui::separator(ui);
    ui.add_space(3);
}

} // namespace zevo::sources_panel
