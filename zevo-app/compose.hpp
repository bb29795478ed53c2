// Drawing the scene's own picture into the output canvas: the main source
// by its kind, fitted whole over a letterbox colour, or opaque black when
// the scene has none; and the plain backdrops of the blank and countdown
// screens.
#pragma once

#include "zevo-app/render_state.hpp"
#include "zevo-core/color.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/image.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo::publisher {

// How one library entry is drawn over the whole canvas.
struct FullFrameContext {
    Crop crop;
    std::uint8_t rotate = 0; // quarter turns; only the lowest two bits count
    RgbaImage& canvas;
    Rgb letterbox;
    scale::ResizeCache& resize;
};

void fill_opaque(RgbaImage& canvas, Rgb colour);

// The picture cropped, turned and fitted whole into the canvas over the
// letterbox colour; no picture leaves the letterbox colour alone.
void draw_full_frame(const FullFrameContext& context, const SharedImage& picture);

// The blank or countdown screen: the colour, and in image mode the stored
// picture fitted whole over it.
void draw_backdrop(RgbaImage& canvas, bool image_mode, Rgb colour,
                   const std::optional<std::string>& image_path, const screen::SourceWorkers& workers,
                   scale::ResizeCache& resize);

// The scene's main picture with the entry's flips.
void compose_scene(RgbaImage& canvas, const SceneRuntime& snapshot, RenderState& state);

} // namespace zevo::publisher
