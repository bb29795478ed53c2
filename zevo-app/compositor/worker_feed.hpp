// The compositor's view of the scene on air: the pictures of its running
// workers, the camera's newest frame and what the camera's segmenter found.
// It only reads; the workers, the camera slot and the segmenter stay owned
// by the scene snapshot and the render thread.
#pragma once

#include "zevo-app/compositor/source_feed.hpp"

namespace zevo {
class CameraFrameSlot;
}
namespace zevo::screen {
struct SourceWorkers;
}
namespace zevo::segment {
class SegmenterHandle;
}

namespace zevo::publisher {

class WorkerFeed final : public SourceFeed {
public:
    // `camera` and `camera_segmenter` may be null: no camera frame, no mask,
    // no person box.
    WorkerFeed(const screen::SourceWorkers& workers, const CameraFrameSlot* camera,
               const segment::SegmenterHandle* camera_segmenter);
    // The feed only refers to the set: it must outlive the feed.
    WorkerFeed(screen::SourceWorkers&&, const CameraFrameSlot*, const segment::SegmenterHandle*) = delete;

    SharedImage screen_frame(const std::optional<std::string>& device, bool cursor) const override;
    SharedImage window_frame(const std::string& title, const std::string& exe) const override;
    SharedImage web_frame(const cdp::WebKey& key) const override;
    SharedImage video_frame(const std::string& path) const override;
    SharedImage slide_image(const std::string& path, std::size_t slide) const override;
    bool has_images() const override;
    SharedImage image(const std::string& path) const override;
    SharedMask video_mask(const std::string& path) const override;

    SharedImage camera_frame() const override;
    SharedMask camera_mask() const override;
    std::optional<PersonBox> camera_person_box() const override;

private:
    const screen::SourceWorkers& workers_;
    const CameraFrameSlot* camera_;
    const segment::SegmenterHandle* camera_segmenter_;
};

} // namespace zevo::publisher
