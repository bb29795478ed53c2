/*
 * Lays the second sheet out as four equal columns inside a margin, each filled by its own section
 * function.
 */
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"

#include "zevo-app/ui/ui.hpp"

#include <array>
#include <cstdint>

namespace zevo::ui5::gallery_b {

namespace {

constexpr float margin = 16;
constexpr float gap = 24;

} // namespace

void draw(ui::Ui& ui) {
    using Section = void (*)(ui::Ui&);
    constexpr std::array<Section, 4> columns = {icons_section, frame_section, tools_section,
                                                settings_section};
    const ui::Rect room = ui.max_rect();
    // Three gaps lie between four columns: a room 1000 wide gives (1000 - 32 - 72) / 4 = 224 each.
    const float width = (room.width() - 2 * margin - gap * (columns.size() - 1)) / columns.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const float left = room.min.x + margin + static_cast<float>(i) * (width + gap);
        const ui::Rect rect{{left, room.min.y + margin}, {left + width, room.max.y - margin}};
        ui.child_at(rect, ui::Layout::top_down(), [&](ui::Ui& column) {
            // Ids are scoped by column, so reordering the array also changes the ids of the
            // widgets inside.
            column.push_id(static_cast<std::int64_t>(i), [&](ui::Ui& inner) { columns[i](inner); });
        });
    }
}

} // namespace zevo::ui5::gallery_b
