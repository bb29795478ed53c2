// The shared slots through which every capture worker hands its newest
// picture, its last error text and its stop request to the threads that read
// them. Writers replace one value under a short lock; readers copy a handle
// (or, for the camera, the picture) and never wait on a worker.
#pragma once

#include "zevo-base/sync/latest.hpp"
#include "zevo-core/image.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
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

// A worker's stop request, and the condition its thread sleeps on: a
// request, or a wake after some other switch of the worker changed, ends
// the sleep at once, so that a sleeping worker costs nothing and never
// looks at the clock in small steps.
class StopFlag {
public:
    void request() {
        {
            std::lock_guard lock(mutex_);
            stop_.store(true, std::memory_order_seq_cst);
        }
        wakeup_.notify_all();
    }
    bool requested() const { return stop_.load(); }

    // Ends the sleeps under way so that they look at their condition again;
    // the switch they look at is set before this is called.
    void wake() const {
        { std::lock_guard lock(mutex_); }
        wakeup_.notify_all();
    }

    // Sleeps until `duration` has passed, the stop is requested or, after a
    // wake, `done` holds. True when it ended for the stop or for `done`.
    template <typename Done> bool sleep_for(std::chrono::nanoseconds duration, Done done) const {
        std::unique_lock lock(mutex_);
        return wakeup_.wait_for(lock, duration, [&] { return requested() || done(); });
    }
    // As sleep_for, without a time limit.
    template <typename Done> void sleep_until(Done done) const {
        std::unique_lock lock(mutex_);
        wakeup_.wait(lock, [&] { return requested() || done(); });
    }

private:
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable wakeup_;
};

// The camera's newest picture. Readers share it, as every picture of the
// program is shared: none of them copies the pixels, and the worker's next
// picture replaces it whole.
class CameraFrameSlot {
public:
    void store(RgbaImage image) { latest_.publish(std::move(image)); }
    SharedImage read() const { return latest_.read(); }

private:
    Latest<RgbaImage> latest_;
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
