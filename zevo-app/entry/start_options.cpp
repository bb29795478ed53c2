/*
 * Stateless functions that turn start-up text into choices.
 */
#include "zevo-app/entry/start_options.hpp"

#include "zevo-app/shell/i18n.hpp"

#include <algorithm>

namespace zevo::app {

StartMode start_mode(std::span<const std::string_view> arguments) {
    const auto has = [&](std::string_view wanted) {
        return std::find(arguments.begin(), arguments.end(), wanted) != arguments.end();
    };
    if (has("--install"))
        return StartMode::Install;
    if (has("--uninstall"))
        return StartMode::Uninstall;
    return StartMode::Gui;
}

bool multi_instance_allowed(const char* value) {
    // The null test must come first, since building a string_view from null is undefined.
    return value != nullptr && std::string_view(value) == "1";
}

unsigned ui_language(std::string_view setting) {
    // A longer setting such as "en-US" gets 0 without a lookup.
    return setting.size() == 2 ? i18n::language_index(setting) : 0;
}

} // namespace zevo::app
