// Readers of an action's settings (the JSON object the property inspector
// stores for a key). Each takes any JSON value; what it cannot use gives
// the reader's default.
#pragma once

#include "zevo-base/json/value.hpp"

#include <cstdint>
#include <string>

namespace zevo::plugin {

// "scene", counted from 1 in the settings; the result counts from 0.
std::uint64_t setting_scene_index(const json::JsonValue& settings);
// "layer", trimmed; empty when not a string.
std::string setting_layer(const json::JsonValue& settings);
// "set", trimmed; empty when not a string.
std::string setting_set(const json::JsonValue& settings);
// "minutes" of a break, 1 to 600; 5 when missing or invalid.
std::uint32_t setting_minutes(const json::JsonValue& settings);

} // namespace zevo::plugin
