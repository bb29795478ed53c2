// The command line of zevo-ui-shot.
#pragma once

#include "zevo-app/ui/geometry.hpp"

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui_shot {

struct Options {
    bool list = false; // --list: print the surfaces and stop
    std::optional<std::filesystem::path> settings{};
    std::optional<ui::Vec2> size{};     // the main window's inner size, points
    std::optional<std::string> theme{}; // "dark" or "light"
    std::optional<std::string> language{};
    std::optional<std::filesystem::path> script{};
    std::optional<std::filesystem::path> png{};
    std::optional<std::filesystem::path> tree{};
    std::string surface;
};

// The options, or the usage error to print (exit 2).
std::expected<Options, std::string> parse_options(const std::vector<std::string_view>& args);

extern const char* const usage_text;

} // namespace zevo::ui_shot
