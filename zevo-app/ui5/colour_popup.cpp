/*
 * Lays out one row of preset swatches, a hex text field and a button, and writes a picked or typed
 * colour straight into the caller's variable. Both public overloads derive an id from their salt
 * and hand over to popup, which first copies the colour: the parts write to the caller's colour
 * but draw their marks from the copy. The text being typed lives in the context's memory under
 * that id, so it survives from one frame to the next. The swatches run before the hex field, so
 * that a colour clicked in this frame is already set when the field refreshes its stored text.
 */
#include "zevo-app/ui5/colour_popup.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/pieces.hpp"

#include <algorithm>
#include <string>

namespace zevo::ui5 {

namespace {

// The cell is what takes room and senses clicks; the painted square inside it is 28, which leaves
// 2 points free on each side. The outer selection ring follows a 36-point square, 2 points past
// the cell, so it needs the spacing between cells to stay off the neighbours.
constexpr float swatch_cell = 32;
constexpr float swatch_side = 28;
// The swatches' own outline, the same in both themes.
constexpr ui::Color32 swatch_edge{46, 46, 46, 46};

ui::Color32 opaque(Rgb c) {
    return {c.r, c.g, c.b, 255};
}

// One swatch: a click picks its colour. `start` is the colour the call
// began with, which the rings mark.
bool swatch(ui::Ui& row, Rgb colour, Rgb start) {
    const ui::Response r = row.allocate_exact({swatch_cell, swatch_cell}, ui::Sense::click_only());
    // Compared with the colour from the start of the call, so after a click the ring moves in the
    // next frame, once the caller's colour comes in changed.
    const bool selected = colour == start;
    const std::string name = hex_text(colour);
    const ui::Painter painter = row.painter();
    const ui::Rect square = ui::Rect::from_center_size(r.rect.center(), {swatch_side, swatch_side});
    painter.rect(square, 8, opaque(colour), ui::Stroke{1, swatch_outline(opaque(colour), swatch_edge)});
    if (selected) {
        // A gap in the window's colour, then the accent ring.
        painter.rect_stroke(square.expand(2), 10, ui::Stroke{2, palette(1)});
        painter.rect_stroke(square.expand(4), 12, ui::Stroke{2, palette(12)});
    }
    if (r.has_focus)
        focus_ring(painter, r.rect, 10);
    ui::on_hover_text(r, name);
    swatch_label(r, selected, name);
    return r.clicked;
}

// The hex field: typed text stays while focused; a valid colour is taken
// at once; once the field lets go it shows the colour's own text again.
bool hex_field(ui::Ui& row, ui::Id key, Rgb& colour, Rgb start) {
    ui::Memory& memory = row.ctx().memory();
    // Nothing is stored under the key at first use; the field then starts with the colour's own
    // text.
    std::string text = memory.get<std::string>(key).value_or(hex_text(start));
    // Keeps 46 points back for the gap and the 24-wide button that follow. With 200 points left
    // the field is 154 wide; with 80 the result of 34 is raised to 60.
    const float width = std::clamp(row.available_size().x - 46, 60.0f, 220.0f);
    const ui::FieldSetup setup{.label = std::string(i18n::tr("Hex")),
                               .width = width,
                               .margins = {8, 9},
                               .font = ui::FontId{"monospace", 13}};
    // Taken before the field is built, because the focus test below needs the same id.
    const ui::Id field_id = row.next_auto_id();
    const ui::FieldOutput out = ui::text_field(row, field_id, text, setup);
    bool changed = false;
    if (out.changed) {
        // Stored even when it is no valid colour, or a half-typed entry would be lost in the next
        // frame. The colour itself changes only when the text parses.
        memory.insert(key, text);
        if (const std::optional<Rgb> typed = parse_hex_colour(text)) {
            colour = *typed;
            changed = true;
        }
    }
    // Runs in every frame without focus, and with the current colour rather than `start`: this is
    // how a swatch click reaches the field, and how an unfinished entry is dropped.
    if (row.ctx().focused() != field_id)
        colour_picker_store_hex(row.ctx(), key, colour);
    // A colour that is none of the presets has no swatch to ring, so the field carries the mark
    // instead, in that colour.
    if (std::ranges::find(colour_swatches, start) == colour_swatches.end())
        row.painter().rect_stroke(out.response.rect.expand(1), 8, ui::Stroke{2, opaque(start)});
    return changed;
}

// Returns the whole response and opens nothing; popup passes it on for the caller to act on.
ui::Response more_colours_button(ui::Ui& row) {
    const ui::Response r = row.allocate_exact({24, 32}, ui::Sense::click_only());
    const ui::Painter painter = row.painter();
    if (r.hovered)
        painter.rect_filled(r.rect, 6, palette(3));
    icons::paint_icon(row, r.rect, "palette", 16, r.hovered ? palette(8) : palette(10));
    if (r.has_focus)
        focus_ring(painter, r.rect, 8);
    ui::on_hover_text(r, i18n::tr("More colours…"));
    more_colours_label(r);
    return r;
}

ColourPopupResult popup(ui::Ui& ui, ui::Id key, Rgb& colour) {
    // Every mark of this frame goes by the colour as the call found it.
    const Rgb start = colour;
    // Read from the outer Ui, then applied to the inner row, so that in a right-to-left interface
    // the first swatch sits at the right end.
    const bool right_to_left = ui.layout().main_dir == ui::Direction::RightToLeft;
    const ui::Layout layout = right_to_left ? ui::Layout::right_to_left(ui::Align::Center)
                                            : ui::Layout::left_to_right(ui::Align::Center);
    ColourPopupResult result;
    ui.horizontal([&](ui::Ui& line) {
        line.with_layout(layout, [&](ui::Ui& row) {
            ui::Style& style = row.style_mut();
            style.item_spacing_x = COMPACT_PANEL ? 4 : 2;
            style.item_spacing_y = 0;
            // The loop goes on after a click, since each swatch has to be laid out in every frame.
            for (const Rgb& c : colour_swatches) {
                if (swatch(row, c, start)) {
                    colour = c;
                    result.changed = true;
                }
            }
            row.add_space(4);
            if (hex_field(row, key, colour, start))
                result.changed = true;
            row.add_space(2);
            result.more_colours = more_colours_button(row);
        });
    });
    return result;
}

} // namespace

ColourPopupResult colour_popup(ui::Ui& ui, std::string_view salt, Rgb& colour) {
    // The salt has to stay the same from frame to frame, as the typed text is looked up under this
    // id.
    return popup(ui, ui.id().with("ui5-hex", salt), colour);
}

ColourPopupResult colour_popup(ui::Ui& ui, ui::Id salt, Rgb& colour) {
    return popup(ui, ui.id().with("ui5-hex", salt), colour);
}

} // namespace zevo::ui5
