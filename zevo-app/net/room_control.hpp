// The control connection to the drawing room: while the handle lives, the
// "annotate-control" thread tells the room whether the drawing overlay is on
// and queues the room's on/off requests for the application. The handle owns
// the thread and joins it.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zevo::control {

struct Requests {
    std::mutex mutex;
    std::vector<bool> pending;
};

// The time the controller measures its ping interval by; tests pass their own.
using ControlClock = std::function<std::chrono::steady_clock::time_point()>;

class AnnotateControl {
public:
    AnnotateControl(std::shared_ptr<std::atomic<bool>> stop, std::shared_ptr<std::atomic<bool>> state,
                    std::shared_ptr<Requests> requests, std::jthread thread = {})
        : stop_(std::move(stop)), state_(std::move(state)), requests_(std::move(requests)),
          thread_(std::move(thread)) {}
    AnnotateControl(AnnotateControl&&) = default;
    // Replacing a handle stops the thread of the one it held and waits for it.
    AnnotateControl& operator=(AnnotateControl&& other) noexcept;
    // Stops the thread and waits for it to end: at once while it waits to
    // connect again; while connected, as long as the room takes to answer
    // the Close (at most half a second).
    ~AnnotateControl();

    // Written by the application every frame.
    void set_overlay_on(bool on) { state_->store(on); }
    friend std::vector<bool> take_annotate_requests(AnnotateControl& control);

private:
    void stop_and_join();

    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> state_;
    std::shared_ptr<Requests> requests_;
    std::jthread thread_;
};

AnnotateControl spawn_annotate_control(std::string_view base_url, std::string_view room, bool overlay_on,
                                       ControlClock clock = std::chrono::steady_clock::now);
// The requests received since the last call, oldest first.
std::vector<bool> take_annotate_requests(AnnotateControl& control);
// Wipes the ink on every page of the room, on a short thread of its own.
void clear_drawing_pages(std::string_view base_url, std::string_view room);
// Waits until every clear thread started so far has ended (each is bounded
// by its connect and send limits). The rest are waited for at exit.
void wait_for_clear_threads();

// The thread's body; a stop request on `wake` (with `stop` set) ends its
// waits at once.
void annotate_control_thread(std::string url, std::shared_ptr<std::atomic<bool>> stop,
                             std::shared_ptr<std::atomic<bool>> state, std::shared_ptr<Requests> requests,
                             ControlClock clock, std::stop_token wake);
void clear_drawing_pages_thread(std::string url);

} // namespace zevo::control
