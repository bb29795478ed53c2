// JSON form of a preset: only `name` is required, also in the array form.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/preset.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/source_json.hpp"
#include "zevo-core/lower_third/library_json.hpp"

namespace zevo::json {

// The order here is also the element order of the array form, so a key put in the middle shifts
// the meaning of arrays already stored; new keys belong at the end.
template <>
inline constexpr auto description<Preset> =
    record("Preset", required("name", &Preset::name), defaulted("saved_at", &Preset::saved_at),
           defaulted("app_version", &Preset::app_version), defaulted("scenes", &Preset::scenes),
           defaulted("sources", &Preset::sources), defaulted("lower_thirds", &Preset::lower_thirds),
           defaulted("hotkeys", &Preset::hotkeys), defaulted("device_name", &Preset::device_name),
           with_codec<UsizeCodec>(defaulted("active_scene", &Preset::active_scene)));
template <> struct Codec<Preset> : CompiledCodec<Preset> {};
// Keeps including files from instantiating the codec themselves; the single instantiation is in
// preset_codec.cpp, without which they would not link.
extern template struct CompiledCodec<Preset>;

} // namespace zevo::json
