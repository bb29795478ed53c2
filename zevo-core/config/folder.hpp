// The settings folder: where config.json, its backups, presets, logs and the
// remote-control file live. Computing it creates nothing.
#pragma once

#include <filesystem>

namespace zevo::config {

// The application-data folder joined with "Zevox2".
std::filesystem::path config_dir();

} // namespace zevo::config
