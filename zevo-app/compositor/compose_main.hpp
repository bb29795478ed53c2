// The picture of a scene tick before its layers: the split-screen slots or
// the main source (the camera with its own pipeline of crop, turn,
// background effect, smart zoom and mirror), the pointer halo, and the main
// source's flips.
#pragma once

#include "zevo-app/capture/pointer.hpp"
#include "zevo-app/compositor/compose_slots.hpp"
#include "zevo-app/compositor/render_settings.hpp"
#include "zevo-app/compositor/source_feed.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/scale.hpp"

#include <optional>

namespace zevo::publisher {

// Shows one source picture over the whole canvas: cropped, turned (not
// flipped) and contained on the entry's letterbox colour; the letterbox
// colour alone without a picture.
void draw_full_frame(RgbaImage& canvas, const NamedSource& entry, const SharedImage& picture,
                     scale::ResizeCache& cache);

// The camera as the main source, stretched to the canvas (letterboxed when
// turned a quarter), with its background effect, smart zoom and, when the
// settings mirror the output, mirrored.
void draw_camera_frame(RgbaImage& canvas, const NamedSource& entry, const CameraSource& camera,
                       const SourceFeed& feed, scale::ResizeCache& cache, const RenderSettings& settings);

// The main source by kind; opaque black when the scene has none or its id
// is not in the library. Gives the entry drawn, if any.
const NamedSource* draw_main_source(RgbaImage& canvas, const Profile& scene, const SourceLibrary& library,
                                    const SourceFeed& feed, scale::ResizeCache& cache,
                                    const RenderSettings& settings);

// Whether any camera picture of the scene needs the person segmenter: the
// main source (also under a split screen), the slots' sources and the
// enabled source layers', when that is a camera with its background effect
// or smart zoom on.
bool scene_needs_segmenter(const Profile& scene, const SourceLibrary& library);

struct ScenePictureInputs {
    const SourceLibrary& library;
    const SourceFeed& feed;
    FontCache& fonts;
    scale::ResizeCache& cache;
    std::optional<capture::PointerMonitor> pointer;
    SlotTransitionStep slot_transition; // null: no slot transitions
    RenderSettings settings;
};

// Slots or main source, then the halo, then the main source's flips.
void draw_scene_picture(RgbaImage& canvas, const Profile& scene, ScenePictureInputs& in);

} // namespace zevo::publisher
