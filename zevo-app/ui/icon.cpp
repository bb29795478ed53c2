/*
 * Draws the window icon pixel by pixel from signed distances to a few shapes. coverage turns a
 * distance into an opacity and blend lays the colour over what is there, so the order of the
 * shapes decides which is on top. Each shape after the square is capped by the square's own
 * coverage and cannot spill past its rounded corners.
 */
#include "zevo-app/ui/icon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zevo::app {

namespace {

constexpr std::uint32_t icon_size = 64;

struct Colour {
    double r, g, b;
};

// One-pixel anti-aliased edge from a signed distance (negative inside).
double coverage(double distance) {
    // On the edge this gives 0.5, a quarter pixel inside 0.75, and from half a pixel outside 0.
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

void blend(std::uint8_t* px, double k, Colour c) {
    const auto mix = [k](double old, double target) {
        return static_cast<std::uint8_t>(std::clamp(old * (1.0 - k) + target * k, 0.0, 255.0));
    };
    px[0] = mix(px[0], c.r);
    px[1] = mix(px[1], c.g);
    px[2] = mix(px[2], c.b);
    px[3] = mix(px[3], 255.0);
}

// Distance to an axis-aligned box of the given half-size centred on the origin.
double box_distance(double dx, double dy, double half) {
    const double qx = std::abs(dx) - half;
    const double qy = std::abs(dy) - half;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    const double inside = std::min(std::max(qx, qy), 0.0);
    return outside + inside;
}

} // namespace

RgbaImage draw_icon() {
    RgbaImage icon = RgbaImage::make(icon_size, icon_size);
    for (std::uint32_t y = 0; y < icon_size; ++y) {
        for (std::uint32_t x = 0; x < icon_size; ++x) {
            // 31.5 is the middle of the indices 0 to 63, which keeps the drawing symmetric.
            const double dx = x - 31.5;
            const double dy = y - 31.5;
            const double r = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* px = icon.pixel(x, y);

            // Taking 14 off the distance grows the box of half-size 17.5 to 31.5 and rounds its
            // corners by 14.
            const double g = coverage(box_distance(dx, dy, 17.5) - 14.0);
            blend(px, g, {8, 9, 12});
            // A band of 4.5 to either side of radius 14, so from 9.5 to 18.5.
            blend(px, std::min(g, coverage(std::abs(r - 14.0) - 4.5)), {124, 108, 255});
            blend(px, std::min(g, coverage(r - 5.5)), {255, 255, 255});
            const double corner = std::hypot(x - 49.0, y - 15.0) - 5.0;
            blend(px, std::min(g, coverage(corner)), {224, 36, 63});
        }
    }
    return icon;
}

} // namespace zevo::app
