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

#include <signal.h>

#include <atomic>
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

// SIGTERM (a service manager, a logout) and SIGINT (Ctrl+C in a terminal)
// close the window as its close button does, through the same shutdown,
// but without the Quit confirmation: whoever sent the signal cannot answer
// it. The handler only notes the signal; the next pass, at most about 33 ms
// later, asks for the close. A second signal ends the program at once.
// The handler may run on any of the program's threads: the note is an
// atomic the UI thread reads.
std::atomic<int> termination_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void note_termination(int number) {
    termination_signal.store(number, std::memory_order_relaxed);
}

void handle_termination_signals() {
    struct sigaction action {};
    action.sa_handler = note_termination;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int number : {SIGTERM, SIGINT})
        sigaction(number, &action, nullptr);
}

// Once a termination signal came: the close the Quit confirmation would
// have let pass.
void close_on_termination(App& app, ui::Ctx& ctx, bool& closing) {
    const int number = termination_signal.load(std::memory_order_relaxed);
    if (number == 0 || closing)
        return;
    closing = true;
    log::write("exit", std::string(number == SIGINT ? "SIGINT" : "SIGTERM") + " received: closing");
    app.set_quit_confirmed();
    ctx.window().request_close();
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
    bool closing = false;
    (*host)->run([&app, &closing](ui::Ctx& ctx) {
        close_on_termination(*app, ctx, closing);
        app_frame(*app, ctx);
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
    handle_termination_signals();
    return run_window();
}

} // namespace zevo::app
