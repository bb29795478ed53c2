// The screen-text recogniser: the render thread offers its composed picture
// now and then, a worker thread reads the text in it (at most one picture a
// second) and publishes it for the name cards' on-screen cues. While
// nothing needs screen text it sleeps until it is switched on.
#pragma once

#include "zevo-app/capture/slots.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

namespace zevo::ocr {

using SharedText = std::shared_ptr<const std::string>;

// What the render thread and the worker share.
struct OcrShared {
    mutable std::shared_mutex result_mutex;
    SharedText result; // none until the first recognition and while switched off
    std::mutex pending_mutex;
    std::optional<RgbaImage> pending;
    std::atomic<bool> enabled{false};
    ErrorSlot error;
    StopFlag stop;
};

class OcrWorker {
public:
    OcrWorker(); // starts the "ocr" thread
    ~OcrWorker();
    OcrWorker(const OcrWorker&) = delete;
    OcrWorker& operator=(const OcrWorker&) = delete;

    // Switching off forgets the last text at once.
    void set_enabled(bool on);
    // Never blocks: the picture is skipped while disabled, while the worker
    // holds the slot, or while an earlier picture still waits.
    void submit_frame(const RgbaImage& picture);
    std::optional<std::string> error() const { return shared_->error.read(); }
    SharedText result() const {
        std::shared_lock lock(shared_->result_mutex);
        return shared_->result;
    }

private:
    std::shared_ptr<OcrShared> shared_;
    std::jthread thread_;
};

std::unique_ptr<OcrWorker> spawn();

// The thread's body; returns once `shared.stop` is set.
void worker_loop(std::shared_ptr<OcrShared> shared);

} // namespace zevo::ocr
