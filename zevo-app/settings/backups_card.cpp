/*
 * Draws the rows of the card and carries out their clicks. Import and snapshot loading both append
 * to the app's live configuration and then meet in keep_added_scenes, which saves, registers the
 * hotkeys and sets the status text; export only reads the configuration. A snapshot click travels
 * back through `chosen`, is turned into profiles by snapshot_scenes and is appended by
 * restore_snapshot_scenes. Failures end as a text in the status line.
 */
#include "zevo-app/settings/backups_card.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/scene_names.hpp"
#include "zevo-app/settings/settings_pages/metrics.hpp"
#include "zevo-app/shell/file_dialogs.hpp"
#include "zevo-app/shell/i18n.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/file_label.hpp"
#include "zevo-app/ui2/rows.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/scene_files.hpp"
#include "zevo-core/config/text_file.hpp"
#include "zevo-core/settings_folder.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zevo::settings_pages {

namespace {

constexpr float scenes_cap = 260;
constexpr float folder_cap = 90;
constexpr float snapshots_cap = 400;

// Only the key is kept here; it is translated at the moment the error is made.
constexpr std::string_view no_readable_scenes = i18n::key("That snapshot held no readable scenes.");

file_dialogs::StatusSetter status_of(App& app) {
    // The setter holds a reference to the app, so it must not be kept longer than the app lives.
    return [&app](std::string text) { app.set_status(std::move(text)); };
}

// After scenes were added: saved, keys registered again, then the card's
// answer, unless the save failed: its error stays in the status line, as
// the answer would read as success.
void keep_added_scenes(App& app, std::string answer) {
    app.save_config();
    // Done even if the save failed, because the new scenes are already in the running
    // configuration and their keys should work.
    app.reregister_hotkeys();
    if (!app.save_error())
        app.set_status(std::move(answer));
}

void import_scenes(App& app) {
    const std::optional<std::string> path = file_dialogs::pick_file(app.file_dialog(), i18n::tr("Scenes"),
                                                                    {"json"}, std::nullopt, status_of(app));
    // Without a path nothing has been touched, so there is nothing to save; any message from the
    // dialog has gone through the status setter.
    if (!path)
        return;
    // Works on the live configuration, and the number it returns goes into the answer.
    const Result<std::size_t> added = config::import_scenes_file(app.config_mut(), *path);
    if (!added) {
        app.set_status(i18n::tr_fill("Import failed: {}", added.error()));
        return;
    }
    keep_added_scenes(app, i18n::tr_fill("Imported {} scene(s).", std::to_string(*added)));
}

void export_scenes(App& app) {
    const std::optional<std::string> path = file_dialogs::save_file(
        app.file_dialog(), i18n::tr("Scenes"), {"json"}, "zevo-scenes.json", std::nullopt, status_of(app));
    if (!path)
        return;
    // Exporting leaves the configuration as it was, so unlike the import it needs neither a save
    // nor new hotkeys.
    if (const Result<void> written = config::export_scenes(app.config(), *path); !written) {
        app.set_status(i18n::tr_fill("Export failed: {}", written.error()));
        return;
    }
    app.set_status(i18n::tr_fill("Exported {} scenes.", std::to_string(app.config().profiles.size())));
}

// The scenes of a snapshot's "profiles" array, or none for anything else.
std::vector<Profile> snapshot_scenes(const std::filesystem::path& path) {
    // Each failure from here on gives an empty list and drops its reason, since the caller has a
    // single message for all of them.
    const Result<std::string> text = config::read_text_file(path);
    if (!text)
        return {};
    const json::Expected<json::JsonValue> document = json::value_from_str(*text);
    if (!document)
        return {};
    const json::JsonValue* profiles = document->find("profiles");
    // A missing "profiles" entry and one that is not an array both end as null here, so one check
    // covers both.
    const json::JsonValue::Array* elements = profiles != nullptr ? profiles->as_array() : nullptr;
    if (elements == nullptr)
        return {};
    // The array is converted as a whole: if the conversion reports an error, no scene is returned.
    json::Expected<std::vector<Profile>> scenes = Profile::vec_from_value_app(*elements);
    return scenes ? std::move(*scenes) : std::vector<Profile>{};
}

} // namespace

void backups_card(ui::Ui& ui, App& app) {
    ui2_widgets::card_row(
        ui, i18n::tr("Scenes"),
        i18n::tr("Export writes the scenes alone; Import adds scenes from a file, keeping the "
                 "ones you have"),
        scenes_cap, [&](ui::Ui& cell) { scenes_import_export(cell, app); });
    ui2_widgets::card_row(ui, i18n::tr("Settings folder"), i18n::tr("Your settings, backups and presets"),
                          folder_cap, [&](ui::Ui& cell) { open_settings_folder_button(cell, app); });

    // Read again each time the card is drawn, so the rows follow the folder's present content.
    const std::vector<std::filesystem::path> snapshots = config::list_backups();
    // Starts empty on each call, so a click loads its snapshot once and not again in the next
    // frame.
    std::optional<std::filesystem::path> chosen;
    const std::string_view hint = snapshots.empty()
                                      ? i18n::key("Taken each time the app starts. None yet.")
                                      : i18n::key("Taken each time the app starts. Loading one adds its "
                                                  "scenes to yours.");
    ui2_widgets::card_row(ui, i18n::tr("Snapshots"), i18n::tr(hint), snapshots_cap,
                          [&](ui::Ui& cell) { load_snapshot_row(cell, snapshots, chosen); });

    if (!chosen)
        return;
    const Result<std::size_t> restored = restore_snapshot_scenes(app.config_mut(), *chosen);
    if (!restored) {
        // This text is already translated and complete, so it is shown without an "Import failed"
        // style prefix.
        app.set_status(restored.error());
        return;
    }
    keep_added_scenes(app, i18n::tr_fill("Restored {} scene(s).", std::to_string(*restored)));
}

void scenes_import_export(ui::Ui& ui, App& app) {
    // The layout fills from the right, so the order of the buttons in the code is the reverse of
    // the order on screen.
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        if (ui5::button(end, i18n::tr("Import…"), ui5::ButtonKind::Secondary, button_height).clicked)
            import_scenes(app);
        if (ui5::button(end, i18n::tr("Export…"), ui5::ButtonKind::Secondary, button_height).clicked)
            export_scenes(app);
    });
}

void open_settings_folder_button(ui::Ui& ui, App& app) {
    ui.with_layout(ui::Layout::right_to_left(ui::Align::Center), [&](ui::Ui& end) {
        // Whether the desktop could show it is not reported.
        if (ui5::button(end, i18n::tr("Open"), ui5::ButtonKind::Secondary, button_height).clicked)
            (void)app.open_with_shell(config::config_dir().string());
    });
}

void load_snapshot_row(ui::Ui& ui, std::span<const std::filesystem::path> snapshots,
                       std::optional<std::filesystem::path>& chosen) {
    ui.with_layout(ui::Layout::top_down(ui::Align::Min), [&](ui::Ui& list) {
        ui::Style& style = list.style_mut();
        style.item_spacing_x = 0;
        style.item_spacing_y = 6;
        const std::string load(i18n::tr("Load scenes"));
        // With 3 snapshots this draws rows 0 to 2, with 25 rows 0 to 9; the min also keeps the
        // index within a short list.
        for (std::size_t i = 0; i < std::min(snapshots.size(), shown_snapshots); ++i) {
            const std::string salt = "snapshot-" + std::to_string(i);
            // Built from the root and the row number alone, so the button's id does not depend on
            // where the list is placed. The pushed salt does the same job for the row's "file" id,
            // which would otherwise repeat.
            const ui::Id button = ui::Id::root(salt).with("snapshot-load-" + std::to_string(i));
            list.push_id(salt, [&](ui::Ui& row) {
                if (ui5::file_pick_row(row, "file", snapshot_label(snapshots[i]), std::nullopt, load, button))
                    chosen = snapshots[i];
            });
        }
    });
}

std::string snapshot_label(const std::filesystem::path& snapshot) {
    // A path without a file name gives an empty label.
    return ui2_widgets::file_name_of(snapshot).value_or(std::string());
}

// Changes only the configuration it is given; saving and registering hotkeys are left to the
// caller.
Result<std::size_t> restore_snapshot_scenes(AppConfig& config, const std::filesystem::path& path) {
    // Read completely before the first append, so a bad file cannot leave the configuration half
    // changed. An empty "profiles" array ends in the same error.
    std::vector<Profile> scenes = snapshot_scenes(path);
    if (scenes.empty())
        return fail(std::string(i18n::tr(no_readable_scenes)));
    for (Profile& scene : scenes) {
        // Each name is kept apart from the scenes appended before it too.
        scene.name = strip::unique_scene_name(config.profiles, scene.name);
        config.profiles.push_back(std::move(scene));
    }
    // The elements were moved from, but the vector keeps its length, so this is still the number
    // appended.
    return scenes.size();
}

} // namespace zevo::settings_pages
