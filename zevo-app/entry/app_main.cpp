#include "zevo-app/entry/app_main.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/entry/backend.hpp"
#include "zevo-app/entry/create_app.hpp"
#include "zevo-app/entry/instance.hpp"
#include "zevo-app/entry/main_window.hpp"
#include "zevo-app/entry/start_options.hpp"
#include "zevo-app/net/http.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-app/ui/host.hpp"
#include "zevo-core/log.hpp"
#include "zevo-core/version.hpp"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::app {

namespace {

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

// The main window on the toolkit's host, with the App's pass as its frame;
// 1 when the window cannot open.
int run_window() {
    auto host = ui::Host::open(main_window_setup());
    if (!host) {
        log::write("ui", host.error());
        return 1;
    }
    std::unique_ptr<App> app = create_app((*host)->ctx());
    (*host)->run([&app](ui::Ctx& ctx) { app_frame(*app, ctx); });
    app->on_exit();
    app.reset();
    host->reset();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    crash::install_hook();
    log::log_file_path();
    const std::string program = std::string(app_name) + " " + std::string(version_text);

    std::vector<std::string_view> arguments(argv, argv + argc);
    switch (start_mode(arguments)) {
    case StartMode::Install:
        log::write("log", program + " started");
        return install_mode();
    case StartMode::Uninstall:
        log::write("log", program + " started");
        return uninstall_mode();
    case StartMode::Gui:
        break;
    }
    // A second start only brings the running window forward: the shared log
    // says so rather than that the program started.
    if (!multi_instance_allowed(std::getenv("ZEVO_MULTI")) && instance::acquire()) {
        log::write("log", program + " handed over to the window already open");
        instance::activate_existing_window();
        return 0;
    }
    log::write("log", program + " started");
    // Before the first worker thread, so the TLS library's one-time set-up
    // belongs to this thread and not to a worker that ends with the process.
    net::init();
    return run_window();
}

} // namespace zevo::app
