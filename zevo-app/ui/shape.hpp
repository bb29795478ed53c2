// The strokes and shadows of painted shapes.
#pragma once

#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/geometry.hpp"

namespace zevo::ui {

struct Stroke {
    float width = 0.0f;
    Color32 color;
    constexpr bool operator==(const Stroke&) const = default;
    constexpr bool is_empty() const { return width <= 0.0f || color.a == 0; }
};

// A soft drop shadow under a rectangle: moved by `offset`, grown by
// `spread`, feathered over `blur` points.
struct Shadow {
    Vec2 offset;
    float blur = 0.0f;
    float spread = 0.0f;
    Color32 color; // premultiplied
    constexpr bool operator==(const Shadow&) const = default;
    constexpr bool is_empty() const { return color.a == 0; }
};

} // namespace zevo::ui
