// The Rename scene window and its host.
#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/style_presets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <optional>
#include <utility>

namespace zevo::scene_dialogs {

namespace {

// Passed to the body as its width: the name field and the button row both take it, so they line
// up.
constexpr float rename_window_width = 420;
constexpr float rename_button_height = 34;

// One id ties together the backdrop, the window's placement and the Escape check in show_rename;
// all three have to ask for the same one.
ui::Id rename_window_id() {
    return ui::Id::root("rename-scene");
}

} // namespace

// Edits `text` in place and only ever raises `submit` and `cancel`, so the caller has to pass both
// in as false. Nothing is renamed or closed here; show_rename acts on the flags once the window is
// drawn.
void rename_window(ui::Ui& ui, float width, const theme::Theme& theme, std::string& text, bool& submit,
                   bool& cancel) {
    ui5::apply_compact_style(ui);
    ui.style_mut().item_spacing_x = 8;
    ui.style_mut().item_spacing_y = 0;
    ui5::rich_text_label(ui, ui5::bold(i18n::tr("Rename scene"), 18), theme[8]);
    ui.add_space(12);

    const ui2_widgets::HintedFieldOutput field = ui2_widgets::hinted_text_field(
        ui, "scene-rename", text, ui2_widgets::field_setup::scene_rename(width));
    // Typing goes into the field as soon as the window opens, and again
    // after a press elsewhere; never in the frame the edit ended, or a
    // press on "Cancel" would lose to it.
    if (!field.response.has_focus && !field.ended)
        ui.ctx().request_focus(field.response.id);
    // Only Enter submits. An edit that ends in another way leaves the window open with the text as
    // typed.
    if (field.end == ui2_widgets::TextFieldEnd::Enter)
        submit = true;
    ui.add_space(16);

    const ui::Rect row = ui.allocate_space({width, rename_button_height});
    // Laid out from the right, so the button added first, "Rename", sits at the right edge and
    // "Cancel" to its left.
    ui.child_at(row, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& buttons) {
        buttons.style_mut().item_spacing_x = 10;
        if (ui5::button(buttons, i18n::tr("Rename"), ui5::ButtonKind::Primary, rename_button_height).clicked)
            submit = true;
        if (ui5::button(buttons, i18n::tr("Cancel"), ui5::ButtonKind::Secondary, rename_button_height)
                .clicked)
            cancel = true;
    });
}

void show_rename(App& app, ui::Ctx& ctx) {
    PanelState& panels = app.panels();
    // The optional text doubles as the open flag: the window shows while it holds a value, and
    // emptying it closes the window.
    if (!panels.rename_scene_text)
        return;
    // Checked anew in each frame, before anything is drawn, because the scene list can shrink
    // while the window is open. With 3 scenes, index 2 passes and index 3 closes the window.
    if (!panels.rename_scene_index || *panels.rename_scene_index >= app.config().profiles.size()) {
        // The scene has gone since the window opened.
        panels.rename_scene_text.reset();
        return;
    }
    const theme::Theme& theme = theme::active();
    ui2_widgets::modal_backdrop(ctx, rename_window_id(), theme);
    // The body works on a reference to the text inside the optional, so the answer is only noted
    // while drawing; emptying the optional in there would leave that reference dangling.
    bool submit = false;
    bool cancel = false;
    const ui2_widgets::Surface surface = ui2_widgets::Surface::RenameScene;
    ui2_widgets::window_shell(ctx, ui2_widgets::surface_placement(surface, rename_window_id()),
                              ui2_widgets::surface_style(surface, ctx.style(), 0), [&](ui::Ui& window) {
                                  rename_window(window, rename_window_width, theme, *panels.rename_scene_text,
                                                submit, cancel);
                                  if (ui::take_escape(window, rename_window_id()))
                                      cancel = true;
                              });
    if (submit) {
        // Taking the text out closes the window before the rename runs, so it closes even when
        // rename_scene does nothing, as for a blank or unchanged name. The local string keeps the
        // characters alive for the view handed over.
        const std::string text = *std::exchange(panels.rename_scene_text, std::nullopt);
        rename_scene(app, *panels.rename_scene_index, text);
    } else if (cancel) {
        panels.rename_scene_text.reset();
    }
}

} // namespace zevo::scene_dialogs
