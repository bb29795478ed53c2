/*
 * Hands out rectangles from a region of room and nests child regions inside it. Each Ui keeps a
 * cursor for the next item and a min_rect_ that grows to cover what was taken. The scope methods
 * build a child over the room left, run the body on it, then pass it to finish_scope, which
 * charges the child's extent to the parent, so a parent's cursor moves only after the body
 * returns. A grid replaces the cursor with a column and row position shared through grid_, and
 * frame paints its box once the contents have shown how big it must be.
 */
#include "zevo-app/ui/ui.hpp"

#include "zevo-app/ui/imgui_bridge.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zevo::ui {

struct Ui::GridState {
    Id id;
    int columns = 2;
    Vec2 spacing;
    float min_column_width = 0;
    float min_row_height = 0;
    float left = 0;
    float row_top = 0;
    float row_height = 0;
    int column = 0;
    std::vector<float> previous; // widths of the last frame
    std::vector<float> widths;   // widths of this frame so far

    // The widest of last frame's width, this frame's so far and the minimum. With 80 remembered
    // and only 50 taken now, the column stays 80 this frame and becomes 50 in the next, because
    // only this frame's widths are stored.
    float width_of(int c) const {
        const auto at = [](const std::vector<float>& v, int i) {
            return i < static_cast<int>(v.size()) ? v[i] : 0.0f;
        };
        return std::max({at(previous, c), at(widths, c), min_column_width});
    }
    float x_of(int c) const {
        float x = left;
        for (int i = 0; i < c; ++i)
            x += width_of(i) + spacing.x;
        return x;
    }
    void take(int c, Vec2 size) {
        // Columns appear as they are used, so the size of widths is also the column count that
        // gets remembered.
        if (static_cast<int>(widths.size()) <= c)
            widths.resize(c + 1, 0.0f);
        widths[c] = std::max(widths[c], size.x);
        row_height = std::max({row_height, size.y, min_row_height});
    }
};

namespace {

Vec2 start_cursor(const Rect& room, const Layout& layout) {
    switch (layout.main_dir) {
    case Direction::LeftToRight:
    case Direction::TopDown:
        return room.min;
    case Direction::RightToLeft:
        return {room.max.x, room.min.y};
    case Direction::BottomUp:
        return {room.min.x, room.max.y};
    }
    return room.min;
}

// Start of an item of the given length between lo and hi: for 10, 50 and length 20, Center gives
// 20 and Max gives 30. Nothing is clamped, so an item longer than the range starts before lo under
// Center and Max.
float place(Align align, float lo, float hi, float length) {
    switch (align) {
    case Align::Min:
        return lo;
    case Align::Center:
        return (lo + hi - length) / 2.0f;
    case Align::Max:
        return hi - length;
    }
    return lo;
}

} // namespace

// Takes its own copy of the context's style, so changes through style_mut stay out of the context.
// Children reuse the draw list fetched here.
Ui::Ui(Ctx& ctx, Id id, const Rect& max_rect, Layout layout, Painter painter)
    : ctx_(&ctx), id_(id), max_rect_(max_rect), layout_(layout), cursor_(start_cursor(max_rect, layout)),
      draw_list_(nullptr), style_(std::make_shared<Style>(ctx.style())), opacity_(painter.opacity()),
      clip_(painter.clip_rect()) {
    min_rect_ = Rect{cursor_, cursor_};
    draw_list_ = bridge::window_draw_list();
}

// Every child uses up one automatic id of its parent, even where the caller then replaces the
// child's id. The style is shared until one side changes it, and grid_ is not passed on, so
// contents of a grid cell follow their own layout.
Ui::Ui(Ui& parent, const Rect& max_rect, Layout layout)
    : ctx_(parent.ctx_), id_(parent.next_auto_id()), max_rect_(max_rect), layout_(layout),
      cursor_(start_cursor(max_rect, layout)), draw_list_(parent.draw_list_), style_(parent.style_),
      enabled_(parent.enabled_), visible_(parent.visible_), opacity_(parent.opacity_), clip_(parent.clip_) {
    min_rect_ = Rect{cursor_, cursor_};
}

Style& Ui::style_mut() {
    // Copies the style first if another Ui still shares it. Fetch the reference again after making
    // a child: an old one would write into the style both now share.
    if (style_.use_count() > 1)
        style_ = std::make_shared<Style>(*style_);
    return const_cast<Style&>(*style_);
}

Painter Ui::painter() const {
    return Painter(visible_ && opacity_ > 0.0f ? draw_list_ : nullptr, clip_, opacity_, ctx_->paint_log(),
                   ctx_);
}

Rect Ui::available_rect() const {
    if (grid_) {
        const float x = grid_->x_of(grid_->column);
        const float w = grid_->width_of(grid_->column);
        // A column with no known width yet, as in a grid's first frame, offers everything up to
        // the right edge of the room.
        return {{x, grid_->row_top}, {w > 0 ? x + w : max_rect_.max.x, max_rect_.max.y}};
    }
    switch (layout_.main_dir) {
    case Direction::LeftToRight:
        return {{cursor_.x, cursor_.y}, max_rect_.max};
    case Direction::RightToLeft:
        return {{max_rect_.min.x, cursor_.y}, {cursor_.x, max_rect_.max.y}};
    case Direction::TopDown:
        return {{max_rect_.min.x, cursor_.y}, max_rect_.max};
    case Direction::BottomUp:
        return {max_rect_.min, {max_rect_.max.x, cursor_.y}};
    }
    return max_rect_;
}

void Ui::grow(const Rect& rect) {
    min_rect_ = min_rect_.union_with(rect);
}

// Places an item and moves the cursor, but leaves min_rect_ alone, so callers must call grow with
// the result. In a grid the cell keeps the item's own size and justification is ignored.
Rect Ui::next_rect(Vec2 size, bool justify_cross) {
    const Vec2 spacing = style().item_spacing();
    if (grid_) {
        GridState& g = *grid_;
        const Rect cell = Rect::from_min_size({g.x_of(g.column), g.row_top}, size);
        g.take(g.column, size);
        ++g.column;
        return cell;
    }
    const bool justify = justify_cross || layout_.cross_justify;
    Rect r;
    if (layout_.is_horizontal()) {
        const bool ltr = layout_.main_dir == Direction::LeftToRight;
        if (layout_.main_wrap) {
            const bool row_started = ltr ? cursor_.x > max_rect_.min.x : cursor_.x < max_rect_.max.x;
            const bool overflows =
                ltr ? cursor_.x + size.x > max_rect_.max.x : cursor_.x - size.x < max_rect_.min.x;
            // An item wider than the whole room stays on a row that is still empty instead of
            // leaving a blank one. In a room from 0 to 100 with spacing 4, items 40 wide start at
            // 0 and 44; the third would end at 128, so it goes to 0 on the next row.
            if (row_started && overflows) {
                cursor_.x = ltr ? max_rect_.min.x : max_rect_.max.x;
                cursor_.y += row_extent_ + spacing.y;
                row_extent_ = 0;
            }
        }
        const float lo = layout_.main_wrap ? cursor_.y : max_rect_.min.y;
        // The final height of a wrapped row is not known yet, so the range is just the item's
        // height and each alignment resolves to the top of the row.
        const float hi = layout_.main_wrap ? cursor_.y + size.y : max_rect_.max.y;
        const float height = justify ? std::max(size.y, hi - lo) : size.y;
        const float y = justify ? lo : place(layout_.cross_align, lo, hi, height);
        const float x = ltr ? cursor_.x : cursor_.x - size.x;
        r = Rect::from_min_size({x, y}, {size.x, height});
        cursor_.x = ltr ? r.max.x + spacing.x : r.min.x - spacing.x;
        row_extent_ = std::max(row_extent_, height);
    } else {
        const bool down = layout_.main_dir == Direction::TopDown;
        const float lo = max_rect_.min.x;
        const float hi = max_rect_.max.x;
        const float width = justify ? std::max(size.x, hi - lo) : size.x;
        const float x = justify ? lo : place(layout_.cross_align, lo, hi, width);
        const float y = down ? cursor_.y : cursor_.y - size.y;
        r = Rect::from_min_size({x, y}, {width, size.y});
        cursor_.y = down ? r.max.y + spacing.y : r.min.y - spacing.y;
    }
    return r;
}

// Sets the cursor from the rectangle's edge, not by adding its size, so a rectangle lying behind
// the cursor moves it back. Wrapping is not checked here; the next item handed out by next_rect
// does that.
void Ui::advance_past(const Rect& rect) {
    const Vec2 spacing = style().item_spacing();
    grow(rect);
    if (grid_) {
        GridState& g = *grid_;
        // Measured from the cell's corner, so an offset counts towards the width: in a column at x
        // 100, a rectangle from 110 to 150 takes 50.
        g.take(g.column, rect.max - Vec2{g.x_of(g.column), g.row_top});
        ++g.column;
        return;
    }
    switch (layout_.main_dir) {
    case Direction::LeftToRight:
        cursor_.x = rect.max.x + spacing.x;
        row_extent_ = std::max(row_extent_, rect.max.y - cursor_.y);
        break;
    case Direction::RightToLeft:
        cursor_.x = rect.min.x - spacing.x;
        row_extent_ = std::max(row_extent_, rect.max.y - cursor_.y);
        break;
    case Direction::TopDown:
        cursor_.y = rect.max.y + spacing.y;
        break;
    case Direction::BottomUp:
        cursor_.y = rect.min.y - spacing.y;
        break;
    }
}

Rect Ui::allocate_space(Vec2 size) {
    const Rect r = next_rect({std::max(0.0f, size.x), std::max(0.0f, size.y)}, false);
    grow(r);
    return r;
}

Response Ui::allocate(Vec2 desired, Sense sense) {
    const Rect r = next_rect({std::max(0.0f, desired.x), std::max(0.0f, desired.y)}, false);
    grow(r);
    return interact(r, next_auto_id(), sense);
}

Response Ui::allocate_exact(Vec2 size, Sense sense) {
    const Rect r = next_rect({std::max(0.0f, size.x), std::max(0.0f, size.y)}, false);
    grow(r);
    // A justified layout may hand out more than was asked, but only the asked size senses the
    // pointer. A 20 x 20 item in a justified column 200 wide uses up 200 x 20 and responds on the
    // left 20 x 20.
    return interact(Rect::from_min_size(r.min, size), next_auto_id(), sense);
}

// Moves the cursor without growing min_rect_, so space added after the last item does not enlarge
// the scope. Grid cells do not read the cursor and are unaffected.
void Ui::add_space(float amount) {
    switch (layout_.main_dir) {
    case Direction::LeftToRight:
        cursor_.x += amount;
        break;
    case Direction::RightToLeft:
        cursor_.x -= amount;
        break;
    case Direction::TopDown:
        cursor_.y += amount;
        break;
    case Direction::BottomUp:
        cursor_.y -= amount;
        break;
    }
}

Response Ui::interact(const Rect& rect, Id id, Sense sense) {
    // Hidden items keep their place and id but never reach the context's interaction, so the
    // response comes back disabled with its rectangle still usable for layout.
    if (!visible_) {
        Response r;
        r.ctx = ctx_;
        r.id = id;
        r.rect = rect;
        r.sense = sense;
        r.enabled = false;
        return r;
    }
    return ctx_->interact(rect, clip_, id, sense, enabled_);
}

// Called on the parent once the body has run. An empty child still costs one item spacing, since
// its extent is a point that advance_past steps over.
Response Ui::finish_scope(Ui& child) {
    advance_past(child.min_rect_);
    Response r;
    r.ctx = ctx_;
    r.id = child.id_;
    r.rect = child.min_rect_;
    r.enabled = child.enabled_;
    if (visible_) {
        const Rect visible = child.min_rect_.intersect(clip_);
        r.hovered = visible.is_positive() && bridge::pointer_over(visible, child.id_.value());
        if (r.hovered)
            r.hover_pos = ctx_->pointer_pos();
    }
    return r;
}

Response Ui::scope(const Body& body) {
    return with_layout(layout_, body);
}

Response Ui::with_layout(Layout layout, const Body& body) {
    Ui child(*this, available_rect(), layout);
    body(child);
    return finish_scope(child);
}

Response Ui::horizontal(const Body& body) {
    Rect room = available_rect();
    // Limits the room to one interaction height, so justified or aligned contents do not stretch
    // down the rest of the parent. Taller items still grow the row's extent.
    room.max.y = std::min(room.max.y, room.min.y + style().interact_y);
    Ui child(*this, room, Layout::left_to_right());
    body(child);
    return finish_scope(child);
}

Response Ui::horizontal_wrapped(const Body& body) {
    Ui child(*this, available_rect(), Layout::left_to_right().with_main_wrap(true));
    body(child);
    return finish_scope(child);
}

Response Ui::vertical(const Body& body) {
    return with_layout(Layout::top_down(), body);
}

Response Ui::indented(float amount, const Body& body) {
    Rect room = available_rect();
    // Indenting by more than the room leaves zero width instead of a rectangle turned inside out.
    room.min.x = std::min(room.max.x, room.min.x + amount);
    Ui child(*this, room, layout_);
    body(child);
    return finish_scope(child);
}

// Skips finish_scope, so neither the cursor nor the extent of this Ui changes; only an automatic
// id is used.
void Ui::child_at(const Rect& rect, Layout layout, const Body& body) {
    Ui child(*this, rect, layout);
    body(child);
}

Response Ui::with_id(Id id, const Body& body) {
    Ui child(*this, available_rect(), layout_);
    child.id_ = id;
    body(child);
    return finish_scope(child);
}

Response Ui::disabled(bool disabled, const Body& body) {
    Ui child(*this, available_rect(), layout_);
    // Combined with the parent's state, so an inner scope cannot enable what an outer one
    // disabled.
    child.enabled_ = enabled_ && !disabled;
    body(child);
    return finish_scope(child);
}

Response Ui::invisible(const Body& body) {
    Ui child(*this, available_rect(), layout_);
    child.visible_ = false;
    body(child);
    return finish_scope(child);
}

Response Ui::with_opacity(float opacity, const Body& body) {
    Ui child(*this, available_rect(), layout_);
    // Opacities multiply through nested scopes: 0.5 inside 0.5 paints at 0.25.
    child.opacity_ = opacity_ * std::clamp(opacity, 0.0f, 1.0f);
    body(child);
    return finish_scope(child);
}

Response Ui::clipped(const Rect& rect, const Body& body) {
    Ui child(*this, available_rect(), layout_);
    child.clip_ = clip_.intersect(rect);
    body(child);
    return finish_scope(child);
}

Response Ui::grid(Id id, const GridOptions& options, const Body& body) {
    Ui child(*this, available_rect(), Layout::top_down());
    child.id_ = id;
    auto g = std::make_shared<GridState>();
    g->id = id;
    g->columns = std::max(1, options.columns);
    g->spacing = options.spacing.value_or(style().item_spacing());
    g->min_column_width = options.min_column_width;
    g->min_row_height = options.min_row_height;
    g->left = child.max_rect_.min.x;
    g->row_top = child.max_rect_.min.y;
    Memory& memory = ctx_->memory();
    // Nothing is stored for a grid's first frame, so a later, wider row can shift columns that
    // earlier rows already used. The next frame starts from the stored widths and lines up.
    const auto count = memory.get<std::int64_t>(id.with("columns")).value_or(0);
    for (std::int64_t c = 0; c < count; ++c)
        g->previous.push_back(memory.get<float>(id.with("column", c)).value_or(0.0f));
    child.grid_ = g;
    body(child);
    memory.insert(id.with("columns"), static_cast<std::int64_t>(g->widths.size()));
    for (std::size_t c = 0; c < g->widths.size(); ++c)
        memory.insert(id.with("column", static_cast<std::int64_t>(c)), g->widths[c]);
    child.grid_.reset();
    return finish_scope(child);
}

void Ui::end_row() {
    if (!grid_)
        return;
    GridState& g = *grid_;
    // The row height comes from the cells taken, minimum included, so ending a row without cells
    // moves down by the spacing alone.
    g.row_top += g.row_height + g.spacing.y;
    g.row_height = 0;
    g.column = 0;
}

// The box fits the contents, not the room: contents 120 wide with side margins of 10 give a box
// 140 wide. The maximum content width only narrows the room the body sees.
Response Ui::frame(const FrameStyle& fs, const Body& body) {
    const Rect room = available_rect();
    Rect inner{{room.min.x + fs.margin_left, room.min.y + fs.margin_top},
               {room.max.x - fs.margin_right, room.max.y - fs.margin_bottom}};
    if (fs.max_content_width)
        inner.max.x = std::min(inner.max.x, inner.min.x + std::max(0.0f, *fs.max_content_width));
    inner.max.x = std::max(inner.max.x, inner.min.x);
    inner.max.y = std::max(inner.max.y, inner.min.y);

    PaintLog* log = ctx_->paint_log();
    // Decided once, so that the split and merge, and the clip push and pop, stay paired.
    const bool painting = visible_ && draw_list_ != nullptr;
    bridge::Splitter splitter;
    if (painting)
        splitter.split(draw_list_);
    const std::size_t mark = log != nullptr ? log->size() : 0;

    Ui child(*this, inner, layout_);
    if (fs.clip_widening > 0.0f) {
        child.clip_ = clip_.expand(fs.clip_widening);
        if (painting)
            bridge::push_clip(draw_list_, child.clip_, false);
    }
    body(child);
    if (fs.clip_widening > 0.0f && painting)
        bridge::pop_clip(draw_list_);

    const Rect content = child.min_rect_;
    const Rect box{{content.min.x - fs.margin_left, content.min.y - fs.margin_top},
                   {content.max.x + fs.margin_right, content.max.y + fs.margin_bottom}};
    // The contents are already drawn, so the box goes to the lower channel, and the paint log
    // inserts it at the mark taken before the body ran. It uses this Ui's painter and therefore
    // not the widened clip.
    if (painting)
        splitter.to_lower(draw_list_);
    if (log != nullptr && visible_)
        log->begin_insert(mark);
    const Painter p = painter();
    if (!fs.shadow.is_empty())
        p.shadow(box, fs.radius, fs.shadow);
    if (fs.fill.a != 0 || !fs.stroke.is_empty())
        p.rect(box, fs.radius, fs.fill, fs.stroke);
    if (log != nullptr && visible_)
        log->end_insert();
    if (painting)
        splitter.merge(draw_list_);

    // Makes the margins count towards the space taken from the parent and towards the frame's
    // hover area.
    child.min_rect_ = box;
    return finish_scope(child);
}

} // namespace zevo::ui
