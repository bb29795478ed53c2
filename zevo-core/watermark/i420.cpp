#include "zevo-core/watermark/i420.hpp"

namespace zevo::watermark {
namespace {

// The loops below are written over plain 16-bit quantities so that the
// compiler turns them into vector code: every luma sum fits an unsigned
// 16-bit lane (at most 56,228) and every chroma sum a signed one.

// Chroma of 2x2 blocks takes its truncated averages first; the shifts are
// arithmetic, rounding towards minus infinity.
inline std::uint8_t chroma_u(int r, int g, int b) {
    return static_cast<std::uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
}
inline std::uint8_t chroma_v(int r, int g, int b) {
    return static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

inline std::uint8_t luma(const std::uint8_t* px) {
    const std::uint16_t r = px[0];
    const std::uint16_t g = px[1];
    const std::uint16_t b = px[2];
    const std::uint16_t sum = static_cast<std::uint16_t>(66 * r + 129 * g + 25 * b + 128);
    return static_cast<std::uint8_t>((sum >> 8) + 16);
}

// The simd loops are vectorised at -O2 as well (the build passes
// -fopenmp-simd for this file); without it the cheap cost model of -O2 leaves
// loops of a run-time length scalar.
void luma_row(const std::uint8_t* __restrict rgba, std::uint8_t* __restrict y, std::size_t width) {
#pragma omp simd
    for (std::size_t x = 0; x < width; ++x) {
        y[x] = luma(rgba + 4 * x);
    }
}

void chroma_row(const std::uint8_t* __restrict top, const std::uint8_t* __restrict bottom,
                std::uint8_t* __restrict u, std::uint8_t* __restrict v, std::size_t blocks) {
#pragma omp simd
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::uint8_t* a = top + 8 * i;
        const std::uint8_t* c = bottom + 8 * i;
        const std::int16_t r = static_cast<std::int16_t>((a[0] + a[4] + c[0] + c[4]) >> 2);
        const std::int16_t g = static_cast<std::int16_t>((a[1] + a[5] + c[1] + c[5]) >> 2);
        const std::int16_t b = static_cast<std::int16_t>((a[2] + a[6] + c[2] + c[6]) >> 2);
        u[i] = chroma_u(r, g, b);
        v[i] = chroma_v(r, g, b);
    }
}

} // namespace

std::size_t i420_size(std::uint32_t width, std::uint32_t height) {
    const std::size_t chroma = static_cast<std::size_t>(width / 2) * (height / 2);
    return static_cast<std::size_t>(width) * height + 2 * chroma;
}

std::vector<std::uint8_t> rgba_to_i420(const RgbaImage& frame) {
    const std::uint32_t width = frame.width;
    const std::uint32_t height = frame.height;
    std::vector<std::uint8_t> out(i420_size(width, height), 0);
    if (width == 0 || height == 0 || frame.pixels.size() < RgbaImage::byte_size(width, height)) {
        return out;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const std::uint8_t* pixels = frame.pixels.data();

    std::uint8_t* y_plane = out.data();
    for (std::uint32_t row = 0; row < height; ++row) {
        luma_row(pixels + row * stride, y_plane + static_cast<std::size_t>(row) * width, width);
    }

    const std::uint32_t chroma_w = width / 2;
    const std::uint32_t chroma_h = height / 2;
    std::uint8_t* u_plane = out.data() + static_cast<std::size_t>(width) * height;
    std::uint8_t* v_plane = u_plane + static_cast<std::size_t>(chroma_w) * chroma_h;
    for (std::uint32_t j = 0; j < chroma_h; ++j) {
        const std::uint8_t* top = pixels + (2 * static_cast<std::size_t>(j)) * stride;
        chroma_row(top, top + stride, u_plane + static_cast<std::size_t>(j) * chroma_w,
                   v_plane + static_cast<std::size_t>(j) * chroma_w, chroma_w);
    }
    return out;
}

} // namespace zevo::watermark
