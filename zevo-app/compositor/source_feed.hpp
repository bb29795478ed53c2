// What the compositor reads from the running workers of the scene on air:
// the newest picture of each capture, decoder, page, deck and decoded file,
// the camera's frame and what its segmenter found. The program reads its
// worker set through this; tests hand in fixed pictures.
#pragma once

#include "zevo-app/capture/web.hpp"
#include "zevo-app/segment/mask.hpp"
#include "zevo-core/image.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace zevo::publisher {

class SourceFeed {
public:
    virtual ~SourceFeed() = default;

    virtual SharedImage screen_frame(const std::optional<std::string>& device, bool cursor) const = 0;
    virtual SharedImage window_frame(const std::string& title, const std::string& exe) const = 0;
    virtual SharedImage web_frame(const cdp::WebKey& key) const = 0;
    virtual SharedImage video_frame(const std::string& path) const = 0;
    virtual SharedImage slide_image(const std::string& path, std::size_t slide) const = 0;
    // Whether any picture file is kept at all, and the one decoded for a path
    // (null when the path is not kept or did not decode).
    virtual bool has_images() const = 0;
    virtual SharedImage image(const std::string& path) const = 0;
    // The newest mask of the segmenter that runs on that video, if any.
    virtual SharedMask video_mask(const std::string& path) const = 0;

    // A copy of the camera's newest frame; null before the first one.
    virtual SharedImage camera_frame() const = 0;
    virtual SharedMask camera_mask() const = 0;
    virtual std::optional<PersonBox> camera_person_box() const = 0;
};

} // namespace zevo::publisher
