#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zevo::overlay {

namespace {

// The source taps and normalised weights of every output position on one axis.
struct Taps {
    std::vector<std::uint32_t> count;
    std::vector<std::uint32_t> start; // offset into `sources` / `weights`
    std::vector<std::uint32_t> sources;
    std::vector<float> weights;
};

Taps make_taps(std::uint32_t source_size, std::uint32_t target_size) {
    Taps taps;
    double scale = static_cast<double>(source_size) / target_size;
    double support = std::max(1.0, scale);
    for (std::uint32_t i = 0; i < target_size; ++i) {
        double centre = (i + 0.5) * scale - 0.5;
        auto low = static_cast<std::int64_t>(std::floor(centre - support));
        auto high = static_cast<std::int64_t>(std::ceil(centre + support));
        taps.start.push_back(static_cast<std::uint32_t>(taps.sources.size()));
        double total = 0;
        std::size_t begin = taps.weights.size();
        for (std::int64_t j = low; j <= high; ++j) {
            double weight = 1.0 - std::abs(static_cast<double>(j) - centre) / support;
            if (weight <= 0)
                continue;
            auto index = static_cast<std::uint32_t>(std::clamp<std::int64_t>(j, 0, source_size - 1));
            taps.sources.push_back(index);
            taps.weights.push_back(static_cast<float>(weight));
            total += weight;
        }
        if (taps.weights.size() == begin) { // cannot happen with support >= 1, kept for safety
            taps.sources.push_back(
                std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(centre, 0.0)), source_size - 1));
            taps.weights.push_back(1.0f);
            total = 1.0;
        }
        for (std::size_t k = begin; k < taps.weights.size(); ++k)
            taps.weights[k] = static_cast<float>(taps.weights[k] / total);
        taps.count.push_back(static_cast<std::uint32_t>(taps.weights.size() - begin));
    }
    return taps;
}

std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0f, 255.0f));
}

} // namespace

RgbaImage resize_linear(const RgbaImage& source, std::uint32_t width, std::uint32_t height) {
    RgbaImage target = RgbaImage::make(width, height);
    if (source.width == 0 || source.height == 0 || width == 0 || height == 0)
        return target;
    Taps rows = make_taps(source.height, height);
    Taps columns = make_taps(source.width, width);

    // One output row at a time: the vertical pass into a premultiplied float
    // row of source width, then the horizontal pass, so memory stays small.
    std::vector<float> row(static_cast<std::size_t>(source.width) * 4);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0.0f);
        for (std::uint32_t k = 0; k < rows.count[y]; ++k) {
            float weight = rows.weights[rows.start[y] + k];
            const std::uint8_t* line = source.pixel(0, rows.sources[rows.start[y] + k]);
            for (std::uint32_t x = 0; x < source.width; ++x) {
                float alpha = line[x * 4 + 3];
                float w = weight * alpha / 255.0f;
                row[x * 4 + 0] += line[x * 4 + 0] * w;
                row[x * 4 + 1] += line[x * 4 + 1] * w;
                row[x * 4 + 2] += line[x * 4 + 2] * w;
                row[x * 4 + 3] += alpha * weight;
            }
        }
        std::uint8_t* out = target.pixel(0, y);
        for (std::uint32_t x = 0; x < width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (std::uint32_t k = 0; k < columns.count[x]; ++k) {
                float weight = columns.weights[columns.start[x] + k];
                const float* in = &row[static_cast<std::size_t>(columns.sources[columns.start[x] + k]) * 4];
                for (int c = 0; c < 4; ++c)
                    sum[c] += in[c] * weight;
            }
            float alpha = sum[3];
            if (alpha <= 0.0f) {
                out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = out[x * 4 + 3] = 0;
                continue;
            }
            float unpremultiply = 255.0f / alpha;
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = to_byte(sum[c] * unpremultiply);
            out[x * 4 + 3] = to_byte(alpha);
        }
    }
    return target;
}

} // namespace zevo::overlay
