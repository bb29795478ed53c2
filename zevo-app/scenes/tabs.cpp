/*
 * Draws the settings of the active profile's transition and edits them in place. transition_tab
 * gives the rows references into the config and one shared changed flag, and publishes once at the
 * end if an edit raised it. The kind chosen under Style decides which rows and which section
 * follow. Reset and "Play it now" publish by themselves, so the closing publish is skipped after
 * either.
 */
#include "zevo-app/scenes/tabs.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/scenes/lower_thirds_place.hpp"
#include "zevo-app/scenes/transition_rows.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/painter.hpp"
#include "zevo-app/ui/theme_widgets.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/colour_row.hpp"
#include "zevo-app/ui2/field_row.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-core/config/app_config.hpp"

#include <optional>
#include <string>

namespace zevo::tabs {

namespace {

using lower_thirds_tab::muted_hint;

constexpr Rgb via_when_switched_on{0, 0, 0};

// Decides whether the Direction row is drawn. A kind not listed here gets none, so a new kind with
// a direction has to be added.
bool has_direction(TransitionKind kind) {
    return kind == TransitionKind::Wipe || kind == TransitionKind::Blinds || kind == TransitionKind::Bars ||
           kind == TransitionKind::StingerSweep;
}

void reset(App& app) {
    // The undo step is pushed while the old transition is still in the config; after the
    // assignment there would be nothing left to go back to.
    app.push_undo("reset-transition");
    // Replaces the whole struct, so settings of kinds not on show, such as the bar colours and the
    // logo's path, return to their defaults too.
    app.config_mut().active_profile_mut().transition = Transition{};
    app.publish_scene();
    app.set_status(std::string(i18n::tr("Transition reset.")));
}

void fade_section(ui::Ui& ui, std::optional<Rgb>& via, bool& changed) {
    // The toggle works on a plain bool, so the optional's state is copied out here and written
    // back only when the toggle changed.
    bool through = via.has_value();
    const ui::Response toggle = ui5::toggle_or_row(ui, through, i18n::tr("Pass through a colour"));
    ui::on_hover_text(toggle,
                      i18n::tr("Off: the two scenes blend straight into each other. On: the old scene "
                               "fades out to the colour and the new one fades in from it."));
    // Switching on always starts from black: a colour picked before the
    // switch went off is not kept.
    if (toggle.changed) {
        via = through ? std::optional<Rgb>(via_when_switched_on) : std::nullopt;
        changed = true;
    }
    // Tested after the toggle has been applied, so the colour row appears in the frame of the
    // switch. It edits the colour inside the optional, which must therefore hold one.
    if (via) {
        ui.push_id("via", [&](ui::Ui& scope) {
            scope.indented(scope.style().indent, [&](ui::Ui& in) { through_colour_row(in, *via, changed); });
        });
    } else {
        muted_hint(
            ui,
            i18n::tr(
                "The outgoing and incoming scenes are blended into each other over the Length set above."));
    }
}

void bars_section(ui::Ui& ui, std::vector<Rgb>& colours, bool advanced, bool& changed) {
    if (!advanced) {
        muted_hint(ui,
                   i18n::tr("Coloured bars sweep across and the switch happens behind them. Turn on advanced "
                            "controls in Setup to change the colours."));
        return;
    }
    ui::rich_label(ui, i18n::tr("Bar colours, leading bar first:"), ui::FontId{"proportional", 13},
                   ui.style().noninteractive.text);
    // The bar to remove is noted while the list is drawn and taken out afterwards, so the vector
    // does not shrink in the middle of the drawing.
    std::optional<std::size_t> remove;
    bar_colour_list(ui, colours, remove, changed);
    apply_bar_removal(colours, remove, changed);
}

void zoom_section(ui::Ui& ui, Transition& t, bool& changed) {
    zoom_travel_combo(ui, t.zoom_mode, changed);
    zoom_distance_field(ui, t.zoom_amount, changed);
    muted_hint(ui,
               i18n::tr("The outgoing scene ends at exactly the magnification the incoming one starts from, "
                        "so it reads as one camera move rather than two."));
}

void stinger_section(App& app, ui::Ui& ui, Transition& t, bool& changed) {
    muted_hint(ui,
               i18n::tr("A stinger: the frame is fully covered at the halfway point, so the switch happens "
                        "behind the graphic and is never seen."));
    ui.add_space(4);
    ui2_widgets::field_row(ui, i18n::tr("Logo"),
                           [&](ui::Ui& row) { stinger_file_label(row, t.stinger_logo_path); });
    // The row is handed the file dialog and a callback for status messages rather than the App, so
    // publishing stays with transition_tab through the changed flag.
    stinger_logo_row(
        ui, t.stinger_logo_path, app.file_dialog(),
        [&app](std::string text) { app.set_status(std::move(text)); }, changed);
    muted_hint(ui,
               i18n::tr("A PNG with a transparent background looks best — the artwork is drawn straight onto "
                        "the panel colour. Without a file this is still a clean coloured sweep."));
    ui.add_space(4);
    ui2_widgets::field_row(ui, i18n::tr("Panel"), [&](ui::Ui& row) {
        // This row reports an edit by its return value, unlike the neighbours that take the flag,
        // so it is carried over by hand.
        if (ui2_widgets::colour_row(row, std::string_view("stinger-panel"), t.stinger_colour))
            changed = true;
    });
    logo_size_field(ui, t.stinger_logo_scale, changed);
}

} // namespace

void transition_tab(App& app, ui::Ui& ui) {
    muted_hint(
        ui, i18n::tr("Played when you switch to this scene, so each scene owns its own way in. Editing the "
                     "scene you are already on never animates."));
    ui.add_space(4);
    bool changed = false;

    // The reset has already published, so the rest of the tab is left out for this frame.
    if (theme::section_heading(ui, i18n::key("the transition"), i18n::key("transitions"))) {
        reset(app);
        return;
    }

    const bool advanced = app.config().advanced;
    const bool explain = app.config().explain;
    // A reference into the active profile that the rows below write through: nothing may switch or
    // replace that profile until the last of them is drawn.
    Transition& t = app.config_mut().active_profile_mut().transition;

    ui2_widgets::field_row(ui, i18n::tr("Style"),
                           [&](ui::Ui& row) { transition_kind_choice(row, t.kind, changed); });
    // From here on the kind is the one the combo left, so a new pick shows
    // its rows in the frame it was made.
    if (t.kind != TransitionKind::Cut)
        ui2_widgets::field_row(ui, i18n::tr("Length"),
                               [&](ui::Ui& row) { length_slider(row, t.duration_ms, explain, changed); });
    if (has_direction(t.kind))
        ui2_widgets::field_row(ui, i18n::tr("Direction"),
                               [&](ui::Ui& row) { transition_direction_choice(row, t.direction, changed); });

    // There is no default because all eight kinds are listed, so a compiler's switch warning can
    // point here when another is added.
    switch (t.kind) {
    case TransitionKind::Fade:
        fade_section(ui, t.via, changed);
        break;
    case TransitionKind::Blinds:
        ui2_widgets::field_row(ui, i18n::tr("Slats"),
                               [&](ui::Ui& row) { slats_slider(row, t.blinds, advanced, explain, changed); });
        break;
    case TransitionKind::Bars:
        bars_section(ui, t.bars_colours, advanced, changed);
        break;
    case TransitionKind::Zoom:
        zoom_section(ui, t, changed);
        break;
    case TransitionKind::StingerSweep:
    case TransitionKind::StingerBurst:
        // Both stingers share these rows; the sweep alone also has the Direction row above.
        stinger_section(app, ui, t, changed);
        break;
    // A cut has nothing to set, and a wipe's length and direction are already drawn above.
    case TransitionKind::Cut:
    case TransitionKind::Wipe:
        break;
    }

    ui.add_space(6);
    // Keeps an edit and a click on the button in the same frame from publishing twice, the second
    // time without the transition.
    bool played = false;
    // Greyed while a transition is running, so the button cannot start another on top of it.
    ui.disabled(app.publisher().transition_running(), [&](ui::Ui& scope) {
        if (ui::button(scope, i18n::tr("Play it now")).clicked) {
            // The scene as edited so far goes to air with its transition,
            // and is saved with it.
            app.publish_scene(App::Handover::Transition);
            app.set_status(std::string(i18n::tr("Playing the transition.")));
            played = true;
        }
    });

    // One hand-over without animating, which also saves.
    if (changed && !played)
        app.publish_scene();
}

} // namespace zevo::tabs
