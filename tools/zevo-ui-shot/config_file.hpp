// The settings file a run of the real program starts from.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

namespace zevo::ui_shot {

struct ConfigChoices {
    std::optional<std::filesystem::path> settings{}; // copied in first
    std::optional<std::string> theme{};              // "dark" or "light": ui.theme
    std::optional<std::string> language{};           // language
};

// Writes `config` (config.json of the settings folder): a copy of the
// settings file, then the theme and language set in it; without a settings
// file, today's default settings with those keys set. With no choice at all
// an existing file is left as it is. The error names an unreadable file.
std::expected<void, std::string> prepare_config(const std::filesystem::path& config,
                                                const ConfigChoices& choices);

} // namespace zevo::ui_shot
