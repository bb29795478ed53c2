/*
 * Passes finished pictures to the frame file, the recorder and the preview, and supplies reusable
 * buffers. Both pools rest on take_free, which reads a use count of 1 as "only the pool holds it".
 * Users therefore give an item back simply by dropping their pointer, with no call to the pool.
 */
#include "zevo-app/compositor/frame_outputs.hpp"

#include "zevo-core/log.hpp"
#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/watermark/i420.hpp"

#include <algorithm>
#include <mutex>
#include <utility>

namespace zevo::publisher {

namespace {

// A kept item only the pool holds, made fit by `refit`; else a new one from
// `make`, kept while the pool has room.
template <class T, class Refit, class Make>
std::shared_ptr<T> take_free(std::vector<std::shared_ptr<T>>& kept, std::size_t room, Refit refit,
                             Make make) {
    for (const auto& own : kept) {
        // Only the pool holds it, and nobody can take it again; the fence
        // orders the last reads of whoever let it go before the writing.
        if (own.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
            refit(*own);
            // The returned copy raises the count to 2, so the next call passes over this item
            // while it is in use.
            return own;
        }
    }
    auto made = std::make_shared<T>(make());
    // With room for 3 and all of them held, a fourth item is still handed out, but it is freed
    // when its last holder lets go.
    if (kept.size() < room)
        kept.push_back(made);
    return made;
}

} // namespace

std::shared_ptr<std::vector<std::uint8_t>> I420Pool::take(std::size_t size) {
    return take_free(
        buffers_, kept_, [size](std::vector<std::uint8_t>& own) { own.resize(size); },
        [size] { return std::vector<std::uint8_t>(size); });
}

std::shared_ptr<RgbaImage> PicturePool::take(std::uint32_t width, std::uint32_t height) {
    return take_free(
        pictures_, kept_,
        [width, height](RgbaImage& own) {
            if (own.width != width || own.height != height)
                own = RgbaImage::make(width, height);
        },
        [width, height] { return RgbaImage::make(width, height); });
}

namespace {
void reverse_rows(const std::uint8_t* in, std::uint8_t* out, std::size_t width, std::size_t height) {
    for (std::size_t y = 0; y < height; ++y)
        std::reverse_copy(in + y * width, in + (y + 1) * width, out + y * width);
}
} // namespace

void mirror_i420(const RgbaImage& picture, std::span<const std::uint8_t> i420, std::span<std::uint8_t> out) {
    const std::size_t size = watermark::i420_size(picture.width, picture.height);
    // Buffers that are too small leave `out` untouched.
    if (i420.size() < size || out.size() < size)
        return;
    // An odd width breaks the pixel pairs: at width 5, columns 0 and 1 land on 4 and 3, which
    // belong to different pairs.
    if (picture.width % 2 != 0) {
        watermark::rgba_to_i420(overlay::mirrored_copy(picture), out);
        return;
    }
    const std::size_t w = picture.width, h = picture.height;
    // At 1280x720 the luma plane takes 921600 bytes and each chroma plane 230400, so the second
    // chroma plane starts at 1152000.
    const std::size_t chroma = (w / 2) * (h / 2);
    reverse_rows(i420.data(), out.data(), w, h);
    reverse_rows(i420.data() + w * h, out.data() + w * h, w / 2, h / 2);
    reverse_rows(i420.data() + w * h + chroma, out.data() + w * h + chroma, w / 2, h / 2);
}

void FrameFileOutput::take(const OutputFrame& frame) {
    const std::span<const std::uint8_t> picture =
        frame.mirrored_i420.empty() ? std::span<const std::uint8_t>(*frame.i420) : frame.mirrored_i420;
    file_->write_i420(picture, frame.picture.width, frame.picture.height);
}

void RecorderSlotOutput::take(const OutputFrame& frame) {
    PublisherShared& shared = *shared_;
    // Held through the write, so that nobody else taking this lock can replace the recorder
    // meanwhile.
    std::lock_guard lock(shared.recorder_lock);
    if (!shared.recorder)
        return;
    auto written = shared.recorder->write_video(frame);
    if (written)
        return;
    shared.recorder.reset();
    // Logged before the error text is moved into the notice below.
    log::write("record", "stopped itself mid-recording: " + written.error());
    // Taken while recorder_lock is held; code that needs both must lock in this order to avoid a
    // deadlock.
    std::lock_guard notice(shared.record_notice_lock);
    shared.record_notice = std::move(written.error());
}

void PreviewOutput::take(const OutputFrame& frame) {
    // The slot keeps its picture, so that its readers see no new one.
    if (frame.repeated && published_)
        return;
    published_ = true;
    if (frame.shared_picture) {
        slot_->publish(frame.shared_picture);
        return;
    }
    std::shared_ptr<RgbaImage> picture = pictures_.take(frame.picture.width, frame.picture.height);
    *picture = frame.picture;
    slot_->publish(std::move(picture));
}

} // namespace zevo::publisher
