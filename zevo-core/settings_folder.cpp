/*
 * Derives the settings paths from the platform's application-data folder; config.json and the
 * backups follow config_dir(), while the earlier version's path is built separately.
 */
#include "zevo-core/settings_folder.hpp"

#include "zevo-platform/paths.hpp"

namespace zevo::config {

std::filesystem::path config_dir() {
    return platform::app_data_dir() / "Zevox2";
}

std::filesystem::path config_path() {
    return config_dir() / "config.json";
}

std::filesystem::path backups_dir() {
    return config_dir() / "backups";
}

std::filesystem::path original_config_path() {
    return platform::app_data_dir() / "Zevox" / "config.json";
}

} // namespace zevo::config
