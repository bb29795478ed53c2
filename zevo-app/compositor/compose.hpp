// One composed tick of the render thread, in the order the picture is
// built: the scene's own picture (or the blank and countdown backdrops),
// then its layers, the playing name card and the border. Everything reads
// the tick's scene snapshot, the tick's inputs and the render thread's own
// state; only the shared locks named below are taken.
#pragma once

#include "zevo-app/compositor/compose_layers.hpp"
#include "zevo-app/compositor/render_state.hpp"
#include "zevo-app/compositor/tick_inputs.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::publisher {

// Switches the camera segmenter on or off for the scene and publishes its
// error (`blur_error`), then draws the slots with their own transitions
// (`box_transitions`) or the main source, the pointer halo and the main
// source's flips.
void compose_scene(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state,
                   const TickInputs& tick);

// The blank screen, or the countdown screen with its own backdrop or the
// blank one.
void compose_backdrop(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state, bool countdown);

// The layers visible in a tick of that kind, then the playing name card
// (drawn under the `lower_third` lock and ended there once its time is
// over), then the border.
void draw_overlays(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state, TickKind kind,
                   const TickInputs& tick);

} // namespace zevo::publisher
