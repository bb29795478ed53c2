/*
 * Each frame the rows are laid out again and edits go straight into the app's config. Control
 * starts in background_panel, which draws either the split-screen backdrop or the three parts of
 * the main source. A click in the source list is kept as an id and handed to apply_background_pick
 * once the list is drawn. The parts share one `changed` flag, which is ORed and not cleared here.
 * The drawing call stands left of `||` on purpose: on the right, a flag that is already true would
 * short-circuit it and the row would be missing for that frame.
 */
#include "zevo-app/palette/background_panel.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/canvas/add_element.hpp"
#include "zevo-app/palette/common_rows.hpp"
#include "zevo-app/palette/room_rows.hpp"
#include "zevo-app/palette/rows.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/source_rows.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/menu.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/config/app_config.hpp"

#include <variant>

namespace zevo::palette {

namespace {

// Gives access to the library entry itself, found by the active profile's source id, so crop,
// letterbox, flip and rotation edits also show wherever else that id is used. The result is null
// when nothing matches; callers test it before use.
NamedSource* scene_source(App& app) {
    return SourceLibrary::find(app.config_mut().sources.sources, app.config().active_profile_ref().source_id);
}

// The colour row needs the profile's dual settings and is left out without them. The row's lambda
// tests them again because it fetches them anew through config_mut. The other two targets get just
// a heading, and for the position a hint, since a backdrop has nothing to set there.
void split_backdrop(App& app, bool& changed, const std::array<ui::Ui*, 3>& targets) {
    ui::Ui& content = *targets[0];
    column_heading(content, i18n::key("CONTENT"));
    if (app.config().active_profile_ref().dual)
        changed = field_row(content, i18n::key("Colour"),
                            [&](ui::Ui& row) {
                                auto& dual = app.config_mut().active_profile_mut().dual;
                                return dual && ui2_widgets::colour_row(row, std::string_view("palette-bg-backdrop"), dual->backdrop);
                            }) ||
                  changed;
    hint_row(content, i18n::key("The colour behind and between the boxes."));
    column_heading(*targets[1], i18n::key("POSITION & SIZE"));
    hint_row(*targets[1], i18n::key("Fills the whole frame, behind everything else."));
    column_heading(*targets[2], i18n::key("STYLE"));
}

void main_content(App& app, ui::Ui& ui, bool& changed) {
    column_heading(ui, i18n::key("CONTENT"));
    const NamedSource* found = scene_source(app);
    const std::string current = found ? found->name : std::string(i18n::tr("Nothing chosen"));
    std::optional<std::uint64_t> picked;
    field_row(ui, i18n::key("Shows"), [&](ui::Ui& row) {
        background_source_pick(row, current, app.config(), picked);
        return false;
    });
    // The pick waits until the row is finished: the list walks the library in the config, and
    // applying a pick writes to that config, even adding a layer for a slide deck.
    if (picked) {
        apply_background_pick(app, *picked);
        changed = true;
    }
    // Read after the pick, so the rows below already belong to the newly chosen source in the same
    // frame. After a slide deck pick the id is unchanged, and the rows stay with the source shown
    // before.
    const std::optional<std::uint64_t> shown = app.config().active_profile_ref().source_id;
    changed = content_fields(app, ui, shown, "bg") || changed;
    room_fields(app, ui, shown);
}

void main_position(App& app, ui::Ui& ui, bool& changed) {
    column_heading(ui, i18n::key("POSITION & SIZE"));
    hint_row(ui, i18n::key("Fills the whole frame, behind everything else."));
    NamedSource* source = scene_source(app);
    // Without a source there is no crop to edit, so just the heading and the hint remain.
    if (!source)
        return;
    changed = crop_fields(ui, source->crop) || changed;
    hint_row(ui, i18n::key("Equal on every side to zoom in; uneven to pan as well."));
}

void main_style(App& app, ui::Ui& ui, bool& changed) {
    column_heading(ui, i18n::key("STYLE"));
    if (NamedSource* source = scene_source(app)) {
        changed = field_row(ui, i18n::key("Letterbox"),
                            [&](ui::Ui& row) {
                                return ui2_widgets::colour_row(row, std::string_view("palette-bg-letterbox"), source->letterbox);
                            }) ||
                  changed;
        // In the section form each flip is a toggle of its own; otherwise both share one "Flip"
        // row. Both toggles are drawn before their results are combined, so a change in the first
        // cannot keep the second from being drawn.
        if (section_filter()) {
            const ui::Response mirror = ui5::toggle(ui, source->flip_h, i18n::tr("Mirror"));
            ui::on_hover_text(mirror, i18n::tr("Flip left-to-right, the way a mirror shows you"));
            const ui::Response upside = ui5::toggle(ui, source->flip_v, i18n::tr("Upside down"));
            changed = mirror.changed || upside.changed || changed;
        } else {
            changed = field_row(ui, i18n::key("Flip"),
                                [&](ui::Ui& row) { return flip_toggles(row, source->flip_h, source->flip_v); }) ||
                      changed;
        }
        changed = rotation_row(ui, source->rotate) || changed;
    }
    // Stands outside the source test, so the way to the editor is there even when no source is
    // chosen. It returns false because opening the settings changes nothing in the scene.
    field_row(ui, {}, [&](ui::Ui& row) {
        const ui::Response edit = ui::button(row, i18n::tr("Edit source…"));
        ui::on_hover_text(edit, i18n::tr("The full source editor — orientation, transparency, renaming"));
        if (edit.clicked) {
            app.panels().settings_page = SettingsPage::Scene;
            app.panels().settings_open = true;
        }
        return false;
    });
}

} // namespace

void background_source_pick(ui::Ui& ui, std::string_view current, const AppConfig& settings,
                            std::optional<std::uint64_t>& picked) {
    ui::ComboSetup setup = ui5::chevron_combo();
    setup.label = std::string(i18n::tr("Shows"));
    setup.width = ui.available_size().x;
    // Stays empty when the scene has no source; the selection test below checks that first, and
    // then no entry is highlighted.
    const std::optional<std::uint64_t> scene_id = settings.active_profile_ref().source_id;
    ui::combo_box(ui, ui.id().with("palette-bg-source"), current, setup, [&](ui::Ui& list) {
        for (const NamedSource& source : settings.sources.sources)
            if (ui::selectable_row(list, scene_id && *scene_id == source.id, source.display_label()).clicked)
                picked = source.id;
    });
}

void apply_background_pick(App& app, std::uint64_t picked) {
    const NamedSource* source = SourceLibrary::find(app.config().sources.sources, picked);
    // The null test comes first, so an id the library does not hold is stored as the main source
    // without looking into the entry.
    if (!source || !std::holds_alternative<PowerPointSource>(source->source)) {
        app.config_mut().active_profile_mut().source_id = picked;
        return;
    }
    // Copied before the layer is added, so the name does not depend on the library pointer while
    // the adder works on the config.
    const std::string name = source->name;
    const std::uint64_t id = add_element::add_layer_of_kind(app, NewLayerKind::Source);
    // The new layer is looked up by the id the adder returned, which makes no assumption about
    // where in the list it was put. If no layer has that id, nothing is renamed or published.
    for (Layer& layer : app.config_mut().active_profile_mut().layers) {
        if (layer.id != id)
            continue;
        layer.name = name;
        if (auto* kind = std::get_if<SourceLayer>(&layer.kind))
            kind->source_id = picked;
        // The adder published before the layer had its name and source:
        // publish again so the output shows the deck now, still within the
        // adder's one undo step.
        app.publish_scene();
        return;
    }
}

// Targets 0, 1 and 2 take content, position and style in that order. Both paths dereference the
// three pointers, so none may be null.
void background_panel(App& app, bool is_split, bool& changed, const std::array<ui::Ui*, 3>& targets) {
    if (is_split) {
        split_backdrop(app, changed, targets);
        return;
    }
    main_content(app, *targets[0], changed);
    main_position(app, *targets[1], changed);
    main_style(app, *targets[2], changed);
}

} // namespace zevo::palette
