// Loading a preset into the live setup, writing the scene that is on to a
// file, and the list of files a loaded preset names but this machine lacks.
#include "zevo-app/scenes/presets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/sets_ui.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/tooltip.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/presets.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace zevo::presets_ui {

namespace {

// The scene count is given even when it is 0, while sources and name cards are mentioned only when
// some were added.
std::string load_message(const Preset& preset, const presets::MergeReport& report, bool backed_up) {
    std::string text =
        fmt::format("Loaded “{}”: {}", preset.name, ui::count_noun(report.scenes_added, "scene", "scenes"));
    if (report.sources_added > 0)
        text += ", " + ui::count_noun(report.sources_added, "new source", "new sources");
    if (report.lower_thirds_added > 0)
        text += ", " + ui::count_noun(report.lower_thirds_added, "new name card", "new name cards");
    if (backed_up)
        text += ". A backup of your previous setup was taken.";
    return text;
}

} // namespace

// The file is read before anything is touched, so one that does not read leaves the setup as it
// was. `add` is passed on to the merge: true puts the scenes beside those already there, false
// replaces them.
bool load_preset(App& app, const std::filesystem::path& path, bool add) {
    const Result<Preset> preset = presets::read_scene_file(path);
    if (!preset) {
        app.set_status(fmt::format("Could not read that preset: {}", preset.error()));
        return false;
    }
    // The way back: a load records no undo step.
    const bool backed_up = config::backup_config(app.config()).has_value();
    PanelState& panels = app.panels();
    const presets::MergeReport report = presets::merge_into_config(
        *preset, app.config_mut(), add, panels.preset_load_keys, panels.preset_load_camera_name);

    // The ids of the old selection may name nothing now, and the strip's
    // pictures belong to scenes that are gone or moved.
    sets_ui::forget_selection(app);

    // Publishing and registering hotkeys come last, so that both work from the merged config with
    // the stale selection already dropped.
    app.publish_scene();
    app.reregister_hotkeys();
    app.set_status(load_message(*preset, report, backed_up));
    // Replaces the list of an earlier load, so an empty report clears it. missing_files_list()
    // draws it from here.
    panels.missing_files = report.missing_files;
    return true;
}

bool export_to_picked_file(App& app, const Preset& preset, std::string_view filter) {
    return export_to_picked_file(app, preset, filter,
                                 [&app](std::string text) { app.set_status(std::move(text)); });
}

// Returns false both for a dialog that gave no path and for a failed write. A failed write has
// been reported by then, so callers return quietly and give their own success message only on
// true.
bool export_to_picked_file(App& app, const Preset& preset, std::string_view filter,
                           const std::function<void(std::string)>& report) {
    const std::optional<std::string> path = file_dialogs::save_file(
        app.file_dialog(), filter, {"json"}, preset.name + ".json", std::nullopt, report);
    if (!path)
        return false;
    if (const Result<void> written = preset.write_file(*path); !written) {
        report(fmt::format("Could not export: {}", written.error()));
        return false;
    }
    return true;
}

void export_scene(App& app) {
    const AppConfig& config = app.config();
    const std::size_t count = config.profiles.size();
    // Clamps a stale index: 5 with three profiles becomes 2. The zero case is split off because
    // `count - 1` would wrap to a huge value.
    const std::size_t active = count == 0 ? 0 : std::min<std::size_t>(config.active_profile, count - 1);
    const std::optional<Preset> preset = presets::scene_to_preset(config, active);
    if (!preset) {
        app.set_status("No scene to export.");
        return;
    }
    if (!export_to_picked_file(app, *preset, "Scene"))
        return;
    app.set_status(fmt::format("Exported “{}” with {} and {}.", preset->name,
                               ui::count_noun(preset->sources.sources.size(), "source", "sources"),
                               ui::count_noun(preset->lower_thirds.cards.size(), "name card", "name cards")));
}

// One gives “1 file this preset uses is not on this machine:”, two gives “2 files this preset uses
// are not on this machine:”.
std::string missing_files_line(std::size_t count) {
    return fmt::format("{} file{} this preset uses {} not on this machine:", count, count == 1 ? "" : "s",
                       count == 1 ? "is" : "are");
}

// Meant for a list with something in it: an empty one would still draw the warning, with a count
// of 0.
void missing_files_list(App& app, ui::Ui& ui) {
    std::vector<std::string>& files = app.panels().missing_files;
    const theme::Color32 muted = contrast::readable_text_colour(ui.style());
    ui5::warning_label_owned(ui, missing_files_line(files.size()));
    for (const std::string& file : files)
        ui::label(ui, file, muted, true);
    ui::label(ui, i18n::tr("Everything else loaded. Re-point these on the source or layer that uses them."),
              muted, true);
    const ui::Response dismiss = ui::small_button(ui, i18n::tr("Dismiss"));
    ui::on_hover_text(dismiss, i18n::tr("Hides this list. Nothing is changed either way."));
    // The names were drawn above, so this frame stays whole and the list is empty from here on.
    if (dismiss.clicked)
        files.clear();
}

} // namespace zevo::presets_ui
