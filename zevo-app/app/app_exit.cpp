// Shutdown: everything whose loss would hurt the user is finished in a fixed
// order, with a watchdog that ends the process if a step hangs.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/app/app_stream_slot.hpp"
#include "zevo-app/record/recorder_slot.hpp"
#include "zevo-app/shell/crash.hpp"
#include "zevo-core/log.hpp"

#include <cstdlib>
#include <thread>

namespace zevo {

namespace {

void exit_watchdog() {
    crash::name_thread("exit-watchdog");
    std::this_thread::sleep_for(std::chrono::seconds(5));
    log::write("exit", "cleanup took too long; ending the process");
    std::_Exit(0);
}

} // namespace

void App::on_exit() {
    State& s = *state_;
    if (s.parts.exit_watchdog) {
        try {
            std::thread(exit_watchdog).detach();
        } catch (const std::system_error&) {
            // Shutdown goes on without it.
        }
    }
    log::write("exit", "shutting down");
    save_config();
    auto& shared = *s.publisher->shared();
    (void)record::stop_for_publisher(shared); // completes the file
    app_stream::stop(*s.stream);
    if (auto camera = std::exchange(s.virtual_camera, std::nullopt)) {
        camera.reset();
        log::write("exit", "virtual camera removed");
    }
    s.remote.reset();
    s.annotate_control.reset();
    s.hotkeys->stop();
    s.camera->stop(s.parts.camera_stop_wait);
    log::write("exit", "camera released");
}

} // namespace zevo
