// Presets: whole setups kept as files in the presets folder. The presets
// card saves the current setup under a name, lists the saved ones, loads
// one in place of everything (after a backup) or adds its scenes, exports,
// renames and deletes them and imports a file received from someone else;
// the missing-files card tells which media files a loaded preset names that
// are not on this machine; and the scene that is on can be written to a
// file of its own. The rows only record what the user asked for; the card
// carries the requests out after the list is drawn.
#pragma once

#include "zevo-app/scenes/preset_list.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zevo {
class App;
}

namespace zevo::ui {
class Ui;
}

namespace zevo::presets_ui {

// Brings the preset file at `path` into the live setup: in place of the
// scenes, sources and name cards, or (`add`) after them, with the two
// "When loading:" options. A backup of the settings comes first. True when
// the file was read (the load then went ahead); the status line tells
// either way, and the selection, the strip's pictures and the list of
// missing files start again.
bool load_preset(App& app, const std::filesystem::path& path, bool add);

// Writes the scene that is on, with the sources and name card it uses, to a
// file the user picks.
void export_scene(App& app);

// Asks where to write `preset` (the save dialog with the one filter
// `filter` for json files, proposing the preset's name) and writes it there
// in the preset file form. True when written; a cancelled dialog says
// nothing, a failed write "Could not export: {}". Failures go to the status
// line, or to `report` where one is given.
bool export_to_picked_file(App& app, const Preset& preset, std::string_view filter);
bool export_to_picked_file(App& app, const Preset& preset, std::string_view filter,
                           const std::function<void(std::string)>& report);

// The missing files of the last load with a "Dismiss" button.
void missing_files_list(App& app, ui::Ui& ui);

// What the rows asked for in one frame.
struct LoadRequest {
    std::filesystem::path path;
    bool add = false;
};
struct RenameRequest {
    std::filesystem::path path;
    std::string name; // trimmed, never empty
};
struct PresetRequests {
    std::optional<LoadRequest> load{};
    std::optional<std::filesystem::path> export_file{};
    std::optional<RenameRequest> rename{};
    std::optional<std::filesystem::path> remove{};
};

// The whole card: its pieces top to bottom, the list from `cache` (the UI
// thread's unless given), then this frame's requests.
void presets_panel(App& app, ui::Ui& ui);
void presets_panel(App& app, ui::Ui& ui, PresetCache& cache);

// "Presets" and the guide link.
void heading(ui::Ui& ui);
// "Save current setup..." and "Import a preset file..."; true when the save
// form was opened (or its name put back) in this frame.
bool top_buttons(App& app, ui::Ui& ui);
// The name field with "Save" and "Cancel"; `focus` gives the field the
// keyboard.
void save_dialog(App& app, ui::Ui& ui, bool focus);
// One preset: its name (or the rename field), age and scene count, and the
// row's buttons.
void preset_row(App& app, ui::Ui& ui, const ListedPreset& entry, PresetRequests& requests);
void preset_row_menu(App& app, ui::Ui& ui, const ListedPreset& entry, PresetRequests& requests);
// "When loading:" with its two options.
void load_options(App& app, ui::Ui& ui);

// The requests in their order: load, export, rename, delete.
void carry_out(App& app, const PresetRequests& requests);

// The texts the card and the load compose, in English.
std::string row_hint(const Preset& preset);
std::string missing_files_line(std::size_t count);

} // namespace zevo::presets_ui
