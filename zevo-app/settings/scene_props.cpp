/*
 * Edits the active scene's name and its one-source or two-source shape, and shows the halo's
 * stored fractions as percent sliders. scene_editor draws the name and source rows first and only
 * then looks at the scene to choose the editor below, so a switch made in this frame already shows
 * the matching one. The two conversions change only the Profile they are given;
 * source_count_switch publishes afterwards.
 */
#include "zevo-app/settings/scene_props.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/dual_tab.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui5/numbers.hpp"
#include "zevo-core/config/app_config.hpp"

#include <array>
#include <string>

namespace zevo::scene_props {

void to_two_sources(Profile& scene) {
    SplitScreen split = SplitScreen::from_arrangement(0);
    // Calling front() on an empty list is undefined, so an arrangement without boxes is left as it
    // is.
    if (!split.slots.empty())
        split.slots.front().source_id = scene.source_id;
    scene.dual = std::move(split);
}

void to_one_source(Profile& scene) {
    // Read before the reset below destroys the boxes; stays empty when there is no split screen or
    // it has no box.
    std::optional<std::uint64_t> first;
    if (scene.dual && !scene.dual->slots.empty())
        first = scene.dual->slots.front().source_id;
    scene.dual.reset();
    // With main source 7 and first box 9 the scene keeps 7; without a main source it takes 9.
    if (!scene.source_id)
        scene.source_id = first;
}

void scene_name_field(App& app, ui::Ui& ui) {
    // A fresh copy every frame: the field's cursor and the text it
    // started from live in the toolkit's memory.
    std::string name = app.config().active_profile_ref().name;
    ui2_widgets::TextFieldSetup setup = ui2_widgets::field_setup::scene_name();
    setup.width = ui2_widgets::FieldWidth::available();
    // Under a fixed id, named by its row: outside checks reach it by either.
    if (!ui2_widgets::detail::hinted_text_field(ui, ui::Id::root("scene-name"), name, setup).changed)
        return;
    app.config_mut().active_profile_mut().name = std::move(name);
    // The output does not show the name: saved, not published.
    app.save_config();
}

void source_count_switch(App& app, ui::Ui& ui) {
    const std::array<ui2_widgets::SegmentOption, 2> options{{
        {0, i18n::tr("One source")},
        {1, i18n::tr("Two sources")},
    }};
    // The switch edits this local value, and the scene is converted only on a reported change;
    // converting on every draw would replace the user's split screen with a fresh one.
    std::uint8_t value = app.config().active_profile_ref().dual ? 1 : 0;
    if (!ui2_widgets::segmented(ui, value, options))
        return;
    Profile& scene = app.config_mut().active_profile_mut();
    if (value == 1)
        to_two_sources(scene);
    else
        to_one_source(scene);
    app.publish_scene();
}

void scene_editor(App& app, ui::Ui& ui) {
    ui2_widgets::field_row(ui, i18n::tr("Scene name"),
                           [&](ui::Ui& control) { scene_name_field(app, control); });
    ui2_widgets::card_row(ui, i18n::tr("Source"), i18n::tr("One picture, or two side by side"), std::nullopt,
                          [&](ui::Ui& control) { source_count_switch(app, control); });
    if (!app.config().active_profile_ref().dual) {
        dual_tab::main_picture_editor(app, ui);
        return;
    }
    ui.add_space(12);
    dual_tab::split_editor(app, ui);
}

bool halo_radius_field(ui::Ui& ui, PointerHalo& halo) {
    // A radius of 0.05 shows as 5.0 %, and 12.5 % is stored as 0.125. Nothing is written without a
    // change, so drawing alone cannot shift the stored value by rounding.
    float percent = halo.radius * 100.0f;
    if (!ui5::slider(ui, percent, {0.5f, 35.0f}, "%", 1))
        return false;
    halo.radius = percent / 100.0f;
    return true;
}

bool halo_opacity_field(ui::Ui& ui, PointerHalo& halo) {
    // An opacity of 0.55 shows as 55 %. Unlike the size, it may go down to 0.
    float percent = halo.opacity * 100.0f;
    if (!ui5::slider(ui, percent, {0.0f, 100.0f}, "%", 0))
        return false;
    halo.opacity = percent / 100.0f;
    return true;
}

} // namespace zevo::scene_props
