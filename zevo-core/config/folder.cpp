/*
 * Joins a fixed folder name onto the platform's application-data folder.
 */
#include "zevo-core/config/folder.hpp"

#include "zevo-platform/paths.hpp"

namespace zevo::config {

std::filesystem::path config_dir() {
    return platform::app_data_dir() / "Zevox2";
}

} // namespace zevo::config
