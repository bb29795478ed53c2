// The compositor's own frame outputs (the frame file, the preview slot and
// the recorder slot of the shared state), the pool the tick's I420 pictures
// are written into, and the mirroring of an I420 picture.
#pragma once

#include "zevo-app/compositor/frame_output.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-base/sync/latest.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/shared_frame.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zevo::publisher {

// Buffers of one size, handed out again once nobody else holds them, so that
// no tick allocates while the outputs keep up. Only the owner's thread calls it.
class I420Pool {
public:
    explicit I420Pool(std::size_t kept) : kept_(kept) {}
    // A buffer of `size` bytes that nobody else holds; its bytes are stale.
    std::shared_ptr<std::vector<std::uint8_t>> take(std::size_t size);
    std::size_t buffers() const { return buffers_.size(); }

private:
    std::size_t kept_;
    std::vector<std::shared_ptr<std::vector<std::uint8_t>>> buffers_;
};

// The render thread's RGBA pictures, handed out again once nobody else
// holds them: the tick composes into one, and the preview publishes that same
// picture instead of a copy of it. Only the owner's thread calls it.
class PicturePool {
public:
    explicit PicturePool(std::size_t kept) : kept_(kept) {}
    // A picture of the size that nobody else holds; its pixels are stale.
    std::shared_ptr<RgbaImage> take(std::uint32_t width, std::uint32_t height);
    std::size_t pictures() const { return pictures_.size(); }

private:
    std::size_t kept_;
    std::vector<std::shared_ptr<RgbaImage>> pictures_;
};

// Writes the I420 picture of the mirrored `picture` into `out` (i420_size
// bytes), from its unmirrored I420 `i420`: each 2x2 chroma block of an even
// width maps onto a whole block, so the planes are only reversed row by row.
// An odd width is converted again from the mirrored picture.
void mirror_i420(const RgbaImage& picture, std::span<const std::uint8_t> i420, std::span<std::uint8_t> out);

// The frame file: the mirrored picture when there is one.
class FrameFileOutput final : public FrameOutput {
public:
    explicit FrameFileOutput(std::shared_ptr<SharedFrame> file) : file_(std::move(file)) {}
    void take(const OutputFrame& frame) override;

private:
    std::shared_ptr<SharedFrame> file_;
};

// The recording in the shared state's recorder slot, if one runs; a
// recording that fails is dropped with the shared record notice.
class RecorderSlotOutput final : public FrameOutput {
public:
    explicit RecorderSlotOutput(std::shared_ptr<PublisherShared> shared) : shared_(std::move(shared)) {}
    void take(const OutputFrame& frame) override;

private:
    std::shared_ptr<PublisherShared> shared_;
};

// The newest composed picture for the UI and the remote server: the frame's
// own shared picture when it has one, else a copy into a picture it made,
// written again once neither the slot nor any reader holds it. A repeated
// picture publishes nothing: readers that follow the slot's numbers upload,
// draw or encode nothing new while the output stands still.
class PreviewOutput final : public FrameOutput {
public:
    explicit PreviewOutput(std::shared_ptr<Latest<RgbaImage>> slot) : slot_(std::move(slot)), pictures_(3) {}
    void take(const OutputFrame& frame) override;

private:
    std::shared_ptr<Latest<RgbaImage>> slot_;
    PicturePool pictures_; // one in the slot, one just replaced, one a reader still holds
    bool published_ = false;
};

} // namespace zevo::publisher
