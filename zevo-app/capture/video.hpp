// Video files shown in scenes: one player thread per file decodes it at the
// file's own frame rate, in an endless loop, and keeps the newest picture.
#pragma once

#include "zevo-app/capture/picture_worker.hpp"
#include "zevo-app/capture/slots.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zevo::video {

// The time between frames for a frame rate of num/den: 30 per second when
// either part is 0, otherwise the rate clamped to 1..240 per second.
std::chrono::nanoseconds frame_period(std::int64_t num, std::int64_t den);

// Decodes `path` into `slots` until the stop flag is set. Returns the set-up
// error text when the file cannot be played; a reader failure later on ends
// the loop without one.
std::optional<std::string> decode_loop(const std::string& path, WorkerSlots& slots);

// A running player (the thread "video"); the set-up error of a file that
// cannot be played shows as its error.
class VideoPlayer : public capture::PictureWorker {
public:
    explicit VideoPlayer(std::string path);
    SharedImage latest_frame() const { return latest(); }
};

// Starts a player for `path`.
std::shared_ptr<VideoPlayer> spawn_decoder(std::string path);

} // namespace zevo::video
