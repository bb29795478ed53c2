// The Rows page: the editor rows in a plain and a compact column at the
// left, the cards and sections at the right.
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/tests/gallery/gallery.hpp"

namespace zevo::ui2_widgets::gallery {

void rows_page(ui::Ui& ui) {
    const ui::Rect room = ui.available_rect();
    const float half = (room.width() - 32) / 2;
    ui.child_at(ui::Rect::from_min_size(room.min, {half, room.height()}), ui::Layout::top_down(),
                [](ui::Ui& left) { rows_page_fields(left); });
    ui.child_at(ui::Rect::from_min_size({room.min.x + half + 32, room.min.y}, {half, room.height()}),
                ui::Layout::top_down(), [](ui::Ui& right) { rows_page_cards(right); });
}

} // namespace zevo::ui2_widgets::gallery
