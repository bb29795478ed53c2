// The types the check tool can read: each a name, its text reader and its
// value reader, both giving the pretty written form. New settings types add
// one row to the table of their area (types_settings.cpp, types_scene.cpp,
// types_layer.cpp, types_lower_third.cpp, types_legacy.cpp); the tables are
// compiled apart because each instantiates the readers of all its types.
#pragma once

#include "zevo-base/json/json.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::tools {

struct CheckType {
    std::string_view name;
    json::Expected<std::string> (*read_text)(std::string_view text);
    json::Expected<std::string> (*read_value)(json::JsonValue value);
};

template <typename T> CheckType check_type(std::string_view name) {
    return {name,
            [](std::string_view text) -> json::Expected<std::string> {
                auto v = json::from_str<T>(text);
                if (!v)
                    return std::unexpected(v.error());
                return json::pretty(*v);
            },
            [](json::JsonValue value) -> json::Expected<std::string> {
                auto v = json::from_value<T>(std::move(value));
                if (!v)
                    return std::unexpected(v.error());
                return json::pretty(*v);
            }};
}

// Every type: the generic value and the probe types first, then the
// system's types by name.
std::span<const CheckType> check_types();

std::vector<CheckType> settings_check_types();
std::vector<CheckType> scene_check_types();
std::vector<CheckType> layer_check_types();
std::vector<CheckType> lower_third_check_types();
std::vector<CheckType> legacy_check_types();

} // namespace zevo::tools
