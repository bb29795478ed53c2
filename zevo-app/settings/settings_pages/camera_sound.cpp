/*
 * Draws the settings cards for the camera backend, the camera's name, recording sound, background
 * removal and web pages, and counts the web pages for the last of these. The controls edit the
 * App's config in place and report whether something changed. After its rows a card passes that on
 * once: the name and recording cards save the config, while the background and web page cards
 * publish the scene. The backend buttons change no setting here and hand their work to the App.
 * Small conversion helpers turn the steppers' doubles into the whole numbers that are stored.
 */
#include "zevo-app/settings/settings_pages/camera_sound.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/source_workers.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/labels.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui2/text_field.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/notices.hpp"
#include "zevo-app/ui5/numbers.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/text.hpp"

#include <cmath>
#include <mutex>
#include <unordered_set>

namespace zevo::settings_pages {

namespace camera_sound {
namespace {

constexpr float action_height = 32;
constexpr float action_gap = 8;
// The caps are the widths handed to card_row for a row's right-hand cell; the heights, gaps and
// spaces below and above them are layout only.
constexpr float badge_cap = 140;
constexpr float actions_cap = 300;
constexpr float stepper_cap = 120;
constexpr float stepper_width = 120;
constexpr float note_space = 8;
constexpr float hint_space = 12;
constexpr float running_space = 4;
constexpr std::size_t warning_colour = 29;

// These bounds limit what the slider offers. A stored value outside them isn't corrected by
// drawing the page.
constexpr float threshold_min = 0.30f;
constexpr float threshold_max = 0.85f;
constexpr std::uint16_t threshold_decimals = 2;
// The lower bound has to agree with the floor of 1 in edge_trim_from.
constexpr double edge_trim_min = 1;
constexpr double edge_trim_max = 5;
// Zero is a valid choice here, unlike the edge trim, and whole_count lets it through.
constexpr double web_cache_min = 0;
constexpr double web_cache_max = 20;

// Widgets are placed from the right edge inwards, so the first one added in `body` ends up
// rightmost.
void at_right_end(ui::Ui& cell, const ui::Ui::Body& body) {
    cell.with_layout(ui::Layout::right_to_left(ui::Align::Center), body);
}

// Semibold 13 in the theme's warning colour.
void warning_text(ui::Ui& ui, std::string_view text, bool wrap) {
    ui::text_block(ui, text, "inter-semibold", 13, ui5::palette(warning_colour), wrap);
}

// `stale` has a meaning only for an installed backend; when nothing is installed it is ignored.
std::string_view backend_hint(bool installed, bool stale) {
    if (!installed)
        return i18n::tr("Not installed");
    return stale ? i18n::tr("A different build from this app") : i18n::tr("Installed and up to date");
}

// Tells whether a recorder exists at this moment. The pointer is read under the lock that guards
// it, and only a bool leaves the function, so the answer may be out of date right after and suits
// a note on the page, not a decision about the recorder.
bool recording_runs(App& app) {
    const PublisherShared& shared = *app.publisher().shared();
    std::lock_guard lock(shared.recorder_lock);
    return shared.recorder != nullptr;
}

} // namespace
} // namespace camera_sound

// ---- Camera backend ----------------------------------------------------------

void camera_backend_page(bool installed, bool stale, App& app, ui::Ui& ui) {
    ui2_widgets::card_row(ui, i18n::tr("Camera backend"), camera_sound::backend_hint(installed, stale),
                          camera_sound::badge_cap,
                          [&](ui::Ui& cell) { backend_status_badge(installed, stale, cell); });
    ui2_widgets::card_row(
        ui, i18n::tr("Registration"),
        i18n::tr("Registers the camera for your user, with no administrator rights. Other apps see it "
                 "through v4l2loopback, when that is loaded."),
        camera_sound::actions_cap, [&](ui::Ui& cell) { uninstall_row(app, installed, cell); });
}

// Three outcomes: installed and current gives the ok line, installed but stale asks for a
// reinstall, and not installed says so whatever `stale` is.
void backend_status_badge(bool installed, bool stale, ui::Ui& ui) {
    camera_sound::at_right_end(ui, [&](ui::Ui& end) {
        if (installed && !stale)
            ui5::ok_line(end, i18n::tr("Up to date"));
        else
            camera_sound::warning_text(
                end, installed ? i18n::tr("Needs reinstall") : i18n::tr("Not installed"), false);
    });
}

void uninstall_row(App& app, bool installed, ui::Ui& ui) {
    // Because the layout runs right to left, Uninstall sits at the right edge, Refresh to its left
    // and Install or Reinstall leftmost, the reverse of the order in the code.
    camera_sound::at_right_end(ui, [&](ui::Ui& end) {
        end.style_mut().item_spacing_x = camera_sound::action_gap;
        const ui::Response uninstall =
            ui5::button(end, i18n::tr("Uninstall"), ui5::ButtonKind::Secondary, camera_sound::action_height);
        ui::on_hover_text(uninstall,
                          i18n::tr("Removes the camera's registration. Your scenes and settings are kept."));
        const ui::Response refresh =
            ui5::button(end, i18n::tr("Refresh"), ui5::ButtonKind::Secondary, camera_sound::action_height);
        ui::on_hover_text(refresh, i18n::tr("Checks again whether the camera is registered"));
        // Install and Reinstall are one button with two labels, and both lead to the same request.
        const bool install = ui5::button(end, installed ? i18n::tr("Reinstall") : i18n::tr("Install"),
                                         ui5::ButtonKind::Secondary, camera_sound::action_height)
                                 .clicked;
        // The clicks are acted on after the three buttons have been drawn, so the row is laid out
        // completely before the App changes anything. `installed` was passed in, so the label
        // can't switch halfway through the row.
        if (uninstall.clicked)
            uninstall_backend(app);
        if (refresh.clicked)
            app.finish_install();
        if (install)
            app.request_install();
    });
}

void uninstall_backend(App& app) {
    app.request_uninstall();
}

// ---- Camera name and recording sound -------------------------------------------

void camera_name_page(App& app, ui::Ui& ui) {
    bool save = false;
    ui2_widgets::card_row(
        ui, i18n::tr("Camera name"), i18n::tr("What other apps list it as"), std::nullopt, [&](ui::Ui& cell) {
            save = device_name_field(cell.available_size().x, app.config_mut().device_name, cell);
        });
    if (save)
        app.save_config();
    // Compared after the field has been drawn, so the note shows up in the frame the name is typed
    // and goes away again if the old name is restored. With no live camera there is nothing to
    // restart and no note.
    const std::optional<std::string> published = app.live_camera_name();
    if (!published || *published == app.config().device_name)
        return;
    ui.add_space(camera_sound::note_space);
    camera_sound::warning_text(ui, i18n::tr("Stop and Go Live again to publish under the new name."), true);
}

bool device_name_field(float width, std::string& name, ui::Ui& ui) {
    ui2_widgets::TextFieldSetup setup = ui2_widgets::field_setup::device_name();
    // The field takes the width it is given, which lets the caller fit it to its cell.
    setup.width = ui2_widgets::FieldWidth::of(width);
    const ui2_widgets::HintedFieldOutput out =
        ui2_widgets::detail::hinted_text_field(ui, settings::window_id().with("device-name"), name, setup);
    // Enter asks for a save even when the text is unchanged; leaving the field in another way
    // without an edit does not.
    return out.changed || out.end == ui2_widgets::TextFieldEnd::Enter;
}

// The switches write straight into the recording settings, and the config is saved once at the end
// if any of them moved. Nothing is published, as these values belong to recordings and not to the
// scene.
void recording_audio_page(App& app, ui::Ui& ui) {
    const bool running = camera_sound::recording_runs(app);
    RecordingSettings& recording = app.config_mut().recording;
    bool changed = false;
    // `|=` evaluates its right side even when `changed` is already true, so the row is drawn in
    // that case too. Rewriting this as `changed || ...` would make the later rows disappear for
    // the frame of an edit.
    changed |=
        ui2_widgets::toggle_row(ui, i18n::tr("Record my microphone"),
                                i18n::tr("Your voice, from the default microphone of the system's sound "
                                         "settings"),
                                recording.microphone)
            .changed;
    changed |=
        ui2_widgets::toggle_row(
            ui, i18n::tr("Record desktop audio"),
            i18n::tr("Everything you can hear: the other side of a call, a video you play, the music bed"),
            recording.desktop)
            .changed;
    // Separate tracks need two sources. The test follows the two switches above, so the row comes
    // and goes in the frame of the click, and its stored value is kept while it is hidden.
    if (recording.microphone && recording.desktop)
        changed |=
            ui2_widgets::toggle_row(ui, i18n::tr("Keep microphone and desktop audio as separate tracks"),
                                    i18n::tr("For editing afterwards. Most players only play a file's "
                                             "first track."),
                                    recording.separate_tracks)
                .changed;
    ui.add_space(camera_sound::hint_space);
    // With both sources off the consent note would be pointless, so the text warns about silent
    // recordings.
    ui2_widgets::hint_label(ui, recording.microphone || recording.desktop
                                    ? i18n::tr("Recording other people can need their consent, depending on "
                                               "where you are. The file lands in your Videos folder.")
                                    : i18n::tr("Recordings will have no sound at all."));
    if (running) {
        ui.add_space(camera_sound::running_space);
        ui2_widgets::hint_label(ui, i18n::tr("A recording is running. Changes here apply to the next one."));
    }
    if (changed)
        app.save_config();
}

// ---- Background removal and web pages ------------------------------------------

void background_removal_card(App& app, ui::Ui& ui) {
    // The engine takes the four values with every scene it is handed, held
    // to the ranges the segmenters accept; publishing also saves, once.
    AppConfig& config = app.config_mut();
    // The switch works on a copy, and the config is written only when the switch reports a change.
    bool stable = config.stable_background_removal;
    bool changed = false;
    if (ui2_widgets::toggle_row(
            ui, i18n::tr("Track who is cut out, frame to frame"),
            i18n::tr("Keeps the same person's cut-out steady instead of re-deciding every "
                     "frame. On by default."),
            stable)
            .changed) {
        config.stable_background_removal = stable;
        changed = true;
    }
    ui2_widgets::card_row(
        ui, i18n::tr("Sensitivity"), i18n::tr("How sure the model must be before a pixel counts as you"),
        std::nullopt, [&](ui::Ui& cell) { changed |= threshold_slider(cell, config.background_threshold); });
    ui2_widgets::card_row(ui, i18n::tr("Edge trim"),
                          i18n::tr("Pixels trimmed off your outline before deciding what counts as you"),
                          camera_sound::stepper_cap, [&](ui::Ui& cell) {
                              changed |= edge_trim_stepper(cell, config.background_edge_trim);
                          });
    // The three controls share one flag, so a frame with several edits still publishes once.
    if (changed)
        app.publish_scene();
}

// Works on a copy and returns true only when the slider reports an edit. Drawing alone therefore
// leaves a hand-edited value such as 0.95 as it was.
bool threshold_slider(ui::Ui& ui, float& threshold) {
    float value = threshold;
    if (!ui5::slider(ui, value, {camera_sound::threshold_min, camera_sound::threshold_max}, "",
                     camera_sound::threshold_decimals))
        return false;
    threshold = value;
    return true;
}

bool edge_trim_stepper(ui::Ui& ui, std::uint32_t& trim) {
    // The stepper edits a double, so the whole-number setting is widened for it and converted back
    // by edge_trim_from after an edit.
    double value = trim;
    if (!ui5::stepper(ui, "edge-trim", value, {camera_sound::edge_trim_min, camera_sound::edge_trim_max}, 1,
                      "px", camera_sound::stepper_width))
        return false;
    trim = edge_trim_from(value);
    return true;
}

// The caller supplies the two counts, which feed the hint alone; they don't limit what the stepper
// accepts.
void web_pages_card(App& app, std::size_t running, std::size_t total, ui::Ui& ui) {
    bool changed = false;
    ui2_widgets::card_row(
        ui, i18n::tr("Keep other scenes warm"),
        i18n::tr("Scenes you are not showing that keep their web page loaded, so switching back is instant"),
        camera_sound::stepper_cap,
        [&](ui::Ui& cell) { changed = web_cache_stepper(cell, app.config_mut().web_view_cache); });
    ui.add_space(camera_sound::hint_space);
    ui2_widgets::hint_label(ui, web_pages_hint(running, total));
    if (changed)
        app.publish_scene();
}

bool web_cache_stepper(ui::Ui& ui, std::uint32_t& scenes) {
    double value = scenes;
    if (!ui5::stepper(ui, "web-cache", value, {camera_sound::web_cache_min, camera_sound::web_cache_max}, 1,
                      i18n::tr("scenes"), camera_sound::stepper_width))
        return false;
    scenes = whole_count(value);
    return true;
}

// Rounds to the nearest whole number, halves upwards: 2.4 gives 2 and 2.5 gives 3. Values outside
// the 32-bit range are pinned to its ends.
std::uint32_t whole_count(double value) {
    // Written as a negated comparison so that NaN, for which every ordering test is false, also
    // ends as 0.
    if (!(value > 0))
        return 0;
    if (value >= static_cast<double>(UINT32_MAX))
        return UINT32_MAX;
    return static_cast<std::uint32_t>(std::lround(value));
}

// A trim is at least 1 pixel: 0.4 rounds to 0 and is lifted to 1, while 2.6 gives 3. There is no
// upper limit here; the 5 comes from the stepper's range.
std::uint32_t edge_trim_from(double value) {
    return std::max<std::uint32_t>(1, whole_count(value));
}

std::string web_pages_hint(std::size_t running, std::size_t total) {
    std::string hint = i18n::tr_fill("{} headless browser(s) running right now.", std::to_string(running));
    // Besides hiding a pointless sentence, this test keeps the unsigned subtraction below from
    // wrapping. With 2 running of 5 the second sentence says 3; with 3 of 2 it is left out.
    if (running < total) {
        hint += ' ';
        hint += i18n::tr_fill(
            "{} more web page(s) exist across your other scenes and will start when first shown.",
            std::to_string(total - running));
    }
    return hint;
}

// Counts pages, not layers: layers with the same url, orientation and transparency produce the
// same key and count once, even across scenes.
std::size_t distinct_web_pages(const std::vector<Profile>& scenes) {
    std::unordered_set<cdp::WebKey, cdp::WebKeyHash> pages;
    for (const Profile& scene : scenes)
        for (const auto& layer : scene.layers) {
            // Null when the layer is of another kind, which is why the test below checks `web`
            // before reading its url.
            const auto* web = std::get_if<WebLayer>(&layer.kind);
            // The rule the engine follows before it starts a layer's page.
            if (layer.enabled && web && !text::trim(web->url).empty())
                pages.insert(screen::web_key(web->url, web->orientation, web->transparent));
        }
    return pages.size();
}

// Counts the web workers of the scene the publisher currently runs, and gives 0 when it has no
// running scene.
std::size_t running_web_pages(App& app) {
    const SharedScene runtime = app.publisher().scene_runtime();
    return runtime ? runtime->workers.webs.size() : 0;
}

} // namespace zevo::settings_pages
