/*
 * Draws the prompt that stands on screen while the App waits for a new key combination.
 * show_rebind_window runs each frame and asks the App for the capture target; without one it draws
 * nothing. The cancel flag is passed by reference through rebind_prompt to rebind_cancel_hint and
 * is acted on once the window is drawn. Escape is named in the text but not read here. Between
 * frames the window's height is kept in the context's memory.
 */
#include "zevo-app/settings/shortcuts.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/settings_pages/keys.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <string>

namespace zevo::shortcuts {

namespace {

constexpr float window_width = 340;
constexpr float margin = 20; // the rename window's look, on every side
// 340 - 2 * 20 = 300 points, used both as the shell's default width and as the style's widest
// content.
constexpr float content_width = window_width - 2 * margin;
constexpr float raised_by = 40;
constexpr float title_size = 15;
constexpr float button_height = 28;

ui::Id window_id() {
    return ui::Id::root("set-shortcut");
}

// The window's last height, for centring it: 0 before its first frame.
ui::Id height_id() {
    return window_id().with("height");
}

ui2_widgets::ShellStyle window_style() {
    ui2_widgets::ShellStyle style = ui2_widgets::rename_style();
    style.margin = {margin, margin, margin, margin};
    style.max_content_width = content_width;
    return style;
}

} // namespace

void rebind_prompt(ui::Ui& ui, std::string_view label, bool& cancel) {
    ui2_widgets::apply_dialog_style(ui);
    ui5::rich_text_label(ui, ui5::semibold_owned("“" + std::string(label) + "”", 14), theme::active()[8]);
    ui.add_space(4);
    ui::label(ui, i18n::tr("Press the new key combination now — it needs Ctrl, Alt or Shift in it."), true);
    ui.add_space(6);
    rebind_cancel_hint(ui, cancel);
}

void rebind_cancel_hint(ui::Ui& ui, bool& cancel) {
    // The contrast is measured against the fill of window_style(), the same style the shell is
    // drawn with; a different fill there must keep reaching this line.
    const ui::Color32 hint = contrast::readable_colour(theme::active()[10], theme::active()[8],
                                                       window_style().fill, contrast::minimum_ratio);
    const ui::Rect line = ui.allocate_space({ui.available_size().x, button_height});
    ui.child_at(line, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        if (ui5::button(row, i18n::tr("Cancel"), ui5::ButtonKind::Secondary, button_height).clicked)
            cancel = true;
        ui::label(row, i18n::tr("or press Escape"), hint, false);
    });
}

void show_rebind_window(App& app, ui::Ctx& ctx) {
    const std::optional<RebindTarget> target = app.rebind_target();
    if (!target)
        return;
    const std::string label = settings_pages::target_label(app.config(), *target);
    const ui::Rect screen = ui::available_rect(ctx);
    // Centring needs a height that is known only after drawing, so last frame's is used. On a
    // screen centred at (960, 540), a height of 160 puts the corner at (790, 420); the first
    // frame, with 0, starts at y 500.
    const float height = ctx.memory().get<float>(height_id()).value_or(0);
    const ui::Vec2 at{screen.center().x - window_width / 2, screen.center().y - height / 2 - raised_by};
    // Over the update prompt and the settings it opens from; only a
    // confirmation stands above it.
    ui2_widgets::ShellPlacement placement{.id = window_id(),
                                          .layer = ui2_widgets::ShellLayer::Dialog,
                                          .fixed_at = at,
                                          .default_width = content_width};
    bool cancel = false;
    const ui::Rect shown = ui2_widgets::window_shell(ctx, placement, window_style(), [&](ui::Ui& window) {
        ui5::rich_text_label(window, ui5::semibold(i18n::tr("Set shortcut"), title_size), theme::active()[8]);
        window.add_space(10);
        rebind_prompt(window, label, cancel);
    });
    // Stored every frame, so a label that wraps onto more lines is centred again on the next one.
    ctx.memory().insert(height_id(), shown.height());
    if (cancel)
        app.cancel_rebind();
}

} // namespace zevo::shortcuts
