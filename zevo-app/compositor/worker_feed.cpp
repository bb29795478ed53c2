/*
 * Answers the compositor's requests for pictures and masks by passing them to the scene's workers,
 * the camera slot and the camera's segmenter. It keeps no frames of its own, so each call asks the
 * source again.
 */
#include "zevo-app/compositor/worker_feed.hpp"

#include "zevo-app/capture/slots.hpp"
#include "zevo-app/compositor/source_workers.hpp"
#include "zevo-app/segment/segmenter.hpp"

namespace zevo::publisher {

// Stores a reference and two plain pointers, so all that they refer to must outlive the feed.
WorkerFeed::WorkerFeed(const screen::SourceWorkers& workers, const CameraFrameSlot* camera,
                       const segment::SegmenterHandle* camera_segmenter)
    : workers_(workers), camera_(camera), camera_segmenter_(camera_segmenter) {}

SharedImage WorkerFeed::screen_frame(const std::optional<std::string>& device, bool cursor) const {
    return workers_.screen_frame(device, cursor);
}

SharedImage WorkerFeed::window_frame(const std::string& title, const std::string& exe) const {
    return workers_.window_frame(title, exe);
}

SharedImage WorkerFeed::web_frame(const cdp::WebKey& key) const {
    return workers_.web_frame(key);
}

SharedImage WorkerFeed::video_frame(const std::string& path) const {
    return workers_.video_frame(path);
}

SharedImage WorkerFeed::slide_image(const std::string& path, std::size_t slide) const {
    return workers_.slide_image(path, slide);
}

bool WorkerFeed::has_images() const {
    return !workers_.images.empty();
}

SharedImage WorkerFeed::image(const std::string& path) const {
    return workers_.image(path);
}

SharedMask WorkerFeed::video_mask(const std::string& path) const {
    // A lookup with find adds no entry for an unknown path. A path without a segmenter, or with an
    // empty one, has no mask.
    const auto it = workers_.segmenters.find(path);
    if (it == workers_.segmenters.end() || !it->second)
        return nullptr;
    return it->second->latest_mask();
}

SharedImage WorkerFeed::camera_frame() const {
    // Without a camera slot the answer is null, the same as for a missing picture.
    return camera_ ? camera_->read() : nullptr;
}

SharedMask WorkerFeed::camera_mask() const {
    return camera_segmenter_ ? camera_segmenter_->latest_mask() : nullptr;
}

std::optional<PersonBox> WorkerFeed::camera_person_box() const {
    // The mask and the box are fetched by separate calls, and both are absent without a segmenter.
    return camera_segmenter_ ? camera_segmenter_->person_box() : std::nullopt;
}

} // namespace zevo::publisher
