// What a composed tick read from the scene's workers, kept with each answer:
// asked again of the next tick's workers, the same answers (the very same
// pictures and masks) mean that the tick would compose from the same
// pictures. Each answer is held, so that no newer picture can take its
// address meanwhile.
#pragma once

#include "zevo-app/compositor/source_feed.hpp"

#include <functional>
#include <vector>

namespace zevo::publisher {

class FeedReads {
public:
    void clear() { reads_.clear(); }
    // Whether every read noted gives the same answer from `feed`.
    bool same_from(const SourceFeed& feed) const;

private:
    friend class RecordingFeed;
    std::vector<std::function<bool(const SourceFeed&)>> reads_;
};

// Answers from `feed` and notes every read into `reads`; both must outlive it.
class RecordingFeed final : public SourceFeed {
public:
    RecordingFeed(const SourceFeed& feed, FeedReads& reads) : feed_(feed), reads_(reads) {}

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
    const SourceFeed& feed_;
    FeedReads& reads_;
};

} // namespace zevo::publisher
