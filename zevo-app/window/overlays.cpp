/*
 * Places and draws what floats over the canvas area, each overlay above the one drawn before it.
 * Positions come from the stage, the canvas rectangle held in the App's editing state, and from
 * whether an inspector is docked beside it. The notice goes first because it writes `notice_rect`,
 * which the toolbar reads in the same pass. Sizes known only after drawing, namely the tip's width
 * and the place of the notice's buttons, are kept in the context's memory and steer the next
 * frame.
 */
#include "zevo-app/window/overlays.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/canvas/overlay.hpp"
#include "zevo-app/canvas/toolbar.hpp"
#include "zevo-app/live/banner.hpp"
#include "zevo-app/live/notices.hpp"
#include "zevo-app/palette/placement.hpp"
#include "zevo-app/palette/window.hpp"
#include "zevo-app/scenes/tips.hpp"
#include "zevo-app/settings/open_page.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui2/shell.hpp"
#include "zevo-app/window/covered.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::window {

namespace {

namespace kit = ui2_widgets;

// The banner's place inside the central area.
constexpr float notice_inset_x = 16;
constexpr float notice_inset_top = 12;

ui::Rect stage_rect(const App& app) {
    const ScreenRect& area = app.editing().canvas_area_rect;
    return ui::Rect::from_min_size({area.x, area.y}, {area.w, area.h});
}

ScreenRect screen_rect(const ui::Rect& r) {
    return {r.min.x, r.min.y, r.width(), r.height()};
}

// The one test of a docked inspector, shared by the notice's room and the tip's offset so that
// both agree. A selection is not enough: with the canvas or the parameters floating, no column
// over the stage has to be kept clear.
bool inspector_shown(const App& app) {
    return !app.editing().selected.is_none() && !app.canvas_floating() && !app.parameters_floating();
}

// The stage's width the notice may take: all of it but its insets, less a
// docked inspector's column (folded or not), which it leaves uncovered so
// that both keep their buttons.
ui::Rect notice_room(const App& app, const ui::Rect& stage) {
    // A negative expansion shrinks: a stage from x 100 to 1100 gives a room from 116 to 1084.
    ui::Rect room = stage.expand2({-notice_inset_x, 0});
    const UiPrefs& prefs = app.config().ui;
    // An inspector with a position of its own is no longer at an edge, so no column is reserved
    // for it.
    if (!inspector_shown(app) || prefs.inspector_pos)
        return room;
    const float column = palette::dock_margin + palette::inspector_width + palette::dock_margin;
    // The column is measured from the stage's edge, not the room's, so max and min keep the larger
    // of inset and column instead of adding the two.
    if (prefs.inspector_left)
        room.min.x = std::max(room.min.x, stage.min.x + column);
    else
        room.max.x = std::min(room.max.x, stage.max.x - column);
    // On a stage narrower than the column the room's width can be negative; the caller clamps it
    // to zero.
    return room;
}

void inspector(App& app, ui::Ctx& ctx) {
    palette::show_inspector(app, ctx);
}

// The notice's button: the stale backend asks before it reinstalls; every
// other one opens the settings where the fix is.
void notice_action(App& app, const notices::PreviewNotice& notice, int action) {
    if (notices::is_stale_backend(notice)) {
        app.request_confirm(ConfirmKind::ReinstallBackend);
        return;
    }
    // Any action other than these two does nothing.
    if (action == notices::open_scene_page)
        settings::open_page(app, SettingsPage::Scene);
    else if (action == notices::open_camera_page)
        settings::open_page(app, SettingsPage::Setup);
}

void preview_notice(App& app, ui::Ctx& ctx) {
    CanvasEditing& editing = app.editing();
    // Cleared ahead of the early returns, so that the toolbar never makes room for a notice of an
    // earlier frame.
    editing.notice_rect.reset();
    if (app.canvas_floating())
        return;
    const std::optional<notices::PreviewNotice> notice = notices::preview_notice(app);
    if (!notice || !notice_drawn(*notice, editing.dismissed_notice))
        return;
    const bool stale = notices::is_stale_backend(*notice);
    notices::BannerInputs in;
    in.colours = notices::banner_colours(stale, theme::active());
    in.camera_update = stale;
    in.message = notice->message;
    if (notice->action != notices::no_button)
        in.button = notice->button;
    in.action = notice->action;

    const ui::Rect stage = stage_rect(app);
    const ui::Rect room = notice_room(app, stage);
    kit::ShellPlacement placement = kit::surface_placement(kit::Surface::StageBanner, notice_id(),
                                                           {room.min.x, stage.min.y + notice_inset_top});
    // As wide as its room, whatever the message's length.
    placement.default_width = std::max(room.width(), 0.0f);
    // The notice covers the top of the stage: while the pointer rests on a
    // corner handle of the stage there, away from the notice's buttons, the
    // notice lets the pointer through, so the handle can be grabbed.
    const ui::Id buttons_id = notice_id().with("buttons");
    const std::optional<ui::Vec2> pointer = ctx.pointer_pos();
    // These are the buttons as last drawn, since this frame's are laid out further down. Before a
    // first drawing there are none, and a handle under the notice then gets the pointer
    // everywhere.
    const std::optional<ui::Rect> buttons = ctx.memory().get<ui::Rect>(buttons_id);
    if (pointer && canvas::on_stage_handle(ctx, *pointer) && !(buttons && buttons->contains(*pointer)))
        placement.interactive = false;
    // Filled inside the shell's callback and read once the shell has returned.
    notices::BannerResult result;
    const ui::Rect drawn =
        kit::window_shell(ctx, placement, kit::banner_style(stage.width()), [&](ui::Ui& ui) {
            notices::notice_frame(ui, in.colours, [&](ui::Ui& content) {
                result = notices::camera_update_banner(content, in);
            });
        });
    editing.notice_rect = screen_rect(drawn);
    ctx.memory().insert(buttons_id, result.buttons);
    // The text is remembered rather than a flag: the same message stays closed, while one with
    // other words shows again.
    if (result.dismissed)
        editing.dismissed_notice = notice->message;
    if (result.chosen_action)
        notice_action(app, *notice, *result.chosen_action);
}

// Needs `preview_notice` to have run in this pass. Without a notice the toolbar gets an empty
// optional and has nothing to avoid.
void toolbar(App& app, ui::Ctx& ctx) {
    const std::optional<ScreenRect>& notice = app.editing().notice_rect;
    std::optional<ui::Rect> at;
    if (notice)
        at = ui::Rect::from_min_size({notice->x, notice->y}, {notice->w, notice->h});
    canvas::show_toolbar(app, ctx, covered(app), at);
}

// The bubble's width is known only once its text is laid out, so it is centred with the width last
// drawn and corrected a frame later. The returned rectangle is what the pass keeps its toast clear
// of; it is empty when the main window is covered or no tip is due.
std::optional<ui::Rect> coach_tips(App& app, ui::Ctx& ctx) {
    if (covered(app))
        return std::nullopt;
    const std::optional<bool> first = coach_tip(app);
    if (!first)
        return std::nullopt;
    const ui::Rect stage = stage_rect(app);
    const float used = ctx.memory().get<float>(coach_tip_width_id()).value_or(coach_tip_first_width);
    // For a stage from x 200 to 1400 and an open inspector docked on the right, the centre is 800
    // - 186 = 614; with the first width of 520 the bubble starts at 354.
    const float centre = (stage.min.x + stage.max.x) / 2 + coach_tip_offset(app);
    const ui::Vec2 at{centre - used / 2, stage.max.y - coach_tip_rise};
    const strip::TipLines lines = strip::tip_lines(*first);
    bool dismiss = false;
    const ui::Rect drawn = kit::window_shell(
        ctx, kit::surface_placement(kit::Surface::TipBubble, coach_tip_id(), at), kit::tip_bubble_style(),
        [&](ui::Ui& ui) { strip::got_it_tip(ui, theme::active(), lines.bold, lines.help, dismiss); });
    // Differences of up to one point are ignored, so that rounding does not ask for a repaint over
    // and over.
    if (std::abs(drawn.width() - used) > 1.0f) {
        ctx.memory().insert(coach_tip_width_id(), drawn.width());
        ctx.request_repaint();
    }
    if (dismiss)
        strip::dismiss_tip(app, *first);
    // Returned even in the frame that closes the tip, because the bubble was still drawn in it.
    return drawn;
}

void element_palette_popup(App& app, ui::Ctx& ctx) {
    const ui::Rect stage = stage_rect(app);
    element_palette::show_popup(app, ctx, stage.min.y, stage.max.y);
}

} // namespace

ui::Id notice_id() {
    return ui::Id::root("preview-notice");
}

ui::Id coach_tip_id() {
    return ui::Id::root("coach-tip");
}

ui::Id coach_tip_width_id() {
    return coach_tip_id().with("width");
}

bool notice_drawn(const notices::PreviewNotice& notice, const std::optional<std::string>& dismissed) {
    // The stale backend's notice passes even when it is not marked for over the preview.
    if (!notice.over_preview && !notices::is_stale_backend(notice))
        return false;
    // An empty optional differs from every string, so with nothing dismissed each message passes.
    return notice.message != dismissed;
}

// The value false still means a tip, the after-add one; callers test whether there is a value
// before they read it.
std::optional<bool> coach_tip(const App& app) {
    const UiPrefs& prefs = app.config().ui;
    // While the first-run tip is open, an element just added does not bring up the other one.
    if (!prefs.coach_first_run_done)
        return true;
    if (app.panels().just_added && !prefs.coach_after_add_done)
        return false;
    return std::nullopt;
}

float coach_tip_offset(const App& app) {
    const UiPrefs& prefs = app.config().ui;
    // A folded inspector moves the tip by nothing, although the notice still leaves that column
    // free.
    if (!inspector_shown(app) || prefs.inspector_min || prefs.inspector_pos)
        return 0;
    return prefs.inspector_left ? coach_tip_shift : -coach_tip_shift;
}

OverlayPlaces canvas_overlays(App& app, ui::Ctx& ctx) {
    // Bottom to top.
    OverlayPlaces places;
    preview_notice(app, ctx);
    toolbar(app, ctx);
    places.tip = coach_tips(app, ctx);
    inspector(app, ctx);
    element_palette_popup(app, ctx);
    return places;
}

} // namespace zevo::window
