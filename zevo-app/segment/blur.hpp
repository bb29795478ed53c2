// Background blur and replacement behind the person of a segmentation mask.
// Both change the picture in place, keep its alpha, mix colours in linear
// light and leave the picture untouched when the inputs do not fit. Each
// thread keeps its work buffers from one call to the next.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"

#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace zevo::blur {

// What replaces the background: a plain colour or a picture of any size,
// scaled to cover the frame and cropped centrally.
using Background = std::variant<Rgb, SharedImage>;

// The mask (n x n values) softened just below the person threshold of the
// segmenter that made it and feathered by `feather_px` picture pixels, for a
// width x height picture.
std::vector<float> refine_mask(std::span<const float> mask, std::uint32_t n, std::uint32_t width,
                               std::uint32_t height, float feather_px, float threshold);

// `strength` and `feather` are used clamped into 0..1; `threshold` is the
// person threshold the mask was cleaned with.
void blur_background(RgbaImage& picture, std::span<const float> mask, std::uint32_t n, float strength,
                     float feather, float threshold);

void replace_background(RgbaImage& picture, std::span<const float> mask, std::uint32_t n,
                        const Background& background, float feather, float threshold);

// The centred part of a bw x bh picture with the aspect ratio width : height.
struct Rect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t w = 0;
    std::uint32_t h = 0;

    bool operator==(const Rect&) const = default;
};
Rect cover_crop(std::uint32_t bw, std::uint32_t bh, std::uint32_t width, std::uint32_t height);

// The row loops the effects use: by default the vectorised ones the
// processor has; tests pin the plain ones to check that both agree.
enum class EffectKernels { fastest, portable };
void pin_effect_kernels(EffectKernels kernels);

// The colour conversions of the mixing, built once on first use: the
// linear value of each 8-bit sRGB code, and the 8-bit sRGB code of each
// linear value i / 4095.
const std::array<float, 256>& srgb_to_linear();
const std::array<std::uint8_t, 4096>& linear_to_srgb();

} // namespace zevo::blur
