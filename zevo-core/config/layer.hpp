// Where and how a picture-bearing layer is drawn on the frame.
#pragma once

#include "zevo-core/overlay/anchor.hpp"

#include <cstdint>
#include <optional>

namespace zevo {

struct Placement {
    Anchor anchor = Anchor::BottomRight;
    float offset_x = 0.0f; // share of the frame width
    float offset_y = 0.0f; // share of the frame height
    bool flip_h = false;
    bool flip_v = false;
    std::uint8_t rotate = 0; // quarter turns clockwise, modulo 4

    bool operator==(const Placement&) const = default;
};

// A box on the frame in shares of its width and height.
struct LayerRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const LayerRect&) const = default;
};

enum class Fit { Fill, Contain, Stretch };

// Share of the picture cut off at each side.
struct Crop {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    bool operator==(const Crop&) const = default;
};

struct MediaStyle {
    float scale = 0.0f; // picture width as a share of the frame width (without rect)
    float opacity = 1.0f;
    std::optional<LayerRect> rect;
    Fit fit = Fit::Fill;
    Crop crop;

    bool operator==(const MediaStyle&) const = default;
};

} // namespace zevo
