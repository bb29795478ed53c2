#include "zevo-app/entry/app_main.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/edit_shortcuts.hpp"
#include "zevo-app/entry/backend.hpp"
#include "zevo-app/entry/create_app.hpp"
#include "zevo-app/entry/instance.hpp"
#include "zevo-app/entry/start_options.hpp"
#include "zevo-app/net/http.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/host.hpp"
#include "zevo-app/ui/icon.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/theme_imgui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/version.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::app {

namespace {

constexpr const char* app_name = "Zevo Studio";

int install_mode() {
    log::write("install", "elevated install requested");
    if (auto installed = backend::install(); !installed) {
        log::write("install", "failed: " + installed.error());
        backend::write_install_error(installed.error());
        return 1;
    }
    backend::clear_install_error();
    log::write("install", "backend registered successfully");
    return 0;
}

int uninstall_mode() {
    log::write("install", "elevated uninstall requested");
    if (auto removed = backend::uninstall(); !removed) {
        log::write("install", "uninstall failed: " + removed.error());
        return 1;
    }
    log::write("install", "backend unregistered successfully");
    return 0;
}

// What the App needs of this frame's input: the close request, every key
// going down in the order it came (repeats too), for capturing a new hotkey
// chord, and whether Escape was pressed and nobody took it.
UpdateInputs frame_inputs(ui::Ctx& ctx) {
    UpdateInputs inputs;
    inputs.close_requested = ctx.window().close_requested();
    for (const ui::InputEvent& e : ctx.input().events())
        if (e.kind == ui::InputEvent::Kind::Key && e.pressed && e.key != ui::Key::Unknown)
            inputs.key_presses.push_back(KeyPress{e.key, e.modifiers, e.repeat});
    inputs.escape_pressed = ctx.input().key_pressed(ui::Key::Escape);
    return inputs;
}

// The main window on the toolkit's host, with the App's pass as its frame;
// 1 when the window cannot open.
int run_window() {
    ui::MainWindowSetup setup;
    setup.title = app_name;
    setup.inner_size = {1600, 1000};
    setup.min_size = {1010, 656};
    // The program draws its own title bar and handles moving and resizing.
    setup.decorated = false;
    setup.icon = draw_icon();
    auto host = ui::Host::open(setup);
    if (!host) {
        log::write("ui", host.error());
        return 1;
    }
    std::unique_ptr<App> app = create_app((*host)->ctx());
    (*host)->run([&app](ui::Ctx& ctx) {
        // The pass runs about 30 times a second even when nothing happens.
        ctx.request_repaint_after(0.033);
        theme::apply(ctx, theme::mode_for(app->config().ui.theme));
        const UpdateInputs inputs = frame_inputs(ctx);
        app->update(inputs);
        canvas::handle_edit_shortcuts(*app, ctx);
        if (inputs.close_requested && !app->wants_close())
            ctx.window().cancel_close();
    });
    app->on_exit();
    app.reset();
    host->reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    crash::install_hook();
    log::log_file_path();
    log::write("log", std::string(app_name) + " " + std::string(version_text) + " started");

    std::vector<std::string_view> arguments(argv, argv + argc);
    switch (start_mode(arguments)) {
    case StartMode::Install:
        return install_mode();
    case StartMode::Uninstall:
        return uninstall_mode();
    case StartMode::Gui:
        break;
    }
    if (!multi_instance_allowed(std::getenv("ZEVO_MULTI")) && instance::acquire()) {
        instance::activate_existing_window();
        return 0;
    }
    // Before the first worker thread, so the TLS library's one-time set-up
    // belongs to this thread and not to a worker that ends with the process.
    net::init();
    return run_window();
}

} // namespace zevo::app
