#include "zevo-app/entry/main_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/settings/capture_chord.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icon.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-core/config/app_config.hpp"

namespace zevo::app {

namespace {

// What the App needs of this frame's input: the close request and, while a
// hotkey capture runs, what the key presses decided. The capture comes
// first among the frame's takers of keys: the press it acts on is gone
// before any panel or window looks.
UpdateInputs frame_inputs(const App& app, ui::Ctx& ctx) {
    UpdateInputs inputs;
    inputs.now = app.now();
    inputs.close_requested = ctx.window().close_requested();
    inputs.chord = shortcuts::take_chord(app, ctx.input());
    return inputs;
}

} // namespace

void apply_tip_delay(const App& app, ui::Ctx& ctx) {
    // "Show help instantly" drops the pause before a hover tip appears.
    const float delay = app.config().explain ? 0.0f : 0.5f;
    if (ctx.style().tooltip_delay == delay)
        return;
    ui::Style style = ctx.style();
    style.tooltip_delay = delay;
    ctx.set_style(std::move(style));
}

ui::MainWindowSetup main_window_setup() {
    ui::MainWindowSetup setup;
    setup.title = app_name;
    setup.inner_size = {1600, 1000};
    setup.min_size = {1010, 656};
    // The program draws its own title bar and handles moving and resizing.
    setup.decorated = false;
    setup.icon = draw_icon();
    return setup;
}

void app_frame(App& app, ui::Ctx& ctx) {
    // The pass runs about 30 times a second even when nothing happens.
    ctx.request_repaint_after(0.033);
    theme::apply(ctx, theme::mode_for(app.config().ui.theme));
    apply_tip_delay(app, ctx);
    const UpdateInputs inputs = frame_inputs(app, ctx);
    app.update(inputs);
    canvas::handle_edit_shortcuts(app, ctx);
    if (inputs.close_requested && !app.wants_close())
        ctx.window().cancel_close();
}

} // namespace zevo::app
