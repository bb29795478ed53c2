#include "zevo-app/ui/popup.hpp"

#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/popup_detail.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>

namespace zevo::ui {

namespace {

// Drawn in the last frame or in this one: anything older lost its opener.
bool fresh(std::uint64_t drawn_frame, std::uint64_t now) {
    return drawn_frame + 1 >= now;
}

FrameStyle popup_frame(const Style& s) {
    FrameStyle frame;
    frame.fill = s.window_fill;
    frame.stroke = Stroke{s.window_outline_width, s.window_outline};
    frame.radius = s.menu_rounding;
    frame.margins(s.menu_margin);
    frame.shadow = s.popup_shadow;
    return frame;
}

// Where a press of any pointer button began in this frame, if one did.
std::optional<Vec2> press_in_frame(Ctx& ctx) {
    for (const InputEvent& e : ctx.input().events())
        if (e.kind == InputEvent::Kind::PointerButton && e.pressed)
            return e.pos;
    return std::nullopt;
}

// A menu level for the rows drawn inside it, taken away again however the
// body ends.
class LevelScope {
public:
    LevelScope(PopupSlot& slot, PopupSlot::Level level) : slot_(slot) { slot_.drawing.push_back(level); }
    ~LevelScope() { slot_.drawing.pop_back(); }
    LevelScope(const LevelScope&) = delete;
    LevelScope& operator=(const LevelScope&) = delete;

private:
    PopupSlot& slot_;
};

} // namespace

namespace popup_detail {

PopupSlot& slot(Ctx& ctx) {
    PopupSlot& s = ctx.popup_slot();
    const std::uint64_t now = ctx.frame_nr();
    if (s.open && !fresh(s.drawn_frame, now))
        close_popup(ctx);
    const auto stale = std::ranges::find_if(
        s.chain, [now](const PopupSlot::Submenu& m) { return !fresh(m.drawn_frame, now); });
    s.chain.erase(stale, s.chain.end());
    return s;
}

bool stays_open(Ctx& ctx, Id id, const std::optional<Rect>& keep) {
    PopupSlot& s = slot(ctx);
    if (s.open != id)
        return false;
    if (const std::optional<Vec2> press = press_in_frame(ctx); press && s.opened_frame != ctx.frame_nr()) {
        bool inside = s.rect.contains(*press) || (keep && keep->contains(*press));
        for (const PopupSlot::Submenu& submenu : s.chain)
            inside = inside || submenu.rect.contains(*press);
        if (!inside) {
            close_popup(ctx);
            return false;
        }
    }
    const EscapeOffer offer{EscapeTaker::Popup, id};
    if (take_escape_press(ctx, offer)) {
        close_popup(ctx);
        return false;
    }
    offer_escape(ctx, offer);
    return true;
}

HangSide hang_side(const Hang& hang, float height, const Rect& screen) {
    const float below = screen.max.y - (hang.anchor.max.y + hang.gap);
    const float above = hang.anchor.min.y - hang.gap - screen.min.y;
    if (height <= below)
        return {};
    if (height <= above)
        return {true, std::nullopt};
    if (above > below)
        return {true, std::max(above, 0.0f)};
    return {false, std::max(below, 0.0f)};
}

Vec2 hang_corner(const Hang& hang, const HangSide& side, Vec2 size) {
    if (side.above)
        return {hang.left, hang.anchor.min.y - hang.gap - size.y};
    return {hang.left, hang.anchor.max.y + hang.gap};
}

Rect show(Ctx& ctx, Id id, const PopupPlace& place, float min_width, std::size_t depth,
          const std::function<void(Ui&)>& body) {
    Memory& memory = ctx.memory();
    const Id width_id = id.with("content-width");
    const std::optional<float> last_width = memory.get<float>(width_id);
    const float span = std::max(min_width, last_width.value_or(0.0f));
    // The whole height it wanted in the last frame decides its side.
    const Id height_id = id.with("natural-height");
    const std::optional<float> last_height = memory.get<float>(height_id);
    const Rect screen = ctx.layers().screen;
    HangSide side;
    if (place.hang && last_height)
        side = hang_side(*place.hang, *last_height, screen);
    const layers::PlaceFor corner = [&](Vec2 size) {
        if (place.hang)
            return hang_corner(*place.hang, side, size);
        Vec2 at{place.beside.max.x + place.beside_gap, place.beside.min.y - place.beside_gap};
        if (at.x + size.x > screen.max.x)
            at.x = place.beside.min.x - place.beside_gap - size.x;
        return at;
    };

    float width = 0;
    float height = 0;
    PopupSlot& s = ctx.popup_slot();
    AreaSetup setup;
    setup.id = id;
    setup.order = Order::Popup;
    // The contents get the span as their room: what fills its room (a
    // separator) then spans the menu instead of the screen, and only what
    // has a width of its own (a row's text) can widen the menu.
    FrameStyle frame = popup_frame(ctx.style());
    frame.max_content_width = std::max(span, 1.0f);
    const float margins = frame.margin_top + frame.margin_bottom;
    const bool scrolls = side.max_height && last_height && *last_height > *side.max_height;
    const Rect covered = layers::show(ctx, setup, {}, corner, [&](Ui& ui) {
        ui.frame(frame, [&](Ui& content) {
            {
                const LevelScope level(s, {id, depth, span});
                if (scrolls) {
                    // Taller than the room on its side: it scrolls, its rows
                    // keeping the ids they have unscrolled.
                    ScrollOptions options;
                    options.max_height = std::max(0.0f, *side.max_height - margins);
                    const ScrollOutput out = content.scroll_area(content.id(), options, body);
                    height = out.content_size.y + margins;
                } else {
                    body(content);
                    height = content.min_rect().height() + margins;
                }
            }
            // At least the minimum wide, whatever the body drew.
            const Rect drawn = content.min_rect();
            content.advance_past(Rect{{drawn.min.x, drawn.max.y}, {drawn.min.x + min_width, drawn.max.y}});
            width = content.min_rect().width();
        });
    });
    // Rows span the widest content of the last frame, and the side follows
    // its height; one more frame settles a change.
    if (last_width != width || last_height != height) {
        memory.insert(width_id, width);
        memory.insert(height_id, height);
        ctx.request_repaint();
    }
    return covered;
}

} // namespace popup_detail

bool is_popup_open(const Ctx& ctx, Id id) {
    const PopupSlot& s = ctx.popup_slot();
    return s.open == id && fresh(s.drawn_frame, ctx.frame_nr());
}

bool any_popup_open(const Ctx& ctx) {
    const PopupSlot& s = ctx.popup_slot();
    return s.open && fresh(s.drawn_frame, ctx.frame_nr());
}

bool drawing_menu(const Ctx& ctx) {
    return ctx.popup_slot().level() != nullptr;
}

void open_popup(Ctx& ctx, Id id) {
    if (is_popup_open(ctx, id))
        return;
    close_popup(ctx);
    PopupSlot& s = ctx.popup_slot();
    s.open = id;
    s.opened_frame = ctx.frame_nr();
    s.drawn_frame = ctx.frame_nr();
}

void toggle_popup(Ctx& ctx, Id id) {
    if (is_popup_open(ctx, id))
        close_popup(ctx);
    else
        open_popup(ctx, id);
}

void close_popup(Ctx& ctx) {
    PopupSlot& s = ctx.popup_slot();
    // Menus being drawn right now finish their rows.
    std::vector<PopupSlot::Level> drawing = std::move(s.drawing);
    s = PopupSlot{};
    s.drawing = std::move(drawing);
}

bool popup_below(Ui& ui, Id id, const Response& anchor, float min_width,
                 const std::function<void(Ui&)>& body) {
    return popup_at(ui, id, anchor, anchor.rect.left_bottom(), min_width, body);
}

bool popup_at(Ui& ui, Id id, const Response& anchor, Vec2 pos, float min_width,
              const std::function<void(Ui&)>& body) {
    Ctx& ctx = ui.ctx();
    popup_detail::slot(ctx);
    if (anchor.clicked)
        toggle_popup(ctx, id);
    if (!popup_detail::stays_open(ctx, id, anchor.rect))
        return false;
    const popup_detail::Hang hang{anchor.rect, pos.x, pos.y - anchor.rect.max.y};
    const Rect covered = popup_detail::show(ctx, id, {hang}, min_width, 0, body);
    PopupSlot& s = ctx.popup_slot();
    if (s.open == id) {
        s.rect = covered;
        s.drawn_frame = ctx.frame_nr();
    }
    return true;
}

} // namespace zevo::ui
