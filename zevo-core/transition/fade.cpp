#include "zevo-core/transition/rows.hpp"

#include <cstddef>

namespace zevo::transition::detail {

namespace {

struct ByteRange {
    std::size_t begin, end;
};

ByteRange band_bytes(const RgbaImage& img, std::uint32_t first_row, std::uint32_t row_count) {
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    return {first_row * row, (static_cast<std::size_t>(first_row) + row_count) * row};
}

} // namespace

void fade_rows(const Pictures& p, float s, std::uint32_t first_row, std::uint32_t row_count) {
    const ByteRange r = band_bytes(p.to, first_row, row_count);
    const std::uint8_t* from = p.from.pixels.data();
    const std::uint8_t* to = p.to.pixels.data();
    std::uint8_t* out = p.out.pixels.data();
    // One straight loop over the bytes, alpha mixed like the colours.
#pragma omp simd
    for (std::size_t i = r.begin; i < r.end; ++i)
        out[i] = mix(from[i], to[i], s);
}

void fade_via_rows(const Pictures& p, Rgb via, float s, std::uint32_t first_row, std::uint32_t row_count) {
    const ByteRange r = band_bytes(p.to, first_row, row_count);
    const float colour[4] = {static_cast<float>(via.r), static_cast<float>(via.g), static_cast<float>(via.b),
                             255.0f};
    std::uint8_t* out = p.out.pixels.data();
    if (s < 0.5f) {
        const float w = 2.0f * s;
        const std::uint8_t* from = p.from.pixels.data();
        for (std::size_t i = r.begin; i < r.end; ++i)
            out[i] = mix(from[i], colour[i % 4], w);
    } else {
        const float w = 2.0f * (s - 0.5f);
        const std::uint8_t* to = p.to.pixels.data();
        for (std::size_t i = r.begin; i < r.end; ++i)
            out[i] = mix(colour[i % 4], to[i], w);
    }
}

} // namespace zevo::transition::detail
