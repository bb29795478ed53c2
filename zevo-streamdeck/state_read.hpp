// Readers that pick values out of the studio's state document for the key
// looks, and the two text functions of key titles. A missing member, a
// value of the wrong type or an index out of range gives the absent result.
#pragma once

#include "zevo-base/json/value.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::plugin {

std::optional<std::string> active_set(const json::JsonValue& state);
std::optional<std::string> scene_name_at(const json::JsonValue& state, std::uint64_t index);
std::optional<std::string> neighbour_set_name(const json::JsonValue& state, std::int64_t delta);
const json::JsonValue* find_set(const json::JsonValue& state, std::string_view name);
std::optional<std::string> set_scene_at(const json::JsonValue& state, std::string_view set_name,
                                        std::uint64_t index);
std::uint64_t state_u64(const json::JsonValue& state, std::string_view key);
// Names compare trimmed and without regard to ASCII case.
std::optional<bool> layer_on(const json::JsonValue& state, std::string_view name);
std::vector<std::string> collect_names(const json::JsonValue& elements);

// "01:05" below an hour, "1:02:03" from an hour on.
std::string format_mmss(std::uint64_t seconds);
// At most two lines of at most 11 characters, joined by "\n".
std::string wrap_title(std::string_view text);

} // namespace zevo::plugin
