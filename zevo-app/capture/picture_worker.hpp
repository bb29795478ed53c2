// The handle of one picture-making thread (a display, a window, a video
// file): it starts the thread with its body, holds the slots the body fills
// (newest picture, error text) and, when it goes, stops the thread and waits
// for it, which takes at most one more pass of the body. Readers that hold
// the slots keep them.
#pragma once

#include "zevo-app/capture/slots.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zevo::capture {

class PictureWorker {
public:
    // Runs until `slots.stop` is set.
    using Body = std::function<void(const std::shared_ptr<WorkerSlots>& slots)>;

    // Starts `body` on a thread named `name`; a thread that cannot start
    // shows as the error "could not start thread NAME".
    PictureWorker(std::string name, Body body);
    ~PictureWorker() = default; // the jthread asks the body to stop and waits for it
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    SharedImage latest() const { return slots_->latest.read(); }
    std::optional<std::string> error() const { return slots_->error.read(); }
    const std::shared_ptr<WorkerSlots>& slots() const { return slots_; }

private:
    std::shared_ptr<WorkerSlots> slots_;
    std::jthread thread_;
};

} // namespace zevo::capture
