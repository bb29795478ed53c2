// JSON form of a scene. Every key but `name` may be left out, also at the
// end of the array form; a missing record takes a new scene's value, while
// a present one is read by its own rules. `legacy_lower_third` is read (the
// eleventh element of the array form) and never written.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/config/group_json.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/note_json.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/split_screen_json.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/overlay/border_json.hpp"
#include "zevo-core/overlay/settings_json.hpp"
#include "zevo-core/overlay/style_json.hpp"
#include "zevo-core/transition/transition_json.hpp"

namespace zevo::json {

template <>
inline constexpr auto description<Profile> =
    record("Profile", required("name", &Profile::name), defaulted("source_id", &Profile::source_id),
           defaulted("dual", &Profile::dual), defaulted("transition", &Profile::transition),
           defaulted("layers", &Profile::layers), defaulted("countdown", &Profile::countdown),
           defaulted("blank", &Profile::blank), defaulted("border", &Profile::border),
           defaulted("halo", &Profile::halo), defaulted("lower_third_id", &Profile::lower_third_id),
           read_only("legacy_lower_third", &Profile::legacy_lower_third),
           defaulted("mute_with_blank", &Profile::mute_with_blank), defaulted("hotkey", &Profile::hotkey),
           defaulted("groups", &Profile::groups), defaulted("notes", &Profile::notes),
           defaulted("tab_color", &Profile::tab_color));
template <> struct Codec<Profile> : CompiledCodec<Profile> {};
extern template struct CompiledCodec<Profile>;

} // namespace zevo::json
