// The shared slots through which every capture worker hands its newest
// picture, its last error text and its stop request to the threads that read
// them. Writers replace one value under a short lock; readers copy a handle
// (or, for the camera, the picture) and never wait on a worker.
#pragma once

#include "zevo-base/sync/latest.hpp"
#include "zevo-core/image.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace zevo {

// The worker's last error sentence; empty while things work.
class ErrorSlot {
public:
    void set(std::string text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }
    void clear() {
        std::lock_guard lock(mutex_);
        text_.reset();
    }
    std::optional<std::string> read() const {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::string> text_;
};

class StopFlag {
public:
    void request() { stop_.store(true, std::memory_order_seq_cst); }
    bool requested() const { return stop_.load(); }

private:
    std::atomic<bool> stop_{false};
};

// The camera's picture is kept by value: each reader takes its own copy.
class CameraFrameSlot {
public:
    void store(RgbaImage image) {
        std::lock_guard lock(mutex_);
        image_ = std::move(image);
    }
    SharedImage copy() const {
        std::lock_guard lock(mutex_);
        if (!image_)
            return nullptr;
        return std::make_shared<const RgbaImage>(*image_);
    }

private:
    mutable std::mutex mutex_;
    std::optional<RgbaImage> image_;
};

// The slot set one worker writes and its handle reads.
struct WorkerSlots {
    Latest<RgbaImage> latest; // empty until the first picture
    ErrorSlot error;
    StopFlag stop;
};

// Sleeps for `duration` but wakes early once `stop` is set, so that dropping a
// worker does not wait for a long back-off.
void sleep_unless_stopped(const StopFlag& stop, std::chrono::nanoseconds duration);

} // namespace zevo
