/*
 * Draws the row of a first-use tip and records its dismissal. got_it_tip measures both lines,
 * fixes the height of the row, then paints the icon, the text column through got_it_text, and the
 * button. It only reports a click through `dismiss`; the saved flags change in dismiss_tip, which
 * is a separate call. tip_lines returns translated text, while the drawing functions show the
 * strings they are given untouched.
 */
#include "zevo-app/scenes/tips.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/text_layout.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"

#include <algorithm>

namespace zevo::strip {

namespace {

constexpr float gap = 12;
constexpr float icon_size = 20;
constexpr float column_width = 460;
constexpr float line_gap = 2;
constexpr float text_size = 14;
constexpr float button_height = 32;

// Builds the layout both for measuring in got_it_tip and for drawing in got_it_text. Family, size
// and wrap width must stay equal in the two, or the row's height no longer fits the text.
ui::TextLayout line(std::string_view text, const char* family, ui::Color32 colour) {
    ui::TextFormat format;
    format.family = family;
    format.size = text_size;
    format.color = colour;
    ui::TextLayout layout = ui::TextLayout::single(std::string(text), format);
    layout.wrap_width = column_width;
    return layout;
}

void tip_text_block(ui::Ui& ui, const ui::TextLayout& layout) {
    // Space is claimed at the measured, wrapped size first, so the column grows by the real height
    // of the text and the next line starts below it.
    const ui::Rect room = ui.allocate_space(ui::Painter::text_size(layout));
    ui.painter().text(room.min, ui::Align2::left_top(), layout);
}

} // namespace

TipLines tip_lines(bool first) {
    if (first)
        return {std::string(i18n::tr("Click anything in the picture to change it.")),
                std::string(i18n::tr(
                    "Drag to move · double-click to choose what it shows · right-click for canvas tools"))};
    return {std::string(i18n::tr("Added. Drag it where you want it.")),
            std::string(i18n::tr("Click it to change what it shows and how it looks · Delete removes it"))};
}

void got_it_text(ui::Ui& ui, std::string_view bold, const theme::Theme& look, std::string_view help) {
    ui.vertical([&](ui::Ui& column) {
        // got_it_tip adds the same line_gap to its height sum, so change both together.
        column.style_mut().item_spacing_y = line_gap;
        tip_text_block(column, line(bold, "inter-semibold", look[8]));
        tip_text_block(column, line(help, "proportional", look[9]));
    });
}

void got_it_tip(ui::Ui& ui, const theme::Theme& look, std::string_view bold, std::string_view help,
                bool& dismiss) {
    // The row is as high as its tallest piece, so that a tip sized by its
    // contents (a floating bubble) centres them in that height rather than
    // in all the room below it.
    const float text_height = ui::Painter::text_size(line(bold, "inter-semibold", look[8])).y + line_gap +
                              ui::Painter::text_size(line(help, "proportional", look[9])).y;
    ui::Rect room = ui.available_rect();
    room.max.y = std::min(room.max.y, room.min.y + std::max({text_height, button_height, icon_size}));
    ui::Rect used = ui::Rect::from_min_size(room.min, {0, 0});
    ui.child_at(room, ui::Layout::left_to_right(ui::Align::Center), [&](ui::Ui& row) {
        row.style_mut().item_spacing_x = gap;
        const ui::Rect icon = row.allocate_space({icon_size, icon_size});
        icons::paint_icon(row, icon, "sparkle", icon_size, look[13]);
        got_it_text(row, bold, look, help);
        // `dismiss` is only ever set here, never cleared, so the caller must start it as false.
        if (ui5::button(row, i18n::tr("Got it"), ui5::ButtonKind::Secondary, button_height).clicked)
            dismiss = true;
        // Read after the last piece, so that it spans icon, text and button.
        used = row.min_rect();
    });
    // The parent moves on by what the row filled, not by the whole width of `room`.
    ui.advance_past(used);
}

void dismiss_tip(App& app, bool first) {
    // A reference, so the flags land in the app's own config, which save_config below then writes.
    UiPrefs& prefs = app.config_mut().ui;
    if (first) {
        prefs.coach_first_run_done = true;
    } else {
        prefs.coach_after_add_done = true;
        app.panels().just_added = false;
    }
    app.save_config();
}

} // namespace zevo::strip
