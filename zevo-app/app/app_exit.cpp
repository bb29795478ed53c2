// Shutdown: everything whose loss would hurt the user is finished in a fixed
// order, with a watchdog that ends the process if a step hangs.
#include "zevo-app/app/app_state.hpp"
#include "zevo-app/app/app_stream_slot.hpp"
#include "zevo-app/record/recorder_slot.hpp"
#include "zevo-app/shell/threads.hpp"
#include "zevo-core/log.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace zevo {

namespace {

// Ends the process when the shutdown has not finished in five seconds; the
// App stops it as its very last step.
void exit_watchdog(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, std::chrono::seconds(5), [] { return false; });
    if (stop.stop_requested())
        return;
    log::write("exit", "cleanup took too long; ending the process");
    std::_Exit(0);
}

} // namespace

void App::on_exit() {
    State& s = *state_;
    if (s.parts.exit_watchdog)
        s.exit_watchdog = threads::spawn_named("exit-watchdog", exit_watchdog); // none: shutdown goes on
    log::write("exit", "shutting down");
    save_config();
    auto& shared = *s.publisher->shared();
    (void)record::stop_for_publisher(shared); // completes the file
    app_stream::stop(*s.stream);
    // Nothing needs a picture any more: the render thread's last tick ends
    // while the rest stops, rather than after it.
    s.publisher->request_stop();
    if (auto camera = std::exchange(s.virtual_camera, std::nullopt)) {
        camera.reset();
        log::write("exit", "virtual camera removed");
    }
    s.remote.reset();
    s.annotate_control.reset();
    if (s.hotkeys)
        s.hotkeys->stop();
    s.camera->stop(s.parts.camera_stop_wait);
    log::write("exit", "camera released");
}

} // namespace zevo
