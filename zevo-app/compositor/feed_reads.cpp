/*
 * Answers feed reads while keeping each one in a form that can be asked again. Every RecordingFeed
 * method wraps its call in a lambda, and noted runs it on the real feed, stores it with its answer
 * in FeedReads and passes the answer on. same_from later runs the stored reads against another
 * feed, which works because the lambdas take the feed as a parameter instead of capturing it.
 */
#include "zevo-app/compositor/feed_reads.hpp"

#include <algorithm>
#include <utility>

namespace zevo::publisher {

bool FeedReads::same_from(const SourceFeed& feed) const {
    // Stops at the first answer that differs. With no reads noted, as after clear(), the result is
    // true.
    return std::ranges::all_of(reads_, [&](const auto& read) { return read(feed); });
}

namespace {

// Notes the read `ask` and what it gave.
template <typename Answer, typename Ask>
Answer noted(std::vector<std::function<bool(const SourceFeed&)>>& reads, const SourceFeed& feed, Ask ask) {
    Answer answer = ask(feed);
    // `ask` is moved only after it has answered above. Repeated reads are not merged: the same
    // question asked twice is stored and checked twice.
    reads.push_back([ask = std::move(ask), answer](const SourceFeed& again) { return ask(again) == answer; });
    return answer;
}

} // namespace

SharedImage RecordingFeed::screen_frame(const std::optional<std::string>& device, bool cursor) const {
    // The arguments are captured by value, because the caller's strings may be gone when same_from
    // asks again. Appending works in a const method since reads_ is a reference, whose target does
    // not become const.
    return noted<SharedImage>(reads_.reads_, feed_, [device, cursor](const SourceFeed& feed) {
        return feed.screen_frame(device, cursor);
    });
}

SharedImage RecordingFeed::window_frame(const std::string& title, const std::string& exe) const {
    return noted<SharedImage>(reads_.reads_, feed_,
                              [title, exe](const SourceFeed& feed) { return feed.window_frame(title, exe); });
}

SharedImage RecordingFeed::web_frame(const cdp::WebKey& key) const {
    return noted<SharedImage>(reads_.reads_, feed_,
                              [key](const SourceFeed& feed) { return feed.web_frame(key); });
}

SharedImage RecordingFeed::video_frame(const std::string& path) const {
    return noted<SharedImage>(reads_.reads_, feed_,
                              [path](const SourceFeed& feed) { return feed.video_frame(path); });
}

SharedImage RecordingFeed::slide_image(const std::string& path, std::size_t slide) const {
    return noted<SharedImage>(reads_.reads_, feed_, [path, slide](const SourceFeed& feed) {
        return feed.slide_image(path, slide);
    });
}

bool RecordingFeed::has_images() const {
    return noted<bool>(reads_.reads_, feed_, [](const SourceFeed& feed) { return feed.has_images(); });
}

SharedImage RecordingFeed::image(const std::string& path) const {
    return noted<SharedImage>(reads_.reads_, feed_,
                              [path](const SourceFeed& feed) { return feed.image(path); });
}

SharedMask RecordingFeed::video_mask(const std::string& path) const {
    return noted<SharedMask>(reads_.reads_, feed_,
                             [path](const SourceFeed& feed) { return feed.video_mask(path); });
}

SharedImage RecordingFeed::camera_frame() const {
    return noted<SharedImage>(reads_.reads_, feed_,
                              [](const SourceFeed& feed) { return feed.camera_frame(); });
}

SharedMask RecordingFeed::camera_mask() const {
    return noted<SharedMask>(reads_.reads_, feed_, [](const SourceFeed& feed) { return feed.camera_mask(); });
}

std::optional<PersonBox> RecordingFeed::camera_person_box() const {
    // Compared as optionals: two empty answers match, and an empty one differs from any box.
    return noted<std::optional<PersonBox>>(reads_.reads_, feed_,
                                           [](const SourceFeed& feed) { return feed.camera_person_box(); });
}

} // namespace zevo::publisher
