/*
 * Reduces a widget's per-frame response to one reported event and merges the responses of several
 * items into one. The event is worked out twice on the way to a description, once to ask the
 * context whether it wants one and again when the description is handed over, so the flags must be
 * set before widget_info is called. The role names and the process-wide memory live here too.
 */
#include "zevo-app/ui/interaction.hpp"

#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"

#include <algorithm>

namespace zevo::ui {

std::string_view role_name(WidgetRole role) {
    switch (role) {
    case WidgetRole::Button:
        return "button";
    case WidgetRole::CheckBox:
        return "check-box";
    case WidgetRole::RadioButton:
        return "radio-button";
    case WidgetRole::Slider:
        return "slider";
    case WidgetRole::ComboBox:
        return "combo-box";
    case WidgetRole::Selectable:
        return "selectable";
    case WidgetRole::TextField:
        return "text-field";
    case WidgetRole::Link:
        return "link";
    case WidgetRole::Label:
        return "label";
    case WidgetRole::Text:
        return "text";
    case WidgetRole::MenuItem:
        return "menu-item";
    case WidgetRole::ColorPicker:
        return "color-picker";
    case WidgetRole::Other:
        // Other shares the final return with a value outside the enum.
        break;
    }
    return "other";
}

bool Response::clicked_by(PointerButton button) const {
    switch (button) {
    case PointerButton::Primary:
        return clicked;
    case PointerButton::Secondary:
        return secondary_clicked;
    case PointerButton::Middle:
        return middle_clicked;
    }
    return false;
}

std::optional<WidgetEvent> Response::event() const {
    // The release that ends a double click is a click too: reported as a
    // click, no double click would ever be.
    if (triple_clicked)
        return WidgetEvent::TripleClick;
    if (double_clicked)
        return WidgetEvent::DoubleClick;
    if (clicked)
        return WidgetEvent::Click;
    // Focus is tested before change: a widget that gains the focus and changes in the same frame
    // reports only the focus, while its changed flag stays readable.
    if (gained_focus)
        return WidgetEvent::Focus;
    if (changed)
        return WidgetEvent::Change;
    return std::nullopt;
}

bool Response::wants_description() const {
    // A response without a context wants no description; record relies on this test and uses ctx
    // unchecked.
    return ctx != nullptr && ctx->wants_description(id, event());
}

void Response::record(WidgetInfo info) const {
    ctx->describe_widget(id, event(), std::move(info));
}

Response Response::union_with(const Response& o) const {
    // The copy keeps this response's id and ctx, so what is recorded on the union goes to the
    // first item.
    Response r = *this;
    r.rect = rect.union_with(o.rect);
    r.sense = sense | o.sense;
    r.enabled = enabled || o.enabled;
    r.hovered = hovered || o.hovered;
    r.contains_pointer = contains_pointer || o.contains_pointer;
    r.pressed = pressed || o.pressed;
    r.clicked = clicked || o.clicked;
    r.secondary_clicked = secondary_clicked || o.secondary_clicked;
    r.middle_clicked = middle_clicked || o.middle_clicked;
    r.double_clicked = double_clicked || o.double_clicked;
    r.triple_clicked = triple_clicked || o.triple_clicked;
    r.drag_started = drag_started || o.drag_started;
    r.dragged = dragged || o.dragged;
    r.drag_stopped = drag_stopped || o.drag_stopped;
    // Travel is chosen, not summed: with both items dragged by (3, 0) the result stays (3, 0).
    r.drag_delta = dragged ? drag_delta : o.drag_delta;
    r.has_focus = has_focus || o.has_focus;
    r.gained_focus = gained_focus || o.gained_focus;
    r.changed = changed || o.changed;
    // The first item's position wins when both have one; the other's only fills a gap.
    r.hover_pos = hover_pos ? hover_pos : o.hover_pos;
    r.interact_pos = interact_pos ? interact_pos : o.interact_pos;
    r.press_origin = press_origin ? press_origin : o.press_origin;
    return r;
}

Memory& process_memory() {
    // Built on the first call; later calls return the same object.
    static Memory memory;
    return memory;
}

} // namespace zevo::ui
