// Colour arithmetic of the toolkit layer. Colours are premultiplied
// `theme::Color32` everywhere; only the painter turns them into the straight
// alpha the renderer blends.
#pragma once

#include "zevo-app/ui/theme.hpp"

#include <cstdint>

namespace zevo::ui {

using theme::Color32;

// The premultiplied colour of an sRGB colour with a separate alpha,
// multiplied in linear light: sRGB to linear, times alpha, back to sRGB,
// rounded.
Color32 from_unmultiplied_linear(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// All four channels times `factor`: trunc(c * factor + 0.5), clamped to 255.
Color32 scaled(Color32 c, float factor);

inline constexpr Color32 white{255, 255, 255, 255};
inline constexpr Color32 black{0, 0, 0, 255};
inline constexpr Color32 transparent{0, 0, 0, 0};

} // namespace zevo::ui
