// The settings folder: where config.json, its backups, presets, logs and the
// remote-control file live. Computing these paths creates nothing.
#pragma once

#include <filesystem>

namespace zevo::config {

// The application-data folder joined with "Zevox2".
std::filesystem::path config_dir();
// "config.json" in the settings folder.
std::filesystem::path config_path();
// "backups" in the settings folder.
std::filesystem::path backups_dir();
// The settings file of the program's earlier major version: "config.json"
// in the "Zevox" folder of the application-data folder. Only ever read.
std::filesystem::path original_config_path();

} // namespace zevo::config
