/*
 * Draws the editor of one presenter note, spread over three targets for text, format and
 * appearance. The entry function finds the note by id in the active scene and passes it on by
 * reference, so the widgets edit the stored note itself. Formatting is written as mark-up into the
 * note's text, which is why the mark-up buttons and the text field must agree on one field id.
 * Each section adds its edits to the same changed flag, which the entry returns.
 */
#include "zevo-app/palette/note_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/note_format.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/font_combo.hpp"
#include "zevo-core/config/app_config.hpp"

#include <fmt/format.h>

#include <array>
#include <tuple>
#include <vector>

namespace zevo::palette {

namespace {

ui::Id text_id(ui::Ui& ui, std::uint64_t note_id) {
    return ui.id().with("note-text", note_id);
}

void text_section(const NotePanelInputs& in, ui::Ui& ui) {
    column_heading(ui, i18n::key("TEXT"));
    Note& note = in.note;
    // Taken from the outer ui before the button row exists, so the row's own id does not enter
    // into it. Buttons given any other id would not refer to the field drawn below.
    const ui::Id field = text_id(ui, note.id);
    ui.horizontal([&](ui::Ui& row) {
        // The buttons run before the text field, so the field is drawn with the text they have
        // just altered. Bold puts two asterisks on each side, italic one.
        if (ui::glyph_button(row, "\uf032", i18n::tr("Bold the selection"), 12, true).clicked)
            in.changed = note_format::wrap_selection(row, field, note.text, "**", "**") || in.changed;
        if (ui::glyph_button(row, "\uf033", i18n::tr("Italicise the selection"), 12, true).clicked)
            in.changed = note_format::wrap_selection(row, field, note.text, "*", "*") || in.changed;
        if (ui::glyph_button(row, "\uf0ca", i18n::tr("Toggle a bullet on this line"), 12, true).clicked)
            in.changed = note_format::toggle_bullet(row, field, note.text) || in.changed;
    });
    ui::FieldSetup setup;
    setup.label = std::string(i18n::tr("Note"));
    setup.hint = std::string(i18n::tr("Type your note here…"));
    setup.rows = 5;
    // Never wider than its column.
    setup.width = ui.available_size().x;
    in.changed = ui::text_field(ui, field, note.text, setup).changed || in.changed;
}

// The slider works on a double while the note stores floats. The value is copied back only after a
// change, so merely drawing the row does not rewrite it.
bool plain_slider(ui::Ui& ui, std::string_view label, float& value, double min, double max, int decimals) {
    return field_row(ui, label, [&](ui::Ui& row) {
        // The value box and its spacing take more than the row form leaves.
        row.style_mut().slider_width = row_slider_width(row.available_size().x, true);
        double shown = value;
        if (!ui::slider(row, row.next_auto_id(), shown, {min, max}, {}, decimals).changed)
            return false;
        value = static_cast<float>(shown);
        return true;
    });
}

void format_section(const NotePanelInputs& in, ui::Ui& ui) {
    column_heading(ui, i18n::key("FORMAT"));
    Note& note = in.note;
    in.changed = field_row(ui, i18n::key("Align"),
                           [&](ui::Ui& row) {
                               // The order must match the values of NoteAlign, because the index
                               // is cast to one below.
                               static constexpr std::array<std::string_view, 3> names{
                                   i18n::key("Left"), i18n::key("Center"), i18n::key("Right")};
                               bool picked = false;
                               for (std::size_t i = 0; i < names.size(); ++i) {
                                   const auto align = static_cast<NoteAlign>(i);
                                   // The second test keeps a click on the current alignment from
                                   // counting as a change.
                                   if (ui::selectable_label(row, note.align == align, i18n::tr(names[i])).clicked &&
                                       note.align != align) {
                                       note.align = align;
                                       picked = true;
                                   }
                               }
                               return picked;
                           }) ||
                 in.changed;
    in.changed = plain_slider(ui, i18n::key("Line height"), note.line_height, 0.8, 2.5, 2) || in.changed;
    in.changed = plain_slider(ui, i18n::key("Size"), note.font_size, 10, 64, 0) || in.changed;
    // Note 7 gives "note-font-7", so each note's font list has its own identity. The string is a
    // local here so that it outlives the row callback that uses it.
    const std::string font_salt = fmt::format("note-font-{}", note.id);
    in.changed = field_row(ui, i18n::key("Font"),
                           [&](ui::Ui& row) {
                               return ui2_widgets::font_combo(row, font_salt, note.font_path, in.fonts);
                           }) ||
                 in.changed;
}

void appearance_section(const NotePanelInputs& in, ui::Ui& ui) {
    column_heading(ui, i18n::key("APPEARANCE"));
    Note& note = in.note;
    using Salted = std::tuple<std::string_view, std::uint64_t>;
    // The fixed name separates the text colour from the background, and the note's id separates
    // one note from another.
    in.changed = field_row(ui, i18n::key("Text colour"),
                           [&](ui::Ui& row) {
                               return ui2_widgets::colour_row(row, Salted{"note-fg", note.id}, note.font_color);
                           }) ||
                 in.changed;
    in.changed = field_row(ui, i18n::key("Background"),
                           [&](ui::Ui& row) {
                               return ui2_widgets::colour_row(row, Salted{"note-bg", note.id}, note.background);
                           }) ||
                 in.changed;
    // The lower limit of 0.05 keeps the slider from making the box wholly transparent.
    in.changed = plain_slider(ui, i18n::key("Box opacity"), note.opacity, 0.05, 1.0, 2) || in.changed;
    hint_row(ui, i18n::key("Position and size are on the canvas — drag the note or its corners. Never part of "
                           "the picture: it stays off the virtual camera, the same as the switcher and its "
                           "monitor."));
}

} // namespace

// All three targets are used without a check and must not be null.
void note_panel(const NotePanelInputs& in, const std::array<ui::Ui*, 3>& targets) {
    text_section(in, *targets[0]);
    format_section(in, *targets[1]);
    appearance_section(in, *targets[2]);
}

bool note_entry(App& app, ui::Ui& ui, std::uint64_t note_id) {
    for (Note& note : app.config_mut().active_profile_mut().notes) {
        if (note.id != note_id)
            continue;
        // The inputs hold only a span over this list, so it must live until the scope has
        // returned.
        const std::vector<InstalledFont> fonts = app.installed_fonts();
        bool changed = false;
        // The flag is read after the scope has run, so edits made through the reference are
        // counted. Returning here also ends the loop at the first note with the id.
        return note_scope(ui, NotePanelInputs{changed, note, fonts}) || changed;
    }
    // No note has this id, for instance after it was deleted: nothing is drawn and nothing counts
    // as changed.
    return false;
}

} // namespace zevo::palette
