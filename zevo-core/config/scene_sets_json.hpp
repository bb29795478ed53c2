// JSON form of the scene sets: every key may be left out; the load's
// normalisation makes the set list consistent afterwards.
#pragma once

#include "zevo-base/json/record.hpp"
#include "zevo-core/config/preset_json.hpp"
#include "zevo-core/config/scene_sets.hpp"

namespace zevo::json {

template <>
inline constexpr auto description<SceneSets> =
    record("SceneSets", defaulted("active", &SceneSets::active), defaulted("parked", &SceneSets::parked),
           defaulted("order", &SceneSets::order));

} // namespace zevo::json
