/*
 * Turns a picture and a small square person mask into the same picture with its background blurred
 * or replaced. Both effects check the sizes, refine the mask into the calling thread's work
 * buffers, then composite one picture row at a time through a sampler that must be prepared for
 * the picture's size first. The blur takes a detour through a picture an eighth as large, whose
 * blurred result is enlarged row by row while compositing. Threads share only the choice of
 * kernels, the last prepared background under its mutex, and the two colour tables; all else
 * belongs to one thread or call.
 */
#include "zevo-app/segment/blur.hpp"

#include "zevo-app/segment/blur_kernels.hpp"
#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

namespace zevo::blur {

namespace {

// Relaxed order is enough because no other data is published through this value. The wrappers
// below read it on every call, so a change takes effect from the next kernel call, even in the
// middle of a picture.
std::atomic<EffectKernels> pinned_kernels{EffectKernels::fastest};

bool plain() {
    return pinned_kernels.load(std::memory_order_relaxed) == EffectKernels::portable;
}

// Replaces each value by the sum of the up to 2r + 1 values around it in its column, the window
// being cut at the ends; an average divides by the values really covered. columns and stride count
// floats, and in and out must not overlap.
void box_pass(const float* in, float* out, std::size_t columns, std::size_t stride, std::uint32_t height,
              std::uint32_t r, bool average) {
    if (plain())
        kernels::box_columns_plain(in, out, columns, stride, height, r, average);
    else
        kernels::box_columns(in, out, columns, stride, height, r, average);
}

// Sums along rows of four-value pixels without averaging, so the caller has to divide out the
// window length itself. in and out must not overlap.
void box_rows4(const float* in, float* out, std::size_t width, std::size_t rows, std::uint32_t r) {
    if (plain())
        kernels::box_rows4_plain(in, out, width, rows, r);
    else
        kernels::box_rows4(in, out, width, rows, r);
}

// step is the distance in bytes between background pixels: 4 walks along a picture, 0 repeats a
// single colour for the whole row.
void composite_pixels(std::uint8_t* picture, const std::uint8_t* background, std::size_t step,
                      const kernels::MaskRow& mask, std::size_t n) {
    if (plain())
        kernels::composite_row_plain(picture, background, step, mask, n);
    else
        kernels::composite_row(picture, background, step, mask, n);
}

// The background holds only pointers, so enlarge_line must have filled its three lines for this
// output row before the call.
void composite_enlarged_pixels(std::uint8_t* picture, const kernels::Enlarged& background,
                               const kernels::MaskRow& mask, std::size_t n) {
    if (plain())
        kernels::composite_enlarged_row_plain(picture, background, mask, n);
    else
        kernels::composite_enlarged_row(picture, background, mask, n);
}

// Samples an n x n mask at a tw x th grid, one target row at a time. The
// positions are kept while the sizes stay.
class MaskSampler {
public:
    // Must run before row() or values(), with n of at least 2, because the taps work with n - 2 in
    // unsigned arithmetic. With unchanged sizes it costs three comparisons.
    void prepare(std::uint32_t n, std::uint32_t tw, std::uint32_t th) {
        if (n == n_ && tw == tw_ && th == th_)
            return;
        n_ = n;
        tw_ = tw;
        th_ = th;
        first_.resize(tw);
        fraction_.resize(tw);
        taps(n, tw, [&](std::uint32_t i, std::uint32_t i0, float f) {
            first_[i] = static_cast<std::int32_t>(i0);
            fraction_[i] = f;
        });
        row_first_.resize(th);
        row_fraction_.resize(th);
        taps(n, th, [&](std::uint32_t i, std::uint32_t i0, float f) {
            row_first_[i] = i0;
            row_fraction_[i] = f;
        });
        row_.resize(n);
        out_.resize(tw);
    }

    // Target row y as the pixels of a row see it.
    kernels::MaskRow row(std::span<const float> mask, std::uint32_t y) {
        // Mixes the two mask rows around y once for all n cells and leaves the mixing along the
        // row to the kernel, which does it for each pixel. The result points into this sampler, so
        // it must be used up before the next call overwrites row_.
        const float f = row_fraction_[y];
        const float* a = mask.data() + static_cast<std::size_t>(row_first_[y]) * n_;
        // Stays inside the mask because row_first_ is at most n - 2.
        const float* b = a + n_;
        for (std::uint32_t x = 0; x < n_; ++x)
            row_[x] = a[x] + (b[x] - a[x]) * f;
        return {row_.data(), n_, first_.data(), fraction_.data()};
    }

    // The sampled values of target row y.
    const float* values(std::span<const float> mask, std::uint32_t y) {
        // Called for its effect on row_, which sample_row then reads; the returned view is not
        // needed here.
        row(mask, y);
        kernels::sample_row(row_.data(), first_.data(), fraction_.data(), out_.data(), tw_);
        return out_.data();
    }

private:
    // Where each of `target` positions samples a grid of n cells: put(i,
    // first cell, share of the next).
    template <typename Put> static void taps(std::uint32_t n, std::uint32_t target, Put put) {
        // Cell centres are lined up with pixel centres. For n = 4 and 8 targets the step is 0.5:
        // target 3 lands at 1.25, giving cell 1 and share 0.25, while target 0 lands at -0.25 and
        // is raised to 0.
        const float step = static_cast<float>(n) / static_cast<float>(target);
        for (std::uint32_t i = 0; i < target; ++i) {
            const float src = std::max((static_cast<float>(i) + 0.5f) * step - 0.5f, 0.0f);
            // Holding the first cell to n - 2 keeps the next one inside the grid. In the example
            // target 7 lands at 3.25, takes cell 2, and its share of 1.25 is clamped to 1, so it
            // reads the last cell alone.
            const auto i0 = std::min(static_cast<std::uint32_t>(std::floor(src)), n - 2);
            put(i, i0, std::clamp(src - static_cast<float>(i0), 0.0f, 1.0f));
        }
    }

    std::uint32_t n_ = 0, tw_ = 0, th_ = 0;
    std::vector<std::int32_t> first_;
    std::vector<float> fraction_;
    std::vector<std::uint32_t> row_first_;
    std::vector<float> row_fraction_;
    std::vector<float> row_;
    std::vector<float> out_;
};

// The taps of the resizer's linear filter when enlarging one axis from
// `source` to `target` positions: half-pixel centres, edges clamped.
struct EnlargeTaps {
    // The sizes the taps were built for; zero until the first prepare, so any real size builds
    // them.
    std::uint32_t source = 0;
    std::uint32_t target = 0;
    // The two neighbours are stored separately since at the edges both are clamped to the same
    // position, which first + 1 could not express.
    std::vector<std::int32_t> first, second;
    std::vector<float> w0, w1;

    void prepare(std::uint32_t from, std::uint32_t to) {
        if (from == source && to == target)
            return;
        source = from;
        target = to;
        first.resize(to);
        second.resize(to);
        w0.resize(to);
        w1.resize(to);
        // From 2 to 4 positions the scale is 0.5. Target 1 has its centre at 0.25 and takes
        // positions 0 and 1 with weights 0.75 and 0.25; target 0 has its centre at -0.25, so both
        // taps clamp to position 0 and the weights still add up to 1.
        const double scale = static_cast<double>(from) / to;
        // Clamps before the conversion, as low can be -1 and low + 1 can equal from; from must be
        // at least 1.
        const auto clamp_index = [&](double v) {
            return static_cast<std::int32_t>(std::clamp(v, 0.0, static_cast<double>(from - 1)));
        };
        for (std::uint32_t i = 0; i < to; ++i) {
            const double centre = (i + 0.5) * scale - 0.5;
            const double low = std::floor(centre);
            const auto f = static_cast<float>(centre - low);
            first[i] = clamp_index(low);
            second[i] = clamp_index(low + 1);
            w0[i] = 1.0f - f;
            w1[i] = f;
        }
    }
};

// The work buffers of one thread's effects, kept from frame to frame: the
// render thread applies an effect to every camera frame, and buffers of a
// frame's size, made afresh, cost more than the arithmetic.
struct Work {
    overlay::Resizer resizer;
    RgbaImage small;
    RgbaImage blurred;
    // soft holds the refined mask until compositing ends. scratch is free for reuse between steps:
    // the mask's box passes and blur_small both overwrite it.
    std::vector<float> soft, scratch;
    std::vector<float> planes;
    // The red, green and blue planes of one small row, one after the other.
    std::vector<float> line;
    // Two samplers, one for the small picture and one for the full one: a single sampler would
    // rebuild its taps twice in every blur.
    MaskSampler small_sampler;
    MaskSampler sampler;
    EnlargeTaps columns, rows;
};

// One instance per thread, so no lock is needed. Anything that refers into it is overwritten by
// the next effect on the same thread.
Work& work() {
    thread_local Work w;
    return w;
}

// Writes an h x w grid, so a second call with w and h swapped turns it back. The two grids must
// not overlap.
void transpose(const float* a, float* out, std::uint32_t w, std::uint32_t h) {
    if (plain())
        kernels::transpose_plain(a, out, w, h);
    else
        kernels::transpose(a, out, w, h);
}

void enlarge_line(const std::uint8_t* upper, const std::uint8_t* lower, float w0, float w1,
                  float* const* line, std::size_t width) {
    if (plain())
        kernels::enlarge_line_plain(upper, lower, w0, w1, line, width);
    else
        kernels::enlarge_line(upper, lower, w0, w1, line, width);
}

// The box pass of radius r along the rows of a w x h grid (summed, or
// averaged), in place; `scratch` is grown as needed. The rows are turned
// into columns and back, so that the pass runs down many columns at once.
void box_rows(float* grid, std::vector<float>& scratch, std::uint32_t w, std::uint32_t h, std::uint32_t r,
              bool average) {
    const std::size_t count = static_cast<std::size_t>(w) * h;
    // The first half receives the turned grid, the second the result of the pass. The pointers are
    // taken after the resize, which may move the buffer.
    scratch.resize(2 * count);
    float* across = scratch.data();
    float* summed = across + count;
    transpose(grid, across, w, h);
    // In the turned grid a former row is a column w values long and there are h of them side by
    // side, hence h as columns and stride and w as height.
    box_pass(across, summed, h, h, w, r, average);
    transpose(summed, grid, h, w);
}

// The same along the columns.
void box_down(float* grid, std::vector<float>& scratch, std::uint32_t w, std::uint32_t h, std::uint32_t r,
              bool average) {
    const std::size_t count = static_cast<std::size_t>(w) * h;
    scratch.resize(count);
    box_pass(grid, scratch.data(), w, w, h, r, average);
    // The pass cannot write into its own input: it later subtracts the value r rows back, which
    // would already have been replaced.
    std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(count), grid);
}

// Negative values give 0, because a negative float must not be converted to an unsigned number.
std::uint32_t round_half_away(float v) {
    const float r = std::round(v);
    return r > 0.0f ? static_cast<std::uint32_t>(r) : 0;
}

void refine_into(std::span<const float> mask, std::uint32_t n, std::uint32_t width, std::uint32_t height,
                 float feather_px, float threshold, std::vector<float>& soft, std::vector<float>& scratch) {
    soft.assign(mask.begin(), mask.end());
    // The ramp covers the 0.2 below the threshold. With a threshold of 0.5, values up to 0.3
    // become 0, 0.4 becomes 0.5 and values from 0.5 become 1, with a smooth curve between.
    const float lo = threshold - 0.2f;
    for (float& v : soft) {
        const float m = std::clamp((v - lo) / 0.2f, 0.0f, 1.0f);
        v = m * m * (3.0f - 2.0f * m);
    }
    // An unfit size returns the ramped mask without feathering; this also keeps zero sizes out of
    // the divisions below.
    if (n < 2 || soft.size() != static_cast<std::size_t>(n) * n || width == 0 || height == 0)
        return;
    // Converts half the feather width from picture pixels to mask cells, separately per axis as
    // the mask is square and the picture need not be. 24 pixels with n = 256 on 1920 x 1080 give
    // 1.6 across and 2.84 down, so radii 2 and 3. The minimum of 1 smooths the mask even at zero
    // feather.
    const float f = feather_px * static_cast<float>(n);
    const std::uint32_t rx =
        std::max<std::uint32_t>(round_half_away(f / static_cast<float>(width) * 0.5f), 1);
    const std::uint32_t ry =
        std::max<std::uint32_t>(round_half_away(f / static_cast<float>(height) * 0.5f), 1);
    // A second pass turns the straight ramp of a box filter into a rounder falloff. Averaging over
    // the cells really covered keeps a person who touches the border from fading there.
    for (int pass = 0; pass < 2; ++pass) {
        box_rows(soft.data(), scratch, n, n, rx, true);
        box_down(soft.data(), scratch, n, n, ry, true);
    }
}

// The refined mask of an effect in the thread's work buffers.
const std::vector<float>& refined(Work& w, const RgbaImage& picture, std::span<const float> mask,
                                  std::uint32_t n, float feather, float threshold) {
    // A feather of 1 means 24 picture pixels. The returned reference is to w.soft and holds until
    // the next refinement on this thread.
    refine_into(mask, n, picture.width, picture.height, std::clamp(feather, 0.0f, 1.0f) * 24.0f, threshold,
                w.soft, w.scratch);
    return w.soft;
}

// Puts a picture as large as the frame behind the person of `soft`.
void composite(Work& w, RgbaImage& picture, const RgbaImage& background, std::span<const float> soft,
               std::uint32_t n) {
    w.sampler.prepare(n, picture.width, picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y)
        composite_pixels(picture.pixel(0, y), background.pixel(0, y), 4, w.sampler.row(soft, y),
                         picture.width);
}

// Puts the small picture, enlarged with the resizer's linear filter one
// output row at a time, behind the person of `soft`: the enlarged picture
// never exists at full size, and only the pixels that show it are made.
void composite_enlarged(Work& w, RgbaImage& picture, const RgbaImage& small, std::span<const float> soft,
                        std::uint32_t n) {
    w.sampler.prepare(n, picture.width, picture.height);
    w.columns.prepare(small.width, picture.width);
    w.rows.prepare(small.height, picture.height);
    const std::size_t sw = small.width;
    w.line.resize(sw * 3);
    // Built after the resize, since it stores pointers into w.line. It stays the same for the
    // whole picture while the lines behind it are refilled for each output row.
    kernels::Enlarged background{{w.line.data(), w.line.data() + sw, w.line.data() + 2 * sw},
                                 static_cast<std::int32_t>(sw),
                                 w.columns.first.data(),
                                 w.columns.second.data(),
                                 w.columns.w0.data(),
                                 w.columns.w1.data()};
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* a = small.pixel(0, static_cast<std::uint32_t>(w.rows.first[y]));
        const std::uint8_t* b = small.pixel(0, static_cast<std::uint32_t>(w.rows.second[y]));
        float* const line[3] = {w.line.data(), w.line.data() + sw, w.line.data() + 2 * sw};
        // Must come before the compositing call, which reads these same lines through background.
        enlarge_line(a, b, w.rows.w0[y], w.rows.w1[y], line, sw);
        composite_enlarged_pixels(picture.pixel(0, y), background, w.sampler.row(soft, y), picture.width);
    }
}

// The rectangle must lie within the picture; cover_crop yields one that does.
RgbaImage crop(const RgbaImage& picture, const Rect& r) {
    RgbaImage out = RgbaImage::make(r.w, r.h);
    for (std::uint32_t y = 0; y < r.h; ++y) {
        const std::uint8_t* src = picture.pixel(r.x, r.y + y);
        std::copy(src, src + static_cast<std::size_t>(r.w) * 4, out.pixel(0, y));
    }
    return out;
}

// The background picture scaled and cropped to cover a width x height frame.
// The last one is kept: a still picture behind the camera is prepared once,
// not on every frame (shared pictures never change).
std::shared_ptr<const RgbaImage> prepared_background(const SharedImage& image, std::uint32_t width,
                                                     std::uint32_t height) {
    struct Prepared {
        SharedImage source;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::shared_ptr<const RgbaImage> picture;
    };
    // A single entry serves all threads, so users of different pictures or sizes displace each
    // other's result.
    static std::mutex mutex;
    static Prepared last;
    {
        // The lock is released while scaling, so other threads need not wait for it. Two threads
        // may then prepare the same picture at once; the later one to finish stays in the entry.
        std::lock_guard lock(mutex);
        if (last.source == image && last.width == width && last.height == height)
            return last.picture;
    }
    const Rect part = cover_crop(image->width, image->height, width, height);
    const bool whole = part.w == image->width && part.h == image->height;
    auto picture = std::make_shared<const RgbaImage>(
        overlay::resize_linear(whole ? *image : crop(*image, part), width, height));
    std::lock_guard lock(mutex);
    last = Prepared{image, width, height, picture};
    return picture;
}

// Two cells per axis are the least the sampler can mix between. Multiplying in size_t keeps n * n
// from wrapping at 32 bits.
bool mask_fits(const RgbaImage& picture, std::span<const float> mask, std::uint32_t n) {
    return n >= 2 && mask.size() == static_cast<std::size_t>(n) * n && picture.width > 0 &&
           picture.height > 0 && picture.pixels.size() == RgbaImage::byte_size(picture.width, picture.height);
}

// The small picture blurred with a radius r box filter three times over,
// each pixel weighted by how much background it shows (a little even
// where the person stands, so that no weight is ever zero).
void blur_small(Work& w, std::span<const float> soft, std::uint32_t n, std::uint32_t r) {
    const std::uint32_t sw = w.small.width;
    const std::uint32_t sh = w.small.height;
    const std::size_t count = static_cast<std::size_t>(sw) * sh;
    // Red, green, blue and weight interleaved: each box pass runs along
    // four planes at once.
    w.planes.resize(count * 4);
    // Sized before the pointers below are taken; the mask is in w.soft, so overwriting scratch
    // loses nothing.
    w.scratch.resize(count * 4);
    float* planes = w.planes.data();
    float* other = w.scratch.data();
    const auto& decode = srgb_to_linear();
    w.small_sampler.prepare(n, sw, sh);
    for (std::uint32_t y = 0; y < sh; ++y) {
        const float* m_row = w.small_sampler.values(soft, y);
        for (std::uint32_t x = 0; x < sw; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * sw + x;
            const std::uint8_t* p = w.small.pixel(x, y);
            // A mask value of 0 gives weight 1, and 1 gives 0.002. A background pixel thus counts
            // 500 times as much as a pixel of the person, whose colours hardly bleed into the
            // blur.
            const float q = std::clamp(1.0f - m_row[x], 0.0f, 1.0f) * 0.998f + 0.002f;
            planes[i * 4] = decode[p[0]] * q;
            planes[i * 4 + 1] = decode[p[1]] * q;
            planes[i * 4 + 2] = decode[p[2]] * q;
            planes[i * 4 + 3] = q;
        }
    }
    // Plain sums suffice because colour and weight pass through the same windows: the later
    // division by the weight cancels the window lengths, also where the edges cut them. Each round
    // goes to other and back, so the result ends in planes.
    for (int pass = 0; pass < 3; ++pass) {
        box_rows4(planes, other, sw, sh, r);
        // Every float is its own column here, so the four values of a pixel are summed separately.
        box_pass(other, planes, static_cast<std::size_t>(sw) * 4, static_cast<std::size_t>(sw) * 4, sh, r,
                 false);
    }
    w.blurred.width = sw;
    w.blurred.height = sh;
    w.blurred.pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const float* v = planes + i * 4;
        // The weight sum brings the colour back to its weighted mean; the lower bound keeps the
        // division away from zero.
        const float q = std::max(v[3], 1e-9f);
        std::uint8_t* p = w.blurred.pixels.data() + i * 4;
        p[0] = kernels::encode(v[0] / q);
        p[1] = kernels::encode(v[1] / q);
        p[2] = kernels::encode(v[2] / q);
        p[3] = 255;
    }
}

} // namespace

void pin_effect_kernels(EffectKernels kernels) {
    pinned_kernels.store(kernels, std::memory_order_relaxed);
}

// Uses buffers of its own, so the result belongs to the caller and the thread's work buffers stay
// as they are. The feather is taken in pixels here, not as a 0..1 share.
std::vector<float> refine_mask(std::span<const float> mask, std::uint32_t n, std::uint32_t width,
                               std::uint32_t height, float feather_px, float threshold) {
    std::vector<float> soft;
    std::vector<float> scratch;
    refine_into(mask, n, width, height, feather_px, threshold, soft, scratch);
    return soft;
}

void blur_background(RgbaImage& picture, std::span<const float> mask, std::uint32_t n, float strength,
                     float feather, float threshold) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    if (!mask_fits(picture, mask, n) || !(s > 0.0f))
        return;
    Work& w = work();
    const std::vector<float>& soft = refined(w, picture, mask, n, feather, threshold);
    // A 1920 x 1080 picture is blurred at 240 x 135, where a small radius reaches eight times as
    // far. The minimum of 2 keeps tiny pictures from shrinking to nothing.
    const std::uint32_t sw = std::max<std::uint32_t>(picture.width / 8, 2);
    const std::uint32_t sh = std::max<std::uint32_t>(picture.height / 8, 2);
    w.small.width = sw;
    w.small.height = sh;
    // If the resize fails, a fresh picture of the same size takes its place, so the steps below
    // still find sw x sh pixels.
    if (!w.resizer.resize_into(picture, w.small))
        w.small = RgbaImage::make(sw, sh);
    // Strength 1 gives radius 8 and strength 0.5 gives 4.5, rounded to 5, in small pixels. The
    // radius is held to the small picture's sides.
    blur_small(w, soft, n, std::min({round_half_away(7.0f * s + 1.0f), sw, sh}));
    // Happens only when a side of the picture is 1 pixel and the minimum of 2 exceeds it. The
    // enlarging taps do not fit a side that shrinks, so the resizer makes a full-size background
    // instead.
    if (sw > picture.width || sh > picture.height) {
        composite(w, picture, overlay::resize_linear(w.blurred, picture.width, picture.height), soft, n);
        return;
    }
    composite_enlarged(w, picture, w.blurred, soft, n);
}

Rect cover_crop(std::uint32_t bw, std::uint32_t bh, std::uint32_t width, std::uint32_t height) {
    // Neither height nor bh may be zero; replace_background checks both before it gets here.
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    std::uint32_t w = bw;
    std::uint32_t h = bh;
    // A background wider than the frame loses width, any other loses height. For a 1920 x 1080
    // background and a square frame the aspect is 1, so w becomes 1080 and x becomes 420. The
    // clamp keeps at least one pixel and never exceeds the source.
    if (static_cast<double>(bw) / static_cast<double>(bh) > aspect)
        w = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::round(aspect * bh)), 1, bw);
    else
        h = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::round(bw / aspect)), 1, bh);
    // With an odd remainder the extra pixel is cut off on the right or at the bottom.
    return {(bw - w) / 2, (bh - h) / 2, w, h};
}

void replace_background(RgbaImage& picture, std::span<const float> mask, std::uint32_t n,
                        const Background& background, float feather, float threshold) {
    if (!mask_fits(picture, mask, n))
        return;
    Work& w = work();
    if (const Rgb* colour = std::get_if<Rgb>(&background)) {
        const std::uint8_t pixel[4] = {colour->r, colour->g, colour->b, 255};
        const std::vector<float>& soft = refined(w, picture, mask, n, feather, threshold);
        w.sampler.prepare(n, picture.width, picture.height);
        // Step 0 makes the kernel read the same four bytes for every pixel, so no background
        // picture is needed.
        for (std::uint32_t y = 0; y < picture.height; ++y)
            composite_pixels(picture.pixel(0, y), pixel, 0, w.sampler.row(soft, y), picture.width);
        return;
    }
    const SharedImage& image = std::get<SharedImage>(background);
    if (!image || image->width == 0 || image->height == 0 ||
        image->pixels.size() != RgbaImage::byte_size(image->width, image->height)) {
        return;
    }
    // The local pointer keeps the prepared picture alive during compositing, even if another
    // thread replaces the shared entry meanwhile.
    const auto prepared = prepared_background(image, picture.width, picture.height);
    composite(w, picture, *prepared, refined(w, picture, mask, n, feather, threshold), n);
}

const std::array<float, 256>& srgb_to_linear() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (std::size_t c = 0; c < t.size(); ++c) {
            const float f = static_cast<float>(c) / 255.0f;
            // The sRGB curve is straight near black and a power above it: code 10 becomes about
            // 0.0030 and code 128 about 0.216.
            t[c] = f <= 0.04045f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

// 4096 entries are fine enough to reach every code: even on the steepest, straight part one entry
// advances the result by only 12.92 * 255 / 4095, about 0.8 of a code.
const std::array<std::uint8_t, 4096>& linear_to_srgb() {
    static const auto table = [] {
        std::array<std::uint8_t, 4096> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const float x = static_cast<float>(i) / 4095.0f;
            const float s = x <= 0.0031308f ? x * 12.92f : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
            // Adding 0.5 makes the truncating conversion round to the nearest code: entry 2048
            // comes to 187.54 and is stored as 188.
            t[i] = static_cast<std::uint8_t>(std::clamp(s * 255.0f + 0.5f, 0.0f, 255.0f));
        }
        return t;
    }();
    return table;
}

} // namespace zevo::blur
