/*
 * Splits the room into four equal columns and runs one section function in each, left to right;
 * the caption helper serves the sections.
 */
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <array>

namespace zevo::ui5::gallery {

namespace {

constexpr float margin = 16;
constexpr float gap = 24;

} // namespace

void caption(ui::Ui& ui, std::string_view text) {
    ui.add_space(10);
    rich_text_label(ui, semibold(text, 13), palette(10));
    ui.add_space(6);
}

void draw(ui::Ui& ui) {
    using Section = void (*)(ui::Ui&);
    constexpr std::array<Section, 4> columns = {buttons_section, numbers_section, controls_section,
                                                lists_section};
    const ui::Rect room = ui.max_rect();
    // For a room 1920 wide this is (1920 - 32 - 72) / 4 = 454, so the columns start at 16, 494,
    // 972 and 1450 and the last ends at 1904.
    const float width = (room.width() - 2 * margin - gap * (columns.size() - 1)) / columns.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float left = room.min.x + margin + i * (width + gap);
        const ui::Rect rect{{left, room.min.y + margin}, {left + width, room.max.y - margin}};
        ui.child_at(rect, ui::Layout::top_down(), [&](ui::Ui& column) {
            // The column number keeps equal widget ids in different sections apart.
            column.push_id(static_cast<std::int64_t>(i), [&](ui::Ui& inner) { columns[i](inner); });
        });
    }
}

} // namespace zevo::ui5::gallery
