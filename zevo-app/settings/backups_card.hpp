// The body of the settings' "Backups" card: scenes exported to and imported
// from files, the settings folder, and the snapshots taken at every start,
// each of which can add its scenes to the current ones. Nothing here
// replaces or removes a scene; after scenes were added the settings are
// saved and the global keys registered again (scenes carry keys of their
// own).
#pragma once

#include "zevo-base/result.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace zevo {
class App;
struct AppConfig;
} // namespace zevo
namespace zevo::ui {
class Ui;
}

namespace zevo::settings_pages {

// How many snapshots the card lists, newest first.
inline constexpr std::size_t shown_snapshots = 10;

// The three card rows; a "Load scenes" clicked in this frame is carried
// out after them.
void backups_card(ui::Ui& ui, App& app);

// "Import…" (at the right end) and "Export…" beside it, with their dialogs.
void scenes_import_export(ui::Ui& ui, App& app);
// "Open", which shows the settings folder.
void open_settings_folder_button(ui::Ui& ui, App& app);
// One row per snapshot of the first ten, its "Load scenes" button
// ("snapshot-load-N" for row N) setting `chosen` to its path.
void load_snapshot_row(ui::Ui& ui, std::span<const std::filesystem::path> snapshots,
                       std::optional<std::filesystem::path>& chosen);
// What a snapshot's row shows: the bare file name, bytes that are not
// UTF-8 replaced.
std::string snapshot_label(const std::filesystem::path& snapshot);

// Appends the scenes of the settings snapshot at `path` to `config`, each
// named apart from the scenes before it as the strip names copies
// ("Intro" beside "Intro" is "Intro 2"); the number appended. A file that
// cannot be read, is no JSON, or holds no readable scene in a "profiles"
// array changes nothing and fails with "That snapshot held no readable
// scenes.".
Result<std::size_t> restore_snapshot_scenes(AppConfig& config, const std::filesystem::path& path);

} // namespace zevo::settings_pages
