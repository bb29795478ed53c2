#include "zevo-core/overlay/border_draw.hpp"

#include "zevo-core/overlay/blend_kernels.hpp"
#include "zevo-core/overlay/numeric.hpp"
#include "zevo-core/overlay/resize.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace zevo::border {

namespace {

struct RoundedRect {
    float half_x, half_y, radius;
};

// Signed distance of the pixel centre (dx, dy from the centre, both >= 0)
// to the rounded rectangle: negative inside.
float distance(const RoundedRect& r, float dx, float dy) {
    const float qx = dx - r.half_x + r.radius;
    const float qy = dy - r.half_y + r.radius;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r.radius;
}

float coverage(const RoundedRect& r, float dx, float dy) {
    return std::clamp(0.5f - distance(r, dx, dy), 0.0f, 1.0f);
}

// Everything the band's weights depend on.
struct PlanKey {
    std::uint32_t width, height, inset, thickness, corner;
    float opacity;
    bool operator==(const PlanKey&) const = default;
};

// A run of pixels of one row that the band reaches: one weight for all of
// them, or a weight each (from `weights` on in the plan's list).
struct Span {
    static constexpr std::size_t single = static_cast<std::size_t>(-1);
    std::uint32_t y, begin, end;
    std::size_t weights;
    float weight;
};

struct Plan {
    std::optional<PlanKey> key;
    std::vector<Span> spans;
    std::vector<float> weights;
};

struct Geometry {
    RoundedRect outer, inner;
    bool hole;
    float opacity, cx, cy;
    std::uint32_t x_begin, x_end, y_begin, y_end;
    float skip_x, skip_y;
};

// The band's spans, row by row: the weight of each pixel as the pixel's
// distance to both rectangles gives it, taken once for a run of pixels that
// shares it.
void plan_spans(const Geometry& g, Plan& plan) {
    const RoundedRect& outer = g.outer;
    const RoundedRect& inner = g.inner;
    const bool hole = g.hole;
    const float cx = g.cx;
    const float cy = g.cy;
    const std::uint32_t x_begin = g.x_begin;
    const std::uint32_t x_end = g.x_end;
    const float skip_x = g.skip_x;
    const float skip_y = g.skip_y;
    auto weight = [&](float dx, float dy) {
        const float c_out = coverage(outer, dx, dy);
        if (c_out <= 0.0f)
            return 0.0f;
        const float c_in = hole ? coverage(inner, dx, dy) : 0.0f;
        return std::clamp(c_out - c_in, 0.0f, 1.0f) * g.opacity;
    };
    // Pixels of their own weight, gathered into runs of touched pixels.
    auto put_pixel = [&](std::uint32_t x, std::uint32_t y, float a) {
        if (!plan.spans.empty()) {
            Span& last = plan.spans.back();
            if (last.y == y && last.end == x && last.weights != Span::single) {
                last.end = x + 1;
                plan.weights.push_back(a);
                return;
            }
        }
        plan.spans.push_back({y, x, x + 1, plan.weights.size(), 0.0f});
        plan.weights.push_back(a);
    };
    auto draw_pixel = [&](std::uint32_t x, std::uint32_t y, float dy) {
        const float a = weight(std::fabs(static_cast<float>(x) + 0.5f - cx), dy);
        if (a > 0.0f)
            put_pixel(x, y, a);
    };
    // Where a rectangle's straight edge runs (qx <= min(qy, 0)), its distance
    // does not depend on the column: neither the square root (of 0 + oy * oy)
    // nor the min(max(qx, qy), 0) term sees qx. Within the run of columns
    // where that holds for both rectangles every pixel of the row has the
    // same weight, worked out once.
    auto straight = [&](const RoundedRect& r, float dx, float dy) {
        return dx - r.half_x + r.radius <= std::min(dy - r.half_y + r.radius, 0.0f);
    };
    auto in_run = [&](std::uint32_t x, float dy) {
        const float dx = std::fabs(static_cast<float>(x) + 0.5f - cx);
        return straight(outer, dx, dy) && (!hole || straight(inner, dx, dy));
    };
    // Where a rectangle's straight side runs (qy <= min(qx, 0)), likewise
    // nothing sees qy: the weight of such a pixel is that of its column,
    // whatever the row. It holds from some distance from the middle outwards
    // and holds for more columns the nearer the row is to the middle, so the
    // weights taken on the middle row serve every row at those columns. Rows
    // through the hole take each side's columns with these weights in one
    // go when their innermost column has it.
    auto upright = [&](const RoundedRect& r, float dx, float dy) {
        return dy - r.half_y + r.radius <= std::min(dx - r.half_x + r.radius, 0.0f);
    };
    auto column_weighed = [&](std::uint32_t x, float dy) {
        const float dx = std::fabs(static_cast<float>(x) + 0.5f - cx);
        return upright(outer, dx, dy) && (!hole || upright(inner, dx, dy));
    };
    // Columns whose centre lies within skip_x of the middle.
    const std::uint32_t hole_begin =
        std::clamp(static_cast<std::uint32_t>(std::max(std::ceil(cx - skip_x - 0.5f), 0.0f)), x_begin, x_end);
    const std::uint32_t hole_end = std::clamp(
        static_cast<std::uint32_t>(std::max(std::floor(cx + skip_x - 0.5f), 0.0f)) + 1, hole_begin, x_end);
    std::vector<float> column_weight;
    if (hole && skip_y > 0.0f && skip_x > 0.0f) {
        const float middle_dy = std::fabs(std::floor(cy) + 0.5f - cy);
        column_weight.resize(x_end);
        for (std::uint32_t x = x_begin; x < x_end; x = x + 1 == hole_begin ? hole_end : x + 1)
            column_weight[x] = weight(std::fabs(static_cast<float>(x) + 0.5f - cx), middle_dy);
    }

    for (std::uint32_t y = g.y_begin; y < g.y_end; ++y) {
        const float dy = std::fabs(static_cast<float>(y) + 0.5f - cy);
        std::uint32_t skip_begin = x_end;
        std::uint32_t skip_end = x_end;
        if (hole && dy < skip_y && skip_x > 0.0f) {
            skip_begin = hole_begin;
            skip_end = hole_end;
        }
        // The run is centred: the column distance falls towards the middle
        // and rises after it. Found by bisection on each side.
        std::uint32_t run_begin = x_end;
        std::uint32_t run_end = x_end;
        if (x_begin < x_end) {
            const auto middle = std::clamp(static_cast<std::uint32_t>(cx), x_begin, x_end - 1);
            if (in_run(middle, dy)) {
                std::uint32_t lo = x_begin;
                std::uint32_t hi = middle;
                while (lo < hi) {
                    const std::uint32_t mid = lo + (hi - lo) / 2;
                    if (in_run(mid, dy))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                run_begin = lo;
                lo = middle + 1;
                hi = x_end;
                while (lo < hi) {
                    const std::uint32_t mid = lo + (hi - lo) / 2;
                    if (!in_run(mid, dy))
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                run_end = lo;
            }
        }
        const float run_weight =
            run_begin < run_end ? weight(std::fabs(static_cast<float>(run_begin) + 0.5f - cx), dy) : 0.0f;
        auto draw_columns = [&](std::uint32_t begin, std::uint32_t end) {
            const std::uint32_t shared_begin = std::clamp(run_begin, begin, end);
            const std::uint32_t shared_end = std::clamp(run_end, shared_begin, end);
            for (std::uint32_t x = begin; x < shared_begin; ++x)
                draw_pixel(x, y, dy);
            if (run_weight > 0.0f && shared_begin < shared_end)
                plan.spans.push_back({y, shared_begin, shared_end, Span::single, run_weight});
            for (std::uint32_t x = shared_end; x < end; ++x)
                draw_pixel(x, y, dy);
        };
        auto draw_side = [&](std::uint32_t begin, std::uint32_t end, std::uint32_t innermost) {
            if (begin >= end)
                return;
            if (column_weight.empty() || !column_weighed(innermost, dy)) {
                draw_columns(begin, end);
                return;
            }
            plan.spans.push_back({y, begin, end, plan.weights.size(), 0.0f});
            plan.weights.insert(plan.weights.end(), column_weight.begin() + begin,
                                column_weight.begin() + end);
        };
        if (skip_begin < skip_end) {
            draw_side(x_begin, skip_begin, skip_begin - 1);
            draw_side(skip_end, x_end, skip_end);
        } else {
            draw_columns(x_begin, x_end);
        }
    }
}

} // namespace

void draw_border(RgbaImage& canvas, const BorderSettings& settings, const RgbaImage* fill) {
    if (!settings.enabled || settings.thickness == 0 || !(settings.opacity > 0.0f))
        return;
    if (canvas.pixels.size() != RgbaImage::byte_size(canvas.width, canvas.height))
        return;
    const float w = static_cast<float>(canvas.width);
    const float h = static_cast<float>(canvas.height);
    const float inset = static_cast<float>(settings.inset);
    const float thickness = static_cast<float>(settings.thickness);
    const float corner = static_cast<float>(settings.corner_radius);
    const RoundedRect outer0{w * 0.5f - inset, h * 0.5f - inset, 0.0f};
    if (outer0.half_x <= 0.0f || outer0.half_y <= 0.0f)
        return;
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const auto x_begin = static_cast<std::uint32_t>(std::max(std::floor(cx - outer0.half_x), 0.0f));
    const auto x_end = static_cast<std::uint32_t>(std::min(std::ceil(cx + outer0.half_x), w));
    const auto y_begin = static_cast<std::uint32_t>(std::max(std::floor(cy - outer0.half_y), 0.0f));
    const auto y_end = static_cast<std::uint32_t>(std::min(std::ceil(cy + outer0.half_y), h));

    // The band takes its colour from the picture only when the fill asks for one.
    std::optional<RgbaImage> resized;
    const RgbaImage* picture = nullptr;
    if (settings.fill != BorderFill::Color && fill && fill->width > 0 && fill->height > 0 &&
        fill->pixels.size() == RgbaImage::byte_size(fill->width, fill->height)) {
        picture = fill;
        if (fill->width != canvas.width || fill->height != canvas.height) {
            resized = overlay::resize_linear(*fill, canvas.width, canvas.height);
            picture = &*resized;
        }
    }

    const RoundedRect outer{outer0.half_x, outer0.half_y,
                            std::max(std::min({corner, outer0.half_x, outer0.half_y}), 0.0f)};
    const RoundedRect inner0{outer.half_x - thickness, outer.half_y - thickness, 0.0f};
    const bool hole = inner0.half_x > 0.0f && inner0.half_y > 0.0f;
    const RoundedRect inner{
        inner0.half_x, inner0.half_y,
        std::max(std::min({std::max(corner - thickness, 0.0f), inner0.half_x, inner0.half_y}), 0.0f)};
    const float opacity = std::min(settings.opacity, 1.0f);
    const std::uint8_t flat[3] = {settings.color.r, settings.color.g, settings.color.b};

    // Pixels well inside the hole (2 pixels of margin past the inner corner
    // arcs) get no band at all; rows through it skip that span.
    const float skip_x = inner.half_x - inner.radius - 2.0f;
    const float skip_y = inner.half_y - inner.radius - 2.0f;

    // The flat colour as a row of pixels, for the row kernels, kept by the
    // thread between frames.
    thread_local std::vector<std::uint8_t> flat_row;
    if (!picture) {
        flat_row.resize(static_cast<std::size_t>(canvas.width) * 4);
        for (std::size_t i = 0; i < flat_row.size(); i += 4)
            std::copy_n(flat, 3, flat_row.data() + i);
    }

    // Which pixels the band covers and by how much depends only on the
    // geometry, which stays the same from frame to frame: the weights are
    // worked out once and kept by the thread, and each frame only mixes.
    thread_local Plan plan;
    const PlanKey key{canvas.width,       canvas.height,          settings.inset,
                      settings.thickness, settings.corner_radius, opacity};
    if (!plan.key || !(*plan.key == key)) {
        plan.key.reset();
        plan.spans.clear();
        plan.weights.clear();
        const Geometry g{outer, inner, hole, opacity, cx, cy, x_begin, x_end, y_begin, y_end, skip_x, skip_y};
        plan_spans(g, plan);
        plan.key = key;
    }
    for (const Span& span : plan.spans) {
        const std::uint8_t* colour =
            picture ? picture->pixel(span.begin, span.y) : flat_row.data() + std::size_t{span.begin} * 4;
        std::uint8_t* row = canvas.pixel(span.begin, span.y);
        if (span.weights == Span::single)
            overlay::kernels::mix_row(row, colour, span.end - span.begin, span.weight);
        else
            overlay::kernels::mix_row_weights(row, colour, span.end - span.begin,
                                              plan.weights.data() + span.weights);
    }
}

} // namespace zevo::border
