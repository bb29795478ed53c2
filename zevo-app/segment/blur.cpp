#include "zevo-app/segment/blur.hpp"

#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace zevo::blur {

namespace {

struct Tap {
    std::uint32_t i0 = 0;
    float frac = 0.0f;
};

// Where each of `target` positions samples a grid of n cells.
std::vector<Tap> bilinear_taps(std::uint32_t n, std::uint32_t target) {
    std::vector<Tap> taps(target);
    const float step = static_cast<float>(n) / static_cast<float>(target);
    for (std::uint32_t i = 0; i < target; ++i) {
        const float src = std::max((static_cast<float>(i) + 0.5f) * step - 0.5f, 0.0f);
        const auto i0 = std::min(static_cast<std::uint32_t>(std::floor(src)), n - 2);
        taps[i] = {i0, std::clamp(src - static_cast<float>(i0), 0.0f, 1.0f)};
    }
    return taps;
}

// Samples the n x n mask at a tw x th grid, one target row at a time.
class MaskSampler {
public:
    MaskSampler(std::span<const float> mask, std::uint32_t n, std::uint32_t tw, std::uint32_t th)
        : mask_(mask), n_(n), columns_(bilinear_taps(n, tw)), rows_(bilinear_taps(n, th)), row_(n) {}

    // The sampled values of target row y.
    const std::vector<float>& row(std::uint32_t y) {
        const Tap r = rows_[y];
        const float* a = mask_.data() + static_cast<std::size_t>(r.i0) * n_;
        const float* b = a + n_;
        for (std::uint32_t x = 0; x < n_; ++x)
            row_[x] = a[x] + (b[x] - a[x]) * r.frac;
        out_.resize(columns_.size());
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            const Tap c = columns_[x];
            out_[x] = row_[c.i0] + (row_[c.i0 + 1] - row_[c.i0]) * c.frac;
        }
        return out_;
    }

private:
    std::span<const float> mask_;
    std::uint32_t n_;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<float> row_;
    std::vector<float> out_;
};

// The sRGB byte of a linear value: entry floor(v * 4095 + 0.5) of the table,
// negative values (and NaN) counting as 0. For the non-negative values left
// after the clamp, truncation is the floor.
std::uint8_t encode(float linear) {
    float index = linear * 4095.0f + 0.5f;
    if (!(index > 0.0f))
        index = 0.0f;
    return linear_to_srgb()[static_cast<std::size_t>(std::min(index, 4095.0f))];
}

std::uint32_t round_half_away(float v) {
    const float r = std::round(v);
    return r > 0.0f ? static_cast<std::uint32_t>(r) : 0;
}

// Box average of radius r along lines of `length` values `stride` apart,
// the window clipped to the line.
void box_average(std::vector<float>& values, std::uint32_t lines, std::uint32_t length, std::size_t line_step,
                 std::size_t stride, std::uint32_t r, std::vector<float>& line) {
    line.resize(length);
    for (std::uint32_t l = 0; l < lines; ++l) {
        float* base = values.data() + l * line_step;
        for (std::uint32_t i = 0; i < length; ++i)
            line[i] = base[i * stride];
        // Running sum over the clipped window [i - r, i + r].
        double sum = 0.0;
        const std::uint32_t first = std::min(r, length - 1);
        for (std::uint32_t i = 0; i <= first; ++i)
            sum += line[i];
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t lo = i > r ? i - r : 0;
            const std::uint32_t hi = std::min(i + r, length - 1);
            base[i * stride] = static_cast<float>(sum / static_cast<double>(hi - lo + 1));
            if (i + r + 1 < length)
                sum += line[i + r + 1];
            if (i >= r)
                sum -= line[i - r];
        }
    }
}

// Box sum (no division) of radius r along lines, the window clipped.
void box_sum(float* values, std::uint32_t lines, std::uint32_t length, std::size_t line_step,
             std::size_t stride, std::uint32_t r, std::vector<float>& line) {
    line.resize(length);
    for (std::uint32_t l = 0; l < lines; ++l) {
        float* base = values + l * line_step;
        for (std::uint32_t i = 0; i < length; ++i)
            line[i] = base[i * stride];
        double sum = 0.0;
        for (std::uint32_t i = 0; i <= std::min(r, length - 1); ++i)
            sum += line[i];
        for (std::uint32_t i = 0; i < length; ++i) {
            base[i * stride] = static_cast<float>(sum);
            if (i + r + 1 < length)
                sum += line[i + r + 1];
            if (i >= r)
                sum -= line[i - r];
        }
    }
}

// Puts the background behind the person of `soft`; `background_row(y)`
// gives row y of a picture as wide as the frame, `step` its pixel stride (0
// repeats one colour).
template <typename Row>
void composite(RgbaImage& picture, Row background_row, std::size_t step, std::span<const float> soft,
               std::uint32_t n) {
    const auto& decode = srgb_to_linear();
    MaskSampler sampler(soft, n, picture.width, picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const std::vector<float>& m_row = sampler.row(y);
        std::uint8_t* p = picture.pixel(0, y);
        const std::uint8_t* b = background_row(y);
        for (std::uint32_t x = 0; x < picture.width; ++x, p += 4, b += step) {
            const float m = m_row[x];
            if (m >= 0.999f)
                continue;
            if (m <= 0.001f) {
                p[0] = b[0];
                p[1] = b[1];
                p[2] = b[2];
                continue;
            }
            const float keep = 1.0f - m;
            p[0] = encode(decode[p[0]] * m + decode[b[0]] * keep);
            p[1] = encode(decode[p[1]] * m + decode[b[1]] * keep);
            p[2] = encode(decode[p[2]] * m + decode[b[2]] * keep);
        }
    }
}

void composite(RgbaImage& picture, const RgbaImage& background, std::span<const float> soft,
               std::uint32_t n) {
    composite(
        picture, [&](std::uint32_t y) { return background.pixel(0, y); }, 4, soft, n);
}

RgbaImage crop(const RgbaImage& picture, const Rect& r) {
    RgbaImage out = RgbaImage::make(r.w, r.h);
    for (std::uint32_t y = 0; y < r.h; ++y) {
        const std::uint8_t* src = picture.pixel(r.x, r.y + y);
        std::copy(src, src + static_cast<std::size_t>(r.w) * 4, out.pixel(0, y));
    }
    return out;
}

// Enlarges an opaque picture with the resizer's linear filter one output row
// at a time, so that the blurred background never exists at full size.
class LinearEnlarger {
public:
    LinearEnlarger(const RgbaImage& small, std::uint32_t width, std::uint32_t height)
        : small_(small), columns_(taps(small.width, width)), rows_(taps(small.height, height)),
          line_(static_cast<std::size_t>(small.width) * 4), out_(static_cast<std::size_t>(width) * 4) {}

    const std::uint8_t* row(std::uint32_t y) {
        const Pair r = rows_[y];
        const std::uint8_t* a = small_.pixel(0, r.i0);
        const std::uint8_t* b = small_.pixel(0, r.i1);
        for (std::size_t i = 0; i < line_.size(); ++i)
            line_[i] = static_cast<float>(a[i]) * r.w0 + static_cast<float>(b[i]) * r.w1;
        for (std::size_t x = 0; x < columns_.size(); ++x) {
            const Pair c = columns_[x];
            const float* p0 = &line_[static_cast<std::size_t>(c.i0) * 4];
            const float* p1 = &line_[static_cast<std::size_t>(c.i1) * 4];
            for (int k = 0; k < 4; ++k) {
                out_[x * 4 + k] =
                    static_cast<std::uint8_t>(std::clamp(p0[k] * c.w0 + p1[k] * c.w1 + 0.5f, 0.0f, 255.0f));
            }
        }
        return out_.data();
    }

private:
    struct Pair {
        std::uint32_t i0 = 0;
        std::uint32_t i1 = 0;
        float w0 = 1.0f;
        float w1 = 0.0f;
    };

    // Half-pixel centres, edges clamped: the triangle filter of the resizer
    // when enlarging.
    static std::vector<Pair> taps(std::uint32_t source, std::uint32_t target) {
        std::vector<Pair> out(target);
        const double scale = static_cast<double>(source) / target;
        for (std::uint32_t i = 0; i < target; ++i) {
            const double centre = (i + 0.5) * scale - 0.5;
            const double low = std::floor(centre);
            const auto f = static_cast<float>(centre - low);
            const auto clamp_index = [&](double v) {
                return static_cast<std::uint32_t>(std::clamp(v, 0.0, static_cast<double>(source - 1)));
            };
            out[i] = {clamp_index(low), clamp_index(low + 1), 1.0f - f, f};
        }
        return out;
    }

    const RgbaImage& small_;
    std::vector<Pair> columns_;
    std::vector<Pair> rows_;
    std::vector<float> line_;
    std::vector<std::uint8_t> out_;
};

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
    static std::mutex mutex;
    static Prepared last;
    {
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

bool mask_fits(const RgbaImage& picture, std::span<const float> mask, std::uint32_t n) {
    return n >= 2 && mask.size() == static_cast<std::size_t>(n) * n && picture.width > 0 &&
           picture.height > 0 && picture.pixels.size() == RgbaImage::byte_size(picture.width, picture.height);
}

} // namespace

std::vector<float> refine_mask(std::span<const float> mask, std::uint32_t n, std::uint32_t width,
                               std::uint32_t height, float feather_px, float threshold) {
    std::vector<float> soft(mask.begin(), mask.end());
    const float lo = threshold - 0.2f;
    for (float& v : soft) {
        const float m = std::clamp((v - lo) / 0.2f, 0.0f, 1.0f);
        v = m * m * (3.0f - 2.0f * m);
    }
    if (n < 2 || soft.size() != static_cast<std::size_t>(n) * n || width == 0 || height == 0)
        return soft;
    const float f = feather_px * static_cast<float>(n);
    const std::uint32_t rx =
        std::max<std::uint32_t>(round_half_away(f / static_cast<float>(width) * 0.5f), 1);
    const std::uint32_t ry =
        std::max<std::uint32_t>(round_half_away(f / static_cast<float>(height) * 0.5f), 1);
    std::vector<float> line;
    for (int pass = 0; pass < 2; ++pass) {
        box_average(soft, n, n, n, 1, rx, line);
        box_average(soft, n, n, 1, n, ry, line);
    }
    return soft;
}

void blur_background(RgbaImage& picture, std::span<const float> mask, std::uint32_t n, float strength,
                     float feather, float threshold) {
    const float s = std::clamp(strength, 0.0f, 1.0f);
    if (!mask_fits(picture, mask, n) || !(s > 0.0f))
        return;
    const std::vector<float> soft = refine_mask(mask, n, picture.width, picture.height,
                                                std::clamp(feather, 0.0f, 1.0f) * 24.0f, threshold);
    const std::uint32_t sw = std::max<std::uint32_t>(picture.width / 8, 2);
    const std::uint32_t sh = std::max<std::uint32_t>(picture.height / 8, 2);
    const RgbaImage small = overlay::resize_linear(picture, sw, sh);
    const std::uint32_t r = std::min({round_half_away(7.0f * s + 1.0f), sw, sh});

    const std::size_t count = static_cast<std::size_t>(sw) * sh;
    std::vector<float> planes(count * 4);
    float* red = planes.data();
    float* green = red + count;
    float* blue = green + count;
    float* weight = blue + count;
    const auto& decode = srgb_to_linear();
    MaskSampler sampler(soft, n, sw, sh);
    for (std::uint32_t y = 0; y < sh; ++y) {
        const std::vector<float>& m_row = sampler.row(y);
        for (std::uint32_t x = 0; x < sw; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * sw + x;
            const std::uint8_t* p = small.pixel(x, y);
            const float q = std::clamp(1.0f - m_row[x], 0.0f, 1.0f) * 0.998f + 0.002f;
            red[i] = decode[p[0]] * q;
            green[i] = decode[p[1]] * q;
            blue[i] = decode[p[2]] * q;
            weight[i] = q;
        }
    }
    std::vector<float> line;
    for (float* plane : {red, green, blue, weight}) {
        for (int pass = 0; pass < 3; ++pass) {
            box_sum(plane, sh, sw, sw, 1, r, line);
            box_sum(plane, sw, sh, 1, sw, r, line);
        }
    }
    RgbaImage blurred_small = RgbaImage::make(sw, sh);
    for (std::size_t i = 0; i < count; ++i) {
        const float w = std::max(weight[i], 1e-9f);
        std::uint8_t* p = blurred_small.pixels.data() + i * 4;
        p[0] = encode(red[i] / w);
        p[1] = encode(green[i] / w);
        p[2] = encode(blue[i] / w);
        p[3] = 255;
    }
    if (sw > picture.width || sh > picture.height) {
        composite(picture, overlay::resize_linear(blurred_small, picture.width, picture.height), soft, n);
        return;
    }
    LinearEnlarger enlarged(blurred_small, picture.width, picture.height);
    composite(
        picture, [&](std::uint32_t y) { return enlarged.row(y); }, 4, soft, n);
}

Rect cover_crop(std::uint32_t bw, std::uint32_t bh, std::uint32_t width, std::uint32_t height) {
    const double aspect = static_cast<double>(width) / static_cast<double>(height);
    std::uint32_t w = bw;
    std::uint32_t h = bh;
    if (static_cast<double>(bw) / static_cast<double>(bh) > aspect)
        w = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::round(aspect * bh)), 1, bw);
    else
        h = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(std::round(bw / aspect)), 1, bh);
    return {(bw - w) / 2, (bh - h) / 2, w, h};
}

void replace_background(RgbaImage& picture, std::span<const float> mask, std::uint32_t n,
                        const Background& background, float feather, float threshold) {
    if (!mask_fits(picture, mask, n))
        return;
    if (const Rgb* colour = std::get_if<Rgb>(&background)) {
        const std::uint8_t pixel[4] = {colour->r, colour->g, colour->b, 255};
        const std::vector<float> soft = refine_mask(mask, n, picture.width, picture.height,
                                                    std::clamp(feather, 0.0f, 1.0f) * 24.0f, threshold);
        composite(
            picture, [&](std::uint32_t) { return pixel; }, 0, soft, n);
        return;
    }
    const SharedImage& image = std::get<SharedImage>(background);
    if (!image || image->width == 0 || image->height == 0 ||
        image->pixels.size() != RgbaImage::byte_size(image->width, image->height)) {
        return;
    }
    const auto prepared = prepared_background(image, picture.width, picture.height);
    const std::vector<float> soft = refine_mask(mask, n, picture.width, picture.height,
                                                std::clamp(feather, 0.0f, 1.0f) * 24.0f, threshold);
    composite(picture, *prepared, soft, n);
}

const std::array<float, 256>& srgb_to_linear() {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (std::size_t c = 0; c < t.size(); ++c) {
            const float f = static_cast<float>(c) / 255.0f;
            t[c] = f <= 0.04045f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

const std::array<std::uint8_t, 4096>& linear_to_srgb() {
    static const auto table = [] {
        std::array<std::uint8_t, 4096> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            const float x = static_cast<float>(i) / 4095.0f;
            const float s = x <= 0.0031308f ? x * 12.92f : 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
            t[i] = static_cast<std::uint8_t>(std::clamp(s * 255.0f + 0.5f, 0.0f, 255.0f));
        }
        return t;
    }();
    return table;
}

} // namespace zevo::blur
