// A place to lay widgets out: a rectangle of room, a layout that hands out
// the next piece of it, the style and scopes (disabled, invisible, opacity,
// clip, ids) that its children inherit, and the painter for its window.
#pragma once

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/geometry.hpp"
#include "zevo-app/ui/id.hpp"
#include "zevo-app/ui/interaction.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/shape.hpp"
#include "zevo-app/ui/style.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace zevo::ui {

enum class Direction { LeftToRight, RightToLeft, TopDown, BottomUp };

struct Layout {
    Direction main_dir = Direction::TopDown;
    // Horizontal layouts only: start a new row when an item does not fit.
    bool main_wrap = false;
    // Where items sit across the main direction.
    Align cross_align = Align::Min;
    // Items take the whole room across the main direction.
    bool cross_justify = false;

    static constexpr Layout left_to_right(Align cross = Align::Min) {
        return {Direction::LeftToRight, false, cross};
    }
    static constexpr Layout right_to_left(Align cross = Align::Min) {
        return {Direction::RightToLeft, false, cross};
    }
    static constexpr Layout top_down(Align cross = Align::Min) { return {Direction::TopDown, false, cross}; }
    static constexpr Layout bottom_up(Align cross = Align::Min) {
        return {Direction::BottomUp, false, cross};
    }
    constexpr Layout with_main_wrap(bool wrap) const {
        Layout l = *this;
        l.main_wrap = wrap;
        return l;
    }
    constexpr Layout with_cross_justify(bool justify) const {
        Layout l = *this;
        l.cross_justify = justify;
        return l;
    }
    constexpr bool is_horizontal() const {
        return main_dir == Direction::LeftToRight || main_dir == Direction::RightToLeft;
    }
};

// A box around contents: painted after them, beneath them.
struct FrameStyle {
    Color32 fill;
    Stroke stroke;
    CornerRadius radius;
    float margin_left = 0, margin_right = 0, margin_top = 0, margin_bottom = 0;
    Shadow shadow;
    // The contents are laid out at most this wide.
    std::optional<float> max_content_width;
    // The contents may paint this far outside the frame's room (focus
    // rings); their clip rectangle grows by it.
    float clip_widening = 0;

    constexpr FrameStyle& margins(float all) {
        margin_left = margin_right = margin_top = margin_bottom = all;
        return *this;
    }
    constexpr FrameStyle& margins(float horizontal, float vertical) {
        margin_left = margin_right = horizontal;
        margin_top = margin_bottom = vertical;
        return *this;
    }
};

struct GridOptions {
    int columns = 2;
    // Gaps between columns and rows; the style's item spacing when unset.
    std::optional<Vec2> spacing;
    float min_column_width = 0;
    float min_row_height = 0;
};

struct ScrollOptions {
    bool horizontal = false;
    bool vertical = true;
    // The viewport's largest size; the room given when unset.
    std::optional<float> max_width;
    std::optional<float> max_height;
    // The viewport shrinks to contents smaller than the room.
    bool auto_shrink = true;
    // A bar this wide shows whenever the content is bigger than the
    // viewport, not only while the pointer is over it: the sign that more
    // follows.
    std::optional<float> solid_bar;
};

struct ScrollOutput {
    Rect viewport;
    Vec2 content_size;
    Vec2 offset;
};

class Ui {
public:
    using Body = std::function<void(Ui&)>;

    // A root: the whole of `max_rect`, painted through `painter`.
    Ui(Ctx& ctx, Id id, const Rect& max_rect, Layout layout, Painter painter);

    Ctx& ctx() const { return *ctx_; }
    Id id() const { return id_; }
    const Style& style() const { return *style_; }
    // This Ui's own style, which its later children inherit.
    Style& style_mut();
    const Layout& layout() const { return layout_; }

    // The room this Ui may use, and the extent its allocations reached.
    const Rect& max_rect() const { return max_rect_; }
    const Rect& min_rect() const { return min_rect_; }
    // What is left of the room from the cursor on.
    Rect available_rect() const;
    Vec2 available_size() const { return available_rect().size(); }
    Vec2 cursor() const { return cursor_; }

    bool is_enabled() const { return enabled_; }
    bool is_visible() const { return visible_; }
    float opacity() const { return opacity_; }
    const Rect& clip_rect() const { return clip_; }

    // The painter for this Ui: its clip and opacity; paints nothing while
    // invisible.
    Painter painter() const;

    Id next_auto_id() { return id_.with(auto_id_counter_++); }

    // The next place of the layout, at least `desired` big (the whole room
    // across the main direction when justified); senses under the next
    // automatic id.
    Response allocate(Vec2 desired, Sense sense);
    // Exactly `size`, placed by the layout's alignment.
    Response allocate_exact(Vec2 size, Sense sense);
    // The next place for `size`, without sensing anything.
    Rect allocate_space(Vec2 size);
    // Takes `rect` (anywhere) as if it had been handed out.
    void advance_past(const Rect& rect);
    void add_space(float amount);
    // A response for `rect` under `id`, in this Ui's scopes.
    Response interact(const Rect& rect, Id id, Sense sense);

    // Children; each takes its contents' extent from this Ui's layout.
    Response scope(const Body& body);
    Response with_layout(Layout layout, const Body& body);
    Response horizontal(const Body& body);
    Response horizontal_wrapped(const Body& body);
    Response vertical(const Body& body);
    // A child whose room starts `amount` points further right.
    Response indented(float amount, const Body& body);
    // A child at `rect` that takes nothing from this Ui's layout.
    void child_at(const Rect& rect, Layout layout, const Body& body);

    // A grid: each allocation takes the next cell, `end_row` starts the next
    // row; column widths are kept from the previous frame.
    Response grid(Id id, const GridOptions& options, const Body& body);
    void end_row();

    ScrollOutput scroll_area(Id id, const ScrollOptions& options, const Body& body);

    Response frame(const FrameStyle& style, const Body& body);

    // Scopes.
    Response disabled(bool disabled, const Body& body);
    Response invisible(const Body& body);
    Response with_opacity(float opacity, const Body& body);
    Response clipped(const Rect& rect, const Body& body);
    // A child whose ids are seeded with `part` (a text, a number, ...).
    template <class Part> Response push_id(const Part& part, const Body& body) {
        return with_id(id_.with(part), body);
    }

    void set_enabled(bool enabled) { enabled_ = enabled_ && enabled; }
    void set_invisible() { visible_ = false; }

    struct GridState;

private:
    Ui(Ui& parent, const Rect& max_rect, Layout layout);
    Response with_id(Id id, const Body& body);
    Response finish_scope(Ui& child);
    Rect next_rect(Vec2 size, bool justify_cross);
    void grow(const Rect& rect);
    void start_row_cursor();

    Ctx* ctx_;
    Id id_;
    Rect max_rect_;
    Rect min_rect_;
    Layout layout_;
    Vec2 cursor_;
    float row_extent_ = 0; // wrapped rows: the tallest item so far
    void* draw_list_ = nullptr;
    std::shared_ptr<const Style> style_;
    bool enabled_ = true;
    bool visible_ = true;
    float opacity_ = 1.0f;
    Rect clip_;
    std::uint64_t auto_id_counter_ = 0;
    std::shared_ptr<GridState> grid_;
};

} // namespace zevo::ui
