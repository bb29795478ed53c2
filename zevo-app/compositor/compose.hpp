// One composed tick of the render thread, in the order the picture is
// built: the scene's own picture (or the blank and countdown backdrops),
// then its layers, the playing name card and the border. Everything reads
// the tick's scene snapshot, the tick's inputs and the render thread's own
// state; only the shared locks named below are taken. What the composing
// reads of the workers is noted in `RenderState::reads`.
#pragma once

#include "zevo-app/compositor/compose_layers.hpp"
#include "zevo-app/compositor/render_state.hpp"
#include "zevo-app/compositor/tick_inputs.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zevo::publisher {

// What a tick's picture is made of where nothing else can change it from
// one tick to the next: the scene snapshot, the kind of tick, the settings
// and the texts of the timer, clock and temperature layers, besides the
// workers' pictures the composing read (`RenderState::reads`). Two ticks
// with equal inputs and the same pictures compose the same picture.
struct StillInputs {
    SharedScene scene;
    TickKind kind = TickKind::Scene;
    RenderSettings settings;
    std::vector<std::optional<std::string>> texts;
    bool operator==(const StillInputs&) const = default;
};

// None when the tick's picture can change by itself, whatever the inputs:
// no scene, a frozen picture, a transition of the scene or of a slot, a
// playing name card, the drawing page over the picture, the pointer halo,
// a large picture still being scaled in the background.
std::optional<StillInputs> still_inputs(const SharedScene& snapshot, const RenderState& state,
                                        const TickInputs& tick);

// Switches the camera segmenter on or off for the scene and publishes its
// error (`blur_error`).
void switch_segmenter(const SceneRuntime& snapshot, RenderState& state);

// Switches the camera segmenter as switch_segmenter, then draws the slots with their own transitions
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
