/*
 * Draws a button for the current choice and, while its popup is open, a scrolling list of rows.
 * The click is handled first, then the list is shown, and the button is painted last because its
 * look and arrow depend on whether the list is open and on which side. The list's height and row
 * width are measured in one frame and kept in memory to place and size it in the next. The index
 * version builds on the general one and applies a pick only after the list has been drawn.
 */
#include "zevo-app/ui/combo.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/layers.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/popup_detail.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <algorithm>

namespace zevo::ui {

namespace {

const FontId& button_font() {
    static const FontId font{"proportional", 14};
    return font;
}

constexpr float text_padding_x = 10.0f;

const WidgetLook& look_of(const Style& s, const Response& r, bool open) {
    return widget_look(s, r, open);
}

// Points up while the list is open, whichever side it opened on; a caller that wants the side
// shown supplies its own arrow.
void plain_chevron(Ui& ui, const Rect& slot, const WidgetLook& look, bool open, bool /*above*/) {
    const Vec2 c = slot.center();
    const Vec2 down[] = {c + Vec2{-4, -2}, c + Vec2{0, 2}, c + Vec2{4, -2}};
    const Vec2 up[] = {c + Vec2{-4, 2}, c + Vec2{0, -2}, c + Vec2{4, 2}};
    ui.painter().line(open ? std::span<const Vec2>(up) : std::span<const Vec2>(down),
                      Stroke{1.5f, look.text});
}

} // namespace

Response combo_box(Ui& ui, Id id, std::string_view selected_text, const ComboSetup& setup,
                   const std::function<void(Ui&)>& rows) {
    Ctx& ctx = ui.ctx();
    const Style& s = ui.style();
    Memory& memory = ctx.memory();
    // The popup and its stored sizes are keyed from the button's id, so each combo box needs an id
    // that is unique and stays the same between frames.
    const Id list = id.with("list");
    const float width = setup.width.value_or(s.combo_width);
    const Rect rect = ui.allocate_space({width, s.interact_y});
    const Response r = ui.interact(rect, id, Sense::click_only());

    popup_detail::slot(ctx);
    if (r.clicked)
        toggle_popup(ctx, list);
    bool open = false;
    bool above = false;
    if (popup_detail::stays_open(ctx, list, rect)) {
        // Placed by the list's height in the last frame; below at first.
        const Id height_id = list.with("height");
        const std::optional<float> last_height = memory.get<float>(height_id);
        const popup_detail::Hang hang = popup_detail::Hang::below(rect);
        // With no height stored yet the test stops before the dereference, and the list counts as
        // below.
        above = last_height && popup_detail::hang_side(hang, *last_height, ctx.layers().screen).above;
        const float inner = std::max(0.0f, width - 2 * s.menu_margin);
        const Id rows_width_id = list.with("rows-width");
        // Rows wider than the button widen the room one frame later: with an inner width of 120
        // and rows that measured 180, the next room is 180 wide.
        const float rows_width = memory.get<float>(rows_width_id).value_or(0.0f);
        const Rect covered = popup_detail::show(ctx, list, {hang}, inner, 0, [&](Ui& in) {
            // The list's own room, so that how much screen lies below it
            // never decides its height (that decides where it opens).
            const Rect room = Rect::from_min_size(in.cursor(), {std::max(inner, rows_width), s.combo_height});
            ScrollOutput out;
            in.child_at(room, Layout::top_down(), [&](Ui& scroller) {
                out = scroller.scroll_area(list.with("rows"), ScrollOptions{}, rows);
            });
            // Advances by the viewport the scroll area reports, not by the room, which is always
            // combo_height tall.
            in.advance_past(out.viewport);
            if (out.content_size.x != rows_width)
                memory.insert(rows_width_id, out.content_size.x);
        });
        PopupSlot& slot = ctx.popup_slot();
        // The rows have run by now and may have closed this popup or opened another, so the slot
        // is updated only if it still belongs to this list.
        if (slot.open == list) {
            slot.rect = covered;
            slot.drawn_frame = ctx.frame_nr();
        }
        // An empty optional differs from any height, so the first showing always stores one and
        // asks for another frame, in which the side is chosen from it. Once the height settles, no
        // more repaints are asked for here.
        if (last_height != covered.height()) {
            memory.insert(height_id, covered.height());
            ctx.request_repaint();
        }
        open = true;
    }

    const WidgetLook& look = look_of(s, r, open);
    const Painter p = ui.painter();
    const Rect box = rect.expand(look.expansion);
    p.rect(box, look.rounding, look.fill, Stroke{look.outline_width, look.outline});
    // A square as wide as the button is high: a button from 0 to 200 that is 30 high has its slot
    // from 170, which leaves the text 160 after its padding of 10, before any expansion.
    const Rect slot = Rect{{rect.max.x - rect.height(), rect.min.y}, rect.max}.expand(look.expansion);
    TextFormat format;
    format.family = button_font().family;
    format.size = button_font().size;
    format.color = r.enabled ? look.text : s.weak_text();
    TextLayout text = TextLayout::single(std::string(selected_text), format);
    text.wrap_width = std::max(0.0f, slot.min.x - rect.min.x - text_padding_x);
    text.max_rows = 1;
    p.text({rect.min.x + text_padding_x, rect.center().y}, Align2::left_center(), text);
    if (setup.arrow)
        setup.arrow(ui, slot, look, open, above);
    else
        plain_chevron(ui, slot, look, open, above);
    if (r.has_focus)
        p.rect_stroke(box.expand(2), look.rounding + 2, Stroke{2, theme::active().focus});

    r.widget_info([&] {
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::ComboBox, r.enabled, setup.label);
        info.value = std::string(selected_text);
        return info;
    });
    return r;
}

Response combo(Ui& ui, Id id, std::size_t& selected, std::span<const std::string> choices,
               const ComboSetup& setup) {
    // An index past the end shows an empty text and marks no row; it is left as it is until the
    // user picks one.
    const std::string_view shown = selected < choices.size() ? std::string_view(choices[selected]) : "";
    // The pick is held back until the rows are done, so that every row is compared with the same
    // old index.
    std::optional<std::size_t> picked;
    Response r = combo_box(ui, id, shown, setup, [&](Ui& list) {
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (selectable_row(list, i == selected, choices[i]).clicked)
                picked = i;
    });
    // Picking the current row again is not reported as a change. After a real pick the button
    // shows the new text from the next frame, as this one was painted with the old.
    if (picked && *picked != selected) {
        selected = *picked;
        r.mark_changed();
    }
    return r;
}

} // namespace zevo::ui
