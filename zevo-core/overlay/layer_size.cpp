/*
 * Works out a picture's pixel size from the canvas width and a scale, the width first and the
 * height from it.
 */
#include "zevo-core/overlay/layer_size.hpp"

#include "zevo-core/overlay/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::overlay {

std::pair<std::uint32_t, std::uint32_t> scaled_layer_size(std::uint32_t canvas_width,
                                                          std::uint32_t picture_width,
                                                          std::uint32_t picture_height, float scale) {
    // std::max(NaN, 0.01) keeps NaN; a NaN scale counts as the smallest.
    const float s = scale > 0.01f ? scale : 0.01f;
    const float w = std::max(std::round(static_cast<float>(canvas_width) * s), 1.0f);
    const std::uint32_t wu = detail::saturate_u32(w);
    // Uses the rounded width, so the ratio fits the width returned: canvas 1920 at 0.25 gives 480,
    // and a 400 by 200 picture gets 480 * 200 / 400 = 240.
    const float h = std::max(std::round(static_cast<float>(wu) * static_cast<float>(picture_height) /
                                        static_cast<float>(std::max<std::uint32_t>(picture_width, 1))),
                             1.0f);
    return {wu, detail::saturate_u32(h)};
}

} // namespace zevo::overlay
