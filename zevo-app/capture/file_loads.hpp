// Picture files and decks read and decoded away from the render and UI
// threads. A worker set keeps one `FileLoad` per file: empty while the file
// is being read, then what it gave, for every tick to look at without
// waiting. The `FileLoader`'s few threads ("file-load") take the files in the
// order they were asked for; a file whose last `FileLoad` has gone before its
// turn is never read, and one being read is asked to stop where it can.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

namespace zevo::assets {

template <typename T> class FileLoad {
public:
    // Still to be read.
    FileLoad() = default;
    // Read already.
    explicit FileLoad(T value) : value_(std::move(value)) {}
    // A read under way sees the stop request.
    ~FileLoad() { stop_.request_stop(); }
    FileLoad(const FileLoad&) = delete;
    FileLoad& operator=(const FileLoad&) = delete;

    // `look` gets the value, or null while the file is read; the lock is
    // held only for the call, so `look` should copy a handle and return.
    template <typename Look> auto with_value(Look&& look) const {
        std::lock_guard lock(lock_);
        return look(value_ ? &*value_ : static_cast<const T*>(nullptr));
    }

    bool ready() const {
        std::lock_guard lock(lock_);
        return value_.has_value();
    }

    // Waits up to `bound` for the value; false when the bound passed first.
    // For tools and tests, never the render thread.
    bool wait(std::chrono::milliseconds bound) const {
        std::unique_lock lock(lock_);
        return came_.wait_for(lock, bound, [&] { return value_.has_value(); });
    }

    // True only on the first call after the value came, so that a failure
    // is told once however many times it is looked at.
    bool first_look() const { return ready() && !looked_.exchange(true); }

    std::stop_token stop_token() const { return stop_.get_token(); }

    // By the loader: the value, once.
    void finish(T value) {
        {
            std::lock_guard lock(lock_);
            value_ = std::move(value);
        }
        came_.notify_all();
    }

private:
    mutable std::mutex lock_;
    mutable std::condition_variable came_;
    std::optional<T> value_;
    std::stop_source stop_;
    mutable std::atomic<bool> looked_{false};
};

class FileLoader {
public:
    // At most `threads` threads, started as work comes.
    explicit FileLoader(std::size_t threads = default_threads());
    // Drops the work that has not started and stops the threads. A thread
    // still reading is given up to a second, then left to end with the
    // process: it owns all it uses.
    ~FileLoader();
    FileLoader(const FileLoader&) = delete;
    FileLoader& operator=(const FileLoader&) = delete;

    // A quarter of the machine's cores, 1 to 3.
    static std::size_t default_threads();

    // Reads into `into` on a loader thread with `read`, unless `into` has
    // gone by then. An exception from `read` finishes `into` with
    // `failed(what it says)`.
    template <typename T>
    void load(const std::shared_ptr<FileLoad<T>>& into, std::function<T(std::stop_token)> read,
              std::function<T(std::string)> failed) {
        push([target = std::weak_ptr<FileLoad<T>>(into), stop = into->stop_token(), read = std::move(read),
              failed = std::move(failed)] {
            if (stop.stop_requested())
                return;
            std::optional<T> value;
            try {
                value.emplace(read(stop));
            } catch (const std::exception& e) {
                value.emplace(failed(e.what()));
            }
            if (auto load = target.lock())
                load->finish(std::move(*value));
        });
    }

    struct Shared;

private:
    void push(std::function<void()> job);

    std::shared_ptr<Shared> shared_;
};

} // namespace zevo::assets
