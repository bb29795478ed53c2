// JSON forms of the name-card library and its entries.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/lower_third/library.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"

namespace zevo::json {

// A missing `auto` is the Manual trigger; null there is not a trigger.
template <>
inline constexpr auto description<NamedLowerThird> =
    record("NamedLowerThird", required("id", &NamedLowerThird::id), required("name", &NamedLowerThird::name),
           required("card", &NamedLowerThird::card), defaulted("auto", &NamedLowerThird::auto_trigger));
template <> struct Codec<NamedLowerThird> : CompiledCodec<NamedLowerThird> {};
extern template struct CompiledCodec<NamedLowerThird>;

template <>
inline constexpr auto description<LowerThirdLibrary> =
    record("LowerThirdLibrary", defaulted("cards", &LowerThirdLibrary::cards),
           defaulted("next_id", &LowerThirdLibrary::next_id));
template <> struct Codec<LowerThirdLibrary> : CompiledCodec<LowerThirdLibrary> {};
extern template struct CompiledCodec<LowerThirdLibrary>;

} // namespace zevo::json
