// The settings file on disk: the atomic save of the document's text, the
// time-stamped backups beside it and their listing. The settings hold
// secrets (the drawing-page token, the room code), so the folder is created
// for the user alone (0700) and every file written here is 0600.
#pragma once

#include "zevo-base/result.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace zevo::config {

// How many backups pruning keeps.
inline constexpr std::size_t kept_backups = 10;

// Creates the settings folder (mode 0700) and its parents when missing.
Result<void> ensure_config_dir();

// Writes `bytes` to `path` directly (created or truncated, mode 0600) and
// flushes them to the disk. Errors are the operating system's.
// Whether the settings could be saved into the settings folder: the folder,
// or the nearest folder above it that is there, takes new files. Creates
// nothing; the error is the system's message.
Result<void> settings_folder_writable();

Result<void> write_private_file(const std::filesystem::path& path, std::string_view bytes);

// Replaces config.json with `json` (written unchanged, no newline added):
// the text goes to "config.json.tmp.<pid>" in the same folder, is flushed to
// the disk and renamed over config.json. On any failure the error comes back
// and config.json keeps its previous contents; the temporary file may stay
// (the next save truncates it).
Result<void> save_text(std::string_view json);

// Writes "backups/config-<stamp>.json" and prunes the backups folder to the
// newest `kept_backups` json files (by ascending name order, which is the
// order they were taken in). Returns the new backup's path. Two backups in
// the same second write the same file; a failed deletion is ignored.
Result<std::filesystem::path> backup_text(std::string_view json);
Result<std::filesystem::path> backup_text(std::string_view json, std::uint64_t stamp);

// The backups, newest first; empty when the folder cannot be read.
std::vector<std::filesystem::path> list_backups();

// Removes the files "NAME.tmp.PID" in `folder`, for each of `names`, whose
// process no longer runs: a save killed between its write and its rename
// leaves one. A live process's file (this one's included) stays, and so does
// anything else under the name.
void remove_stale_temporaries(const std::filesystem::path& folder, std::span<const std::string_view> names);

// The entries of `folder` whose extension is exactly "json", in the order
// the system lists them; unreadable entries are skipped, an unreadable
// folder gives an empty list.
std::vector<std::filesystem::path> list_json_files(const std::filesystem::path& folder);

} // namespace zevo::config
