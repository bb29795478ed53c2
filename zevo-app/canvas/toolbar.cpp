/*
 * Draws the bar that floats over the canvas's top right corner, and the two kinds of icon button
 * used in it and in the inspector's title row. Once per frame show_toolbar() decides from the
 * pointer, the focus and the linger whether the bar is shown, works out its place and hands the
 * content to toolbar(), which applies clicks directly to the application. Two values in
 * CanvasEditing carry over between frames: the last active instant and whether a control of the
 * bar held the focus. The canvas area must be up to date before show_toolbar() is called. Because
 * the bar is placed from a computed width, toolbar_width() must match what toolbar() lays out.
 */
#include "zevo-app/canvas/toolbar.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/canvas/layout_guide_menu.hpp"
#include "zevo-app/live/header.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/prefs.hpp"

#include <string>

namespace zevo::canvas {

namespace {

constexpr float button_side = 34;
constexpr float button_icon = 20;
constexpr float button_rounding = 8;
constexpr float focus_rounding = 10;
constexpr float item_gap = 2;
constexpr ui::Vec2 separator_size{7, 34};
constexpr float separator_half_length = 10;

constexpr float edge_margin = 12;
// Takes the place of edge_margin, not added to it, when the inspector is docked at the right.
constexpr float inspector_margin = 384;
constexpr float notice_gap = 8;
constexpr std::chrono::milliseconds linger{400};

constexpr ui::Color32 selected_fill{44, 40, 71, 71};
constexpr ui::Color32 selected_outline{109, 101, 178, 178};
constexpr ui::Color32 separator_line{46, 46, 46, 46};

ui::Color32 dimmed_ink() {
    // Converted once, on the first call, and kept for all later frames.
    static const ui::Color32 colour = ui::from_unmultiplied_linear(213, 216, 224, 90);
    return colour;
}

bool expert_mode(const App& app) {
    return config::ui_mode(app.config().ui.mode) == UiMode::Expert;
}

// A 7 x 34 space with a short vertical line through its centre.
void bar_separator(ui::Ui& ui) {
    const ui::Rect r = ui.allocate_space(separator_size);
    const ui::Vec2 c = r.center();
    ui.painter().line_segment({c.x, c.y - separator_half_length}, {c.x, c.y + separator_half_length},
                              ui::Stroke{1, separator_line});
}

// The pointer lies in the area, its edges included.
bool inside(const ScreenRect& area, ui::Vec2 p) {
    // The size check matters because the edges count as inside: without it an area of zero size
    // would still hold a pointer lying exactly on its corner.
    return area.w > 0 && area.h > 0 && p.x >= area.x && p.x <= area.x + area.w && p.y >= area.y &&
           p.y <= area.y + area.h;
}

// The pointer lies on the bar as the last frame drew it, also where the
// bar reaches past a narrow area.
bool over_last_bar(const ui::Ctx& ctx, ui::Vec2 p) {
    // Must be the id that show_toolbar() places the bar under. If the last frame drew no bar, no
    // area matches and the pointer is not over it.
    const ui::Id bar = ui::Id::root("canvas-toolbar");
    for (const ui::AreaInfo& a : ui::areas(ctx))
        if (a.id == bar)
            return a.rect.contains(p);
    return false;
}

} // namespace

float toolbar_width(bool expert) {
    // The frame's inner margin on either side.
    constexpr float frame = 2 * 4;
    // 8 + 2 * 34 + 2 = 78.
    if (!expert)
        return frame + 2 * button_side + item_gap;
    // Undo, Redo, | Grid, Outlines | Guides | Float: nine items.
    return frame + 5 * button_side + guide_button_size.x + 3 * separator_size.x + 8 * item_gap;
}

ui::Vec2 toolbar_position(const ui::Rect& canvas, bool expert, bool inspector_docked_right,
                          const std::optional<ui::Rect>& notice) {
    // The bar is anchored at its right end, so a wider bar grows to the left: on a canvas ending
    // at 1280 it starts at 1190 in Starter and at 961 in Expert mode.
    const float margin = inspector_docked_right ? inspector_margin : edge_margin;
    float y = canvas.min.y + edge_margin;
    // A notice that ends at or above the canvas's top edge leaves the bar where it is; one that
    // reaches in replaces the plain margin instead of adding to it.
    if (notice && notice->max.y > canvas.min.y)
        y = notice->max.y + notice_gap;
    return {canvas.max.x - margin - toolbar_width(expert), y};
}

// Tells whether the bar is to be shown, and moves active_at to now whenever it is active. While
// inactive it leaves active_at alone, so the linger runs from the last active frame.
bool toolbar_lingers(std::optional<std::chrono::steady_clock::time_point>& active_at,
                     std::chrono::steady_clock::time_point now, bool active) {
    if (active)
        active_at = now;
    if (!active_at)
        return false;
    // Cut to whole milliseconds, so 399.9 ms counts as 399 and is still shown; at 400 the bar
    // goes.
    return std::chrono::duration_cast<std::chrono::milliseconds>(now - *active_at) < linger;
}

void show_toolbar(App& app, ui::Ctx& ctx, bool covered, const std::optional<ui::Rect>& notice) {
    CanvasEditing& editing = app.editing();
    // A bar not drawn holds no focus, so it cannot keep itself shown later.
    const bool was_focused = editing.toolbar_focused;
    editing.toolbar_focused = false;
    if (app.canvas_floating() || covered)
        return;
    const ScreenRect& area = editing.canvas_area_rect;
    const std::optional<ui::Vec2> pointer = ctx.pointer_pos();
    // The bar's own rectangle counts as well, so that moving onto a part of it outside the area
    // does not start the linger.
    const bool over = pointer && (inside(area, *pointer) || over_last_bar(ctx, *pointer));
    const App::Clock::time_point now = app.now();
    // The focus of the last frame counts like the pointer: as long as a control holds it, the
    // instant keeps moving to now.
    if (!toolbar_lingers(editing.toolbar_active_at, now, over || was_focused))
        return;
    if (!over && !was_focused) {
        // Nothing may move once the pointer has gone: wake up when the
        // linger ends.
        const auto left = linger - (now - *editing.toolbar_active_at);
        ctx.request_repaint_after(std::chrono::duration<double>(left).count());
    }

    const bool expert = expert_mode(app);
    // Starter mode has nothing to reveal, so the progress is asked for in Expert mode only.
    const float reveal = expert ? header::mode_reveal_progress(app, ctx) : 1.0f;
    const UiPrefs& prefs = app.config().ui;
    // A floated inspector lives in its own Parameters window, so nothing
    // docked covers the stage's right edge.
    const bool inspector_docked_right = !editing.selected.is_none() && !prefs.inspector_left &&
                                        !prefs.inspector_pos && !app.parameters_floating();
    const ui::Rect canvas = ui::Rect::from_min_size({area.x, area.y}, {area.w, area.h});
    const ui::Vec2 at = toolbar_position(canvas, expert, inspector_docked_right, notice);

    bool focused = false;
    const ui2_widgets::ShellPlacement placement = ui2_widgets::surface_placement(
        ui2_widgets::Surface::CanvasToolbar, ui::Id::root("canvas-toolbar"), at);
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::toolbar_style(),
                              [&](ui::Ui& bar) { focused = toolbar(app, bar, expert, reveal); });
    // Read at the start of the next call, so the focus keeps the bar one frame longer than it is
    // held.
    editing.toolbar_focused = focused;
}

bool toolbar(App& app, ui::Ui& ui, bool expert, float reveal) {
    bool focused = false;
    CanvasEditing& editing = app.editing();
    // A click acts at once, so the controls after it show its outcome.
    const auto button = [&](ui::Ui& row, std::string_view icon, std::string_view label,
                            std::optional<std::string_view> shortcut, bool selected, bool enabled) {
        const ToolButton b = tool_button(row, icon, label, shortcut, selected, enabled);
        // Gathers over all buttons; a plain assignment would keep only the last one's focus.
        focused = focused || b.response.has_focus;
        return b.clicked;
    };

    ui.with_layout(ui::Layout::left_to_right(), [&](ui::Ui& row) {
        row.style_mut().item_spacing_x = item_gap;
        row.style_mut().item_spacing_y = 0;
        if (button(row, "undo", i18n::tr("Undo"), "Ctrl+Z", false, app.can_undo()))
            app.undo();
        if (button(row, "redo", i18n::tr("Redo"), "Ctrl+Y", false, app.can_redo()))
            app.redo();
        // Leaves only the layout closure; toolbar() still returns the focus gathered from Undo and
        // Redo.
        if (!expert)
            return;
        // Only the Expert items are faded, so Undo and Redo keep their colours while the rest
        // appears.
        row.with_opacity(reveal, [&](ui::Ui& more) {
            bar_separator(more);
            if (button(more, "grid", i18n::tr("Grid"), "G", editing.show_grid, true))
                editing.show_grid = !editing.show_grid;
            if (button(more, "outlines", i18n::tr("Outlines"), "O", editing.show_outlines, true))
                editing.show_outlines = !editing.show_outlines;
            bar_separator(more);
            // The call stands on the left of the "or" on purpose: the other way round, a button
            // that already has the focus would skip it, and the guide button would not be drawn in
            // that frame.
            focused = layout_guides_popup(app, more) || focused;
            bar_separator(more);
            if (button(more, "float", i18n::tr("Float the canvas into its own window, or dock it back"),
                       std::nullopt, app.canvas_floating(), true))
                app.set_canvas_floating(!app.canvas_floating());
        });
    });
    return focused;
}

ToolButton tool_button(ui::Ui& ui, std::string_view icon, std::string_view label,
                       std::optional<std::string_view> shortcut, bool selected, bool enabled) {
    const ui::Rect place = ui.allocate_space({button_side, button_side});
    // The id comes from the icon, so no two tool buttons in one parent may share an icon. A
    // disabled button senses hovering only: it takes no click and no focus but can still show its
    // tip.
    const ui::Response r = ui.interact(place, ui.id().with("tool", icon),
                                       enabled ? ui::Sense::click_only() : ui::Sense::hover());

    const ui::Painter painter = ui.painter();
    // The selected look wins over the hover fill; a disabled button gets no hover fill at all.
    if (selected)
        painter.rect(r.rect, button_rounding, selected_fill, ui::Stroke{1, selected_outline});
    else if (enabled && r.hovered)
        painter.rect_filled(r.rect, button_rounding, toolbar_hover_fill);
    const ui::Color32 tint = !enabled ? dimmed_ink() : (r.hovered || selected) ? ui::white : toolbar_ink;
    icons::paint_icon(ui, r.rect, icon, button_icon, tint);
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, focus_rounding);
    ui5::tip(r, label, shortcut, "");
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, enabled, selected,
                                                std::string(label));
    });
    return {r, enabled && r.clicked};
}

// Places one button against the right edge passed in and moves that edge left for the next, so a
// row is filled by calling this from right to left.
ui::Response inspector_button(ui::Ui& ui, const ui::Rect& row, const theme::Theme& theme, float& right,
                              std::string_view icon, std::string_view tip, bool selected) {
    constexpr float side = 32;
    // With right at 390 and the row's middle at y 130 this gives (358, 114) to (390, 146); right
    // then becomes 354.
    const ui::Rect rect = ui::Rect::from_min_size({right - side, row.center().y - side / 2}, {side, side});
    right -= side + 4;
    // The id comes from the tip, not the icon, so buttons with the same icon can stand side by
    // side as long as their tips differ.
    const ui::Response r = ui.interact(rect, ui.id().with("insp-btn", tip), ui::Sense::click_only());

    const ui::Painter painter = ui.painter();
    if (r.hovered)
        painter.rect_filled(rect, button_rounding, theme.surface_alt);
    icons::paint_icon(ui, rect, icon, 18, r.hovered || selected ? theme.text : theme.text_secondary);
    if (r.has_focus)
        painter.rect_stroke(rect.expand(2), focus_rounding, ui::Stroke{2, theme.focus});
    ui::on_hover_text(r, tip);
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, selected,
                                                std::string(tip));
    });
    return r;
}

} // namespace zevo::canvas
