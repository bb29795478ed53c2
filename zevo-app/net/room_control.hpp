// The control connection to the drawing room: while the handle lives, the
// "annotate-control" thread tells the room whether the drawing overlay is on
// and queues the room's on/off requests for the application.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::control {

struct Requests {
    std::mutex mutex;
    std::vector<bool> pending;
};

class AnnotateControl {
public:
    AnnotateControl(std::shared_ptr<std::atomic<bool>> stop, std::shared_ptr<std::atomic<bool>> state,
                    std::shared_ptr<Requests> requests)
        : stop_(std::move(stop)), state_(std::move(state)), requests_(std::move(requests)) {}
    AnnotateControl(AnnotateControl&&) = default;
    // Replacing a handle stops the thread of the one it held.
    AnnotateControl& operator=(AnnotateControl&& other) noexcept;
    // Stops the thread; it ends by itself (within about half a second).
    ~AnnotateControl();

    // Written by the application every frame.
    void set_overlay_on(bool on) { state_->store(on); }
    friend std::vector<bool> take_annotate_requests(AnnotateControl& control);

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> state_;
    std::shared_ptr<Requests> requests_;
};

AnnotateControl spawn_annotate_control(std::string_view base_url, std::string_view room, bool overlay_on);
// The requests received since the last call, oldest first.
std::vector<bool> take_annotate_requests(AnnotateControl& control);
// Wipes the ink on every page of the room, on a short thread of its own.
void clear_drawing_pages(std::string_view base_url, std::string_view room);

void annotate_control_thread(std::string url, std::shared_ptr<std::atomic<bool>> stop,
                             std::shared_ptr<std::atomic<bool>> state, std::shared_ptr<Requests> requests);
void clear_drawing_pages_thread(std::string url);

} // namespace zevo::control
