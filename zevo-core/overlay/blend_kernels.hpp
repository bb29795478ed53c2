// The row loops of the picture blend: a vectorised kernel chosen for the
// processor at run time, and the plain loop it must match byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zevo::overlay::kernels {

// Moves the colour of n canvas pixels towards the picture's by the weight
// (picture alpha / 255) * opacity, opacity within 0..1; the canvas alpha stays.
void blend_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float opacity);

// The same, one pixel at a time: the reference the kernel is held to.
void blend_row_plain(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float opacity);

// Moves the colour of n canvas pixels towards the source pixels' by one
// weight a within 0..1; the canvas alpha stays.
void mix_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float a);
void mix_row_plain(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, float a);

// The same with a weight of its own for each pixel, weights[i] within 0..1.
void mix_row_weights(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, const float* weights);
void mix_row_weights_plain(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, const float* weights);

// Moves all four channels of n canvas pixels towards one colour (its alpha
// included) by the weight a within 0..1.
void fill_row(std::uint8_t* dst, std::size_t n, const std::uint8_t colour[4], float a);
void fill_row_plain(std::uint8_t* dst, std::size_t n, const std::uint8_t colour[4], float a);

} // namespace zevo::overlay::kernels
