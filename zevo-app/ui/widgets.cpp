/*
 * Draws the layer's basic controls in immediate mode: a typical call claims room in the Ui, gets a
 * Response for it, paints with the Ui's painter and describes itself through widget_info. Values
 * such as a check mark or a slider's number belong to the caller and are changed in place during
 * the call. What has to last between frames, such as an open section or half-typed text, is kept
 * in the context's Memory under ids derived from the caller's id, so that id must stay the same
 * from frame to frame and differ between widgets. The slider and the dragged value share value_box
 * for typing, which turns numbers into text and back with format_value and parse_value.
 */
#include "zevo-app/ui/widgets.hpp"

#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace zevo::ui {

namespace {

// One font object serves the whole process, so the returned reference stays valid and measuring
// and painting use the same face and size.
const FontId& body_font() {
    static const FontId font{"proportional", 14};
    return font;
}

// The result refers into the Ui's style, so it must not be kept beyond that style's life.
const WidgetLook& look_of(const Ui& ui, const Response& r) {
    return widget_look(ui.style(), r);
}

// Disabled text takes the weak colour, not the text colour of the noninteractive look that
// widget_look picks for the same state.
Color32 text_colour(const Ui& ui, const Response& r) {
    return r.enabled ? look_of(ui, r).text : ui.style().weak_text();
}

} // namespace

// The order of the tests is the priority: disabled beats open, open beats pressed, and pressed
// beats hovered. A widget held under the pointer can be both pressed and hovered, so testing
// hovered first would hide the active look. The result is a reference into `s`.
const WidgetLook& widget_look(const Style& s, const Response& r, bool open) {
    if (!r.enabled)
        return s.noninteractive;
    if (open)
        return s.open;
    if (r.pressed)
        return s.active;
    if (r.hovered)
        return s.hovered;
    return s.inactive;
}

Response label(Ui& ui, std::string_view text, bool wrap) {
    return label(ui, text, ui.style().noninteractive.text, wrap);
}

Response label(Ui& ui, std::string_view text, Color32 colour, bool wrap) {
    const FontId& font = body_font();
    TextFormat format;
    format.family = font.family;
    format.size = font.size;
    format.color = colour;
    TextLayout layout = TextLayout::single(std::string(text), format);
    // Set with and without `wrap`, since the cut to one row needs the width as well. The max keeps
    // a Ui with no room left from giving a negative width.
    layout.wrap_width = std::max(0.0f, ui.available_size().x);
    // Unwrapped, the one row ends in "…" where it does not fit.
    layout.max_rows = wrap ? 0 : 1;
    // The measured layout is the very one painted below, so the claimed rectangle matches the rows
    // drawn.
    const Response r = ui.allocate_exact(Painter::text_size(layout), Sense::hover());
    ui.painter().text(r.rect.min, Align2::left_top(), layout);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Label, ui.is_enabled(), std::string(text)); });
    return r;
}

Response rich_label(Ui& ui, std::string_view text, const FontId& font, Color32 color) {
    const Response r = ui.allocate_exact(Painter::text_size(text, font), Sense::hover());
    ui.painter().text(r.rect.min, Align2::left_top(), text, font, color);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Label, ui.is_enabled(), std::string(text)); });
    return r;
}

Response text_block(Ui& ui, std::string_view text, std::string_view family, float size, Color32 colour,
                    bool wrap, Sense sense, WidgetRole role) {
    TextFormat format;
    format.family = std::string(family);
    format.size = size;
    format.color = colour;
    TextLayout layout = TextLayout::single(std::string(text), format);
    // Without wrapping the layout keeps its default width and no row limit is set, so unlike label
    // the text is not cut to the room.
    if (wrap)
        layout.wrap_width = std::max(0.0f, ui.available_size().x);
    const Response r = ui.allocate_exact(Painter::text_size(layout), sense);
    ui.painter().text(r.rect.min, Align2::left_top(), layout);
    r.widget_info([&] { return WidgetInfo::labeled(role, ui.is_enabled(), std::string(text)); });
    return r;
}

Response button(Ui& ui, std::string_view text) {
    const Style& s = ui.style();
    const FontId& font = body_font();
    const Vec2 text_size = Painter::text_size(text, font);
    // Padding counts on both sides, and the height never falls below the interaction height. With
    // text 40 by 17, padding 10 by 4 and an interaction height of 28, the button is 60 by 28,
    // because 17 + 8 is only 25.
    const Vec2 size{text_size.x + 2 * s.button_padding_x,
                    std::max(text_size.y + 2 * s.button_padding_y, s.interact_y)};
    const Response r = ui.allocate_exact(size, Sense::click_only());
    const WidgetLook& look = look_of(ui, r);
    const Painter p = ui.painter();
    p.rect(r.rect, look.rounding, look.fill, Stroke{look.outline_width, look.outline});
    p.text(r.rect.center(), Align2::center_center(), text, font, text_colour(ui, r));
    // The focus ring lies 2 points outside the claimed rectangle, so gaining focus moves nothing
    // in the layout. Its rounding grows by the same 2 to run parallel to the face.
    if (r.has_focus)
        p.rect_stroke(r.rect.expand(2), look.rounding + 2, Stroke{2, theme::active().focus});
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, r.enabled, std::string(text)); });
    return r;
}

Response glyph_button(Ui& ui, std::string_view glyph, std::string_view name, float size, bool enabled) {
    // Filled in by the callback below and returned after it, so the caller gets the button's own
    // response and not that of the disabled scope.
    Response r;
    ui.disabled(!enabled, [&](Ui& in) {
        // The side comes from the style alone; `size` sets only the glyph, so a large glyph does
        // not widen the button.
        const float side = in.style().interact_y;
        r = in.allocate_exact({side, side}, Sense::click_only());
        const WidgetLook& look = look_of(in, r);
        const Painter p = in.painter();
        p.rect(r.rect, look.rounding, look.fill, Stroke{look.outline_width, look.outline});
        p.text(r.rect.center(), Align2::center_center(), glyph, FontId{"fa", size},
               r.enabled ? look.text : in.style().weak_text());
        if (r.has_focus)
            p.rect_stroke(r.rect.expand(2), look.rounding + 2, Stroke{2, theme::active().focus});
        r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, r.enabled, std::string(name)); });
        on_hover_text(r, name);
    });
    return r;
}

Response small_button(Ui& ui, std::string_view text) {
    Response out;
    // The tighter padding and height are set on the scope's style and picked up by button, which
    // reads them from the Ui it is given. The height becomes the larger of the text's height plus
    // 4 and 22.
    ui.scope([&](Ui& scope) {
        Style& style = scope.style_mut();
        style.button_padding_x = 6;
        style.button_padding_y = 2;
        style.interact_y = 22;
        out = button(scope, text);
    });
    return out;
}

Response check_box(Ui& ui, bool& checked, std::string_view text) {
    const Style& s = ui.style();
    const FontId& font = body_font();
    const Vec2 text_size = Painter::text_size(text, font);
    const float box = s.icon_width;
    // With no text the gap goes too, leaving only the box as the clickable area.
    const float gap = text.empty() ? 0.0f : s.icon_spacing;
    Response r =
        ui.allocate_exact({box + gap + text_size.x, std::max(box, text_size.y)}, Sense::click_only());
    const bool was = checked;
    // The flip comes before the painting, so the fill and the tick show the new state in the frame
    // of the click.
    if (r.clicked) {
        checked = !checked;
        r.mark_changed();
    }
    const WidgetLook& look = look_of(ui, r);
    // Centred on the row's height, since text taller than the box makes the row taller than the
    // box.
    const Rect square = Rect::from_min_size({r.rect.min.x, r.rect.center().y - box / 2}, {box, box});
    const Painter p = ui.painter();
    p.rect(square, 4, checked ? theme::active().accent_fill : look.fill,
           Stroke{look.outline_width, look.outline});
    if (checked) {
        // The tick's corners are fixed offsets from the box's top left. They span 5 to 15 across
        // and 6.5 to 13.5 down, centred on (10, 10), and do not scale with icon_width, so a change
        // of that style value calls for new offsets here.
        const Vec2 points[] = {square.min + Vec2{5, 10}, square.min + Vec2{8.5f, 13.5f},
                               square.min + Vec2{15, 6.5f}};
        p.line(points, Stroke{2, theme::active().on_accent});
    }
    if (!text.empty())
        p.text({square.max.x + gap, r.rect.center().y}, Align2::left_center(), text, font,
               text_colour(ui, r));
    if (r.has_focus)
        p.rect_stroke(square.expand(2), 6, Stroke{2, theme::active().focus});
    r.widget_info([&] {
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::CheckBox, r.enabled, std::string(text));
        info.checked = was;
        return info;
    });
    return r;
}

Response selectable_label(Ui& ui, bool selected, std::string_view text) {
    const Style& s = ui.style();
    const FontId& font = body_font();
    const Vec2 text_size = Painter::text_size(text, font);
    // The horizontal padding adds up to one button_padding_x, half of it on each side, so entries
    // are narrower than buttons with the same text.
    const Response r = ui.allocate_exact(
        {text_size.x + 2 * s.button_padding_x / 2, std::max(text_size.y + 8, 24.0f)}, Sense::click_only());
    const Painter p = ui.painter();
    // Selection wins over hover, and an entry that is neither gets no background at all.
    if (selected)
        p.rect_filled(r.rect, s.inactive.rounding, s.selection_fill);
    else if (r.hovered && r.enabled)
        p.rect_filled(r.rect, s.inactive.rounding, s.hovered.fill);
    p.text(r.rect.center(), Align2::center_center(), text, font,
           selected ? s.selection_outline : text_colour(ui, r));
    r.widget_info([&] {
        return WidgetInfo::selected_labeled(WidgetRole::Selectable, r.enabled, selected, std::string(text));
    });
    return r;
}

Response hyperlink(Ui& ui, std::string_view text, std::string_view url) {
    const FontId& font = body_font();
    const Response r = ui.allocate_exact(Painter::text_size(text, font), Sense::click_only());
    const Color32 colour = ui.style().hyperlink;
    const Painter p = ui.painter();
    p.text(r.rect.min, Align2::left_top(), text, font, colour);
    // The underline runs along the bottom of the text's own rectangle, so it needs no extra room.
    if (r.hovered)
        p.line_segment(r.rect.left_bottom(), r.rect.right_bottom(), Stroke{1, colour});
    if (r.clicked)
        ui.ctx().open_url(url);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Link, r.enabled, std::string(text)); });
    return r;
}

void separator(Ui& ui) {
    const Style& s = ui.style();
    // The line crosses the layout's direction: upright between items of a row, level between items
    // of a column. It takes 1 point along the layout and all the room left across it.
    const bool horizontal_row = ui.layout().is_horizontal();
    const Rect r =
        ui.allocate_space(horizontal_row ? Vec2{1, ui.available_size().y} : Vec2{ui.available_size().x, 1});
    const Stroke line{1, s.noninteractive.outline};
    if (horizontal_row)
        ui.painter().line_segment({r.center().x, r.min.y}, {r.center().x, r.max.y}, line);
    else
        ui.painter().line_segment({r.min.x, r.center().y}, {r.max.x, r.center().y}, line);
}

Response centred_row(Ui& ui, const std::function<void(Ui&)>& body) {
    // The outer row sets the height, and the inner layout centres the items in it. The response is
    // the outer row's.
    return ui.horizontal([&](Ui& line) { line.with_layout(Layout::left_to_right(Align::Center), body); });
}

Response group_frame(Ui& ui, const std::function<void(Ui&)>& body) {
    const Style& s = ui.style();
    FrameStyle frame;
    frame.stroke = Stroke{s.noninteractive.outline_width, s.noninteractive.outline};
    frame.radius = s.noninteractive.rounding;
    frame.margins(6);
    return ui.frame(frame, body);
}

Response collapsing(Ui& ui, Id id, std::string_view title, bool open_at_first,
                    const std::function<void(Ui&)>& body) {
    Memory& memory = ui.ctx().memory();
    const Id open_id = id.with("open");
    // The stored state wins once there is one. It is written only on a click, so until the first
    // click `open_at_first` is read afresh in each frame.
    bool open = memory.get<bool>(open_id).value_or(open_at_first);
    const Style& s = ui.style();
    const FontId& font = body_font();
    const float height = std::max(font.size + 8, 24.0f);
    const Rect row = ui.allocate_space({ui.available_size().x, height});
    Response r = ui.interact(row, id, Sense::click_only());
    // Toggled before the triangle and the body are handled, so both follow the click in the same
    // frame.
    if (r.clicked) {
        open = !open;
        memory.insert(open_id, open);
        r.mark_changed();
    }
    const Painter p = ui.painter();
    if (r.hovered && r.enabled)
        p.rect_filled(row, s.inactive.rounding, s.hovered.fill);
    // A small triangle, its outline closed: pointing right when closed,
    // down when open.
    const Vec2 c{row.min.x + 8, row.center().y};
    // Four points for three corners: the first is repeated so that the stroked line closes.
    const Vec2 closed[] = {c + Vec2{-3, -5}, c + Vec2{3, 0}, c + Vec2{-3, 5}, c + Vec2{-3, -5}};
    const Vec2 opened[] = {c + Vec2{-5, -3}, c + Vec2{5, -3}, c + Vec2{0, 3}, c + Vec2{-5, -3}};
    p.line(open ? std::span<const Vec2>(opened) : std::span<const Vec2>(closed),
           Stroke{1.5f, text_colour(ui, r)});
    p.text({row.min.x + 20, row.center().y}, Align2::left_center(), title, font, text_colour(ui, r));
    r.widget_info([&] {
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::Button, r.enabled, std::string(title));
        info.selected = open;
        return info;
    });
    // The body runs only while open, so its widgets do not exist in a closed section. Pushing the
    // section's id keeps equal ids in two sections apart.
    if (open)
        ui.push_id(id, [&](Ui& scoped) { scoped.indented(s.indent, body); });
    return r;
}

std::string format_value(double value, int decimals) {
    // The inner braces take the number of places from the second argument. It is held to 0 to 12,
    // so 37.46 with 1 place gives "37.5" and a negative count gives a whole number.
    return fmt::format("{:.{}f}", value, std::clamp(decimals, 0, 12));
}

std::optional<double> parse_value(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped first: " +2.5 "
    // gives 2.5. A lone "+" leaves nothing to read and ends as no value.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Reading must reach the end of the text, so "12abc" is refused and not taken as 12. The
    // finite test is needed because from_chars also reads "inf" and "nan".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The value box beside a slider or instead of a dragged value: typing
// replaces the value when the edit ends (not on Escape), clamped.
struct BoxOutput {
    Response response;
    // True only when the edit ended with a number that, once clamped, differs from the old value.
    bool changed = false;
    // True in the frame the edit ends, also on Escape or with text that is no number. drag_value
    // uses it to leave typing.
    bool ended = false;
};

// `unit`, when given, is shown inside the box right after the number
// ("37.5%") and may be typed with it or left out.
BoxOutput value_box(Ui& ui, Id id, double& value, Range range, int decimals, std::string_view name,
                    float width, bool start_editing, std::string_view unit = {}) {
    Memory& memory = ui.ctx().memory();
    const Id box_id = id.with("box");
    const Id text_id = id.with("typed");
    // Read before any focus request below, so a box that is only now asked to start editing begins
    // with the current value and not with stored text.
    const bool editing = ui.ctx().focused() == box_id;
    const std::string shown = format_value(value, decimals) + std::string(unit);
    // While editing, the text typed so far comes back from memory, so a value changed elsewhere
    // does not overwrite it. Otherwise the box follows the value.
    std::string typed = editing ? memory.get<std::string>(text_id).value_or(shown) : shown;
    if (start_editing)
        ui.ctx().request_focus(box_id);
    FieldSetup setup;
    setup.width = width;
    setup.margins = {6, 4};
    setup.label = std::string(name);
    const FieldOutput field = text_field(ui, box_id, typed, setup);
    // Stored in each frame because the text field edits a local string that is gone when this call
    // returns.
    memory.insert(text_id, typed);
    BoxOutput out{field.response, false, field.end};
    if (!field.end)
        return out;
    // Dropped before the result is looked at, so every way of ending the edit clears the text and
    // the next edit starts from the value.
    memory.remove(text_id);
    if (field.escaped)
        return out;
    std::string_view number = typed;
    // The unit is compared without its outer spaces, so with the unit " ms" both "12 ms" and
    // "12ms" are read as 12.
    const std::string_view bare_unit = trimmed(unit);
    while (!number.empty() && number.back() == ' ')
        number.remove_suffix(1);
    if (!bare_unit.empty() && number.ends_with(bare_unit))
        number.remove_suffix(bare_unit.size());
    const std::optional<double> parsed = parse_value(number);
    if (!parsed)
        return out;
    // The bounds are put in order first, because std::clamp requires the lower one not to exceed
    // the upper. Typing 150 for a range of 0 to 100, or 100 to 0, gives 100.
    const double clamped =
        std::clamp(*parsed, std::min(range.min, range.max), std::max(range.min, range.max));
    if (clamped != value) {
        value = clamped;
        out.changed = true;
    }
    return out;
}

} // namespace

Response slider(Ui& ui, Id id, double& value, Range range, std::string_view suffix, int decimals) {
    const Style& s = ui.style();
    // The rail's response, set inside the row and returned to the caller; a change typed into the
    // box is marked on it too.
    Response r;
    centred_row(ui, [&](Ui& row) {
        const Rect rail_area = row.allocate_space({s.slider_width, s.interact_y});
        r = row.interact(rail_area, id, Sense::click_and_drag());
        const double lo = std::min(range.min, range.max);
        const double hi = std::max(range.min, range.max);
        const double before = value;
        // A press or click sets the value as well as a drag, so the handle jumps to the pointer.
        // An empty range leaves the value alone.
        if ((r.dragged || r.pressed || r.clicked) && r.interact_pos && hi > lo) {
            const double t =
                std::clamp((r.interact_pos->x - rail_area.min.x) / rail_area.width(), 0.0f, 1.0f);
            value = lo + (hi - lo) * t;
            // Rounds to the places shown, so the value matches its text: with 1 place, 3.337
            // becomes 33.37, then 33, then 3.3. Negative `decimals` skip this and keep the full
            // value.
            if (decimals >= 0)
                value = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        }
        // Worked out again from the value, since it may have been rounded above or lie outside the
        // range. A value of 50 in 0 to 200 gives 0.25, which puts the handle a quarter along the
        // rail; an empty range puts it at the left end.
        const double t = hi > lo ? std::clamp((value - lo) / (hi - lo), 0.0, 1.0) : 0.0;
        const Rect rail =
            Rect::from_center_size(rail_area.center(), {rail_area.width(), s.slider_rail_height});
        const float handle_x = rail.min.x + static_cast<float>(t) * rail.width();
        const Painter p = row.painter();
        const WidgetLook& look = look_of(row, r);
        p.rect_filled(rail, s.slider_rail_height / 2, s.inactive.fill);
        if (s.slider_trailing_fill)
            p.rect_filled(Rect{rail.min, {handle_x, rail.max.y}}, s.slider_rail_height / 2, s.selection_fill);
        // The kits' one knob: white on a soft shadow, in both themes.
        p.circle_filled({handle_x, rail.center().y + 1}, 8, Color32{0, 0, 0, 90});
        p.circle_filled({handle_x, rail.center().y}, 8, white);
        if (r.hovered || r.dragged)
            p.circle_stroke({handle_x, rail.center().y}, 8, Stroke{look.outline_width, look.outline});
        // The unit sits inside the box with the number, as one text.
        const float box_width = std::max(
            64.0f, Painter::text_size(format_value(hi, decimals) + std::string(suffix), body_font()).x + 16);
        // Runs after the rail has been handled, so the box shows a dragged value in the same
        // frame.
        if (value_box(row, id, value, range, decimals, suffix, box_width, false, suffix).changed)
            r.mark_changed();
        if (value != before)
            r.mark_changed();
    });
    r.widget_info([&] {
        WidgetInfo info = WidgetInfo::labeled(WidgetRole::Slider, r.enabled, std::string(suffix));
        info.value = format_value(value, decimals);
        info.number = value;
        return info;
    });
    return r;
}

Response drag_value(Ui& ui, Id id, double& value, Range range, double speed, std::string_view suffix,
                    const DragLook& drag) {
    Memory& memory = ui.ctx().memory();
    const Id typing_id = id.with("typing");
    const FontId& font = body_font();
    const double lo = std::min(range.min, range.max);
    const double hi = std::max(range.min, range.max);
    // Enough places to show one step of `speed`: 1 or more needs none, 0.25 gives 0.6 rounded up
    // to 1, and 0.05 gives 1.3 rounded up to 2, with 6 as the most. Without `drag.decimals`,
    // `speed` must be above zero for the logarithm to be finite.
    const int decimals =
        drag.decimals.value_or(speed >= 1 ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(speed)))));
    // While typing, the box takes the place of the drag area, and the call returns before any drag
    // is sensed.
    if (memory.get<bool>(typing_id).value_or(false)) {
        const Id asked_id = id.with("asked");
        // True only in the first frame of typing, so focus is asked for once. Asking in each frame
        // would pull it back whenever the user moved elsewhere.
        const bool start = !memory.get<bool>(asked_id).value_or(false);
        memory.insert(asked_id, true);
        BoxOutput box = value_box(ui, id, value, range, decimals, suffix, drag.width.value_or(80), start);
        // Typing also ends when focus has gone without the field reporting an end. The first frame
        // is exempt, having only just asked for focus. The "box" id must match the one value_box
        // derives.
        if (box.ended || (!start && ui.ctx().focused() != id.with("box"))) {
            memory.remove(typing_id);
            memory.remove(asked_id);
        }
        box.response.changed = box.changed;
        return box.response;
    }
    const std::string shown = format_value(value, decimals) + std::string(suffix);
    const Style& s = ui.style();
    const Vec2 size{drag.width.value_or(std::max(Painter::text_size(shown, font).x + 2 * 8, 60.0f)),
                    s.interact_y};
    Response r = ui.allocate_exact(size, Sense::click_and_drag());
    if (r.dragged && r.drag_delta.x != 0) {
        // Only this frame's movement is added: 5 points at a speed of 0.1 add 0.5. The sum is
        // clamped but not rounded, so slow drags add up even below the places shown.
        const double next = std::clamp(value + r.drag_delta.x * speed, lo, hi);
        if (next != value) {
            value = next;
            r.mark_changed();
        }
    }
    // Takes effect in the next call, which finds the flag and shows the box; this frame still
    // draws the plain value.
    if (r.double_clicked)
        memory.insert(typing_id, true);
    const WidgetLook& look = look_of(ui, r);
    const Painter p = ui.painter();
    p.rect(r.rect, look.rounding, look.fill, Stroke{look.outline_width, look.outline});
    p.text(r.rect.center(), Align2::center_center(), shown, font, text_colour(ui, r));
    r.widget_info([&] {
        // Named by its unit, or by the number it shows when it has none.
        WidgetInfo info =
            WidgetInfo::labeled(WidgetRole::Slider, r.enabled, suffix.empty() ? shown : std::string(suffix));
        info.value = format_value(value, decimals);
        info.number = value;
        return info;
    });
    return r;
}

Response spinner(Ui& ui, float size) {
    const Response r = ui.allocate_exact({size, size}, Sense::hover());
    // Leaves before the repaint request, so a spinner out of sight does not keep frames coming.
    // Its room is claimed either way, so the layout stays the same.
    if (!ui.is_visible())
        return r;
    const double t = ui.ctx().time();
    const float radius = size / 2 - 2;
    // The angle grows by 4 radians a second, a full turn in about 1.6 seconds. It is wrapped while
    // still a double, since a large time would lose its fine steps as a float.
    const float start = static_cast<float>(std::fmod(t * 4.0, 2.0 * std::numbers::pi));
    std::vector<Vec2> arc;
    // 17 points make 16 straight pieces over 270 degrees, leaving a quarter of the circle open so
    // that the turning can be seen.
    for (int i = 0; i <= 16; ++i) {
        const float a = start + static_cast<float>(i) / 16.0f * static_cast<float>(std::numbers::pi) * 1.5f;
        arc.push_back(r.rect.center() + Vec2{std::cos(a) * radius, std::sin(a) * radius});
    }
    ui.painter().line(arc, Stroke{2, ui.style().noninteractive.text});
    ui.ctx().request_repaint();
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Other, r.enabled, "spinner"); });
    return r;
}

} // namespace zevo::ui
