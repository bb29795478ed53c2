// The row loops of the RGBA to I420 conversion. Two sets do the same
// arithmetic: a plain C++ one, the reference, and a vectorised one chosen at
// run time for the processor. Both give the same bytes.
#pragma once

#include "zevo-core/image.hpp"

#include <cstddef>
#include <cstdint>

namespace zevo::watermark::rows {

struct Kernels {
    // The luma of `width` pixels of one row.
    void (*luma_row)(const std::uint8_t* rgba, std::uint8_t* y, std::size_t width);
    // Two rows at once: the luma of both (2 * blocks pixels each) and the
    // chroma of their 2x2 blocks.
    void (*row_pair)(const std::uint8_t* top, const std::uint8_t* bottom, std::uint8_t* y_top,
                     std::uint8_t* y_bottom, std::uint8_t* u, std::uint8_t* v, std::size_t blocks);
};

const Kernels& portable();
// The widest set the processor runs.
const Kernels& fastest();

// A whole frame with its pixels present, into an i420_size(frame) buffer.
void convert(const RgbaImage& frame, std::uint8_t* out, const Kernels& k);

} // namespace zevo::watermark::rows
