/*
 * Derives adjusted copies of the text and halo styles, leaving the stored record unchanged.
 */
#include "zevo-core/overlay/style.hpp"

#include "zevo-core/overlay/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace zevo {

TextStyle TextStyle::scaled(float factor) const {
    TextStyle out = *this;
    out.size_px = size_px * factor;
    // Padding 8 at factor 1.5 becomes 12.
    out.padding = overlay::detail::saturate_u32(std::round(static_cast<float>(padding) * factor));
    return out;
}

PointerHalo PointerHalo::clamped() const {
    PointerHalo out = *this;
    out.radius = std::clamp(radius, 0.005f, 0.35f);
    out.opacity = std::clamp(opacity, 0.0f, 1.0f);
    return out;
}

std::pair<float, float> PointerHalo::radius_px(std::uint32_t frame_height) const {
    // Clamps first: a 720-line frame at 0.05 gives 36 pixels, while 100 lines at 0.005 give 0.5,
    // raised to 1.
    float share = clamped().radius;
    return {std::max(static_cast<float>(frame_height) * share, 1.0f), share};
}

} // namespace zevo
