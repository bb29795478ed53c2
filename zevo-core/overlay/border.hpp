// The frame border of a scene: a band round the picture, set in from its
// edges, with rounded corners. Sizes are pixels of a 720-line picture.
// Default member values are those of a new scene.
#pragma once

#include "zevo-core/color.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace zevo {

// "Color", like the blank screen's mode.
enum class BorderFill { Color, Video, Image };

struct BorderSettings {
    bool enabled = false;
    std::uint32_t thickness = 12; // 0 draws nothing
    std::uint32_t inset = 0;      // distance of the band's outer edge from the picture edges
    std::uint32_t corner_radius = 24;
    Rgb color{255, 255, 255}; // the fill, or the stand-in while no fill picture is loaded
    float opacity = 1.0f;     // 0 or less draws nothing; above 1 acts as 1
    BorderFill fill = BorderFill::Color;
    std::optional<std::string> video_path;
    std::optional<std::string> image_path;

    bool operator==(const BorderSettings&) const = default;
};

} // namespace zevo
