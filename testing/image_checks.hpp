// Test support: where on a picture something was drawn.
#pragma once

#include "zevo-core/image.hpp"

#include <array>
#include <cstdint>

namespace zevo::testing {

using Pixel = std::array<std::uint8_t, 4>;

// A picture of one colour.
inline RgbaImage solid_image(std::uint32_t w, std::uint32_t h, Pixel p) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = p[i % 4];
    return img;
}

inline Pixel pixel_at(const RgbaImage& img, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

struct Box {
    std::int64_t x0 = -1, y0 = -1, x1 = -1, y1 = -1; // inclusive; -1 when nothing is painted
};

// The bounding box of the pixels whose red differs from 0.
inline Box painted(const RgbaImage& img) {
    Box b;
    for (std::uint32_t y = 0; y < img.height; ++y) {
        for (std::uint32_t x = 0; x < img.width; ++x) {
            if (img.pixel(x, y)[0] == 0)
                continue;
            if (b.x0 < 0 || x < b.x0)
                b.x0 = x;
            if (b.y0 < 0 || y < b.y0)
                b.y0 = y;
            if (x > b.x1)
                b.x1 = x;
            if (y > b.y1)
                b.y1 = y;
        }
    }
    return b;
}

} // namespace zevo::testing
