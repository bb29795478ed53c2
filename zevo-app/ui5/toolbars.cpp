/*
 * Builds the element palette and the small controls of tool panels. A constant table, indexed by
 * the enum value, supplies each kind's name and glyph; tile_grid() lays the kinds out in pairs
 * through element_tile(), which reports a click by its return value and a drag by a payload in the
 * UI context. The tiles and toggle buttons share the glyph painter and the hover text builder, so
 * what is shown on hover is also the accessible name. Nothing is kept here between frames: the
 * active and floated states belong to the caller.
 */
#include "zevo-app/ui5/toolbars.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::toolbars {

namespace {

// The name is the untranslated key. It is translated only when text is shown, so it can also serve
// as a widget id that doesn't change with the language.
struct ElementInfo {
    std::string_view name;
    std::string_view glyph; // UTF-8 of a private-use code point of "fa"
};

// In the enum's order.
constexpr std::array<ElementInfo, palette_element_count> elements{{
    {i18n::key("Camera"), "\uF030"},
    {i18n::key("Remote Camera"), "\uF7C0"},
    {i18n::key("Screen"), "\uF390"},
    {i18n::key("Window"), "\uF2D0"},
    {i18n::key("Video"), "\uF008"},
    {i18n::key("Sketchpad"), "\uF303"},
    {i18n::key("Border"), "\uF0C8"},
    {i18n::key("Name cards"), "\uF2C1"},
    {i18n::key("Clock"), "\uF017"},
    {i18n::key("Countdown"), "\uF252"},
    {i18n::key("Temperature"), "\uF2C9"},
    {i18n::key("Text"), "\uF031"},
    {i18n::key("Elapsed time"), "\uF2F2"},
    {i18n::key("Image"), "\uF03E"},
    {i18n::key("Web page"), "\uF0AC"},
    {i18n::key("PowerPoint"), "\uF1C4"},
    {i18n::key("Note"), "\uF249"},
}};

constexpr float glyph_size = 17;
constexpr float rounding = 8;

// A value beyond the table is clamped to the last entry, so an out-of-range cast reads as Note
// instead of reading outside the array.
const ElementInfo& info_of(PaletteElement kind) {
    return elements[std::min<std::size_t>(static_cast<std::size_t>(kind), palette_element_count - 1)];
}

// "name — tip", both translated.
std::string hover_text(std::string_view label, std::string_view tip) {
    // Both parts are looked up here, so callers hand in keys, not text that is already translated.
    std::string text(i18n::tr(label));
    text += " \u2014 ";
    text += i18n::tr(tip);
    return text;
}

// The ordinary button's look for the response's state.
const ui::WidgetLook& button_look(const ui::Ui& ui, const ui::Response& r) {
    return ui::widget_look(ui.style(), r);
}

void paint_glyph(const ui::Painter& painter, const ui::Rect& rect, std::string_view glyph, float size,
                 ui::Color32 colour) {
    painter.text(rect.center(), ui::Align2::center_center(), glyph, ui::FontId{"fa", size}, colour);
}

void paint_tile(const ui::Ui& ui, const ui::Painter& painter, const ui::Rect& rect, const ui::Response& r,
                std::string_view glyph) {
    const ui::WidgetLook& look = button_look(ui, r);
    painter.rect(rect, rounding, look.fill, ui::Stroke{look.outline_width, look.outline});
    paint_glyph(painter, rect, glyph, glyph_size, look.text);
}

} // namespace

std::string_view element_name(PaletteElement kind) {
    return info_of(kind).name;
}

std::string_view element_glyph(PaletteElement kind) {
    return info_of(kind).glyph;
}

std::array<PaletteElement, palette_element_count> all_palette_elements() {
    std::array<PaletteElement, palette_element_count> all{};
    // The cast relies on the enum's values running from 0 without gaps, in the same order as the
    // table.
    for (std::size_t i = 0; i < palette_element_count; ++i)
        all[i] = static_cast<PaletteElement>(i);
    return all;
}

std::optional<PaletteElement> tile_grid(ui::Ui& ui, std::span<const PaletteItem> items) {
    std::optional<PaletteElement> clicked;
    // Steps through the items by rows: five items give rows starting at 0, 2 and 4. An empty list
    // draws nothing and returns nullopt.
    for (std::size_t i = 0; i < items.size(); i += 2) {
        ui.horizontal([&](ui::Ui& row) {
            if (element_tile(row, items[i].kind, items[i].description))
                clicked = items[i].kind;
            if (i + 1 < items.size()) {
                if (element_tile(row, items[i + 1].kind, items[i + 1].description))
                    clicked = items[i + 1].kind;
            } else {
                // An odd last item gets a blank of one tile beside it, so the row keeps the full
                // width. It senses hover only and can't be clicked.
                row.allocate_exact({tile_side, tile_side}, ui::Sense::hover());
            }
        });
    }
    return clicked;
}

bool element_tile(ui::Ui& ui, PaletteElement kind, std::string_view description) {
    const ElementInfo& info = info_of(kind);
    // One id per kind wherever its tile is shown.
    const ui::Id id = ui::Id::root(info.name);
    // The space is taken before the drag check, so the grid keeps its shape while a tile is away
    // under the pointer.
    const ui::Rect rect = ui.allocate_space({tile_side, tile_side});
    ui::Response r = ui.interact(rect, id, ui::Sense::click_and_drag());
    const std::string text = hover_text(info.name, description);

    if (ui::is_being_dragged(ui.ctx(), id)) {
        // The payload is set again in each dragged frame, so a drop target can read the kind for
        // as long as the drag lasts.
        ui::set_payload(ui.ctx(), kind);
        // The tile follows the pointer above everything, its centre on it.
        const ui::Vec2 pointer = r.interact_pos.value_or(rect.center());
        // The area is placed by its top left corner. With a 34-point tile and the pointer at (100,
        // 80), that corner is (83, 63).
        const ui::Vec2 corner = pointer - ui::Vec2{tile_side / 2, tile_side / 2};
        // The layer is not interactive, so the tile under the pointer doesn't take the pointer
        // away from the drop target beneath it.
        ui::area(ui.ctx(),
                 ui::AreaSetup{.id = id.with("drag"),
                               .order = ui::Order::Tooltip,
                               .place = ui::AreaPlace::fixed(corner),
                               .interactive = false,
                               .fade_in = false},
                 [&](ui::Ui& layer) {
                     const ui::Rect moved = layer.allocate_space({tile_side, tile_side});
                     // A copy of the response with hover and press cleared gives the moving tile
                     // the resting colours, while r itself stays as it was.
                     ui::Response still = r;
                     still.hovered = still.pressed = false;
                     paint_tile(layer, layer.painter(), moved, still, info.glyph);
                 });
        // Returning here skips the cursor, the hover text and the widget description as well, and
        // a tile in mid-drag never counts as clicked.
        return false;
    }

    paint_tile(ui, ui.painter(), rect, r, info.glyph);
    if (r.has_focus)
        ui5::focus_ring(ui.painter(), rect, rounding + 2);
    if (r.hovered)
        ui.ctx().set_cursor(ui::Cursor::Grab);
    // Named as the hover text reads, so a screen reader says what it adds.
    r.widget_info([&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, text); });
    ui::on_hover_text(r, text);
    return r.clicked;
}

ui::Color32 active_tool_fill(bool dark) {
    const ui::Color32 accent = (dark ? theme::DARK : theme::LIGHT)[12];
    // Scales a channel to 18 percent and rounds to the nearest whole number by adding 0.5 before
    // truncating: 255 gives 46.4 and so 46, and 200 gives 36.5 and so 36. The alpha of 46 is the
    // same share of 255.
    const auto part = [](std::uint8_t c) {
        return static_cast<std::uint8_t>(
            std::clamp(std::trunc(static_cast<float>(c) * 0.18f + 0.5f), 0.0f, 255.0f));
    };
    return ui::Color32{part(accent.r), part(accent.g), part(accent.b), 46};
}

bool tool_toggle_button(ui::Ui& ui, bool active, std::string_view glyph, std::string_view label,
                        std::string_view tip) {
    // The button only reads active and reports the click. The caller has to change the state, and
    // the new fill shows when it next passes the new value.
    const ui::Response r = ui.allocate_exact({tile_side, tile_side}, ui::Sense::click_only());
    const bool dark = ui.style().dark;
    const ui::Color32 accent = (dark ? theme::DARK : theme::LIGHT)[12];
    const ui::Painter painter = ui.painter();
    if (active)
        painter.rect(r.rect, rounding, active_tool_fill(dark), ui::Stroke{1.2f, accent});
    else
        painter.rect_filled(r.rect, rounding, ui.style().faint_bg);
    // The glyph takes the ordinary button's text colour in both states, so only the background and
    // the outline mark an active tool.
    paint_glyph(painter, r.rect, glyph, glyph_size, button_look(ui, r).text);
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, rounding + 2);
    const std::string text = hover_text(label, tip);
    r.widget_info(
        [&] { return ui::WidgetInfo::selected_labeled(ui::WidgetRole::Button, r.enabled, active, text); });
    ui::on_hover_text(r, text);
    return r.clicked;
}

void float_dock_button(ui::Ui& ui, bool& floated) {
    const ui::Response r = ui.allocate_exact({20, 16}, ui::Sense::click_only());
    const ui::Painter painter = ui.painter();
    paint_glyph(painter, r.rect, "\uF065", 10, button_look(ui, r).text);
    if (r.has_focus)
        ui5::focus_ring(painter, r.rect, 6);
    const std::string_view tip = i18n::tr("Float this panel, or dock it back");
    r.widget_info(
        [&] { return ui::WidgetInfo::labeled(ui::WidgetRole::Button, r.enabled, std::string(tip)); });
    ui::on_hover_text(r, tip);
    // The flip comes after the drawing, and the caller sees the new value as soon as the call
    // returns.
    if (r.clicked)
        floated = !floated;
}

void section_label(ui::Ui& ui, std::string_view text) {
    ui::label(ui, i18n::tr(text), ui.style().weak_text(), false);
    ui.add_space(2);
}

void section_separator(ui::Ui& ui) {
    ui.add_space(3);
    // In a panel with less room left than one tile, the rule still gets a tile's width, so it
    // never shrinks to nothing.
    const float width = std::max(ui.available_size().x, tile_side);
    const ui::Rect rect = ui.allocate_space({width, 1});
    // The line runs through the middle of its one-point strip: a strip from y = 50 to 51 puts it
    // at 50.5, so a stroke of width 1 fills the strip exactly.
    const float y = rect.center().y;
    ui.painter().line_segment({rect.min.x, y}, {rect.max.x, y}, ui::Stroke{1, ui.style().weak_text()});
    ui.add_space(4);
}

} // namespace zevo::toolbars
