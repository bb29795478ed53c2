#include "zevo-app/live/header_row.hpp"

#include "zevo-app/live/header.hpp"
#include "zevo-app/scenes/sets_ui.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"

namespace zevo::header {

namespace {

constexpr float logo_size = 26;
constexpr float after_logo = 10;
constexpr float after_name = 14;
constexpr float between = 8;
// The panel's right margin, which the window buttons reach into so that
// they touch the window's edge.
constexpr float right_margin = 12;

// The product's name, the same in every language.
constexpr std::string_view product_name = "Zevo Studio";

void no_spacing(ui::Ui& ui) {
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;
}

} // namespace

void title_left(const theme::Theme& theme, App& app, ui::Ui& ui, bool maximised) {
    no_spacing(ui);
    const ui::Rect logo = ui.allocate_space({logo_size, logo_size});
    // A white tint leaves the logo's own colours.
    icons::paint_icon(ui, logo, "_logo", logo_size, ui::white);
    ui.add_space(after_logo);
    ui5::rich_text_label(ui, ui5::semibold(product_name, 14), theme[8]);
    ui.add_space(after_name);
    go_live_button(app, ui);
    ui.add_space(between);
    preview_toggle(app, ui);
    ui.add_space(between);
    sets_ui::sets_menu(app, ui);

    // The right half has what is left, and its right margin: items that do
    // not fit are cut at the left half's end rather than drawn over it.
    const ui::Rect rest = ui.available_rect();
    const ui::Rect room{rest.min, {rest.max.x + right_margin, rest.max.y}};
    ui.child_at(rest, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& right) {
        right.clipped(room, [&](ui::Ui& clipped) { title_right(app, clipped, maximised); });
    });
}

void title_right(App& app, ui::Ui& ui, bool maximised) {
    no_spacing(ui);
    ui.add_space(-right_margin);
    window_buttons(app, ui, maximised);
    ui.add_space(between);
    settings_button(app, ui);
    ui.add_space(between);
    help_menu(app, ui);
    ui.add_space(between);
    mode_switch(app, ui);
    ui.add_space(between);
    not_saved_warning(app, ui);
}

} // namespace zevo::header
