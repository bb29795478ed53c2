/*
 * Premultiplies sRGB colours in linear light and scales colours that are already premultiplied.
 */
#include "zevo-app/ui/color.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::ui {

namespace {

// The sRGB transfer curve and its inverse, on 0..1.
double srgb_to_linear(double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double linear_to_srgb(double v) {
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
}

std::uint8_t to_byte(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Color32 from_unmultiplied_linear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const double alpha = a / 255.0;
    const auto channel = [alpha](std::uint8_t c) {
        // Multiplying in linear light keeps more of the stored value than scaling the byte would:
        // 255 at alpha 128 becomes 188, not 128.
        return to_byte(linear_to_srgb(srgb_to_linear(c / 255.0) * alpha) * 255.0);
    };
    return {channel(r), channel(g), channel(b), a};
}

Color32 scaled(Color32 c, float factor) {
    const auto channel = [factor](std::uint8_t v) {
        // Adding a half before truncating rounds positive values to the nearest byte, so 255 at
        // factor 0.5 is 128. A negative factor ends at 0.
        const float value = std::trunc(static_cast<float>(v) * factor + 0.5f);
        // A NaN factor gives 0, as the comparisons below let nothing through.
        return static_cast<std::uint8_t>(value >= 255.0f ? 255.0f : value > 0.0f ? value : 0.0f);
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

} // namespace zevo::ui
