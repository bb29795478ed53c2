// The New scene window and its host.
#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/scenes/sets_ui.hpp"
#include "zevo-app/scenes/strip_templates.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_sets.hpp"
#include "zevo-core/settings_folder.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace zevo::scene_dialogs {

namespace {

// The card width follows from this, the margin and the gap: (860 - 40 - 24) / 3, or about 265.
// Changing one of the three resizes the cards.
constexpr float window_width = 860;
constexpr float body_margin = 20;
constexpr float gap = 12;
constexpr float button_height = 34;
// The header, the rule and the footer around the body, and the room kept
// free above and below the window: on a short screen the looks scroll
// between them and the buttons stay in view.
constexpr float chrome_height = 52 + 1 + 12 + button_height + 14;
constexpr float screen_margin = 24;
// Three cards and two gaps fill the body's width.
constexpr float card_width = (window_width - 2 * body_margin - 2 * gap) / 3;

// The backdrop, the placement, the scrolling body and the Escape test all use this one id, so it
// is made in a single place.
ui::Id window_id() {
    return ui::Id::root("new-scene");
}

void introduction(ui::Ui& ui, const theme::Theme& theme, bool blank, const std::string& set_name) {
    const std::string text =
        blank ? i18n::tr_fill("Pick a starting look for “{}” — you can change anything afterwards. Your own "
                              "presets appear here too.",
                              set_name)
              : std::string(i18n::tr("Start from a preset — you can change anything afterwards. Your own "
                                     "presets appear here too."));
    ui::TextFormat format;
    format.size = 14;
    format.color = theme[9];
    ui::TextLayout layout = ui::TextLayout::single(text, format);
    // Has to be set before the text is measured, so that the space allocated next covers all the
    // wrapped lines. The max keeps a negative width out when no room is left.
    layout.wrap_width = std::max(0.0f, ui.available_size().x);
    const ui::Response r = ui.allocate_exact(ui::Painter::text_size(layout), ui::Sense::hover());
    ui.painter().text(r.rect.min, ui::Align2::left_top(), layout);
    // The text is painted directly, so it is announced as a label here, with the same words that
    // are drawn.
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, r.enabled, text); });
}

} // namespace

void new_scene_window(ui::Ui& ui, const theme::Theme& theme, bool blank, const std::string& set_name,
                      bool& close, App& app, bool& add, bool& import) {
    // With no spacing between items, the header, rule and footer add up to `chrome_height`
    // exactly. preset_row sets its own gaps for the cards.
    ui.style_mut().item_spacing_x = 0;
    ui.style_mut().item_spacing_y = 0;
    ui2_widgets::window_header(
        ui, theme, ui2_widgets::new_scene_header(blank ? std::optional<std::string>(set_name) : std::nullopt),
        close);

    ui::FrameStyle body;
    body.margin_left = body.margin_right = body_margin;
    body.margin_top = body.margin_bottom = 18;
    body.max_content_width = window_width - 2 * body_margin;
    ui::ScrollOptions scroll;
    scroll.max_width = window_width;
    // The chrome is 52 + 1 + 12 + 34 + 14 = 113 high. With 700 available, the body may take 700 -
    // 48 - 113 = 539 before it scrolls; below 161 the max holds it at zero.
    scroll.max_height =
        std::max(0.0f, ui::available_rect(ui.ctx()).height() - 2 * screen_margin - chrome_height);
    ui.scroll_area(window_id().with("body"), scroll, [&](ui::Ui& area) {
        area.frame(body, [&](ui::Ui& inside) { preset_row(inside, blank, set_name, theme, app); });
    });

    ui2_widgets::window_rule(ui, theme, window_width);

    ui::FrameStyle footer;
    footer.margin_left = footer.margin_right = body_margin;
    // This margin and the bottom one are counted in `chrome_height`; changed here alone, they
    // would make the height left to the scrolling body wrong.
    footer.margin_top = 12;
    footer.margin_bottom = 14;
    footer.max_content_width = window_width - 2 * body_margin;
    ui.frame(footer, [&](ui::Ui& inside) { add_scene_dialog(inside, add, blank, close, import); });
}

void preset_row(ui::Ui& ui, bool blank, const std::string& set_name, const theme::Theme& theme, App& app) {
    ui.style_mut().item_spacing_x = gap;
    ui.style_mut().item_spacing_y = gap;
    introduction(ui, theme, blank, set_name);
    ui.add_space(2);
    strip::starter_templates(ui, 0, app, card_width);
    strip::starter_templates(ui, 1, app, card_width);
    if (!blank)
        ui.horizontal([&](ui::Ui& row) { copy_scene_card(row, blank, app, card_width); });
}

void copy_scene_card(ui::Ui& ui, bool blank, App& app, float width) {
    // Tests `blank` for itself as well, so a call for a blank set draws nothing, whoever makes it.
    if (blank)
        return;
    PanelState& panels = app.panels();
    const auto active = static_cast<std::size_t>(app.config().active_profile);
    std::optional<ui::TextureId> texture;
    // There may be fewer thumbnails than scenes, and an entry may be empty. In both cases the card
    // is drawn without a texture.
    if (active < panels.scene_thumbnails.size() && panels.scene_thumbnails[active])
        texture = ui::TextureId{*panels.scene_thumbnails[active]};
    const std::string description =
        i18n::tr_fill("Starts as a copy of “{}”", app.config().active_profile_ref().name);
    if (strip::template_card(ui, width, panels.new_scene_copy, i18n::tr("Copy this scene"), description,
                             strip::no_miniature, texture))
        panels.new_scene_copy = true;
}

// The buttons only raise flags; show_new_scene acts on them once the window is drawn. More than
// one can be raised in a frame, for example by Enter together with a click.
void add_scene_dialog(ui::Ui& ui, bool& add, bool blank, bool& close, bool& import) {
    const ui::Rect row = ui.allocate_space({std::max(0.0f, ui.available_size().x), button_height});
    // Laid out from the right, so the primary button, drawn first, sits at the right edge.
    ui.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& buttons) {
        buttons.style_mut().item_spacing_x = 10;
        const std::string add_label = "+  " + std::string(i18n::tr("Add scene"));
        if (ui5::button(buttons, add_label, ui5::ButtonKind::Primary, button_height).clicked)
            add = true;
        // Both labels do the same thing: they close the window and add nothing.
        if (ui5::button(buttons, blank ? i18n::tr("Start empty") : i18n::tr("Cancel"),
                        ui5::ButtonKind::Secondary, button_height)
                .clicked)
            close = true;
        // With an error code passed in, exists does not throw, and a path that cannot be examined
        // counts as absent. `blank` is tested first, so the disk is asked only when the button
        // could appear.
        std::error_code ignored;
        if (blank && std::filesystem::exists(config::original_config_path(), ignored) &&
            ui5::button(buttons, i18n::tr("Import from the original Zevo Studio"), ui5::ButtonKind::Ghost,
                        button_height)
                .clicked)
            import = true;
    });
}

void show_new_scene(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    if (!panels.new_scene_open)
        return;
    // Read before anything is drawn or added, so the header, the cards and the final add all go by
    // the same answer.
    const bool blank = sets_ui::is_blank_set(app.config());
    const std::string set_name = SceneSets::active_name(app.config());
    const theme::Theme& theme = theme::active();
    ui2_widgets::modal_backdrop(ctx, window_id(), theme);
    bool close = false;
    bool add = false;
    bool import = false;
    bool escape = false;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::NewScene;
    ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, window_id()),
                              ui2_widgets::surface_style(surface, ctx.style(), 0), [&](ui::Ui& window) {
                                  new_scene_window(window, theme, blank, set_name, close, app, add, import);
                                  escape = ui::take_escape(window, window_id());
                              });
    // Enter adds the chosen look, as the primary button does, unless a
    // control has the keys (Enter clicks that one).
    ui::InputState& input = ctx.input();
    // Escape is tested first, so in its frame the Enter key is not even consumed. The Enter on the
    // keypad counts the same as the main one.
    if (!escape && !ctx.focused() &&
        (input.consume_key(ui::Key::Enter, {}, false) || input.consume_key(ui::Key::KeypadEnter, {}, false)))
        add = true;
    // Escape only closes: nothing is added or imported in its frame.
    if (!escape && add) {
        // Adding goes before importing: if both were asked for in one frame, only the add is
        // carried out.
        add_new_scene(app, blank);
    } else if (!escape && import) {
        // Whatever the import made of it, the strip's pictures are stale.
        app.import_original_settings();
        panels.clear_thumbnails();
    }
    // Each way out ends here. A plain close reaches this line with nothing added or imported.
    if (escape || add || import || close)
        panels.new_scene_open = false;
}

} // namespace zevo::scene_dialogs
