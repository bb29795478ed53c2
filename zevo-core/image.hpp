// The picture type of the whole drawing pipeline: 8-bit RGBA with straight
// (not premultiplied) alpha, row-major, pixel (x, y) at byte (y * width + x) * 4,
// x to the right and y downwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zevo {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes

    // A fully transparent picture of the given size.
    static RgbaImage make(std::uint32_t width, std::uint32_t height) {
        return RgbaImage{width, height, std::vector<std::uint8_t>(byte_size(width, height), 0)};
    }

    static std::size_t byte_size(std::uint32_t width, std::uint32_t height) {
        return static_cast<std::size_t>(width) * height * 4;
    }

    std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    const std::uint8_t* pixel(std::uint32_t x, std::uint32_t y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }

    bool operator==(const RgbaImage&) const = default;
};

// Pictures shared between threads are never changed after they are published.
using SharedImage = std::shared_ptr<const RgbaImage>;

} // namespace zevo
