#include "zevo-core/overlay/resize.hpp"

#include "zevo-core/overlay/resize_rows.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

namespace zevo::overlay {

namespace {

// The weights of an axis without the two-tap blend in the two layouts of
// pairs: spread for the horizontal pass, and per output position the pairs
// of source positions for the vertical pass, whose first position is even
// (a run from an odd start takes one more pair, led by a zero weight).
void make_pairs(Resizer::Axis& axis) {
    const std::size_t stride = axis.stride;
    axis.spread.assign(static_cast<std::size_t>(axis.target) * stride * 4, 0);
    axis.first_pair.assign(axis.target, 0);
    axis.pair_count = 0;
    for (std::uint32_t i = 0; i < axis.target; ++i) {
        const std::int16_t* fixed = &axis.weights[static_cast<std::size_t>(i) * stride];
        for (std::size_t k = 0; k < stride; ++k)
            for (std::size_t copy = 0; copy < 4; ++copy)
                axis.spread[i * stride * 4 + k / 2 * 8 + copy * 2 + k % 2] = fixed[k];
        const std::uint32_t start = axis.start[i];
        axis.first_pair[i] = start / 2;
        axis.pair_count = std::max(axis.pair_count, (start + axis.taps - 1) / 2 - start / 2 + 1);
    }
    axis.pair_weights.assign(static_cast<std::size_t>(axis.target) * axis.pair_count * 2, 0);
    for (std::uint32_t i = 0; i < axis.target; ++i) {
        const std::uint32_t start = axis.start[i];
        for (std::uint32_t k = 0; k < axis.taps; ++k) {
            const std::uint32_t slot = start + k - axis.first_pair[i] * 2; // its place among the pairs' rows
            axis.pair_weights[static_cast<std::size_t>(i) * axis.pair_count * 2 + slot] =
                axis.weights[static_cast<std::size_t>(i) * stride + k];
        }
    }
}

// Builds the taps of one axis. Positions beyond the border fold onto the edge
// pixel, so every output position reads one run of consecutive source pixels
// and all positions read runs of the same length (padded with zero weights).
void make_axis(Resizer::Axis& axis, std::uint32_t source_size, std::uint32_t target_size) {
    if (axis.source == source_size && axis.target == target_size && axis.taps > 0)
        return;
    const double scale = static_cast<double>(source_size) / target_size;
    const double support = std::max(1.0, scale);
    const auto window = static_cast<std::size_t>(std::ceil(support)) * 2 + 3;
    std::vector<double> folded(window);
    std::vector<std::uint32_t> first(target_size);
    std::vector<double> weights(static_cast<std::size_t>(target_size) * window);
    std::uint32_t taps = 1;
    for (std::uint32_t i = 0; i < target_size; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const auto low = static_cast<std::int64_t>(std::floor(centre - support));
        const auto high = static_cast<std::int64_t>(std::ceil(centre + support));
        const auto base = std::clamp<std::int64_t>(low, 0, source_size - 1);
        std::fill(folded.begin(), folded.end(), 0.0);
        double total = 0;
        std::int64_t last = base;
        for (std::int64_t j = low; j <= high; ++j) {
            const double weight = 1.0 - std::abs(static_cast<double>(j) - centre) / support;
            if (weight <= 0)
                continue;
            const std::int64_t index = std::clamp<std::int64_t>(j, 0, source_size - 1);
            folded[static_cast<std::size_t>(index - base)] += weight;
            total += weight;
            last = std::max(last, index);
        }
        if (total <= 0) { // cannot happen with a support of at least 1, kept for safety
            folded[0] = 1.0;
            total = 1.0;
        }
        // The run starts at the first pixel that counts, not at the window's edge.
        std::size_t skip = 0;
        while (folded[skip] == 0)
            ++skip;
        first[i] = static_cast<std::uint32_t>(base + static_cast<std::int64_t>(skip));
        taps = std::max(taps, static_cast<std::uint32_t>(last - first[i] + 1));
        for (std::size_t k = skip; k < window; ++k)
            weights[i * window + k - skip] = folded[k] / total;
    }
    const std::uint32_t stride = (taps + 3) / 4 * 4;
    axis.source = source_size;
    axis.target = target_size;
    axis.taps = taps;
    axis.stride = stride;
    axis.start.assign(target_size, 0);
    axis.weights.assign(static_cast<std::size_t>(target_size) * stride, 0);
    axis.fractions.assign(taps == 2 ? static_cast<std::size_t>(target_size) * 4 : 0, 0);
    constexpr double unit = 1 << rows::weight_bits;
    std::vector<double> run(taps);
    for (std::uint32_t i = 0; i < target_size; ++i) {
        // Longer runs near the far edge start earlier so that they stay inside
        // the picture. A two-tap run keeps its start and reads one position
        // past the edge with a weight of 0: moved back, its blend would need
        // a weight of exactly one for the second tap, which 16 bits cannot
        // hold, and the first tap would leak through.
        const std::uint32_t start = taps == 2 ? first[i] : std::min(first[i], source_size - taps);
        axis.start[i] = start;
        std::fill(run.begin(), run.end(), 0.0);
        for (std::uint32_t k = 0; k < window; ++k)
            if (weights[i * window + k] != 0)
                run[first[i] - start + k] = weights[i * window + k];
        // Each weight is the step between rounded running totals, so the
        // weights stay at or above zero and sum to exactly one: a flat
        // picture stays flat.
        std::int16_t* fixed = &axis.weights[static_cast<std::size_t>(i) * stride];
        double sum = 0;
        for (double weight : run)
            sum += weight;
        double running = 0;
        long previous = 0;
        for (std::uint32_t k = 0; k < taps; ++k) {
            running += run[k];
            const long next = k + 1 == taps ? static_cast<long>(unit) : std::lround(running / sum * unit);
            fixed[k] = static_cast<std::int16_t>(next - previous);
            previous = next;
        }
        if (taps == 2) {
            const long second = std::lround(run[1] * (1 << rows::fraction_bits));
            const auto fraction = static_cast<std::int16_t>(std::min<long>(second, INT16_MAX));
            std::fill_n(&axis.fractions[static_cast<std::size_t>(i) * 4], 4, fraction);
        }
    }
    if (taps == 2)
        axis.windows = rows::pair_windows(axis.start.data(), target_size);
    else
        make_pairs(axis);
}

std::atomic<ResizeKernels> pinned_kernels{ResizeKernels::fastest};
std::atomic<PassOrder> pinned_order{PassOrder::cheapest};

const rows::Kernels& kernels() {
    if (pinned_kernels.load(std::memory_order_relaxed) == ResizeKernels::fastest)
        return rows::fastest();
    return rows::portable();
}

// Rough cost per output pixel of each pass, in units of a two-row blend.
double columns_cost(const Resizer::Axis& axis) {
    if (axis.source == axis.target)
        return 0;
    return axis.taps == 2 ? 1.5 : 1.0 + 2.5 * (axis.stride / 4);
}

double rows_cost(const Resizer::Axis& axis) {
    if (axis.taps == 1)
        return 0;
    return axis.taps == 2 ? 1.0 : 0.6 * axis.taps;
}

// Shrinking in height is cheaper with the rows first, because the columns
// pass then runs on fewer rows; enlarging is cheaper the other way round.
// The rows-first ring holds whole source rows, so very tall filters go the
// other way to keep the memory small.
bool rows_first(const Resizer::Axis& columns, const Resizer::Axis& rows) {
    switch (pinned_order.load(std::memory_order_relaxed)) {
    case PassOrder::columns_first:
        return false;
    case PassOrder::rows_first:
        return true;
    case PassOrder::cheapest:
        break;
    }
    constexpr std::size_t largest_ring = std::size_t{8} << 20;
    if (static_cast<std::size_t>(rows.taps) * columns.source * 8 > largest_ring)
        return false;
    const double columns_then_rows =
        static_cast<double>(rows.source) * columns.target * columns_cost(columns) +
        static_cast<double>(rows.target) * columns.target * rows_cost(rows);
    const double rows_then_columns =
        static_cast<double>(rows.target) * columns.source * rows_cost(rows) +
        static_cast<double>(rows.target) * columns.target * columns_cost(columns);
    return rows_then_columns < columns_then_rows;
}

// One pass along the columns: `in` is a row of columns.source work pixels
// readable 4 pixels past its end.
void scale_columns(const rows::Kernels& k, const Resizer::Axis& columns, const std::int16_t* in,
                   std::int16_t* out) {
    if (columns.taps == 2)
        k.horizontal_pair(in, out, columns.start.data(), columns.fractions.data(), columns.windows.data(),
                          columns.target);
    else
        k.horizontal(in, out, columns.start.data(), columns.spread.data(), columns.stride, columns.target);
}

// One pass along the rows: `sources` are the rows.taps rows of output row y.
// A single tap is the row itself and is returned without a copy.
const std::int16_t* scale_rows(const rows::Kernels& k, const Resizer::Axis& rows, std::uint32_t y,
                               const std::int16_t* const* sources, std::int16_t* out, std::size_t count) {
    if (rows.taps == 1)
        return sources[0];
    if (rows.taps == 2)
        k.vertical_pair(sources[0], sources[1], rows.fractions[static_cast<std::size_t>(y) * 4], out, count);
    else
        k.vertical(sources, &rows.weights[static_cast<std::size_t>(y) * rows.stride], rows.taps, out, count);
    return out;
}

} // namespace

Result<RgbaImage> Resizer::resize(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0)
        return RgbaImage{width, height, {}};
    RgbaImage target = RgbaImage::make(width, height);
    if (auto done = resize_into(picture, target); !done)
        return fail(std::move(done.error()));
    return target;
}

Result<void> Resizer::resize_into(const RgbaImage& picture, RgbaImage& target) {
    if (picture.width == 0 || picture.height == 0)
        return fail("the picture is empty");
    if (picture.pixels.size() < RgbaImage::byte_size(picture.width, picture.height))
        return fail("the picture's buffer is shorter than its size");
    if (!picture.pixels.empty() && picture.pixels.data() == target.pixels.data())
        return fail("the picture cannot be resized into itself");
    target.pixels.resize(RgbaImage::byte_size(target.width, target.height));
    if (target.width == 0 || target.height == 0)
        return {};
    make_axis(columns_, picture.width, target.width);
    make_axis(rows_, picture.height, target.height);
    fill(picture, target);
    return {};
}

void Resizer::fill(const RgbaImage& picture, RgbaImage& target) {
    const std::uint32_t width = target.width;
    const std::uint32_t height = target.height;
    const bool vertical_first = rows_first(columns_, rows_);
    if (vertical_first && rows_.taps > 2) {
        reduce_by_pairs(picture, target);
        return;
    }
    const rows::Kernels& k = kernels();
    const bool same_width = columns_.source == columns_.target;
    const std::size_t source_values = static_cast<std::size_t>(picture.width) * 4;
    const std::size_t target_values = static_cast<std::size_t>(width) * 4;
    constexpr std::size_t padding = 4 * 4; // the columns pass reads up to 4 pixels past a row
    const std::size_t ring_values = vertical_first ? source_values + padding : target_values;
    line_.resize(source_values + padding);
    ring_.resize(ring_values * rows_.taps);
    ring_rows_.assign(rows_.taps, -1);
    target_line_.resize(target_values);

    std::vector<const std::int16_t*> sources(rows_.taps); // the ring rows of one output row, in order
    // Every source row goes through the first pass once, when the first
    // output row needs it; an output row needs rows_.taps consecutive ones,
    // which the ring holds.
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint32_t start = rows_.start[y];
        for (std::uint32_t i = 0; i < rows_.taps; ++i) {
            const std::uint32_t row = start + i;
            std::int16_t* slot = &ring_[(row % rows_.taps) * ring_values];
            if (ring_rows_[row % rows_.taps] == row)
                continue;
            // Two-tap runs may reach one row past the bottom (with weight 0): the last row stands in.
            const std::uint8_t* source = picture.pixel(0, std::min(row, picture.height - 1));
            if (vertical_first || same_width) {
                k.premultiply(source, slot, picture.width);
            } else {
                k.premultiply(source, line_.data(), picture.width);
                scale_columns(k, columns_, line_.data(), slot);
            }
            ring_rows_[row % rows_.taps] = row;
        }
        for (std::uint32_t i = 0; i < rows_.taps; ++i)
            sources[i] = &ring_[((start + i) % rows_.taps) * ring_values];
        const std::int16_t* finished = nullptr;
        if (!vertical_first && rows_.taps == 2) { // every enlargement in height
            k.vertical_pair_straight(sources[0], sources[1], rows_.fractions[static_cast<std::size_t>(y) * 4],
                                     target.pixel(0, y), width);
            continue;
        }
        if (!vertical_first) {
            finished = scale_rows(k, rows_, y, sources.data(), target_line_.data(), target_values);
        } else {
            finished = scale_rows(k, rows_, y, sources.data(), line_.data(), source_values);
            if (!same_width) {
                scale_columns(k, columns_, finished, target_line_.data());
                finished = target_line_.data();
            }
        }
        k.unpremultiply(finished, target.pixel(0, y), width);
    }
}

void Resizer::reduce_by_pairs(const RgbaImage& picture, RgbaImage& target) {
    const rows::Kernels& k = kernels();
    const bool same_width = columns_.source == columns_.target;
    const std::size_t source_values = static_cast<std::size_t>(picture.width) * 4;
    constexpr std::size_t padding = 4 * 4; // the columns pass reads up to 4 pixels past a row
    const std::uint32_t count = rows_.pair_count;
    line_.resize((source_values + padding) * 2);
    target_line_.resize(static_cast<std::size_t>(target.width) * 4);
    std::int16_t* const lines[2] = {line_.data(), line_.data() + source_values + padding};
    // The output rows go two at a time, reading their source rows straight
    // and premultiplying them in registers: a source row is read by about
    // two output rows, and the pairs both read are premultiplied once. That
    // costs less than writing every row out premultiplied and reading it back.
    std::vector<const std::uint8_t*> sources(count * 4); // the rows of the pairs of both output rows
    for (std::uint32_t y = 0; y < target.height;) {
        const std::uint32_t first = rows_.first_pair[y];
        const bool two = y + 1 < target.height && rows_.first_pair[y + 1] - first <= count;
        const std::uint32_t shift = two ? rows_.first_pair[y + 1] - first : 0;
        const std::uint32_t outputs = two ? 2 : 1;
        // A pair past the bottom has zero weights; the last row stands in for its rows.
        for (std::uint32_t r = 0; r < (count + shift) * 2; ++r)
            sources[r] = picture.pixel(0, std::min(first * 2 + r, picture.height - 1));
        const std::int16_t* weights[2] = {
            &rows_.pair_weights[static_cast<std::size_t>(y) * count * 2],
            two ? &rows_.pair_weights[static_cast<std::size_t>(y + 1) * count * 2] : nullptr};
        k.vertical_pairs_straight(sources.data(), count, shift, weights, lines, outputs, picture.width);
        for (std::uint32_t o = 0; o < outputs; ++o) {
            const std::int16_t* finished = lines[o];
            if (!same_width) {
                scale_columns(k, columns_, finished, target_line_.data());
                finished = target_line_.data();
            }
            k.unpremultiply(finished, target.pixel(0, y + o), target.width);
        }
        y += outputs;
    }
}

void pin_resize_paths(ResizeKernels kernels, PassOrder order) {
    pinned_kernels.store(kernels, std::memory_order_relaxed);
    pinned_order.store(order, std::memory_order_relaxed);
}

RgbaImage resize_linear(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    Resizer resizer;
    auto resized = resizer.resize(picture, width, height);
    return resized ? std::move(*resized) : RgbaImage::make(width, height);
}

} // namespace zevo::overlay
