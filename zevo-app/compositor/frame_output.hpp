// What the render thread hands each finished picture to: the frame file, the
// stream, the recording and the preview. The picture is converted to I420
// once per tick and every output gets that same buffer; outputs that live
// above the compositor (recorder, stream) plug in through this interface.
#pragma once

#include "zevo-core/image.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zevo {

// An I420 picture that may be kept after the tick (by an encoder's queue, say);
// never written again while anyone holds it.
using SharedI420 = std::shared_ptr<const std::vector<std::uint8_t>>;

struct OutputFrame {
    const RgbaImage& picture; // the composed picture, as on air
    SharedI420 i420;          // `picture` in I420, never null
    // `picture` mirrored, in I420, when the frame file is to be mirrored;
    // empty otherwise.
    std::span<const std::uint8_t> mirrored_i420;
    std::chrono::steady_clock::time_point at; // when the tick composed it
    // `picture` itself, never written again while anyone holds it; null when
    // the picture is not shared (an output that keeps it must copy it).
    std::shared_ptr<const RgbaImage> shared_picture;
    // The picture is the last tick's again, pixel for pixel (a still scene):
    // an output that keeps the newest picture may keep the one it has.
    bool repeated = false;
};

class FrameOutput {
public:
    virtual ~FrameOutput() = default;
    // Called on the render thread once a tick; must never block for long.
    virtual void take(const OutputFrame& frame) = 0;
};

} // namespace zevo
