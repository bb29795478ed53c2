// Video files shown in scenes: one player thread per file decodes it at the
// file's own frame rate, in an endless loop, and keeps the newest picture.
#pragma once

#include "zevo-app/capture/slots.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace zevo::video {

// The time between frames for a frame rate of num/den: 30 per second when
// either part is 0, otherwise the rate clamped to 1..240 per second.
std::chrono::nanoseconds frame_period(std::int64_t num, std::int64_t den);

// Decodes `path` into `slots` until the stop flag is set. Returns the set-up
// error text when the file cannot be played; a reader failure later on ends
// the loop without one.
std::optional<std::string> decode_loop(const std::string& path, WorkerSlots& slots);

class VideoPlayer {
public:
    explicit VideoPlayer(std::string path);
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    SharedImage latest_frame() const { return slots_->latest.read(); }
    std::optional<std::string> error() const { return slots_->error.read(); }
    const std::shared_ptr<WorkerSlots>& slots() const { return slots_; }

private:
    std::shared_ptr<WorkerSlots> slots_;
    std::jthread thread_;
};

// Starts a player for `path`.
std::shared_ptr<VideoPlayer> spawn_decoder(std::string path);

} // namespace zevo::video
