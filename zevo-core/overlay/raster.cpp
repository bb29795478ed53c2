/*
 * Turns glyph outlines into per-pixel coverage and blends that coverage into RGBA pictures.
 * rasterise_glyph scales one outline into a box of whole pixels, feeds its lines and curves to an
 * Accumulator that flattens the curves, and returns the running sum as signed coverage. Both glyph
 * writers go through for_each_covered, which rasterises each glyph anew, clips it to the target
 * and hands on coverage between 0 and 1; they differ only in the blend. Glyphs are blended one
 * after another, so a pixel shared by two overlapping glyphs is blended twice.
 */
#include "zevo-core/overlay/raster.hpp"

#include "zevo-core/overlay/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zevo::overlay {

namespace {

// A point in the pixels of one glyph's box: the origin is the box's top left corner and y grows
// downwards.
struct Pt {
    float x;
    float y;
};

Pt lerp(float t, Pt a, Pt b) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Signed-area accumulator: every line adds the area it covers to the left of
// itself in each row; a running sum over the buffer then gives the coverage.
class Accumulator {
public:
    // The two spare cells take what a line on the right border adds in the last row: with x equal
    // to w it writes to cells w * h and w * h + 1.
    Accumulator(std::uint32_t w, std::uint32_t h)
        : w_(w), h_(h), a_(static_cast<std::size_t>(w) * h + 2, 0.0f) {}

    void line(Pt p0, Pt p1) {
        // A level line spans no height and so adds no area; leaving it out also keeps the slope's
        // division away from zero.
        if (std::abs(p0.y - p1.y) <= 1e-6f)
            return;
        // Lines are walked from top to bottom, and dir remembers the original direction, so that
        // the two sides of a shape cancel in the running sum.
        float dir = 1.0f;
        if (p0.y > p1.y) {
            dir = -1.0f;
            std::swap(p0, p1);
        }
        const float dxdy = (p1.x - p0.x) / (p1.y - p0.y);
        float x = p0.x;
        // A line that starts above the box enters it at y = 0, so x moves along the slope to that
        // height.
        if (p0.y < 0.0f)
            x -= p0.y * dxdy;
        const std::int64_t y_begin = p0.y < 0.0f ? 0 : static_cast<std::int64_t>(p0.y);
        const std::int64_t y_end = std::min<std::int64_t>(h_, static_cast<std::int64_t>(std::ceil(p1.y)));
        const float fw = static_cast<float>(w_);
        for (std::int64_t y = y_begin; y < y_end; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * w_;
            const float fy = static_cast<float>(y);
            const float dy = std::min(fy + 1.0f, p1.y) - std::max(fy, p0.y);
            const float xnext = x + dxdy * dy;
            const float d = dy * dir;
            // Parts beyond the left or right border are pressed onto it rather than dropped, so
            // the row still receives the full d. On the right border that lands in the first cell
            // of the next row, where the running sum picks it up before any pixel of that row.
            float x0 = std::clamp(std::min(x, xnext), 0.0f, fw);
            float x1 = std::clamp(std::max(x, xnext), 0.0f, fw);
            const float x0floor = std::floor(x0);
            const auto x0i = static_cast<std::size_t>(x0floor);
            const float x1ceil = std::ceil(x1);
            const auto x1i = static_cast<std::size_t>(x1ceil);
            if (x1i <= x0i + 1) {
                // Within one pixel column only the mean x matters. An upright line at x = 2.25
                // through a whole row adds 0.75 to pixel 2 and 0.25 to pixel 3, so the sum reads
                // 0.75 there and 1 from then on.
                const float xmf = 0.5f * (x0 + x1) - x0floor;
                add(row + x0i, d - d * xmf);
                add(row + x0i + 1, d * xmf);
            } else {
                // Across several columns the coverage rises by s per pixel, with a triangle at
                // each end (a0 and am). From x = 0.5 to 2.5 with d = 1, s is 0.5 and the cells get
                // 0.0625, 0.4375, 0.4375 and 0.0625. The shares have to add up to d, or the error
                // would run on through all later pixels.
                const float s = 1.0f / (x1 - x0);
                const float x0f = x0 - x0floor;
                const float a0 = 0.5f * s * (1.0f - x0f) * (1.0f - x0f);
                const float x1f = x1 - x1ceil + 1.0f;
                const float am = 0.5f * s * x1f * x1f;
                add(row + x0i, d * a0);
                if (x1i == x0i + 2) {
                    add(row + x0i + 1, d * (1.0f - a0 - am));
                } else {
                    const float a1 = s * (1.5f - x0f);
                    add(row + x0i + 1, d * (a1 - a0));
                    for (std::size_t xi = x0i + 2; xi + 1 < x1i; ++xi)
                        add(row + xi, d * s);
                    const float a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
                    add(row + x1i - 1, d * (1.0f - a2 - am));
                }
                add(row + x1i, d * am);
            }
            x = xnext;
        }
    }

    // The second difference of the points measures the bend; a nearly straight curve becomes one
    // line. Otherwise points at even steps of t are joined, and the last piece ends on p1 itself,
    // so that rounding opens no gap to the next segment.
    void quad(Pt p0, Pt c, Pt p1) {
        const float devx = p0.x - 2.0f * c.x + p1.x;
        const float devy = p0.y - 2.0f * c.y + p1.y;
        const float devsq = devx * devx + devy * devy;
        if (devsq < 0.333f) {
            line(p0, p1);
            return;
        }
        const int n = steps(devsq);
        Pt prev = p0;
        for (int i = 1; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const Pt p = lerp(t, lerp(t, p0, c), lerp(t, c, p1));
            line(prev, p);
            prev = p;
        }
        line(prev, p1);
    }

    void cubic(Pt p0, Pt c0, Pt c1, Pt p1) {
        const float ax = p0.x - 2.0f * c0.x + c1.x;
        const float ay = p0.y - 2.0f * c0.y + c1.y;
        const float bx = c0.x - 2.0f * c1.x + p1.x;
        const float by = c0.y - 2.0f * c1.y + p1.y;
        // The more strongly bent half of the control polygon sets the number of pieces for the
        // whole curve.
        const float devsq = std::max(ax * ax + ay * ay, bx * bx + by * by);
        if (devsq < 0.333f) {
            line(p0, p1);
            return;
        }
        const int n = steps(devsq);
        Pt prev = p0;
        for (int i = 1; i < n; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(n);
            const Pt q0 = lerp(t, p0, c0);
            const Pt q1 = lerp(t, c0, c1);
            const Pt q2 = lerp(t, c1, p1);
            const Pt p = lerp(t, lerp(t, q0, q1), lerp(t, q1, q2));
            line(prev, p);
            prev = p;
        }
        line(prev, p1);
    }

    // The sum is not reset between rows, so it relies on closed contours, whose additions cancel
    // in every row. An open one would smear its remainder over the rows below.
    std::vector<float> finish() {
        std::vector<float> out(static_cast<std::size_t>(w_) * h_);
        float acc = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            acc += a_[i];
            out[i] = acc;
        }
        return out;
    }

private:
    // Segments per curve grow with the fourth root of its bend.
    static int steps(float devsq) {
        // A devsq of 27 gives the fourth root of 81, which is 3, and so 4 pieces. Just above the
        // callers' limit of 0.333 the result is 2.
        constexpr float tolerance = 3.0f;
        return std::min(1 + static_cast<int>(std::floor(std::sqrt(std::sqrt(tolerance * devsq)))), 256);
    }

    void add(std::size_t i, float v) {
        if (i < a_.size())
            a_[i] += v;
    }

    std::uint32_t w_;
    std::uint32_t h_;
    std::vector<float> a_;
};

// The sign depends only on the contour's direction. Overlapping contours of the same direction can
// reach 2 and are held at solid 1, while opposite ones cancel to a hole.
float coverage_of(float value) {
    return std::min(std::abs(value), 1.0f);
}

// Calls put(target_x, target_y, coverage) for every touched pixel of every
// glyph that lands inside the target.
template <typename Put>
void for_each_covered(const RgbaImage& target, const Font& font, std::span<const PositionedGlyph> glyphs,
                      std::int64_t dx, std::int64_t dy, Put put) {
    for (const PositionedGlyph& g : glyphs) {
        std::optional<GlyphCoverage> cov = rasterise_glyph(font, g);
        if (!cov)
            continue;
        for (std::uint32_t j = 0; j < cov->height; ++j) {
            // Worked out in signed 64 bits, so that negative bounds and large offsets neither wrap
            // nor pass the range check by accident.
            const std::int64_t ty = static_cast<std::int64_t>(j) + cov->min_y + dy;
            if (ty < 0 || ty >= target.height)
                continue;
            const float* row = cov->values.data() + static_cast<std::size_t>(j) * cov->width;
            for (std::uint32_t i = 0; i < cov->width; ++i) {
                if (row[i] == 0.0f)
                    continue;
                const std::int64_t tx = static_cast<std::int64_t>(i) + cov->min_x + dx;
                if (tx < 0 || tx >= target.width)
                    continue;
                put(static_cast<std::uint32_t>(tx), static_cast<std::uint32_t>(ty), coverage_of(row[i]));
            }
        }
    }
}

} // namespace

std::optional<GlyphCoverage> rasterise_glyph(const Font& font, const PositionedGlyph& glyph) {
    std::optional<GlyphOutline> outline = font.outline(glyph.id);
    if (!outline)
        return std::nullopt;
    const float kx = font.scale_for(glyph.scale_x);
    const float ky = font.scale_for(glyph.scale_y);
    const float left = std::floor(glyph.x + outline->x_min * kx);
    const float right = std::ceil(glyph.x + outline->x_max * kx);
    // Outlines count y upwards from the baseline and pictures count it downwards, so y_max gives
    // the top: a baseline at 20 and a scaled y_max of 14 put it at 6.
    const float top = std::floor(glyph.y - outline->y_max * ky);
    const float bottom = std::ceil(glyph.y - outline->y_min * ky);
    const float fw = right - left;
    const float fh = bottom - top;
    // This has to come before the casts below, which are undefined for values out of range. The
    // negated comparisons also turn away NaN, and 2.0e9 stays within 32 signed bits.
    if (!(fw >= 1.0f) || !(fh >= 1.0f) || !std::isfinite(left) || !std::isfinite(top) ||
        static_cast<double>(fw) * fh > static_cast<double>(max_glyph_pixels) || std::abs(left) > 2.0e9f ||
        std::abs(top) > 2.0e9f) {
        return std::nullopt;
    }
    GlyphCoverage out;
    out.min_x = static_cast<std::int32_t>(left);
    out.min_y = static_cast<std::int32_t>(top);
    out.width = static_cast<std::uint32_t>(fw);
    out.height = static_cast<std::uint32_t>(fh);
    Accumulator acc(out.width, out.height);
    auto to_px = [&](const OutlinePoint& p) {
        return Pt{glyph.x + p.x * kx - left, glyph.y - p.y * ky - top};
    };
    // Any count other than 2 or 3 is taken as a cubic and reads all four points.
    for (const OutlineSegment& s : outline->segments)
        if (s.points == 2)
            acc.line(to_px(s.p[0]), to_px(s.p[1]));
        else if (s.points == 3)
            acc.quad(to_px(s.p[0]), to_px(s.p[1]), to_px(s.p[2]));
        else
            acc.cubic(to_px(s.p[0]), to_px(s.p[1]), to_px(s.p[2]), to_px(s.p[3]));
    out.values = acc.finish();
    return out;
}

void put_coverage(std::uint8_t* pixel, Rgb colour, float coverage) {
    const float c = std::clamp(coverage, 0.0f, 1.0f);
    // Besides skipping untouched pixels, this keeps alpha above zero for the division below; NaN
    // coverage ends here too.
    if (!(c > 0.0f))
        return;
    // Old colour and text are averaged by what each contributes to the final alpha. With an old
    // alpha of 128 and c = 0.5 the weights are about 0.25 and 0.5, so an old 100 under a text
    // value of 200 becomes about 167.
    const float below = static_cast<float>(pixel[3]) / 255.0f * (1.0f - c);
    const float alpha = below + c;
    auto channel = [&](std::uint8_t dst, std::uint8_t src) {
        return detail::to_byte((static_cast<float>(dst) * below + static_cast<float>(src) * c) / alpha);
    };
    pixel[0] = channel(pixel[0], colour.r);
    pixel[1] = channel(pixel[1], colour.g);
    pixel[2] = channel(pixel[2], colour.b);
    pixel[3] = detail::mix(pixel[3], 255, c);
}

void write_glyphs(RgbaImage& target, const Font& font, std::span<const PositionedGlyph> glyphs,
                  std::int64_t dx, std::int64_t dy, Rgb colour) {
    for_each_covered(target, font, glyphs, dx, dy, [&](std::uint32_t x, std::uint32_t y, float c) {
        put_coverage(target.pixel(x, y), colour, c);
    });
}

void write_slide_glyphs(RgbaImage& target, const Font& font, std::span<const PositionedGlyph> glyphs,
                        Rgb colour, std::uint8_t alpha) {
    for_each_covered(target, font, glyphs, 0, 0, [&](std::uint32_t x, std::uint32_t y, float c) {
        const unsigned e = detail::to_byte(static_cast<float>(alpha) * c);
        // Without this return, a transparent pixel would make both weights zero and the division
        // below would divide by zero.
        if (e == 0)
            return;
        std::uint8_t* px = target.pixel(x, y);
        // The old colour counts by its own alpha: over an opaque pixel this is
        // exactly (colour * e + old * (255 - e)) / 255, and over a transparent
        // one (text drawn into a box picture that is turned and blended later)
        // it keeps the text colour instead of darkening it towards black.
        const unsigned old_alpha = px[3];
        // Both weights are in units of 1/65025, and even times 255 their sum fits easily in 32
        // bits. With e and old alpha both 128 they are 32640 and 16256, so text 200 over 100 gives
        // 166, rounded down.
        const unsigned weight_new = e * 255u;
        const unsigned weight_old = (255u - e) * old_alpha;
        const unsigned total = weight_new + weight_old;
        const auto mixed = [&](unsigned text, unsigned old) {
            return static_cast<std::uint8_t>((text * weight_new + old * weight_old) / total);
        };
        px[0] = mixed(colour.r, px[0]);
        px[1] = mixed(colour.g, px[1]);
        px[2] = mixed(colour.b, px[2]);
        // Alpha does not build up here: writing 128 over 128 leaves 128.
        px[3] = static_cast<std::uint8_t>(std::max(old_alpha, e));
    });
}

} // namespace zevo::overlay
