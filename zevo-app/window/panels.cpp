/*
 * Lays out the fixed panels of the main window, which claim their space in the order of the calls:
 * title bar and strip across the top, then the rail at the left, and the canvas in what is left.
 * The strip's height depends on whether the rail is docked, so the height and the rail's drawing
 * read the same flag. The title bar, the strip and the rail share one fill from the active theme.
 */
#include "zevo-app/window/panels.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/scenes/strip.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/window/rail.hpp"
#include "zevo-app/window/window_fit.hpp"
#include "zevo-core/config/app_config.hpp"

#include <cmath>
#include <utility>

namespace zevo::window {

namespace {

// The smallest change of the tip delay worth a new style.
constexpr float delay_tolerance = 1.19e-7f;

ui::PanelStyle band(const theme::Theme& look) {
    ui::PanelStyle style;
    style.fill = band_fill(look);
    return style;
}

// The bar's margins are left and right only: its row centres itself in the
// bar's height.
void title_bar_panel(App& app, ui::Ctx& ctx, const theme::Theme& look) {
    ui::top_panel(
        ctx, "title-bar", title_bar_height, band(look),
        [&](ui::Ui& ui) {
            const ui::Rect row = ui.max_rect().expand2({-title_bar_margin, 0});
            ui.child_at(
                row, ui::Layout::left_to_right(),
                [&](ui::Ui& inner) { header::drag_area(look, ctx, app, inner); });
        });
}

// The same height sizes the panel and is handed to the contents, so both are laid out for one
// value.
void strip_panel(App& app, ui::Ctx& ctx, const theme::Theme& look, float height) {
    ui::top_panel(
        ctx, "scene-strip", height, band(look),
        [&](ui::Ui& ui) {
            const ui::Rect region = ui.max_rect().expand2({-strip_margin, 0});
            ui.child_at(
                region, ui::Layout::top_down(),
                [&](ui::Ui& inner) { strip::strip_panel(look, app, height, inner); });
        });
}

void rail_panel(App& app, ui::Ctx& ctx, const theme::Theme& look) {
    // A floating rail claims no column, and the canvas takes the width.
    if (app.panels().rail_floating)
        return;
    ui::PanelStyle style = band(look);
    style.margin = rail_margin;
    ui::left_panel(ctx, "rail", rail_width, style, [&](ui::Ui& ui) { rail::show(app, ui); });
}

void canvas_panel(App& app, ui::Ctx& ctx) {
    ui::PanelStyle style;
    style.fill = canvas_fill;
    ui::central_panel(ctx, "canvas-area", style, [&](ui::Ui& ui) { canvas::show_central_area(app, ui); });
}

} // namespace

ui::Color32 band_fill(const theme::Theme& look) {
    return look[1];
}

float strip_height(const App& app, ui::Vec2 window) {
    // Has to follow the condition in `rail_panel`; otherwise the strip would be sized for a canvas
    // of another width.
    const float rail = app.panels().rail_floating ? 0.0f : rail_width;
    return strip::strip_height(app.config().ui.strip_compact, window, rail);
}

void apply_tip_delay(const App& app, ui::Ctx& ctx) {
    const float delay = app.config().explain ? 0.0f : 0.5f;
    // The pass calls this each frame, so the comparison spares a copy and replacement of the whole
    // style while the setting is unchanged.
    if (std::abs(ctx.style().tooltip_delay - delay) <= delay_tolerance)
        return;
    ui::Style style = ctx.style();
    style.tooltip_delay = delay;
    ctx.set_style(std::move(style));
}

void main_panels(App& app, ui::Ctx& ctx) {
    const theme::Theme& look = theme::active();
    const ui::Vec2 window = ctx.layers().screen.size();
    title_bar_panel(app, ctx, look);
    strip_panel(app, ctx, look, strip_height(app, window));
    rail_panel(app, ctx, look);
    apply_tip_delay(app, ctx);
    canvas::handle_edit_shortcuts(app, ctx);
    // Comes last, as the central panel takes what the others have left.
    canvas_panel(app, ctx);
}

} // namespace zevo::window
