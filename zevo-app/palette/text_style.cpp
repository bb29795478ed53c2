/*
 * Draws the rows for a text's font, size, colour and box, writing each edit straight into the
 * caller's style and folding the rows' results into one changed flag. section_filter() picks the
 * layout: when it is set, the box switch and its colour stand as separate rows; otherwise
 * text_box_row puts both into one "Box" row. The opacity row follows in either layout while the
 * box is on.
 */
#include "zevo-app/palette/text_style.hpp"

#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/overlay/style.hpp"

#include <fmt/format.h>

#include <string_view>

namespace zevo::palette {

namespace {

// One key for the switches of both layouts, translated where the tip is attached.
constexpr std::string_view background_box_tip = i18n::key("Keeps the text readable over a busy picture");

using SaltedStyle = std::pair<std::string_view, std::uint64_t>;

} // namespace

bool px_slider(ui::Ui& ui, float& value, float min, float max) {
    return slider(ui, value, min, max, "px", 0).changed;
}

bool text_box_row(ui::Ui& ui, bool& background, Rgb& colour, std::uint64_t salt) {
    ui::Response box;
    if (section_filter() || ui5::COMPACT_PANEL)
        box = ui5::named_toggle(ui, background, i18n::tr("Box"));
    else
        box = ui::check_box(ui, background, {});
    ui::on_hover_text(box, i18n::tr(background_box_tip));
    bool changed = box.changed;
    // The control above has already written `background`, so the colour row appears in the same
    // frame as the click. It is called before `|| changed`, since the other order would skip
    // drawing it whenever the switch had just changed.
    if (background)
        changed = ui2_widgets::colour_row(ui, SaltedStyle{"palette-text-bg", salt}, colour) || changed;
    return changed;
}

bool text_style_rows(ui::Ui& ui, std::uint64_t salt, TextStyle& style, std::span<const InstalledFont> fonts) {
    const bool sections = section_filter().has_value();
    bool changed = false;
    // The salt goes into the name, so salt 7 gives "palette-font-7" and two texts don't share one
    // combo's state.
    const std::string font_salt = fmt::format("palette-font-{}", salt);
    // As with the rows below, the call stands left of `|| changed`: were the flag first, a change
    // in one row would keep the later ones from being drawn in that frame.
    changed =
        field_row(
            ui, i18n::key("Font"),
            [&](ui::Ui& row) { return ui2_widgets::font_combo(row, font_salt, style.font_path, fonts); }) ||
        changed;
    changed = field_row(
                  ui, i18n::key("Size"),
                  [&](ui::Ui& row) { return px_slider(row, style.size_px, text_size_min, text_size_max); }) ||
              changed;
    changed =
        field_row(
            ui, i18n::key("Colour"),
            [&](ui::Ui& row) {
                // The name differs from the box colour's "palette-text-bg", which keeps the two
                // colour rows apart under the same salt.
                return ui2_widgets::colour_row(row, SaltedStyle{"palette-text-colour", salt}, style.color);
            }) ||
        changed;
    if (sections) {
        const ui::Response box = ui5::toggle(ui, style.background, i18n::tr("Box behind the text"));
        ui::on_hover_text(box, i18n::tr(background_box_tip));
        changed = box.changed || changed;
        if (style.background)
            changed = field_row(ui, i18n::key("Box colour"),
                                [&](ui::Ui& row) {
                                    return ui2_widgets::colour_row(row, SaltedStyle{"palette-text-bg", salt},
                                                                   style.background_color);
                                }) ||
                      changed;
    } else {
        changed = field_row(
                      ui, i18n::key("Box"),
                      [&](ui::Ui& row) {
                          return text_box_row(row, style.background, style.background_color, salt);
                      }) ||
                  changed;
    }
    // Read after the box switch was drawn, so the row comes and goes in the frame of the click.
    if (style.background)
        changed = field_row(ui, i18n::key("Opacity"),
                            [&](ui::Ui& row) {
                                // The slider's width is set from the space left in this row, so it
                                // has to be set before the slider is drawn.
                                row.style_mut().slider_width = row_slider_width(row.available_size().x, true);
                                return ui2_widgets::percent_slider(row, style.background_opacity, {0, 1});
                            }) ||
                  changed;
    return changed;
}

} // namespace zevo::palette
