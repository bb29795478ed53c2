// The "Scene sets" button of the title bar and its drop-down.
#include "zevo-app/scenes/sets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/utf8.hpp"

#include <algorithm>
#include <vector>

namespace zevo::sets_ui {

namespace {

// A name of 22 characters is shown whole; one of 23 is cut to 21 plus the ellipsis, so a label is
// never longer than 22 characters.
constexpr std::size_t longest_whole_label = 22;
constexpr std::size_t cut_label = 21;
constexpr float menu_button_height = 34;
// 12 before the icon, the 18-point icon, 8, the label, 6, the 14-point
// chevron, 10 after it.
constexpr float button_padding = 68;
// Half of the 18-point icon past the 12 before it: 12 + 9 = 21, from the left edge.
constexpr float icon_centre = 21;
// 12 + 18 + 8 = 38, from the left edge.
constexpr float label_left = 38;
// Measured from the right edge: 10 + 14 / 2 = 17. These offsets and button_padding describe one
// layout and have to change together.
constexpr float chevron_centre = 17;
constexpr float list_min_width = 300;

const ui::FontId label_font{"inter-semibold", 13};

// The button's pill in its state; true while the drop-down is open.
void paint_button(ui::Ui& ui, const ui::Response& r, bool open, const std::string& label) {
    const theme::Theme& look = theme::active();
    const ui::Painter painter = ui.painter();
    // Open wins over hovered, so the pill keeps its open look while the pointer is on it.
    const std::size_t fill = open ? 15 : r.hovered ? 3 : 2;
    const std::size_t border = open ? 16 : r.hovered ? 7 : 6;
    const ui::Color32 icon_colour = open ? look[13] : look[9];
    painter.rect(r.rect, 999, look[fill], ui::Stroke{1, look[border]});
    const float cy = r.rect.center().y;
    icons::paint_icon(ui, ui::Rect::from_center_size({r.rect.min.x + icon_centre, cy}, {18, 18}), "scenes",
                      18, icon_colour);
    painter.text({r.rect.min.x + label_left, cy}, ui::Align2::left_center(), label, label_font, look[8]);
    icons::paint_icon(ui, ui::Rect::from_center_size({r.rect.max.x - chevron_centre, cy}, {14, 14}),
                      "chevdown", 14, icon_colour);
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 1001);
}

} // namespace

std::string menu_label(std::string_view name) {
    // Both sizes are in bytes: the prefix is as long as the name exactly when nothing was cut off.
    // Cutting by characters keeps a multi-byte one from being split.
    if (utf8::first_chars(name, longest_whole_label).size() == name.size())
        return std::string(name);
    return std::string(utf8::first_chars(name, cut_label)) + "…";
}

std::string scene_badge(std::size_t count) {
    return ui::count_noun(count, "scene", "scenes");
}

// Draws the rows and notes the click in `choice`; sets_menu acts on it after the popup is done, so
// the settings don't change while the rows are still being read from them.
void sets_menu_list(ui::Ui& ui, std::span<const std::string> names, std::string_view active,
                    const AppConfig& config, SetsMenuChoice& choice) {
    ui.style_mut().item_spacing_y = 0;
    for (const std::string& name : names) {
        // A set whose count can't be had is shown with 0.
        const std::string badge = scene_badge(SceneSets::scene_count(config, name).value_or(0));
        if (ui5::menu_item(ui, name == active ? "check" : "", name, std::nullopt, badge, true).clicked)
            choice.chosen = name;
    }
    ui5::separator(ui);
    if (ui5::menu_item(ui, "plus", i18n::tr("New set…"), std::nullopt, std::nullopt, true).clicked)
        choice.new_set = true;
    if (ui5::menu_item(ui, "settings", i18n::tr("Manage sets…"), std::nullopt, std::nullopt, true).clicked)
        choice.manage = true;
    // Any of the three choices closes the drop-down, picking the set already in use included.
    if (choice.chosen || choice.new_set || choice.manage)
        ui::close_menu(ui);
}

void sets_menu(App& app, ui::Ui& ui) {
    const std::vector<std::string> names = SceneSets::ordered_names(app.config());
    const std::string active = SceneSets::active_name(app.config());
    const ui::Id id = ui.id().with("sets-menu");
    // Read before the popup is handled below, so the button is painted in the state the frame
    // began with.
    const bool open = ui::is_popup_open(ui.ctx(), id);

    const std::string label = menu_label(active);
    // The width follows the cut label, so the button grows and shrinks with the name of the set in
    // use.
    const float width = ui::Painter::text_size(label, label_font).x + button_padding;
    const ui::Response r =
        ui.interact(ui.allocate_space({width, menu_button_height}), id, ui::Sense::click_only());
    paint_button(ui, r, open, label);
    // Assistive tools get the full name, not the cut label.
    const std::string a11y = i18n::tr_fill("Scene set: {}", active);
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, a11y); });
    ui5::tip(r, i18n::tr("Scene sets"), std::nullopt,
             i18n::tr("Switch between collections of scenes, one for each job or client."));

    SetsMenuChoice choice;
    // The list is at least 300 wide, and as wide as the button when that is wider.
    ui::popup_below(ui, id, r, std::max(width, list_min_width),
                    [&](ui::Ui& list) { sets_menu_list(list, names, active, app.config(), choice); });

    if (choice.chosen)
        switch_set_if_other(app, *choice.chosen);
    // Both rows open the same window. The focus flag is assigned rather than only raised, so
    // "Manage sets…" also clears a request left over from "New set…".
    if (choice.new_set || choice.manage) {
        app.panels().sets_window_open = true;
        app.panels().sets_focus_new_name = choice.new_set;
    }
}

} // namespace zevo::sets_ui
