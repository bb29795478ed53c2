// Boxes in pixels, as the geometry of layers and pictures gives them.
#pragma once

#include <cstdint>

namespace zevo {

// A box on the frame; it may start left of or above the frame.
struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const PixelRect&) const = default;
};

// A part of a picture; it lies inside the picture.
struct PictureRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const PictureRect&) const = default;
};

// Where a picture is drawn: the corner may lie off the canvas, the size is
// never negative.
struct DrawRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const DrawRect&) const = default;
};

} // namespace zevo
