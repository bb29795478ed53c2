// What the render thread keeps for itself from tick to tick, besides its
// pictures: the scaler's cache, the fonts, the camera and its segmenter, the
// text recogniser, the pointer locator, the name-card trigger memory, what
// the last composed picture read of the workers, and the shared state it
// reads.
#pragma once

#include "zevo-app/capture/pointer.hpp"
#include "zevo-app/compositor/feed_reads.hpp"
#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-core/lower_third/triggers.hpp"
#include "zevo-core/overlay/scale.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace zevo::ocr {
class OcrWorker;
}

namespace zevo::publisher {

inline constexpr std::uint32_t frame_width = 1920;
inline constexpr std::uint32_t frame_height = 1080;

struct RenderState {
    std::shared_ptr<CameraFrameSlot> camera;
    std::shared_ptr<PublisherShared> shared;
    scale::ResizeCache resize;
    FontCache fonts;                                            // emptied when a scene is handed over
    std::unique_ptr<segment::SegmenterHandle> camera_segmenter; // null when none could start
    std::unique_ptr<ocr::OcrWorker> ocr;                        // null when none could start
    // Where the pointer is, asked only on ticks whose scene shows the halo.
    // Null: a connection of the thread's own to the X server, opened then.
    std::function<std::optional<capture::PointerMonitor>()> locate_pointer;
    std::unique_ptr<capture::PointerLocator> pointer;
    LowerThirdTriggers triggers;
    std::optional<std::uint64_t> last_fingerprint;
    std::uint64_t tick = 0; // frame-file writes so far
    // What the last composed picture read of the workers.
    FeedReads reads;

    RenderState();
    ~RenderState();
    RenderState(RenderState&&) noexcept;
    RenderState& operator=(RenderState&&) noexcept;
};

} // namespace zevo::publisher
