// The class registration store: which library serves which class, written by
// the camera library's installer entry points and read by whoever opens the
// camera. A machine-wide scope (in the shared program-data folder) and a
// per-user scope (in the user's application-data folder), each a small JSON
// file of keys, each key a set of named text values ("" is the key's default
// value). Results are Win32 error codes: 0 for success.
#pragma once

#include "zevo-base/result.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::platform::registry {

enum class Hive { LocalMachine, CurrentUser };

// The file that holds a scope: "registry.json" in $PROGRAMDATA/Zevox, or in
// the "Zevox2" folder of the application-data folder.
Result<std::filesystem::path> hive_file(Hive hive);

// Creates the key if it is missing (its parents are implied).
std::uint32_t create_key(Hive hive, std::string_view key);
// Sets a text value on an existing key; error_file_not_found when it is missing.
std::uint32_t set_string(Hive hive, std::string_view key, std::string_view name, std::string_view value);
std::optional<std::string> get_string(Hive hive, std::string_view key, std::string_view name);
// Deletes the key and every key below it; error_file_not_found when none existed.
std::uint32_t delete_tree(Hive hive, std::string_view key);

} // namespace zevo::platform::registry
