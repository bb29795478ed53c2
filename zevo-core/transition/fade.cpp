/*
 * Fades one picture into another, directly or through a flat colour, for a band of rows at a time.
 * Each band becomes a byte range measured on the new picture and applied to all three buffers, so
 * they must share one size and layout. Bands that do not overlap write separate bytes. The plain
 * loops at the end define the result per byte and also finish the tails the vector kernels leave.
 */
#include "zevo-core/transition/mix_kernels.hpp"
#include "zevo-core/transition/rows.hpp"

#include <cstddef>

namespace zevo::transition::detail {

namespace {

struct ByteRange {
    std::size_t begin, end;
};

ByteRange band_bytes(const RgbaImage& img, std::uint32_t first_row, std::uint32_t row_count) {
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    // For a width of 100, rows 2 to 4 (first 2, count 3) give bytes 800 to 2000, the end excluded.
    return {first_row * row, (static_cast<std::size_t>(first_row) + row_count) * row};
}

} // namespace

void fade_rows(const Pictures& p, float s, std::uint32_t first_row, std::uint32_t row_count) {
    const ByteRange r = band_bytes(p.to, first_row, row_count);
    // One straight run over the bytes, alpha mixed like the colours.
    kernels::mix_bytes(p.from.pixels.data() + r.begin, p.to.pixels.data() + r.begin,
                       p.out.pixels.data() + r.begin, r.end - r.begin, s);
}

void fade_via_rows(const Pictures& p, Rgb via, float s, std::uint32_t first_row, std::uint32_t row_count) {
    const ByteRange r = band_bytes(p.to, first_row, row_count);
    const float colour[4] = {static_cast<float>(via.r), static_cast<float>(via.g), static_cast<float>(via.b),
                             255.0f};
    std::uint8_t* out = p.out.pixels.data() + r.begin;
    // Each half runs its own weight over 0..1: s = 0.25 is halfway to the colour, s = 0.75 halfway
    // from it to the new picture. At 0.5 the second branch starts at weight 0, the pure colour.
    if (s < 0.5f)
        kernels::mix_colour(p.from.pixels.data() + r.begin, colour, true, out, r.end - r.begin, 2.0f * s);
    else
        kernels::mix_colour(p.to.pixels.data() + r.begin, colour, false, out, r.end - r.begin,
                            2.0f * (s - 0.5f));
}

} // namespace zevo::transition::detail

namespace zevo::transition::kernels {

void mix_bytes_plain(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n,
                     float w) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = detail::mix(a[i], b[i], w);
}

void mix_bytes_each_plain(const std::uint8_t* a, const std::uint8_t* b, const float* w, std::uint8_t* out,
                          std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out[i] = detail::mix(a[i], b[i], w[i]);
}

void mix_colour_plain(const std::uint8_t* picture, const float* colour, bool towards_colour,
                      std::uint8_t* out, std::size_t n, float w) {
    // The channel comes from i % 4, so the run must start on a whole pixel.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = towards_colour ? detail::mix(picture[i], colour[i % 4], w)
                                : detail::mix(colour[i % 4], picture[i], w);
}

} // namespace zevo::transition::kernels
