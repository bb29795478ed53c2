// The hand-over from the render thread to the recording's encoder: pictures
// wait in a small bounded queue and a thread of the queue's own writes them.
// Offering never waits; a full queue drops the picture and counts it. Closing
// the queue writes what waits, so a stopped recording keeps every picture
// that was taken.
#pragma once

#include "zevo-app/compositor/frame_output.hpp"
#include "zevo-base/result.hpp"
#include "zevo-base/sync/channel.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zevo::record {

struct QueuedPicture {
    SharedI420 picture;
    std::chrono::steady_clock::time_point at; // when it was composed
};

class RecordingQueue {
public:
    // Called on the queue's thread, one picture after the other.
    using Write = std::function<Result<void>(const QueuedPicture&)>;

    // `capacity` pictures may wait. Check started() before use.
    RecordingQueue(Write write, std::size_t capacity);
    ~RecordingQueue(); // close()
    RecordingQueue(const RecordingQueue&) = delete;
    RecordingQueue& operator=(const RecordingQueue&) = delete;

    // Whether the thread came up.
    bool started() const { return thread_.joinable(); }
    // Never blocks: false when the queue is full (the picture is dropped and
    // counted) or closed, or after a failed write.
    bool offer(QueuedPicture picture);
    std::uint64_t dropped() const { return state_->dropped.load(); }
    // Pictures taken and not yet written (or skipped after a failure).
    std::size_t waiting() const { return state_->waiting.load(); }
    // The first failed write; the pictures after it are not written.
    std::optional<std::string> error() const;
    // Writes what waits and ends the thread; waits for it.
    void close();

private:
    struct State {
        std::atomic<std::uint64_t> dropped{0};
        std::atomic<std::size_t> waiting{0};
        std::atomic<bool> failed{false};
        mutable std::mutex mutex;
        std::optional<std::string> error;
    };
    std::shared_ptr<State> state_;
    ChannelSender<QueuedPicture> sender_;
    std::jthread thread_;
};

} // namespace zevo::record
