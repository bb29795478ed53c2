/*
 * Turns simple geometry into small pixel images. `drawn_cursor` picks the shape, `diagonal_arrow`
 * or `hand` builds it from primitives in pixel coordinates with y growing downwards, and `paint`
 * samples it through `inside`. No state is kept, so each supported request paints its image
 * afresh. The coordinates are written for a side of 32 and do not follow `cursor_image_size` if
 * that changes.
 */
#include "zevo-app/ui/cursor_images.hpp"

#include "zevo-app/ui/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zevo::ui {

namespace {

// A shape is a union of round-ended strokes, triangles and boxes; a pixel
// is inside when its centre is.
struct Capsule {
    Vec2 a, b;
    float radius;
};
struct Triangle {
    Vec2 p0, p1, p2;
};

struct Shape {
    std::vector<Capsule> capsules;
    std::vector<Triangle> triangles;
    std::vector<Rect> boxes;
};

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const Vec2 ap = p - a;
    const float length2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping the projection to the segment's ends is what rounds the strokes. When `a` equals
    // `b`, t stays 0 instead of dividing by zero, and the capsule is a disc.
    const float t = length2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / length2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

float cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool in_triangle(Vec2 p, const Triangle& t) {
    const float d0 = cross(t.p0, t.p1, p);
    const float d1 = cross(t.p1, t.p2, p);
    const float d2 = cross(t.p2, t.p0, p);
    // Mixed signs mean outside; a zero counts as neither, so points on an edge are inside. Both
    // windings must pass, because the two heads of `diagonal_arrow` share `across` but point
    // opposite ways.
    const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
    const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
    return !(negative && positive);
}

bool inside(const Shape& shape, Vec2 p) {
    return std::ranges::any_of(shape.capsules,
                               [&](const Capsule& c) { return segment_distance(p, c.a, c.b) <= c.radius; }) ||
           std::ranges::any_of(shape.triangles, [&](const Triangle& t) { return in_triangle(p, t); }) ||
           std::ranges::any_of(shape.boxes, [&](const Rect& r) { return r.contains(p); });
}

// White inside, a one-pixel black outline around, clear elsewhere.
RgbaImage paint(const Shape& shape) {
    constexpr int n = cursor_image_size;
    // The fill is finished before any colour is written, since the outline test also reads pixels
    // to the right and below.
    std::vector<bool> fill(static_cast<std::size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            fill[static_cast<std::size_t>(y * n + x)] =
                inside(shape, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    // Neighbours beyond the border count as empty, so edge pixels need no special case.
    const auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < n && y < n && fill[static_cast<std::size_t>(y * n + x)];
    };
    RgbaImage image = RgbaImage::make(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || filled(x + dx, y + dy);
            std::uint8_t* px = &image.pixels[static_cast<std::size_t>((y * n + x) * 4)];
            if (filled(x, y)) {
                px[0] = px[1] = px[2] = 255;
                px[3] = 255;
            } else if (edge) {
                px[0] = px[1] = px[2] = 0;
                px[3] = 255;
            }
        }
    return image;
}

// A double arrow along the diagonal from `from` to `to`.
Shape diagonal_arrow(Vec2 from, Vec2 to) {
    const Vec2 along = (to - from) / (to - from).length();
    const Vec2 across{-along.y, along.x};
    const float head = 8.0f;
    const float half_width = 5.5f;
    const auto arrow_head = [&](Vec2 tip, Vec2 back) {
        // For (4, 28) to (28, 4), `along` is about (0.71, -0.71), so the first head has its base
        // at (9.7, 22.3) and its corners at (13.5, 26.2) and (5.8, 18.5).
        const Vec2 base = tip + back * head;
        return Triangle{tip, base + across * half_width, base - across * half_width};
    };
    return Shape{{Capsule{from + along * head, to - along * head, 1.5f}},
                 {arrow_head(from, along), arrow_head(to, along * -1.0f)},
                 {}};
}

// A hand seen from its back: four fingers up (bent down to knuckles when
// closed) and the thumb to the left.
Shape hand(bool closed) {
    Shape shape;
    shape.boxes.push_back(Rect{{10, 15}, {25, 25}});
    shape.capsules.push_back(Capsule{{17, 25}, {17, 23}, 5.0f});
    // Fingers 4 apart with radius 1.5 leave one column free: the first ends at x = 13, the next
    // starts at 14, so column 13 becomes a black line between them.
    const float finger_xs[4] = {11.5f, 15.5f, 19.5f, 23.5f};
    const float finger_tops[4] = {8, 6, 7, 10};
    for (int i = 0; i < 4; ++i) {
        // A closed finger reaches up to 12.5, just above the palm's top at 15.
        const float top = closed ? 14.0f : finger_tops[i];
        shape.capsules.push_back(Capsule{{finger_xs[i], top}, {finger_xs[i], 17}, 1.5f});
    }
    if (closed)
        shape.capsules.push_back(Capsule{{9, 19}, {12, 17}, 1.8f});
    else
        shape.capsules.push_back(Capsule{{5, 15}, {10, 21}, 1.8f});
    return shape;
}

} // namespace

std::optional<CursorImage> drawn_cursor(Cursor cursor) {
    const int centre = cursor_image_size / 2;
    switch (cursor) {
    case Cursor::ResizeNeSw:
        return CursorImage{paint(diagonal_arrow({4, 28}, {28, 4})), centre, centre};
    case Cursor::ResizeNwSe:
        return CursorImage{paint(diagonal_arrow({4, 4}, {28, 28})), centre, centre};
    case Cursor::Grab:
        return CursorImage{paint(hand(false)), centre, centre};
    case Cursor::Grabbing:
        return CursorImage{paint(hand(true)), centre, centre};
    default:
        return std::nullopt;
    }
}

} // namespace zevo::ui
