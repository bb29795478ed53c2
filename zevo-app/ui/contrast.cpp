#include "zevo-app/ui/contrast.hpp"

#include "zevo-app/ui/theme.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::contrast {

namespace {

float linear(std::uint8_t byte) {
    const float c = static_cast<float>(byte) / 255.0f;
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(theme::Color32 c) {
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

std::uint8_t blend_channel(std::uint8_t p, std::uint8_t f, float t) {
    const float value = static_cast<float>(p) + (static_cast<float>(f) - static_cast<float>(p)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

} // namespace

float contrast_ratio(theme::Color32 a, theme::Color32 b) {
    const float la = luminance(a);
    const float lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

theme::Color32 readable_colour(theme::Color32 preferred, theme::Color32 fallback, theme::Color32 background,
                               float min_ratio) {
    if (contrast_ratio(preferred, background) >= min_ratio)
        return preferred;
    for (int i = 1; i <= 32; ++i) {
        const float t = static_cast<float>(i) * 0.03125f;
        const theme::Color32 blend{blend_channel(preferred.r, fallback.r, t),
                                   blend_channel(preferred.g, fallback.g, t),
                                   blend_channel(preferred.b, fallback.b, t), 255};
        if (contrast_ratio(blend, background) >= min_ratio)
            return blend;
    }
    return fallback;
}

} // namespace zevo::contrast
