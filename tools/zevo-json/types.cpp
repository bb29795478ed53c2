/*
 * Builds one table of check types and hands it out as a span. The generic JSON value and the probe
 * types keep their written order at the front. The rows of the five area tables are appended
 * behind them and sorted together by name, so the area a type comes from does not show in the
 * result.
 */
#include "tools/zevo-json/types.hpp"

#include "zevo-base/json/probe_types.hpp"

#include <algorithm>
#include <vector>

namespace zevo::tools {

namespace {

std::vector<CheckType> all_check_types() {
    std::vector<CheckType> types = {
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
    // The system's own types follow in the order of their names.
    const auto system_types_start = types.size();
    for (auto group : {settings_check_types, scene_check_types, layer_check_types, lower_third_check_types,
                       legacy_check_types}) {
        auto rows = group();
        types.insert(types.end(), rows.begin(), rows.end());
    }
    // The offset taken before the loop keeps the front rows out of the sort. Names compare by
    // character code, so "Layer" comes before "LayerKind".
    std::sort(types.begin() + static_cast<std::ptrdiff_t>(system_types_start), types.end(),
              [](const CheckType& a, const CheckType& b) { return a.name < b.name; });
    return types;
}

} // namespace

std::span<const CheckType> check_types() {
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // between calls.
    static const std::vector<CheckType> types = all_check_types();
    return types;
}

} // namespace zevo::tools
