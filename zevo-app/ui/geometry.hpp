// Points, sizes and rectangles of the toolkit layer, in points (the
// layer's logical pixels), and the corner radii and strokes of shapes.
#pragma once

#include <algorithm>
#include <cmath>

namespace zevo::ui {

// A plain aggregate worked on component by component. Equality compares the floats exactly, so two
// results that rounded differently on the way are unequal.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float f) const { return {x * f, y * f}; }
    constexpr Vec2 operator/(float f) const { return {x / f, y / f}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::hypot(x, y); }
    static constexpr Vec2 splat(float v) { return {v, v}; }
};

// Nothing forces min to stay below max. An inverted rectangle is a legal value that stands for
// "empty", and code that needs a real area has to ask is_positive().
struct Rect {
    Vec2 min;
    Vec2 max;

    static constexpr Rect from_min_size(Vec2 min, Vec2 size) { return {min, min + size}; }
    static constexpr Rect from_center_size(Vec2 center, Vec2 size) {
        return {center - size / 2.0f, center + size / 2.0f};
    }
    // A rectangle that contains nothing and grows to the first union.
    static constexpr Rect nothing() { return {{1e30f, 1e30f}, {-1e30f, -1e30f}}; }
    // Leaves the other operand of intersect() unchanged as long as that lies within these limits.
    // They are finite so that center() gives 0, where infinities would give NaN.
    static constexpr Rect everything() { return {{-1e30f, -1e30f}, {1e30f, 1e30f}}; }

    // Negative for an inverted rectangle; nothing() has a width of about -2e30.
    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 size() const { return max - min; }
    constexpr Vec2 center() const { return (min + max) / 2.0f; }
    constexpr Vec2 left_top() const { return min; }
    constexpr Vec2 right_top() const { return {max.x, min.y}; }
    constexpr Vec2 left_bottom() const { return {min.x, max.y}; }
    constexpr Vec2 right_bottom() const { return max; }
    constexpr bool is_positive() const { return min.x < max.x && min.y < max.y; }
    // The max edges are outside, so of two rectangles that share an edge only one holds a point on
    // it: with x ranges 0..10 and 10..20, x = 10 belongs to the second.
    constexpr bool contains(Vec2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    // Rectangles that merely touch do not intersect. One without area does when it lies strictly
    // inside the other.
    constexpr bool intersects(const Rect& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
    constexpr Rect expand(float by) const { return {min - splat(by), max + splat(by)}; }
    constexpr Rect expand2(Vec2 by) const { return {min - by, max + by}; }
    // Shrinking by more than half a side inverts the rectangle: x 0..10 shrunk by 6 becomes 6..4.
    constexpr Rect shrink(float by) const { return expand(-by); }
    constexpr Rect translate(Vec2 by) const { return {min + by, max + by}; }
    // Takes the outer edges without asking whether either side is empty, so a zero-sized rectangle
    // still stretches the result to its position; only nothing() adds nothing.
    constexpr Rect union_with(const Rect& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
    // Rectangles that lie apart give an inverted result: x 0..10 with 20..30 becomes min 20, max
    // 10. Check is_positive() before using it as an area.
    constexpr Rect intersect(const Rect& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    constexpr bool operator==(const Rect&) const = default;

private:
    static constexpr Vec2 splat(float v) { return {v, v}; }
};

// Radii of the four corners: north-west, north-east, south-west, south-east.
struct CornerRadius {
    float nw = 0.0f;
    float ne = 0.0f;
    float sw = 0.0f;
    float se = 0.0f;

    constexpr CornerRadius() = default;
    // Left implicit so that a bare float can be passed wherever a CornerRadius is expected.
    constexpr CornerRadius(float all) : nw(all), ne(all), sw(all), se(all) {} // NOLINT: a plain radius
    constexpr CornerRadius(float nw_, float ne_, float sw_, float se_) : nw(nw_), ne(ne_), sw(sw_), se(se_) {}
    constexpr bool operator==(const CornerRadius&) const = default;
    constexpr bool is_zero() const { return nw == 0 && ne == 0 && sw == 0 && se == 0; }
};

// Where along an axis: its start, middle or end.
enum class Align { Min, Center, Max };

// An anchor on both axes (for text and child placement).
struct Align2 {
    Align x = Align::Min;
    Align y = Align::Min;

    static constexpr Align2 left_top() { return {Align::Min, Align::Min}; }
    static constexpr Align2 left_center() { return {Align::Min, Align::Center}; }
    static constexpr Align2 center_center() { return {Align::Center, Align::Center}; }
    static constexpr Align2 right_center() { return {Align::Max, Align::Center}; }
    static constexpr Align2 right_top() { return {Align::Max, Align::Min}; }

    // The rectangle of `size` placed in `frame` at this anchor.
    constexpr Rect align_size_within(Vec2 size, const Rect& frame) const {
        return Rect::from_min_size(
            {place(x, frame.min.x, frame.max.x, size.x), place(y, frame.min.y, frame.max.y, size.y)}, size);
    }
    // The rectangle of `size` whose anchor point is `at`.
    constexpr Rect anchor_size(Vec2 at, Vec2 size) const {
        return Rect::from_min_size({offset(x, at.x, size.x), offset(y, at.y, size.y)}, size);
    }

private:
    // With a frame of 0..100 and a length of 20, Min gives 0, Center 40 and Max 80. Nothing is
    // clamped: a length of 120 centred starts at -10 and sticks out equally on both sides.
    static constexpr float place(Align a, float lo, float hi, float len) {
        return a == Align::Min ? lo : a == Align::Max ? hi - len : (lo + hi - len) / 2.0f;
    }
    // With the anchor at 50 and a length of 20, the start is 50 for Min, 40 for Center and 30 for
    // Max.
    static constexpr float offset(Align a, float at, float len) {
        return a == Align::Min ? at : a == Align::Max ? at - len : at - len / 2.0f;
    }
};

} // namespace zevo::ui
