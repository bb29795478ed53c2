// The answers of /frame.jpg, made on a thread of their own so that the
// server's thread never waits for a JPEG: a request for a picture not yet
// encoded waits for the encoding without holding anyone else up, and every
// request for the same picture gets the same bytes.
#pragma once

#include "zevo-app/remote/client.hpp"
#include "zevo-core/image.hpp"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace zevo::remote {

class PictureAnswers {
public:
    // Makes its wake-up descriptor; the thread starts with the first picture
    // asked for.
    PictureAnswers();
    ~PictureAnswers(); // ends the thread
    PictureAnswers(const PictureAnswers&) = delete;
    PictureAnswers& operator=(const PictureAnswers&) = delete;

    // Readable once a new answer has been made; consume() empties it again.
    int ready_fd() const { return ready_.get(); }
    void consume();

    // The answer for `picture` when it has been made. Otherwise none: the
    // picture is encoded next, and `made` is the number of answers made so
    // far, which newer_than() compares with.
    std::shared_ptr<const std::string> answer_for(const std::shared_ptr<const RgbaImage>& picture,
                                                  std::uint64_t& made);
    // The newest answer when more than `made` answers have been made; else none.
    std::shared_ptr<const std::string> newer_than(std::uint64_t made) const;

private:
    void run(std::stop_token stop);

    Fd ready_;
    mutable std::mutex mutex_;
    std::condition_variable_any wanted_changed_;
    std::shared_ptr<const RgbaImage> wanted_; // to be encoded next
    std::weak_ptr<const RgbaImage> encoding_; // being encoded, or the last one encoded
    // The newest answer, held by its picture's identity (a weak pointer keeps
    // the identity without keeping the pixels).
    std::weak_ptr<const RgbaImage> made_picture_;
    std::shared_ptr<const std::string> made_answer_;
    std::uint64_t made_count_ = 0;
    bool thread_refused_ = false; // the system would not start the thread
    std::jthread thread_;
};

// The whole answer for a picture: the JPEG, or the encoder's failure.
std::shared_ptr<const std::string> picture_answer(const RgbaImage& picture);

} // namespace zevo::remote
