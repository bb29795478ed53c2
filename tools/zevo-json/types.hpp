// The types the check tool can read: each a name, its text reader and its
// value reader, both giving the pretty written form. New settings types add
// one row to the table in types.cpp.
#pragma once

#include "zevo-core/json/json.hpp"

#include <span>
#include <string>
#include <string_view>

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

std::span<const CheckType> check_types();

} // namespace zevo::tools
