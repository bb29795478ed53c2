// What the render thread keeps for itself from tick to tick, besides its
// pictures: the scaler's cache, the camera and its segmenter, the text
// recogniser, the name-card trigger memory and the shared state it reads.
#pragma once

#include "zevo-app/publisher_shared.hpp"
#include "zevo-core/lower_third/triggers.hpp"
#include "zevo-core/scale.hpp"

#include <cstdint>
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
    std::unique_ptr<segment::SegmenterHandle> camera_segmenter; // null when none could start
    std::unique_ptr<ocr::OcrWorker> ocr;                        // null when none could start
    LowerThirdTriggers triggers;
    std::optional<std::uint64_t> last_fingerprint;
    std::uint64_t tick = 0; // frame-file writes so far

    RenderState();
    ~RenderState();
    RenderState(RenderState&&) noexcept;
    RenderState& operator=(RenderState&&) noexcept;
};

} // namespace zevo::publisher
