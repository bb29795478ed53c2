#include "zevo-app/window/pass.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/ui_diagnostics.hpp"
#include "zevo-app/live/shortcuts.hpp"
#include "zevo-app/live/stream_ui.hpp"
#include "zevo-app/settings/capture_chord.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-app/window/confirm.hpp"
#include "zevo-app/window/overlays.hpp"
#include "zevo-app/window/panels.hpp"
#include "zevo-app/window/pass_windows.hpp"
#include "zevo-app/window/toast.hpp"
#include "zevo-app/window/window_fit.hpp"
#include "zevo-core/config/app_config.hpp"

namespace zevo::window {

namespace {

// 1. The pass runs about 30 times a second even when nothing happens.
void repaint_tick(ui::Ctx& ctx) {
    ctx.request_repaint_after(0.033);
}

// 2. A close while live, recording or streaming is held back once.
void close_guard(App& app, ui::Ctx& ctx) {
    app.guard_close(ctx.window().close_requested(), app.now());
    if (ctx.window().close_requested() && !app.wants_close())
        ctx.window().cancel_close();
}

// 3.
void apply_theme(App& app, ui::Ctx& ctx) {
    theme::apply(ctx, theme::mode_for(app.config().ui.theme));
}

// 4. The icon grid and the other debug aids, each only while its switch is set.
void icon_grid(ui::Ctx& ctx) {
    ui_diagnostics::run(ctx);
}

// 6.
void hotkey_actions(App& app) {
    app.run_hotkey_actions();
}

// 7.
void remote_commands(App& app) {
    app.run_remote_commands();
}

// 8. The capture comes first among the frame's takers of keys: the press
// it acts on is gone before any panel or window looks.
void hotkey_capture(App& app, ui::Ctx& ctx) {
    app.apply_chord(shortcuts::take_chord(app, ctx.input()));
}

// 9. The drawing page's requests; a recording the render thread ended and
// a file of the scene that could not be shown are told with them.
void drawing_page(App& app) {
    app.run_drawing_page();
    app.report_recording_stop();
    app.report_file_errors();
}

// 10.
void change_check(App& app) {
    app.check_unsaved_changes(app.now());
}

// 14.
void status_to_toast(App& app) {
    app.status_to_toast(app.now());
}

// 21. A stream whose every destination has ended stops here and says why.
void stream_end(App& app) {
    stream_ui::check_stream_end(app);
}


// 24.
void window_keys(App& app, ui::Ctx& ctx) {
    shortcuts::handle_window_keys(app, ctx);
}

} // namespace

void update(App& app, ui::Ctx& ctx) {
    app.begin_pass();
    if (!app.panels().first_pass_at)
        app.panels().first_pass_at = app.now();
    repaint_tick(ctx);
    close_guard(app, ctx);
    apply_theme(app, ctx);
    icon_grid(ctx);
    output_windows(app, ctx);
    hotkey_actions(app);
    remote_commands(app);
    hotkey_capture(app, ctx);
    drawing_page(app);
    change_check(app);
    edge_resize(app, ctx);
    main_panels(app, ctx);
    const OverlayPlaces overlays = canvas_overlays(app, ctx);
    status_to_toast(app);
    show_toast(app, ctx, overlays.tip);
    // 16. to 20., 22. and 29. to 31., in the order they stack.
    stacked_windows(app, ctx);
    stream_end(app);
    confirmation_dialog(app, ctx);
    window_keys(app, ctx);
    snap_height(app, ctx);
    rail_float_or_dock(app, ctx);
    tool_windows(app, ctx);
    interact_window(app, ctx);
}

} // namespace zevo::window
