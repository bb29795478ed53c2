/*
 * Draws menu rows and submenus on top of the context's single popup slot, whose `chain` lists the
 * open submenus from the outermost inwards. Each row is sensed first, then edits the chain or
 * closes the popup, so a row only works while its menu's body runs. An open submenu is drawn from
 * inside the call of the row that opened it, which makes nested menus plain recursion with `depth`
 * one higher each time. A body can close or change what is being drawn, so the slot is checked
 * again after it returns and before places are recorded.
 */
#include "zevo-app/ui/menu.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/popup_detail.hpp"
#include "zevo-app/ui/ui.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui {

namespace {

const FontId& row_font() {
    static const FontId font{"proportional", 14};
    return font;
}

constexpr float row_padding_x = 10.0f;
constexpr float row_min_height = 28.0f;
// Room at a submenu row's right end for its arrow.
constexpr float arrow_room = 18.0f;

enum class RowMark { None, Selected, Open };

// A row of the menu being drawn: laid out as wide as its text, sensing
// clicks across the menu's whole width.
Response sense_row(Ui& ui, std::string_view text, float extra, Id id) {
    // Only the row's own need is allocated, while the sensed and painted rect spans the menu. With
    // text 60 wide and a span of 200, a plain row allocates 60 + 20 = 80 but reacts over 200;
    // outside a menu it reacts over 80.
    const Vec2 text_size = Painter::text_size(text, row_font());
    const float desired = text_size.x + 2 * row_padding_x + extra;
    const float height = std::max(text_size.y + 12.0f, row_min_height);
    const PopupSlot::Level* level = ui.ctx().popup_slot().level();
    const float span = std::max(desired, level != nullptr ? level->span : 0.0f);
    const Rect place = ui.allocate_space({desired, height});
    return ui.interact(Rect::from_min_size(place.min, {span, height}), id, Sense::click_only());
}

void paint_row(Ui& ui, const Response& r, std::string_view text, RowMark mark) {
    const Style& s = ui.style();
    const Painter p = ui.painter();
    // Taking the margin off the menu's rounding keeps the row's corners in line with the frame's:
    // rounding 8 and margin 6 give 2, and a margin larger than the rounding gives square corners.
    const float radius = std::max(0.0f, s.menu_rounding - s.menu_margin);
    Color32 text_colour = r.enabled ? s.inactive.text : s.weak_text();
    // Selection is tested first, so a selected row keeps its look when hovered or disabled.
    if (mark == RowMark::Selected) {
        p.rect_filled(r.rect, radius, s.selection_fill);
        text_colour = s.selection_outline;
    } else if (r.enabled && (r.hovered || mark == RowMark::Open)) {
        p.rect_filled(r.rect, radius, s.hovered.fill);
        text_colour = s.hovered.text;
    }
    p.text({r.rect.min.x + row_padding_x, r.rect.center().y}, Align2::left_center(), text, row_font(),
           text_colour);
    if (r.has_focus)
        p.rect_stroke(r.rect, radius, Stroke{2, theme::active().focus});
}

Response closing_row(Ui& ui, std::string_view text, RowMark mark, Id id) {
    const Response r = sense_row(ui, text, 0, id);
    // Runs before painting and before a click can close the popup; the response is still returned
    // after closing, so the caller sees the click.
    close_deeper_submenus(ui, r);
    paint_row(ui, r, text, mark);
    if (r.clicked)
        close_menu(ui);
    return r;
}

} // namespace

bool context_menu(const Response& response, const std::function<void(Ui&)>& body) {
    if (response.ctx == nullptr)
        return false;
    Ctx& ctx = *response.ctx;
    const Id id = response.id.with("context-menu");
    popup_detail::slot(ctx);
    // A second click elsewhere on the same widget moves its open menu, because the popup is closed
    // and opened anew with a fresh `at`.
    if (response.secondary_clicked) {
        close_popup(ctx);
        open_popup(ctx, id);
        ctx.popup_slot().at =
            response.interact_pos.value_or(ctx.pointer_pos().value_or(response.rect.center()));
    }
    if (!popup_detail::stays_open(ctx, id, std::nullopt))
        return false;
    const Vec2 at = ctx.popup_slot().at.value_or(response.rect.center());
    const Rect covered = popup_detail::show(ctx, id, {popup_detail::Hang::at(at)}, 0, 0, body);
    PopupSlot& s = ctx.popup_slot();
    // A row chosen in the body has closed the popup by now; without this test its rect and frame
    // would be written into a slot that no longer holds this menu.
    if (s.open == id) {
        s.rect = covered;
        s.drawn_frame = ctx.frame_nr();
    }
    return true;
}

void close_menu(Ui& ui) {
    close_popup(ui.ctx());
}

void close_deeper_submenus(Ui& ui, const Response& row) {
    PopupSlot& s = ui.ctx().popup_slot();
    const PopupSlot::Level* level = s.level();
    // At depth 0 the whole chain goes; a row in the first submenu, at depth 1, keeps entry 0,
    // which is its own menu.
    if (row.hovered && level != nullptr && s.chain.size() > level->depth)
        s.chain.resize(level->depth);
}

void menu_column(Ui& ui, float width, const std::function<void(Ui&)>& rows) {
    const Rect room = ui.available_rect();
    // Starts at full width and no height, so the column takes up `width` even when `rows` draws
    // nothing.
    Rect drawn = Rect::from_min_size(room.min, {width, 0});
    ui.child_at(Rect{room.min, {room.min.x + width, std::max(room.max.y, room.min.y)}}, Layout::top_down(),
                [&](Ui& column) {
                    column.style_mut().item_spacing_x = 0;
                    column.style_mut().item_spacing_y = 0;
                    rows(column);
                    drawn = drawn.union_with(column.min_rect());
                });
    ui.advance_past(drawn);
}

Response menu_row(Ui& ui, std::string_view text) {
    return menu_row(ui, ui.next_auto_id(), text);
}

Response menu_row(Ui& ui, Id id, std::string_view text) {
    const Response r = closing_row(ui, text, RowMark::None, id);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::MenuItem, r.enabled, std::string(text)); });
    return r;
}

Response selectable_row(Ui& ui, bool selected, std::string_view text) {
    const Response r = closing_row(ui, text, selected ? RowMark::Selected : RowMark::None, ui.next_auto_id());
    r.widget_info([&] {
        return WidgetInfo::selected_labeled(WidgetRole::Selectable, r.enabled, selected, std::string(text));
    });
    return r;
}

Response submenu_row(Ui& ui, std::string_view text, float min_width, const std::function<void(Ui&)>& body) {
    Ctx& ctx = ui.ctx();
    PopupSlot& s = popup_detail::slot(ctx);
    const PopupSlot::Level* level = s.level();
    const bool in_menu = level != nullptr;
    const std::size_t depth = in_menu ? level->depth : 0;
    // The id comes from the menu and the text, so two submenu rows of one menu need different
    // texts or they share one submenu.
    const Id submenu = (in_menu ? level->id : ui.id()).with("submenu", text);

    const Response r = sense_row(ui, text, arrow_room, ui.next_auto_id());
    // Acts only when another submenu, or none, is open at this depth; hovering the row of the open
    // one leaves it and its deeper submenus alone.
    if (in_menu && r.enabled && (r.hovered || r.clicked) &&
        (s.chain.size() <= depth || s.chain[depth].id != submenu)) {
        s.chain.resize(depth);
        s.chain.push_back({submenu, Rect::nothing(), ctx.frame_nr()});
    }
    // Read after the chain was edited, so a submenu is drawn in the same frame its row is first
    // hovered.
    const bool open = in_menu && s.chain.size() > depth && s.chain[depth].id == submenu;
    paint_row(ui, r, text, open ? RowMark::Open : RowMark::None);
    // The arrow: a small chevron pointing at where the submenu opens.
    const Vec2 c{r.rect.max.x - row_padding_x - 3, r.rect.center().y};
    const Vec2 chevron[] = {c + Vec2{-3, -5}, c + Vec2{2, 0}, c + Vec2{-3, 5}};
    ui.painter().line(chevron, Stroke{1.5f, r.enabled ? ui.style().inactive.text : ui.style().weak_text()});
    r.widget_info([&] {
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::MenuItem, r.enabled, std::string(text));
        info.selected = open;
        return info;
    });

    if (open) {
        // Its first row level with this one, its frame against the menu's.
        popup_detail::PopupPlace place;
        place.beside = r.rect;
        place.beside_gap = ui.style().menu_margin;
        const Rect covered = popup_detail::show(ctx, submenu, place, min_width, depth + 1, body);
        // The body may have cut the chain or closed the popup, so the entry is looked up again by
        // index and id.
        if (s.chain.size() > depth && s.chain[depth].id == submenu) {
            s.chain[depth].rect = covered;
            s.chain[depth].drawn_frame = ctx.frame_nr();
        }
    }
    return r;
}

} // namespace zevo::ui
