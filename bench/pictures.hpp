// Pictures the pixel benchmarks draw with.
#pragma once

#include "zevo-core/image.hpp"

#include <cstdint>

namespace zevo::bench {

// A w x h picture whose colour runs with x and y, all at one alpha.
inline RgbaImage gradient(std::uint32_t w, std::uint32_t h, std::uint8_t alpha) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint8_t* p = img.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x + y);
            p[3] = alpha;
        }
    }
    return img;
}

} // namespace zevo::bench
