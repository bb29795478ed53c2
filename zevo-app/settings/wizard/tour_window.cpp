/*
 * Draws the first-run tour for one frame and gathers what the user asked of it. show reads the
 * open step from the App, lays the window over a backdrop and lets tour_window paint the frame,
 * the picture, the header, the page and the footer in that order. Header, footer and keys write
 * their wishes into one TourRequests, which show hands to apply_tour_requests after the window is
 * finished, so the whole frame shows one step. Page choices and install actions act on the App
 * while the frame is still being built.
 */
#include "zevo-app/settings/wizard/tour_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/help_menu.hpp"
#include "zevo-app/settings/wizard/illustrations.hpp"
#include "zevo-app/settings/wizard/page_install.hpp"
#include "zevo-app/settings/wizard/pages.hpp"
#include "zevo-app/settings/wizard/roles.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/a11y_labels.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/style_presets.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace zevo::wizard {

namespace {

using namespace role;

constexpr float tour_radius = 14;
constexpr float header_line = 26;
// The centre line in footer sits at half of this, 38 points above the window's bottom edge, and
// the page area in tour_window ends 84 points above that edge, so a change here has to be carried
// to both numbers.
constexpr float footer_height = 76;
constexpr float tint_depth = 320;

// The window's frame: the shadow (which may reach 80 points beyond it),
// the body, the left column with the accent tint thinning out downwards,
// the column's hairline and the outline.
void paint_frame(const ui::Painter& painter, const ui::Rect& w, float column_right,
                 const theme::Theme& theme) {
    const bool light = theme::IS_LIGHT.load() != 0;
    const ui::Shadow shadow{
        {0, 20}, 48, 0, ui::Color32{0, 0, 0, static_cast<std::uint8_t>(light ? 55 : 150)}};
    painter.with_clip_rect(w.expand(80)).shadow(w, tour_radius, shadow);
    painter.rect_filled(w, tour_radius, theme[window_background]);
    const ui::Rect column{w.min, {column_right, w.max.y}};
    painter.rect_filled(column, ui::CornerRadius{tour_radius, 0, tour_radius, 0}, theme[left_column]);
    const ui::Rect tint{w.min, {column_right, std::min(w.max.y, w.min.y + tint_depth)}};
    painter.fade_rect(tint, ui::CornerRadius{tour_radius, 0, 0, 0},
                      ui::scaled(theme[strong_accent], 26.0f / 255.0f), ui::transparent);
    // Shifted by half a point so that the 1-point stroke covers the column's last point, from
    // column_right - 1 to column_right, and does not straddle the edge.
    painter.line_segment({column_right - 0.5f, w.min.y}, {column_right - 0.5f, w.max.y},
                         ui::Stroke{1, theme[hairline]});
    painter.rect_stroke(w, tour_radius, ui::Stroke{1, theme[outline]});
}

// The header line, "Skip setup" (not on Ready) and the close button.
void header(ui::Ui& ui, const ui::Rect& w, float column_right, TourStep step, const theme::Theme& theme,
            TourRequests& requests) {
    const ui::Painter painter = ui.painter();
    const float cy = w.min.y + header_line;
    painter.text({column_right + 32, cy}, ui::Align2::left_center(), header_text(step),
                 ui::FontId{"inter-semibold", 13}, theme[accent_text]);

    const ui::Rect close_rect = ui::Rect::from_center_size({w.max.x - 24, cy}, {32, 32});
    const ui::Response close =
        ui.interact(close_rect, window_id().with("tour-close"), ui::Sense::click_only());
    if (close.hovered)
        painter.rect_filled(close_rect, 8, theme[raised_surface]);
    icons::paint_icon(ui, close_rect, "close", 16, theme[secondary_text]);
    if (close.has_focus)
        ui5::focus_ring(painter, close_rect, 10);
    ui::on_hover_text(close, ui2_widgets::close_label());
    ui2_widgets::describe_button(close, ui2_widgets::close_label);
    if (close.clicked)
        requests.close = true;

    // Ready offers only the close button; both controls set the same request, so leaving either
    // way has the same effect.
    if (step == TourStep::Ready)
        return;
    const std::string skip(i18n::tr("Skip setup"));
    const ui::FontId skip_font{"inter-semibold", 13};
    const ui::Vec2 size = ui::Painter::text_size(skip, skip_font);
    const float right = close_rect.min.x - 10;
    // The click area is the measured text, ending 10 points before the close button, so a longer
    // translation grows to the left.
    const ui::Rect skip_rect{{right - size.x, cy - size.y / 2}, {right, cy + size.y / 2}};
    const ui::Response link = ui.interact(skip_rect, window_id().with("tour-skip"), ui::Sense::click_only());
    painter.text(skip_rect.min, ui::Align2::left_top(), skip, skip_font,
                 theme[link.hovered ? accent : accent_text]);
    if (link.hovered)
        ui.ctx().set_cursor(ui::Cursor::Hand);
    if (link.has_focus)
        ui5::focus_ring(painter, skip_rect, 4);
    ui::on_hover_text(
        link, i18n::tr("Everything here is also in Settings. The tour does not come back by itself."));
    link.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Link, link.enabled, skip); });
    if (link.clicked)
        requests.close = true;
}

// The forward buttons from the right end leftwards; the left edge of the
// leftmost one.
float forward_buttons(ui::Ui& ui, const ui::Rect& room, TourStep step, InstallSituation situation,
                      TourRequests& requests, std::optional<TourAction>& clicked) {
    // Starts at the room's right end so that the result also holds for a page without buttons;
    // footer uses it as the right limit for the marks or the Welcome note.
    float left = room.max.x;
    ui.child_at(room, ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& row) {
        row.style_mut().item_spacing_x = 10;
        for (const ForwardButton& b : forward_actions(step, situation)) {
            const std::string label(i18n::tr(b.label));
            const ui::Response r = b.icon.empty() ? ui5::button(row, label, b.kind, 34)
                                                  : ui5::icon_text_button(row, b.icon, label, b.kind, 34);
            if (!b.tip.empty())
                ui::on_hover_text(r, i18n::tr(b.tip));
            left = std::min(left, r.rect.min.x);
            if (r.clicked)
                clicked = b.action;
        }
    });
    // Actions that do their work on the page give no move, so an earlier request such as Back
    // stays in place; clicked still tells footer which work to run.
    if (clicked)
        if (const TourNext move = action_move(*clicked, step); move.asked())
            requests.next = move;
    return left;
}

void progress(const ui::Painter& painter, TourStep step, float left, float right, float cy,
              const theme::Theme& theme) {
    // Long button labels leave the marks no room between them: then the
    // marks are left out rather than drawn over the buttons.
    constexpr float clearance = 12;
    // On a numbered step the marks span 4 × 16 + 32 - 8 = 88 points, so the gap must be at least
    // 88 + 2 × 12 = 112. In a 1000-point window with a 400-point column and Back within its slot,
    // left is 524, so the forward buttons may reach as far left as 636, which gives them 340
    // points up to their right end at 976.
    const std::array<ProgressMark, 5> marks = progress_marks(step, left, right, cy);
    if (marks.front().rect.min.x < left + clearance || marks.back().rect.max.x > right - clearance)
        return;
    for (const ProgressMark& mark : marks) {
        const ui::Color32 fill = theme[mark.state == ProgressMark::State::Later ? dim_mark : accent];
        if (mark.state == ProgressMark::State::Current)
            painter.rect_filled(mark.rect, 4, fill);
        else
            painter.circle_filled(mark.rect.center(), 4, fill);
    }
}

// Draws Back, then the forward buttons, and only then what lies between them, because both button
// groups have to report their real extent first. A clicked action's work runs last: the guide goes
// to open_start_guide and every other action to run_install_action, also those that have already
// set a move.
void footer(ui::Ui& ui, App& app, const ui::Rect& w, float column_right, TourStep step,
            InstallSituation situation, const theme::Theme& theme, TourRequests& requests) {
    const ui::Painter painter = ui.painter();
    const float top = w.max.y - footer_height;
    const float cy = w.max.y - 38;
    painter.line_segment({column_right, top + 0.5f}, {w.max.x, top + 0.5f}, ui::Stroke{1, theme[hairline]});

    // Where the Back button ends: a long translation runs past its slot.
    float back_right = column_right + 124;
    if (step != TourStep::Welcome) {
        const ui::Rect slot{{column_right + 24, top}, {column_right + 124, w.max.y}};
        ui.child_at(slot, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& cell) {
            const ui::Response back_button =
                ui5::icon_text_button(cell, "arrowleft", i18n::tr("Back"), ui5::ButtonKind::Ghost, 34);
            back_right = std::max(back_right, back_button.rect.max.x);
            if (back_button.clicked)
                if (const std::optional<TourStep> back = previous_step(step))
                    requests.next = TourNext::to(*back);
        });
    }

    std::optional<TourAction> clicked;
    const ui::Rect actions{{column_right, top}, {w.max.x - 24, w.max.y}};
    const float actions_left = forward_buttons(ui, actions, step, situation, requests, clicked);

    if (step == TourStep::Welcome)
        painter.text_fit({actions_left - 20, cy}, ui::Align2::right_center(),
                         std::string(i18n::tr("Takes about a minute · 5 short steps")),
                         ui::FontId{"proportional", 13}, theme[muted_text],
                         actions_left - 20 - (column_right + 24));
    else
        progress(painter, step, back_right, actions_left, cy, theme);

    // The buttons that work on the page itself, once the frame is drawn.
    if (!clicked)
        return;
    // The Help menu's way: through the App's opener, a failure to the
    // status line.
    if (*clicked == TourAction::OpenGuide)
        header::open_start_guide(app);
    else
        run_install_action(app, *clicked);
}

// Escape and Enter, read after the window is drawn.
void keys(ui::Ui& window, App& app, TourStep step, TourRequests& requests) {
    // A confirmation waiting above the tour takes the press first.
    if (!app.pending_confirm() && ui::take_escape(window, window_id()))
        requests.close = true;
    ui::Ctx& ctx = window.ctx();
    // enter_move is asked as if Enter had been pressed, before the key is looked at. Consuming the
    // key first would swallow a press that does nothing for the tour, such as one on the install
    // page or one meant for a focused button.
    const TourNext enter = enter_move(step, true, ctx.focused().has_value(), requests.next.asked());
    if (!enter.asked())
        return;
    ui::InputState& input = ctx.input();
    if (input.consume_key(ui::Key::Enter, {}, false) || input.consume_key(ui::Key::KeypadEnter, {}, false))
        requests.next = enter;
}

} // namespace

// Shared by the backdrop, the shell placement, the Escape check and the ids of the header's
// buttons, so all of them have to take it from here.
ui::Id window_id() {
    return ui::Id::root("tour");
}

// Uses the full window size, whereas show shortens the height to fit the screen; the two agree
// only when the screen is at least 660 points high.
ui::Rect window_rect(const ui::Rect& screen) {
    return ui::Rect::from_center_size(screen.center(), window_size);
}

float column_width(TourStep step) {
    return step == TourStep::Welcome ? 440 : 400;
}

TourRequests tour_window(ui::Ui& ui, App& app, TourStep step, const ui::Rect& w, float column) {
    const theme::Theme& theme = theme::active();
    TourRequests requests;
    const float column_right = w.min.x + column;
    paint_frame(ui.painter(), w, column_right, theme);
    // The page and its footer tell the same situation: one reading of the
    // App's cached state.
    const InstallSituation situation = step == TourStep::InstallCamera
                                           ? install_situation(app.backend_installed(), app.backend_state())
                                           : InstallSituation::Ready;

    // Before the page, so that a choice the page makes shows from the next
    // frame on.
    const ui::Rect column_rect{w.min, {column_right, w.max.y}};
    ui.child_at(column_rect, ui::Layout::top_down(),
                [&](ui::Ui& picture) { preview_step(app, picture, step, column_rect); });
    header(ui, w, column_right, step, theme, requests);
    // The left margin of 32 matches the header text. With a 400-point column at full size the page
    // gets 1000 - 432 - 40 = 528 by 660 - 60 - 84 = 516 points, ending 8 points above the footer's
    // line.
    const ui::Rect page{{column_right + 32, w.min.y + 60}, {w.max.x - 40, w.max.y - 84}};
    ui.child_at(page, ui::Layout::top_down(), [&](ui::Ui& body) {
        ui5::apply_compact_style(body);
        body.style_mut().item_spacing_x = 8;
        body.style_mut().item_spacing_y = 0;
        page_content(body, app, step, situation);
    });
    // Comes after the page, so an install action clicked here runs when the page has already been
    // drawn with the earlier situation.
    footer(ui, app, w, column_right, step, situation, theme, requests);
    return requests;
}

void show(App& app, ui::Ctx& ctx) {
    const std::optional<TourStep> step = step_of(app.panels().tour_step);
    if (!step)
        return;
    const ui::Rect screen = ui::available_rect(ctx);
    ui2_widgets::modal_backdrop(ctx, window_id(), theme::active());

    // A few points shorter on the smallest main window, which is less
    // high than the tour.
    const ui::Vec2 size{window_size.x, std::min(window_size.y, screen.height())};
    ui2_widgets::ShellPlacement placement;
    placement.id = window_id();
    // Centred from the shortened size: on a 1280 by 600 screen that starts at 0, 0 the window is
    // 1000 by 600 and its corner lies at 140, 0. The width is not shortened.
    placement.fixed_at = ui::Rect::from_center_size(screen.center(), size).min;
    TourRequests requests;
    ui2_widgets::window_shell(ctx, placement, ui2_widgets::column_style(), [&](ui::Ui& window) {
        // Where the layer placed it, kept on screen.
        const ui::Rect rect = window.allocate_exact(size, ui::Sense::hover()).rect;
        requests = tour_window(window, app, *step, rect, column_width(*step));
        keys(window, app, *step, requests);
    });
    apply_tour_requests(app, requests);
}

} // namespace zevo::wizard
