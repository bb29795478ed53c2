/*
 * Draws the two transitions that hide the change of picture behind a solid colour carrying
 * optional artwork. The sweep moves a band across the picture, with the old picture ahead of it
 * and the new one behind; the burst grows a disc from the centre and shrinks it again, changing
 * the picture underneath at half-way. Both first work out where the artwork sits and how large it
 * is, then choose for each pixel between copying a source and painting the colour, where the
 * artwork is sampled and laid on top.
 */
#include "zevo-core/overlay/numeric.hpp"
#include "zevo-core/transition/rows.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zevo::transition::detail {

namespace {

struct LogoPlace {
    float x = 0, y = 0, w = 0, h = 0; // centre and drawn size; no artwork when w or h is 0
};

// Passing this check is what makes the corner reads and the `width - 1` arithmetic in
// draw_stinger_logo valid.
bool has_artwork(const RgbaImage* logo) {
    return logo && logo->width > 0 && logo->height > 0 &&
           logo->pixels.size() == RgbaImage::byte_size(logo->width, logo->height);
}

// The band or disc colour with the artwork over it, fully opaque.
void put_band(std::uint8_t* out, Rgb band, std::uint32_t x, std::uint32_t y, const RgbaImage* logo,
              const LogoPlace& at) {
    out[0] = band.r;
    out[1] = band.g;
    out[2] = band.b;
    out[3] = 255;
    // The size is above 0 only after has_artwork accepted the logo, so this test also keeps a null
    // `logo` from being dereferenced below.
    if (at.w <= 0.0f || at.h <= 0.0f)
        return;
    const auto art = draw_stinger_logo(x, y, *logo, at.x, at.y, at.w, at.h);
    if (!art)
        return;
    const float a = art->coverage;
    out[0] = overlay::detail::to_byte(band.r * (1.0f - a) + art->r * a);
    out[1] = overlay::detail::to_byte(band.g * (1.0f - a) + art->g * a);
    out[2] = overlay::detail::to_byte(band.b * (1.0f - a) + art->b * a);
}

} // namespace

std::optional<LogoSample> draw_stinger_logo(std::uint32_t x, std::uint32_t y, const RgbaImage& logo, float lx,
                                            float ly, float lw, float lh) {
    if (lw < 1.0f || lh < 1.0f)
        return std::nullopt;
    // Position within the drawn box, 0 at its left edge and 1 at its right: with lx = 50 and lw =
    // 40, x = 30 gives 0 and x = 70 gives 1, which is already outside.
    const float u = (lw * 0.5f - lx + static_cast<float>(x)) / lw;
    const float v = (lh * 0.5f - ly + static_cast<float>(y)) / lh;
    // Written as a negation so that NaN is rejected too.
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
        return std::nullopt;
    const float last_x = static_cast<float>(logo.width - 1);
    const float last_y = static_cast<float>(logo.height - 1);
    const float sx = std::clamp(u * last_x, 0.0f, last_x);
    const float sy = std::clamp(v * last_y, 0.0f, last_y);
    const auto x0 = static_cast<std::uint32_t>(std::floor(sx));
    const auto y0 = static_cast<std::uint32_t>(std::floor(sy));
    // At the last column or row the neighbour is the pixel itself, which also covers artwork one
    // pixel wide or high.
    const std::uint32_t x1 = std::min(x0 + 1, logo.width - 1);
    const std::uint32_t y1 = std::min(y0 + 1, logo.height - 1);
    const float fx = sx - static_cast<float>(x0);
    const float fy = sy - static_cast<float>(y0);
    const std::uint8_t* corners[4] = {logo.pixel(x0, y0), logo.pixel(x1, y0), logo.pixel(x0, y1),
                                      logo.pixel(x1, y1)};
    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float coverage = 0.0f;
    float sum[3] = {0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        // Colours are weighted by alpha so that transparent corners do not tint the edges. An
        // opaque corner of red 200 and a transparent one, each weighing 0.5, sum to 100 with
        // coverage 0.5; the division at the end restores 200.
        const float wa = weights[k] * (static_cast<float>(corners[k][3]) / 255.0f);
        coverage += wa;
        for (int c = 0; c < 3; ++c)
            sum[c] += wa * static_cast<float>(corners[k][c]);
    }
    // Also keeps the division below away from zero.
    if (coverage <= 0.002f)
        return std::nullopt;
    return LogoSample{sum[0] / coverage, sum[1] / coverage, sum[2] / coverage, coverage};
}

void stinger_sweep(const Pictures& p, const Transition& t, float s, const RgbaImage* logo) {
    const std::uint32_t w = p.to.width;
    const std::uint32_t h = p.to.height;
    const float fw = static_cast<float>(w);
    const float length = travel_length(t.direction, w, h);
    // The band is as long as the travel, so it starts wholly outside, covers everything at s = 0.5
    // and has left at s = 1. For a length of 100 and s = 0.25, lead is 50 and trail -50: positions
    // 0 to 49 are band, the rest still the old picture.
    const float lead = 2.0f * length * s;
    const float trail = lead - length;
    const float middle = lead - length / 2.0f;
    LogoPlace at;
    switch (t.direction) {
    case Direction::Left:
        // Mirrored in the same way as travel(), so the artwork stays centred on the band.
        at.x = (fw - 1) - middle;
        at.y = (static_cast<float>(h) - 1) / 2;
        break;
    case Direction::Right:
        at.x = middle;
        at.y = (static_cast<float>(h) - 1) / 2;
        break;
    case Direction::Up:
        at.x = (fw - 1) / 2;
        at.y = (static_cast<float>(h) - 1) - middle;
        break;
    case Direction::Down:
        at.x = (fw - 1) / 2;
        at.y = middle;
        break;
    }
    if (has_artwork(logo)) {
        at.w = std::clamp(t.stinger_logo_scale, 0.05f, 1.0f) * fw;
        at.h = static_cast<float>(logo->height) * at.w / static_cast<float>(logo->width);
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const float pos = travel(t.direction, x, y, w, h);
            std::uint8_t* out = p.out.pixel(x, y);
            if (pos >= lead)
                std::memcpy(out, p.from.pixel(x, y), 4);
            else if (pos < trail)
                std::memcpy(out, p.to.pixel(x, y), 4);
            else
                put_band(out, t.stinger_colour, x, y, logo, at);
        }
    }
}

void stinger_burst(const Pictures& p, const Transition& t, float s, const RgbaImage* logo) {
    const std::uint32_t w = p.to.width;
    const std::uint32_t h = p.to.height;
    const float cx = (static_cast<float>(w) - 1) / 2;
    const float cy = (static_cast<float>(h) - 1) / 2;
    // The extra pixel lets the full disc pass the strict comparison below even in the corners.
    const float full = std::sqrt(cx * cx + cy * cy) + 1.0f;
    // Rises from 0 to 1 and falls back: s = 0.25 and s = 0.75 both give 0.5. The source switches
    // at s = 0.5, when the disc hides all of it.
    const float k = s < 0.5f ? 2.0f * s : 1.0f - (s - 0.5f) * 2.0f;
    const float r = k * full;
    const RgbaImage& behind = s < 0.5f ? p.from : p.to;
    LogoPlace at{cx, cy, 0, 0};
    if (has_artwork(logo)) {
        // The artwork grows with the disc but not below 0.05 of the width; whatever extends past
        // the disc is cut off, since only disc pixels reach put_band.
        at.w = std::clamp(std::clamp(r / full, 0.0f, 1.0f) * t.stinger_logo_scale, 0.05f, 1.0f) *
               static_cast<float>(w);
        at.h = static_cast<float>(logo->height) * at.w / static_cast<float>(logo->width);
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        const float dy = static_cast<float>(y) - cy;
        for (std::uint32_t x = 0; x < w; ++x) {
            const float dx = static_cast<float>(x) - cx;
            std::uint8_t* out = p.out.pixel(x, y);
            if (r * r > dx * dx + dy * dy)
                put_band(out, t.stinger_colour, x, y, logo, at);
            else
                std::memcpy(out, behind.pixel(x, y), 4);
        }
    }
}

} // namespace zevo::transition::detail
