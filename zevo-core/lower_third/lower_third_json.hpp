// JSON form of a name card: every key may be missing and then takes the
// value of a new card, so `{}` and `[]` both read as the default card.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/overlay/style_json.hpp"

namespace zevo::json {

// The names carry no enumerator, so position alone links them: they must follow the order in
// LowerThirdAnim, and a new animation needs its name at the same place.
template <>
inline constexpr auto enum_names<LowerThirdAnim> =
    names("SlideLeft", "SlideRight", "SlideUp", "SlideDown", "Fade", "Wipe");

// Keys are spelled apart from the members, so renaming a member leaves the stored form as it is,
// while a changed key would no longer find the value stored under the old one. The time limits are
// not part of this description; timing() in lower_third.cpp applies them when the card is played.
template <>
inline constexpr auto description<LowerThird> =
    record("LowerThird", defaulted("enabled", &LowerThird::enabled), defaulted("title", &LowerThird::title),
           defaulted("subtitle", &LowerThird::subtitle), defaulted("anchor", &LowerThird::anchor),
           defaulted("offset_x", &LowerThird::offset_x), defaulted("offset_y", &LowerThird::offset_y),
           defaulted("anim", &LowerThird::anim), defaulted("in_ms", &LowerThird::in_ms),
           defaulted("hold_ms", &LowerThird::hold_ms), defaulted("out_ms", &LowerThird::out_ms),
           defaulted("font_path", &LowerThird::font_path),
           defaulted("subtitle_font_path", &LowerThird::subtitle_font_path),
           defaulted("title_size", &LowerThird::title_size),
           defaulted("subtitle_size", &LowerThird::subtitle_size),
           defaulted("title_colour", &LowerThird::title_colour),
           defaulted("subtitle_colour", &LowerThird::subtitle_colour),
           defaulted("panel_colour", &LowerThird::panel_colour),
           defaulted("panel_opacity", &LowerThird::panel_opacity), defaulted("padding", &LowerThird::padding),
           defaulted("accent", &LowerThird::accent), defaulted("accent_colour", &LowerThird::accent_colour));
template <> struct Codec<LowerThird> : CompiledCodec<LowerThird> {};
// Keeps each including file from instantiating the codec itself; the one instantiation is in
// lower_third_codec.cpp, and linking needs it.
extern template struct CompiledCodec<LowerThird>;

} // namespace zevo::json
