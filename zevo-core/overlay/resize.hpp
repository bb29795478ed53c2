// Resizing a picture with a linear (triangle) filter, weighted by alpha so
// that transparent pixels lend no colour to their neighbours. The filter's
// support is one source pixel when enlarging and widens with the factor when
// shrinking, so every source pixel counts; edge pixels stand in for the
// pixels beyond the border.
#pragma once

#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"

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

    // The same into `target`, at the target's width and height, reusing its
    // buffer (which grows or shrinks to fit): a caller that keeps its target
    // saves the allocation and the clearing of a new picture. Fails as
    // resize does, and when target and picture share their pixels; the
    // target is then left as it was.
    Result<void> resize_into(const RgbaImage& picture, RgbaImage& target);

    // The source taps of every output position along one axis: `taps`
    // consecutive source positions from `start`, with their weights.
    struct Axis {
        std::uint32_t source = 0;
        std::uint32_t target = 0;
        std::uint32_t taps = 0;
        std::uint32_t stride = 0;            // taps rounded up to a multiple of 4
        std::vector<std::uint32_t> start;    // first source position of each output position
        std::vector<std::int16_t> weights;   // target * stride in 1/16384, summing to 16384, zero-padded
        std::vector<std::int16_t> fractions; // with two taps: the second's weight in 1/32768, 4 times
        std::vector<std::int32_t> windows;   // with two taps: the starts of each four, rows::pair_windows
        // With other than two taps: the weights in neighbouring pairs, each
        // pair 4 times (target * stride * 4), as the horizontal pass reads them;
        std::vector<std::int16_t> spread;
        // and the pairs of source positions (2p, 2p + 1) that each output
        // position reads, as the vertical pass over pair rows reads them:
        // pair_count pairs from first_pair, with two weights each.
        std::uint32_t pair_count = 0;
        std::vector<std::uint32_t> first_pair;
        std::vector<std::int16_t> pair_weights; // target * pair_count * 2
    };

private:
    // Every row of `target` (of the axes' size) from the picture.
    void fill(const RgbaImage& picture, RgbaImage& target);
    // Shrinking in height with the rows first: the vertical sums read pairs of source rows.
    void reduce_by_pairs(const RgbaImage& picture, RgbaImage& target);

    Axis columns_;
    Axis rows_;
    std::vector<std::int16_t> line_;        // a premultiplied source row or a vertical sum
    std::vector<std::int16_t> ring_;        // rows_.taps rows, each held until no output row needs it
    std::vector<std::int64_t> ring_rows_;   // source row held by each ring slot
    std::vector<std::int16_t> target_line_; // one output row before unpremultiplying
};

// The row loops and the order of the two passes that every resizer uses.
// By default the fastest loops the processor has and the cheaper order for
// the sizes; tests pin each in turn to check that all of them agree.
enum class ResizeKernels { fastest, portable };
enum class PassOrder { cheapest, columns_first, rows_first };
void pin_resize_paths(ResizeKernels kernels, PassOrder order);

// One-off resize with a fresh resizer: the picture at exactly width x height,
// transparent black when the picture is empty or its buffer too short.
RgbaImage resize_linear(const RgbaImage& picture, std::uint32_t width, std::uint32_t height);

} // namespace zevo::overlay
