#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/nav_row.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"
#include "zevo-app/ui5/tests/gallery_b/gallery_b.hpp"

#include <cmath>
#include <cstddef>

namespace zevo::ui5::gallery_b {

namespace {

constexpr std::size_t per_line = 4;
constexpr float icon_size = 20;
constexpr float line_height = 22;
constexpr float name_gap = 6;

// The whole set as one block painted in place: each icon at 20 points in
// the strong text colour with its name beside it; the logo under white, so
// that it keeps its own colours, as the title bar shows it.
void icon_grid(ui::Ui& ui) {
    const auto set = icons::icon_set();
    const std::size_t lines = (set.size() + per_line - 1) / per_line;
    const float width = ui.available_size().x;
    const ui::Rect block = ui.allocate_space({width, static_cast<float>(lines) * line_height});
    const float cell = width / per_line;
    const ui::Painter painter = ui.painter();
    const ui::FontId name_font{"inter-medium", 12};
    for (std::size_t i = 0; i < set.size(); ++i) {
        const float left = block.min.x + static_cast<float>(i % per_line) * cell;
        const float top = block.min.y + static_cast<float>(i / per_line) * line_height;
        const ui::Rect square{{left, top}, {left + icon_size, top + icon_size}};
        const ui::Color32 tint = set[i].name == "_logo" ? ui::white : palette(8);
        icons::paint_icon(ui, square, set[i].name, icon_size, tint);
        painter.text({square.max.x + name_gap, square.center().y}, ui::Align2::left_center(), set[i].name,
                     name_font, palette(9));
    }
}

// A square painted in the icon button's look, for the states a still sheet
// cannot hover.
void painted_button(ui::Ui& ui, std::string_view icon, const icons::IconButtonState& state) {
    const ui::Rect square = ui.allocate_space({36, 36});
    icons::paint_icon_button(ui, square, icon, 20, state);
}

void icon_buttons(ui::Ui& ui) {
    ui.horizontal([](ui::Ui& row) {
        icons::icon_button(row, "help", "Help", 36, 20, false);
        painted_button(row, "help", {.hovered = true});
        icons::icon_button(row, "settings", "Settings", 36, 20, true);
        painted_button(row, "settings", {.selected = true, .hovered = true});
        // Asked for 24 points, shown at the 32-point minimum.
        icons::icon_button(row, "close", "Dismiss", 24, 16, false);
        painted_button(row, "trash", {.enabled = false});
    });
}

} // namespace

void icons_section(ui::Ui& ui) {
    gallery::caption(ui, "Icons (124 at 20 pt)");
    icon_grid(ui);
    gallery::caption(ui, "Icon buttons: idle, hovered, selected, selected and hovered, smallest, disabled");
    icon_buttons(ui);
    gallery::caption(ui, "Settings navigation rows");
    for (std::size_t i = 0; i < 3; ++i)
        settings_nav_row(ui, i, i == 1);
}

} // namespace zevo::ui5::gallery_b
