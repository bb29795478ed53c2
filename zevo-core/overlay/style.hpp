// Look of overlay text and of the glow that follows the mouse pointer.
// Default member values are those of a new record.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/overlay/anchor.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zevo {

enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    std::optional<std::string> font_path; // none: the system fallback chain
    float size_px = 32.0f;                // pixels of a 720-line picture
    Rgb color{255, 255, 255};
    Anchor anchor = Anchor::BottomLeft;
    float offset_x = 0.0f; // share of the frame width
    float offset_y = 0.0f; // share of the frame height
    bool background = true;
    Rgb background_color{0, 0, 0};
    float background_opacity = 0.5f;
    std::uint32_t padding = 8;
    TextAlign align = TextAlign::Left;
    float line_height = 1.15f; // drawn within 0.6..3.0

    // Copy with the size multiplied by factor and the padding rounded to it.
    TextStyle scaled(float factor) const;

    bool operator==(const TextStyle&) const = default;
};

struct PointerHalo {
    bool enabled = false;
    float radius = 0.05f; // share of the frame height, used within 0.005..0.35
    Rgb color{255, 193, 7};
    float opacity = 0.55f; // at the centre, used within 0..1

    PointerHalo clamped() const;
    // (radius in pixels, at least 1; clamped radius share)
    std::pair<float, float> radius_px(std::uint32_t frame_height) const;

    bool operator==(const PointerHalo&) const = default;
};

} // namespace zevo
