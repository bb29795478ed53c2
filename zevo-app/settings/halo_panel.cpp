/*
 * Edits and resets the pointer halo of the active scene. show draws the field rows and then the
 * Reset row, whose click it notes in a flag and carries out once the row is drawn. Field edits are
 * written back and published only when a control reports a change; a reset also records an undo
 * step and sets the status line.
 */
#include "zevo-app/settings/halo_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/settings/scene_props.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/text.hpp"

#include <algorithm>
#include <string>

namespace zevo::halo_panel {

namespace {

constexpr float reset_height = 32;

// The Reset row's control column: the word in semibold 13 and 24 points,
// at least 40 and at most the room less 120; never narrower than the kit's
// button (the word in semibold 14 and 28), which would spill past the card.
float reset_column(const ui::Ui& ui) {
    const std::string_view word = i18n::tr("Reset");
    const float text = ui::Painter::text_size(word, ui::FontId{"inter-semibold", 13}).x + 24;
    const float button = ui::Painter::text_size(word, ui::FontId{"inter-semibold", 14}).x + 28;
    // If the word measures 38 at size 13 and 41 at size 14, the candidates are 62 and 69 and the
    // column becomes 69. The inner max keeps the upper bound from falling under 40: with 130
    // points of room, 130 - 120 gives 10, and std::clamp requires a lower bound no greater than
    // the upper one.
    return std::clamp(std::max(text, button), 40.0f, std::max(40.0f, ui.available_size().x - 120));
}

} // namespace

void show_fields(App& app, ui::Ui& ui) {
    // A copy, because the controls write straight into the halo they are given; the scene keeps
    // its old values until the write-back below.
    PointerHalo halo = app.config_mut().active_profile_mut().halo;
    bool changed = false;
    // "Colour" is shown as it stands in every language.
    constexpr std::string_view colour_label = "Colour";
    ui2_widgets::field_row(ui, colour_label, [&](ui::Ui& control) {
        changed |= ui2_widgets::colour_row(control, std::pair{std::string_view("colour-edit"), colour_label},
                                           halo.color);
    });
    ui2_widgets::field_row(ui, i18n::tr("Size"), [&](ui::Ui& control) {
        changed |= scene_props::halo_radius_field(control, halo);
    });
    ui2_widgets::field_row(ui, i18n::tr("Opacity"), [&](ui::Ui& control) {
        changed |= scene_props::halo_opacity_field(control, halo);
    });
    if (!changed)
        return;
    app.config_mut().active_profile_mut().halo = halo;
    app.publish_scene();
}

bool reset_button(ui::Ui& ui) {
    return ui5::button(ui, i18n::tr("Reset"), ui5::ButtonKind::Secondary, reset_height).clicked;
}

void reset_halo(App& app) {
    // Recorded before the halo is replaced, so that the step holds the settings as they were.
    app.push_undo("reset-halo");
    app.config_mut().active_profile_mut().halo = PointerHalo{};
    app.publish_scene();
    app.set_status(std::string(i18n::tr("Pointer halo reset.")));
}

void show(App& app, ui::Ui& ui) {
    show_fields(app, ui);
    // The placeholder is filled after translation, so each language can put the name where its
    // grammar needs it.
    const std::string help = text::replace_first(std::string(i18n::tr("Put {what} back to how it started")),
                                                 "{what}", i18n::tr("the pointer halo"));
    bool clicked = false;
    ui2_widgets::card_row(ui, i18n::tr("Reset"), help, reset_column(ui),
                          [&](ui::Ui& control) { clicked = reset_button(control); });
    if (clicked)
        reset_halo(app);
}

} // namespace zevo::halo_panel
