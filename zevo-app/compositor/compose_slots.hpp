// Split screens: the backdrop, then each slot in order with its source
// fitted into its rectangle and cut to its shape, its own transition, and
// its captions above and below.
#pragma once

#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/source_feed.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/config/split_screen.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/scale.hpp"
#include "zevo-core/pixel_rect.hpp"
#include "zevo-core/transition/transition.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zevo::publisher {

// Blends the transition recorded for slot `index`, if any, over the slot's
// rectangle right after its content is drawn.
using SlotTransitionStep = std::function<void(RgbaImage& canvas, std::size_t index, const PixelRect& rect)>;

struct SlotInputs {
    const SourceLibrary& library;
    const SourceFeed& feed;
    FontCache& fonts;
    scale::ResizeCache& cache;
    SlotTransitionStep transition; // null: no slot transitions
    RenderSettings settings;
};

void draw_slots(RgbaImage& canvas, const SplitScreen& layout, SlotInputs& in);

// The slot's rectangle on the canvas (clamped, rounded, each side at least 1).
PixelRect slot_rect(const Slot& slot, std::uint32_t canvas_width, std::uint32_t canvas_height);

void draw_slot_content(RgbaImage& canvas, const Slot& slot, const PixelRect& rect, SlotInputs& in);

// The caption's distance from its slot: the share of the frame height
// limited to 0..0.5 (not a number gives 0), rounded.
std::int32_t caption_gap_px(float gap, std::uint32_t canvas_height);

void draw_caption(RgbaImage& canvas, const Caption& caption, const PixelRect& rect, bool above,
                  FontCache& fonts);

// Whether a slot transition can no longer be blended: the slot reaches
// past the canvas, its picture no longer has the size of the old one, or
// its time is up.
bool slot_transition_over(const PixelRect& rect, std::uint32_t canvas_width, std::uint32_t canvas_height,
                          const RgbaImage& from, float progress);

// Replaces the slot's pixels by the blend from `from` to what the slot now
// shows. The rectangle must lie inside the canvas with the size of `from`.
void blend_slot_transition(RgbaImage& canvas, const PixelRect& rect, const RgbaImage& from,
                           const Transition& transition, float progress, const RgbaImage* logo);

} // namespace zevo::publisher
