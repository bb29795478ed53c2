/*
 * Turns pictures into complete HTTP answers on a worker thread and keeps the newest for reuse.
 * answer_for() returns the kept answer or leaves the picture in a single slot, where a newer
 * request replaces one not yet started. run() empties the slot, encodes without holding the lock,
 * stores the answer with a higher count and then signals the descriptor; the waiting side calls
 * consume() and asks newer_than().
 */
#include "zevo-app/remote/picture_answers.hpp"

#include "zevo-app/remote/http.hpp"
#include "zevo-app/remote/pages.hpp"
#include "zevo-app/shell/threads.hpp"

#include <cerrno>

#include <sys/eventfd.h>
#include <unistd.h>

namespace zevo::remote {

namespace {

// Compares owners rather than addresses, which still works once the held picture has expired: a
// new picture at a reused address is not mistaken for the old one.
bool same_picture(const std::weak_ptr<const RgbaImage>& held,
                  const std::shared_ptr<const RgbaImage>& picture) {
    return !held.owner_before(picture) && !picture.owner_before(held);
}

std::shared_ptr<const std::string> response(std::string_view status, std::string_view type,
                                            std::string_view body) {
    std::string bytes = response_head(status, type, body.size());
    bytes.append(body);
    return std::make_shared<const std::string>(std::move(bytes));
}

} // namespace

std::shared_ptr<const std::string> picture_answer(const RgbaImage& picture) {
    auto jpeg = encode_jpeg(picture);
    if (!jpeg)
        return response("500 Internal Server Error", "text/plain", "encode failed");
    return response("200 OK", "image/jpeg",
                    std::string_view(reinterpret_cast<const char*>(jpeg->data()), jpeg->size()));
}

PictureAnswers::PictureAnswers() : ready_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

PictureAnswers::~PictureAnswers() {
    // The wait in run() takes the stop token, so this wakes it even when no picture is wanted; an
    // encoding under way is finished first.
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
}

void PictureAnswers::consume() {
    std::uint64_t count = 0;
    // One read resets the counter however many answers were signalled. Only an interrupted read is
    // repeated; an empty counter ends the loop, since the descriptor does not block.
    while (::read(ready_.get(), &count, sizeof count) < 0 && errno == EINTR) {
    }
}

std::shared_ptr<const std::string> PictureAnswers::answer_for(const std::shared_ptr<const RgbaImage>& picture,
                                                              std::uint64_t& made) {
    {
        std::lock_guard lock(mutex_);
        if (made_answer_ && same_picture(made_picture_, picture))
            return made_answer_;
        // Read under the same lock as the test above, so no answer slips between them: with 4
        // noted here, the next answer makes the count 5 and newer_than(4) finds it.
        made = made_count_;
        // A refused start is remembered and not tried again; later requests are encoded by the
        // caller.
        if (ready_.get() >= 0 && !thread_.joinable() && !thread_refused_) {
            thread_ = threads::spawn_named("remote pictures", [this](std::stop_token stop) { run(stop); });
            thread_refused_ = !thread_.joinable();
        }
        if (thread_.joinable()) {
            if (wanted_ != picture && !same_picture(encoding_, picture)) {
                wanted_ = picture;
                wanted_changed_.notify_one();
            }
            return nullptr;
        }
    }
    // No thread to encode on: the request waits for the encoding here.
    return picture_answer(*picture);
}

std::shared_ptr<const std::string> PictureAnswers::newer_than(std::uint64_t made) const {
    std::lock_guard lock(mutex_);
    return made_count_ > made ? made_answer_ : nullptr;
}

void PictureAnswers::run(std::stop_token stop) {
    while (true) {
        std::shared_ptr<const RgbaImage> picture;
        {
            std::unique_lock lock(mutex_);
            if (!wanted_changed_.wait(lock, stop, [this] { return wanted_ != nullptr; }))
                return;
            picture = std::exchange(wanted_, nullptr);
            encoding_ = picture;
        }
        auto answer = picture_answer(*picture);
        {
            std::lock_guard lock(mutex_);
            // Picture, answer and count change under one lock and before the descriptor is
            // written, so a woken reader finds them matching.
            made_picture_ = picture;
            made_answer_ = std::move(answer);
            ++made_count_;
        }
        const std::uint64_t one = 1;
        (void)::write(ready_.get(), &one, sizeof one);
    }
}

} // namespace zevo::remote
