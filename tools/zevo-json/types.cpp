#include "tools/zevo-json/types.hpp"

#include "zevo-core/json/probe_types.hpp"

#include <vector>

namespace zevo::tools {

std::span<const CheckType> check_types() {
    static const std::vector<CheckType> types = {
        {"JsonValue",
         [](std::string_view text) -> json::Expected<std::string> {
             auto v = json::value_from_str(text);
             if (!v)
                 return std::unexpected(v.error());
             return json::to_pretty(*v);
         },
         [](json::JsonValue value) { return json::to_pretty(value); }},
        check_type<json::probe::Chord>("Chord"),
        check_type<json::probe::Swatch>("Swatch"),
        check_type<json::probe::Panel>("Panel"),
        check_type<json::probe::Feed>("Feed"),
    };
    return types;
}

} // namespace zevo::tools
