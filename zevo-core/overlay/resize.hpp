// Resizing a picture with a linear (triangle) filter, weighted by alpha so
// that transparent pixels lend no colour to their neighbours. The filter's
// support is one source pixel when enlarging and widens with the factor when
// shrinking, so every source pixel counts; edge pixels stand in for the
// pixels beyond the border.
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/result.hpp"

#include <cstdint>
#include <vector>

namespace zevo::overlay {

// The resizer with its work buffers. Keep one per thread that scales often:
// its tables and rows are reused by every call of the same sizes.
class Resizer {
public:
    // The picture at exactly width x height. Fails when the picture is empty
    // or its buffer is shorter than its size says; a width or height of 0
    // gives an empty picture of that size.
    Result<RgbaImage> resize(const RgbaImage& picture, std::uint32_t width, std::uint32_t height);

    // The source taps of every output position along one axis: `taps`
    // consecutive source positions from `start`, with their weights.
    struct Axis {
        std::uint32_t source = 0;
        std::uint32_t target = 0;
        std::uint32_t taps = 0;
        std::vector<std::uint32_t> start;
        std::vector<float> weights; // target * taps, normalised per position
    };

private:
    Axis columns_;
    Axis rows_;
    std::vector<float> premultiplied_;    // one source row
    std::vector<float> ring_;             // rows_.taps rows scaled horizontally
    std::vector<std::int64_t> ring_rows_; // source row held by each ring slot
    std::vector<float> sum_;              // one output row before unpremultiplying
};

// One-off resize with a fresh resizer: the picture at exactly width x height,
// transparent black when the picture is empty or its buffer too short.
RgbaImage resize_linear(const RgbaImage& picture, std::uint32_t width, std::uint32_t height);

} // namespace zevo::overlay
