#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zevo::overlay {

namespace {

struct Tap {
    std::uint32_t first = 0;
    std::vector<float> weights;
};

// Triangle filter taps of every output position; the filter widens with the
// reduction so that a shrink averages all source pixels.
std::vector<Tap> taps(std::uint32_t in, std::uint32_t out) {
    std::vector<Tap> result(out);
    const double ratio = static_cast<double>(in) / out;
    const double support = std::max(1.0, ratio);
    for (std::uint32_t o = 0; o < out; ++o) {
        const double centre = (o + 0.5) * ratio;
        const auto lo = static_cast<std::int64_t>(std::floor(centre - support));
        const auto hi = static_cast<std::int64_t>(std::ceil(centre + support));
        Tap& t = result[o];
        const std::int64_t first = std::max<std::int64_t>(lo, 0);
        const std::int64_t last = std::min<std::int64_t>(hi, in - 1);
        t.first = static_cast<std::uint32_t>(first);
        double sum = 0.0;
        for (std::int64_t i = first; i <= last; ++i) {
            const double w = std::max(0.0, 1.0 - std::abs((i + 0.5 - centre) / support));
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        if (sum <= 0.0) {
            t.weights.assign(1, 1.0f);
            t.first = static_cast<std::uint32_t>(
                std::clamp<std::int64_t>(static_cast<std::int64_t>(centre), 0, in - 1));
            sum = 1.0;
        }
        for (float& w : t.weights) {
            w = static_cast<float>(w / sum);
        }
    }
    return result;
}

} // namespace

RgbaImage resize_linear(const RgbaImage& picture, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0 || picture.width == 0 || picture.height == 0) {
        return RgbaImage::make(width, height);
    }
    const std::vector<Tap> tx = taps(picture.width, width);
    const std::vector<Tap> ty = taps(picture.height, height);
    // Horizontal pass into premultiplied float rows, then vertical.
    std::vector<float> mid(static_cast<std::size_t>(width) * picture.height * 4);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            const Tap& t = tx[x];
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const std::uint8_t* p = picture.pixel(t.first + static_cast<std::uint32_t>(k), y);
                const float wa = t.weights[k] * p[3];
                acc[0] += p[0] * wa;
                acc[1] += p[1] * wa;
                acc[2] += p[2] * wa;
                acc[3] += wa;
            }
            std::copy(acc, acc + 4, mid.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
        }
    }
    RgbaImage out = RgbaImage::make(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const Tap& t = ty[y];
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const float* p = &mid[((t.first + k) * width + x) * 4];
                for (int c = 0; c < 4; ++c) {
                    acc[c] += p[c] * t.weights[k];
                }
            }
            std::uint8_t* o = out.pixel(x, y);
            if (acc[3] > 0.0f) {
                for (int c = 0; c < 3; ++c) {
                    o[c] = static_cast<std::uint8_t>(std::clamp(std::round(acc[c] / acc[3]), 0.0f, 255.0f));
                }
            }
            o[3] = static_cast<std::uint8_t>(std::clamp(std::round(acc[3]), 0.0f, 255.0f));
        }
    }
    return out;
}

} // namespace zevo::overlay
