/*
 * Edits a TextStyle in place, one row per value, and returns flags for what changed in this frame.
 * The font, colour and switch rows are drawn by the callbacks in TextStyleRows, while the numeric
 * rows go through value_row() on a double copy that is written back only on a change. The rows run
 * from top to bottom, and the state of the background switch decides whether the box rows follow.
 * A separate helper attaches translated help to a value control that has already been drawn.
 */
#include "zevo-app/ui5/text_style_editor.hpp"

#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/overlay/style.hpp"

#include <cmath>

namespace zevo::ui5 {

namespace {

constexpr float label_column = 148;

// A label and the layer's clamping drag field over `value`; true on a
// change.
bool value_row(ui::Ui& ui, ui::Id id, std::string_view label, double& value, ui::Range range, double speed,
               std::string_view suffix, std::string_view hover) {
    // The row body sets this through a reference, so the result of the inner field outlives the
    // nested call and can be returned.
    bool changed = false;
    ui::centred_row(ui, [&](ui::Ui& row) {
        ui::label(row, label);
        const ui::Response field = ui::drag_value(row, id, value, range, speed, suffix);
        ui::on_hover_text(field, hover);
        changed = field.changed;
    });
    return changed;
}

} // namespace

TextStyleEdit text_style_editor(ui::Ui& ui, std::string_view id_salt, TextStyle& style,
                                std::span<const InstalledFont> fonts, bool advanced,
                                const TextStyleRows& rows) {
    TextStyleEdit edit;
    // The salts differ by suffix because both colour rows use the same callback and would
    // otherwise share an id. A salt of "title" gives "title_font", "title_colour" and
    // "title_box_colour".
    const std::string font_salt = std::string(id_salt) + "_font";
    const std::string colour_salt = std::string(id_salt) + "_colour";
    const std::string box_colour_salt = std::string(id_salt) + "_box_colour";
    rows.group_box(ui, i18n::tr("Font"), label_column, [&](ui::Ui& cell) {
        // A font change raises both flags, so a caller that only asks whether anything changed
        // needs to test just one.
        if (rows.font_combo(cell, font_salt, style.font_path, fonts))
            edit.changed = edit.font_changed = true;
    });

    // The drag field works on a double while the style holds a float. Writing back only on a
    // change leaves the stored value untouched in idle frames.
    double size = style.size_px;
    if (value_row(ui, ui.id().with(id_salt, "size"), i18n::tr("Size:"), size, {8, 240}, 1, " px",
                  i18n::tr("Text height, in pixels of the published picture"))) {
        style.size_px = static_cast<float>(size);
        edit.changed = true;
    }

    // The colour labels read the same in every language.
    rows.group_box(ui, "Colour", label_column, [&](ui::Ui& cell) {
        if (rows.colour_row(cell, colour_salt, style.color))
            edit.changed = true;
    });

    // The switch gets the style's own flag by reference, so a flip made during this call already
    // decides below whether the box rows are drawn in this frame.
    const ui::Response box = rows.toggle(ui, style.background, i18n::tr("Box behind the text"));
    ui::on_hover_text(box, i18n::tr("Keeps the text readable over a busy picture"));
    if (box.changed)
        edit.changed = true;
    if (!style.background)
        return edit;

    // The pushed salt separates the ids inside the block, which is why "opacity" and "padding" can
    // be plain names.
    ui.push_id(id_salt, [&](ui::Ui& block) {
        {
            rows.group_box(block, "Box colour", label_column, [&](ui::Ui& cell) {
                if (rows.colour_row(cell, box_colour_salt, style.background_color))
                    edit.changed = true;
            });
            // This leaves only the block's body. A box colour change noted just above still
            // reaches the caller through edit.
            if (!advanced)
                return;
            double opacity = style.background_opacity;
            if (value_row(block, block.id().with("opacity"), i18n::tr("Box opacity:"), opacity, {0, 1}, 0.01,
                          "", i18n::tr("How solid the box is behind the text"))) {
                style.background_opacity = static_cast<float>(opacity);
                edit.changed = true;
            }
            double padding = style.padding;
            if (value_row(block, block.id().with("padding"), i18n::tr("Box padding:"), padding, {0, 64}, 1,
                          " px", i18n::tr("Space between the text and the edge of its box"))) {
                // Whole pixels only.
                const auto whole = static_cast<std::uint32_t>(std::lround(padding));
                // A drag can move the value by less than a pixel. From 4, a field value of 4.3
                // rounds back to 4 and reports nothing, while 4.6 stores 5 and raises the flag.
                if (whole != style.padding) {
                    style.padding = whole;
                    edit.changed = true;
                }
            }
        }
    });
    return edit;
}

// The help is translated here, once for both uses, so callers pass the untranslated key.
ui::Response labelled_value_row(ui::Ui& ui, const ui::Response& value, bool explain, std::string_view help) {
    const std::string_view text = i18n::tr(help);
    ui::on_hover_text(value, text);
    if (explain)
        ui::label(ui, text, contrast::readable_text_colour(ui.style()), true);
    return value;
}

} // namespace zevo::ui5
