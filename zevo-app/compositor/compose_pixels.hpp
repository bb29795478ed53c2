// Whole-picture steps the compositor shares: flat fills, cutting, flipping
// in place, copying a picture over the canvas, and the contained draw that
// shows a whole picture as large as fits on a bar colour.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/scale.hpp"
#include "zevo-core/pixel_rect.hpp"

#include <cstdint>

namespace zevo::publisher {

// Every pixel becomes the colour with alpha 255.
void fill_opaque(RgbaImage& canvas, Rgb colour);

void flip_horizontal(RgbaImage& picture);
void flip_vertical(RgbaImage& picture);

// Replaces the canvas pixels under the picture placed at (x, y); parts
// outside the canvas are left out.
void copy_into(RgbaImage& canvas, const RgbaImage& picture, std::int64_t x, std::int64_t y);

// Where a contained picture lands on a canvas.
struct ContainedRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 1;
    std::uint32_t height = 1;

    bool operator==(const ContainedRect&) const = default;
};

// The largest size with the picture's proportions that fits the canvas
// (each side at least 1), centred with the halves rounded down.
ContainedRect contained_rect(std::uint32_t canvas_width, std::uint32_t canvas_height,
                             std::uint32_t picture_width, std::uint32_t picture_height);

// Fills the canvas with the bar colour, then copies the picture over it
// scaled by contained_rect (bilinear, through the resize cache).
void draw_contained(RgbaImage& canvas, const SharedImage& picture, Rgb bars, scale::ResizeCache& cache);
// The same for a part of the picture (clamped to it); the cache keeps the
// cut-out, so a still picture with a crop is not cut again every frame.
void draw_contained(RgbaImage& canvas, const SharedImage& picture, PictureRect part, Rgb bars,
                    scale::ResizeCache& cache);

} // namespace zevo::publisher
