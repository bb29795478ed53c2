/*
 * Draws the title bar's pieces and turns clicks on them into requests to the App or the window.
 * drag_area lays down the drag band first and then has title_left draw the row over it, which
 * leads back to the button functions here. The hand-painted buttons share one pattern: allocate a
 * rectangle, paint by hover and focus, describe the button for accessibility, and deal with the
 * click last, so a frame shows the state it began with. Nothing is kept here between frames; the
 * state lives in the App, its config and the window.
 */
#include "zevo-app/live/header.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/live/header_row.hpp"
#include "zevo-app/settings/open_page.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/segmented.hpp"
#include "zevo-app/ui5/tips.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/overlay/clock.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace zevo::header {

namespace {

// The Go live button: the three faces share one geometry.
constexpr float go_live_height = 34;
// Half the height of 34, which makes the ends full half circles.
constexpr float go_live_rounding = 17;
constexpr float go_live_min_width = 148;
constexpr float dot_offset = 16;
constexpr float dot_radius = 4;
constexpr float label_offset = 28;
constexpr float time_gap = 8;
constexpr double pulse_period = 1.8;

const ui::FontId go_live_font{"inter-bold", 13.5f};
const ui::FontId face_font{"inter-bold", 13};
const ui::FontId time_font{"mono-semibold", 13.5f};
constexpr std::string_view time_format = "%H:%M:%S";
// Only measured: the widest the time gets under 100 hours.
constexpr std::string_view widest_time = "00:00:00";

// "LIVE" is spaced out by a point after every letter but the last.
ui::TextLayout live_word(std::string_view text) {
    // go_live_width measures this same layout, so the letter spacing counts in the width;
    // measuring the bare word would come out too narrow.
    ui::TextFormat format;
    format.family = face_font.family;
    format.size = face_font.size;
    format.color = ui::white;
    format.letter_spacing = 1.0f;
    return ui::TextLayout::single(std::string(text), format);
}

// The colours of the faces, by their roles in the look.
struct GoLiveColours {
    ui::Color32 red, fill, tint, outline, surface, muted, focus;
};
// The values fill GoLiveColours by position, so this list and the field order have to change
// together: look[23] is red, look[19] the fill of the resting live face, look[24] the tint.
GoLiveColours go_live_colours() {
    const theme::Theme& look = theme::active();
    return {look[23], look[19], look[24], look[25], look[2], look[9], look[22]};
}

// Picks one of three faces: the outline when not live, the filled pill when live, and Stop when
// live and hovered or focused, so keyboard users also see what a press will do. The on_air string
// is used just on the two live faces.
void paint_go_live(ui::Ui& ui, const ui::Response& r, bool live, const std::string& on_air) {
    const GoLiveColours c = go_live_colours();
    const ui::Painter painter = ui.painter();
    const ui::Rect& rect = r.rect;
    const bool hot = r.hovered || r.has_focus;
    const float cy = rect.center().y;
    const ui::Vec2 dot{rect.min.x + dot_offset, cy};
    const ui::Vec2 label_at{rect.min.x + label_offset, cy};
    // painter.text hands back the rectangle of the drawn label, and the time starts 8 points after
    // its right edge, so it follows a translated label of whatever length.
    const auto time_after = [&](const ui::Rect& label, ui::Color32 colour) {
        painter.text({label.max.x + time_gap, cy}, ui::Align2::left_center(), on_air, time_font, colour);
    };

    if (!live) {
        if (hot)
            painter.rect_filled(rect, go_live_rounding, c.tint);
        painter.rect_stroke(rect.shrink(0.75f), go_live_rounding, ui::Stroke{1.5f, c.outline});
        painter.circle_filled(dot, dot_radius, c.red);
        painter.text(label_at, ui::Align2::left_center(), i18n::tr("Go live"), go_live_font, c.red);
    } else if (!hot) {
        // Rectangle and radius both grow by 1.5, half the 3-point stroke, which keeps the halo's
        // curve parallel to the pill painted next.
        painter.rect_stroke(rect.expand(1.5f), go_live_rounding + 1.5f, ui::Stroke{3, c.tint});
        painter.rect_filled(rect, go_live_rounding, c.fill);
        const std::uint8_t alpha = live_dot_alpha(ui5::pulse(ui.ctx(), pulse_period));
        if (alpha > 0)
            painter.circle_filled(dot, dot_radius, ui::Color32{alpha, alpha, alpha, alpha});
        time_after(painter.text(label_at, ui::Align2::left_center(), live_word(i18n::tr("LIVE"))), ui::white);
    } else {
        painter.rect(rect, go_live_rounding, c.surface, ui::Stroke{1.5f, c.red});
        painter.circle_filled(dot, dot_radius, c.red);
        time_after(painter.text(label_at, ui::Align2::left_center(), i18n::tr("Stop"), face_font, c.red),
                   c.muted);
    }
    if (r.has_focus)
        painter.rect_stroke(rect.expand(2), go_live_rounding + 2, ui::Stroke{2, c.focus});
}

// Splits into the same three cases as the click in go_live_button: live, ready to go live, and no
// camera backend. The two have to change together or the tip will describe another action.
void go_live_tip(App& app, const ui::Response& r, bool live) {
    if (live) {
        const float fps = app.output_fps();
        // A rate that is infinite or not a number shows as 0, since lround has no usable result
        // for it; 29.97 shows as 30.
        const long shown = std::isfinite(fps) ? std::lround(fps) : 0;
        ui5::tip(r, fmt::format("{} · {} fps", i18n::tr("Live"), shown), std::nullopt,
                 i18n::tr("Other apps can see Zevo. Click to stop — it asks first."));
    } else if (app.backend_installed()) {
        ui::on_hover_text(r, i18n::tr("Publishes the virtual camera so other apps can select it"));
    } else {
        ui::on_hover_text(r, i18n::tr("Install the camera first — open Settings, then Camera & sound"));
    }
}

// The Preview pill.
constexpr float preview_height = 34;
// The 38 points before the label plus 12 after it.
constexpr float preview_padding = 50;
constexpr float pill_rounding = 999;
constexpr float preview_icon_left = 12;
constexpr float preview_icon = 18;
constexpr float preview_label_left = 38;
const ui::FontId preview_font{"inter-semibold", 13};

// A window button.
constexpr ui::Vec2 window_button_size{46, 48};
constexpr float window_icon = 16;
constexpr ui::Color32 danger_fill{196, 43, 28, 255};

// The square buttons of the right half.
constexpr float square_button = 36;
constexpr float square_icon = 20;

constexpr float mode_height = 28;

// The "Not saved" badge.
constexpr float badge_height = 28;
// The 28 points before the label plus 8 after it.
constexpr float badge_padding = 36;
constexpr float badge_rounding = 8;
constexpr float badge_icon_centre = 16;
constexpr float badge_icon = 16;
constexpr float badge_label_left = 28;
const ui::FontId badge_font{"inter-semibold", 13};

constexpr double reveal_seconds = 0.35;
constexpr float reveal_floor = 0.05f;

} // namespace

std::string live_label(std::uint64_t seconds) {
    return std::string(i18n::tr("Live")) + " " + overlay::format_timer(seconds, time_format);
}

// 42 is the label offset of 28 plus 14 on the right; 50 adds the 8-point gap before the time. With
// the time 70 wide, LIVE 36 and Stop 30, the live faces need 156 and 150, so the result is 156
// unless Go live needs more.
float go_live_width(std::string_view go_live, std::string_view live, std::string_view stop) {
    const float time = ui::Painter::text_size(widest_time, time_font).x;
    return std::max({ui::Painter::text_size(go_live, go_live_font).x + 42,
                     ui::Painter::text_size(live_word(live)).x + time + 50,
                     ui::Painter::text_size(stop, face_font).x + time + 50, go_live_min_width});
}

std::uint8_t live_dot_alpha(float pulse) {
    const float alpha = std::trunc(255.0f * pulse);
    // Also a pulse that is not a number draws nothing rather than garbage.
    if (!(alpha > 0.0f))
        return 0;
    // The cap is applied before the cast because converting a float outside the byte's range is
    // undefined. A pulse of 0.5 gives 127.5, cut to 127, and 1.2 gives 306, capped to 255.
    return static_cast<std::uint8_t>(std::min(alpha, 255.0f));
}

float reveal_progress(std::optional<double> seconds_since_switch, bool expert, bool reduce_motion) {
    if (!seconds_since_switch || !expert || reduce_motion)
        return 1.0f;
    const double t = *seconds_since_switch / reveal_seconds;
    // At 0.07 s t is 0.2; at 0.007 s it is 0.02 and the floor lifts it to 0.05, so the controls
    // are faintly visible from the first frame. A negative time also lands on the floor.
    if (t < 1.0)
        return std::max(static_cast<float>(t), reveal_floor);
    return 1.0f;
}

void drag_area(const theme::Theme& theme, ui::Ctx& ctx, App& app, ui::Ui& ui) {
    const ui::Rect content = ui.max_rect();
    // The rule also crosses the panel's side margins.
    ui.painter().line_segment({content.min.x - 12, content.max.y - 0.5f},
                              {content.max.x + 12, content.max.y - 0.5f}, ui::Stroke{1, theme[5]});
    // Beneath the row: the halves laid over it later keep their own presses.
    const ui::Response band = ctx.interact(content, ui.clip_rect(), ui::Id::root("header-drag"),
                                           ui::Sense{.click = true, .drag = true}, ui.is_enabled(), true);
    ui::WindowLink& window = ctx.window();
    // Read once before any request, so the toggle below and the labels of the window buttons go by
    // the same state.
    const bool maximised = window.maximized();
    // Tested before the drag, so a frame that reports both toggles the window and starts no move.
    if (band.double_clicked) {
        log::write("window", "header double-click: maximise toggle");
        window.set_maximized(!maximised);
    } else if (band.drag_started) {
        // The restore is asked for ahead of the move, so that the window is dragged at its normal
        // size.
        if (maximised)
            window.set_maximized(false);
        window.begin_move();
    }
    ui.with_layout(ui::Layout::left_to_right(ui::Align::Center),
                   [&](ui::Ui& row) { title_left(theme, app, row, maximised); });
}

void go_live_button(App& app, ui::Ui& ui) {
    // One reading serves the face, the tip, the accessible name and the click, so a press does
    // what the drawn face promised.
    const bool live = app.live();
    const std::string on_air = live ? overlay::format_timer(app.publisher().live_secs(), time_format) : "";
    const float width = go_live_width(i18n::tr("Go live"), i18n::tr("LIVE"), i18n::tr("Stop"));
    const ui::Response r = ui.interact(ui.allocate_space({width, go_live_height}), ui::Id::root("go-live"),
                                       ui::Sense::click_only());
    paint_go_live(ui, r, live, on_air);
    go_live_tip(app, r, live);
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, live,
                                                live ? std::string(i18n::tr("Live")) + " " + on_air
                                                     : std::string(i18n::tr("Go live")));
    });
    if (!r.clicked)
        return;
    if (live) {
        // The update pass asks, and stops only on a yes.
        app.request_confirm(ConfirmKind::StopPublishing);
    } else if (app.backend_installed()) {
        app.go_live();
    } else {
        settings::open_page(app, SettingsPage::Setup);
    }
}

void preview_toggle(App& app, ui::Ui& ui) {
    const bool open = app.config().ui.preview_open;
    const std::string_view label = i18n::tr("Preview");
    const float width = ui::Painter::text_size(label, preview_font).x + preview_padding;
    const ui::Response r = ui.allocate_exact({width, preview_height}, ui::Sense::click_only());
    const theme::Theme& look = theme::active();
    // Open wins over hovered: an open preview keeps 15, 16 and 13 under the pointer, while a
    // closed one goes from 2, 6 and 9 to 3, 7 and 8.
    const std::size_t fill = open ? 15 : r.hovered ? 3 : 2;
    const std::size_t outline = open ? 16 : r.hovered ? 7 : 6;
    const ui::Color32 icon_colour = open ? look[13] : r.hovered ? look[8] : look[9];
    const ui::Painter painter = ui.painter();
    painter.rect(r.rect, pill_rounding, look[fill], ui::Stroke{1, look[outline]});
    const float cy = r.rect.center().y;
    icons::paint_icon(ui,
                      ui::Rect{{r.rect.min.x + preview_icon_left, cy - preview_icon / 2},
                               {r.rect.min.x + preview_icon_left + preview_icon, cy + preview_icon / 2}},
                      "monitor", preview_icon, icon_colour);
    painter.text({r.rect.min.x + preview_label_left, cy}, ui::Align2::left_center(), label, preview_font,
                 look[8]);
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, pill_rounding + 2);
    ui::on_hover_text(r, i18n::tr("Show what is going out in a small window that stays on top. It never "
                                  "appears in a screen share."));
    r.widget_info([&] {
        return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, open, std::string(label));
    });
    if (r.clicked) {
        app.config_mut().ui.preview_open = !open;
        app.save_config();
    }
}

// Reports the click and leaves the action to the caller. The danger flag changes just the hovered
// look: a fixed red with a white icon in place of the theme's colours.
bool window_button(const theme::Theme& theme, ui::Ui& ui, std::string_view icon, std::string_view tooltip,
                   bool danger) {
    const ui::Response r = ui.allocate_exact(window_button_size, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    ui::Color32 icon_colour = theme[9];
    if (r.hovered) {
        painter.rect_filled(r.rect, 0, danger ? danger_fill : theme[3]);
        icon_colour = danger ? ui::white : theme[8];
    }
    icons::paint_icon(ui, r.rect, icon, window_icon, icon_colour);
    if (r.has_focus)
        painter.rect_stroke(r.rect.shrink(3), 6, ui::Stroke{2, theme[22]});
    ui::on_hover_text(r, tooltip);
    // The button shows an icon and no text, so its tooltip doubles as the accessible name.
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(tooltip)); });
    return r.clicked;
}

// title_right calls this in a right-to-left layout, so the first button drawn lies furthest right;
// changing the order of these blocks moves the buttons.
void window_buttons(App&, ui::Ui& ui, bool maximised) {
    const theme::Theme& look = theme::active();
    ui::WindowLink& window = ui.ctx().window();
    if (window_button(look, ui, "close", i18n::tr("Close"), true)) {
        // Only a request: the update pass's close guard may hold it back.
        window.request_close();
        ui.ctx().request_repaint();
    }
    if (window_button(look, ui, "maximise", maximised ? i18n::tr("Restore") : i18n::tr("Maximize"), false))
        window.set_maximized(!maximised);
    if (window_button(look, ui, "minimise", i18n::tr("Minimize"), false))
        window.set_minimized(true);
}

void settings_button(App& app, ui::Ui& ui) {
    // A reference into the App's panels: the icon is drawn with the old value, and the toggle
    // writes straight through.
    bool& open = app.panels().settings_open;
    const std::string tip = std::string(i18n::tr("Settings")) + " · Ctrl+,";
    if (icons::icon_button(ui, "settings", tip, square_button, square_icon, open).clicked)
        open = !open;
}

void mode_switch(App& app, ui::Ui& ui) {
    const bool expert = config::ui_mode(app.config().ui.mode) == UiMode::Expert;
    std::uint8_t current = expert ? 1 : 0;
    const std::array<ui5::SegmentOption, 2> options = {
        ui5::SegmentOption{0, std::string(i18n::tr("Starter"))},
        ui5::SegmentOption{1, std::string(i18n::tr("Expert"))},
    };
    // The control changes current, a local copy, and the App hears of it through set_ui_mode. The
    // ids 0 and 1 given above have to agree with the test for 1 here.
    if (ui5::segmented_control(ui, current, options, mode_height))
        app.set_ui_mode(current == 1);
}

void not_saved_warning(App& app, ui::Ui& ui) {
    const std::optional<std::string>& error = app.save_error();
    // Leaves before allocating, so without an error the badge itself takes up no room in the row.
    if (!error)
        return;
    const theme::Theme& look = theme::active();
    const std::string_view label = i18n::tr("Not saved");
    const float width = ui::Painter::text_size(label, badge_font).x + badge_padding;
    const ui::Response r = ui.allocate_exact({width, badge_height}, ui::Sense::hover());
    const ui::Painter painter = ui.painter();
    painter.rect(r.rect, badge_rounding, look[20], ui::Stroke{1, look[21]});
    const float cy = r.rect.center().y;
    icons::paint_icon(
        ui, ui::Rect::from_center_size({r.rect.min.x + badge_icon_centre, cy}, {badge_icon, badge_icon}),
        "warning", badge_icon, look[29]);
    painter.text({r.rect.min.x + badge_label_left, cy}, ui::Align2::left_center(), label, badge_font,
                 look[29]);
    ui::on_hover_text(r, i18n::tr_fill("Not saved — {}", *error) + "\n" +
                             std::string(i18n::tr("Settings changes are not reaching disk. Free up space or "
                                                  "check permissions on the settings folder, then make any "
                                                  "change to try again.")));
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Label, r.enabled, std::string(label)); });
}

float mode_reveal_progress(const App& app, ui::Ctx& ctx) {
    std::optional<double> since;
    if (const std::optional<App::Clock::time_point> at = app.mode_switched_at())
        since = std::chrono::duration<double>(app.now() - *at).count();
    const bool expert = config::ui_mode(app.config().ui.mode) == UiMode::Expert;
    const float progress = reveal_progress(since, expert, theme::reduce_motion());
    // reveal_progress returns exactly 1 from 0.35 s on, and at once for Starter or reduced motion,
    // so the frames asked for here come to an end.
    if (progress < 1.0f)
        ctx.request_repaint();
    return progress;
}

} // namespace zevo::header
