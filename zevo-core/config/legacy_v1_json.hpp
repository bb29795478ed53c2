// JSON forms of the version-1 scene records. Every key may be left out and
// takes its member's initialiser, except the scene's `name`; nested current
// records (border, backdrop, music) keep their own rules when present.
#pragma once

#include "zevo-base/json/compiled.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/config/legacy_v1.hpp"
#include "zevo-core/overlay/border_json.hpp"
#include "zevo-core/overlay/settings_json.hpp"
#include "zevo-core/overlay/style_json.hpp"

namespace zevo::json {

// Nested under "style" in the clock, elapsed and countdown records. It stands before them because
// a specialisation must be declared before the first use that would instantiate it.
template <>
inline constexpr auto description<TextStyleV1> =
    record("TextStyleV1", defaulted("font_path", &TextStyleV1::font_path),
           defaulted("size_px", &TextStyleV1::size_px), defaulted("color", &TextStyleV1::color),
           defaulted("anchor", &TextStyleV1::anchor), defaulted("offset_x", &TextStyleV1::offset_x),
           defaulted("offset_y", &TextStyleV1::offset_y), defaulted("background", &TextStyleV1::background),
           defaulted("background_color", &TextStyleV1::background_color),
           defaulted("background_opacity", &TextStyleV1::background_opacity),
           defaulted("padding", &TextStyleV1::padding));

// Neither the picture nor an on/off switch is among these keys. The path is the scene's own
// `watermark_path`, and from_v1 enables the layer when that path is present.
template <>
inline constexpr auto description<WatermarkSettingsV1> = record(
    "WatermarkSettingsV1", defaulted("anchor", &WatermarkSettingsV1::anchor),
    defaulted("offset_x", &WatermarkSettingsV1::offset_x),
    defaulted("offset_y", &WatermarkSettingsV1::offset_y), defaulted("scale", &WatermarkSettingsV1::scale),
    defaulted("opacity", &WatermarkSettingsV1::opacity), defaulted("flip_h", &WatermarkSettingsV1::flip_h),
    defaulted("flip_v", &WatermarkSettingsV1::flip_v));

// The mirror of the whole scene. from_v1 copies it to the three text layers and combines it with
// the watermark's own two flags.
template <>
inline constexpr auto description<FlipV1> =
    record("FlipV1", defaulted("horizontal", &FlipV1::horizontal), defaulted("vertical", &FlipV1::vertical));

// `show_when_blank` becomes the second value of the clock layer's Visibility; the third comes from
// `show_clock` in the countdown record.
template <>
inline constexpr auto description<ClockSettingsV1> =
    record("ClockSettingsV1", defaulted("enabled", &ClockSettingsV1::enabled),
           defaulted("format", &ClockSettingsV1::format), defaulted("style", &ClockSettingsV1::style),
           defaulted("show_when_blank", &ClockSettingsV1::show_when_blank));

// Takes the same four keys as the clock. Its third Visibility value is the countdown record's
// `show_elapsed`.
template <>
inline constexpr auto description<ElapsedSettingsV1> =
    record("ElapsedSettingsV1", defaulted("enabled", &ElapsedSettingsV1::enabled),
           defaulted("format", &ElapsedSettingsV1::format), defaulted("style", &ElapsedSettingsV1::style),
           defaulted("show_when_blank", &ElapsedSettingsV1::show_when_blank));

// There is no `enabled` key, so from_v1 makes the countdown layer enabled in each scene. The three
// `show_` keys do not describe the countdown itself: they say which of the other overlays stay
// visible while it runs.
template <>
inline constexpr auto description<CountdownSettingsV1> =
    record("CountdownSettingsV1", defaulted("duration_secs", &CountdownSettingsV1::duration_secs),
           defaulted("format", &CountdownSettingsV1::format), defaulted("style", &CountdownSettingsV1::style),
           defaulted("backdrop", &CountdownSettingsV1::backdrop),
           defaulted("use_blank_backdrop", &CountdownSettingsV1::use_blank_backdrop),
           defaulted("show_watermark", &CountdownSettingsV1::show_watermark),
           defaulted("show_clock", &CountdownSettingsV1::show_clock),
           defaulted("show_elapsed", &CountdownSettingsV1::show_elapsed),
           defaulted("mute_mic", &CountdownSettingsV1::mute_mic),
           defaulted("unmute_on_stop", &CountdownSettingsV1::unmute_on_stop),
           defaulted("music", &CountdownSettingsV1::music));

// from_v1 splits this record: `show_watermark` goes to the watermark layer's Visibility, the other
// five members to the scene's blank settings.
template <>
inline constexpr auto description<BlankSettingsV1> =
    record("BlankSettingsV1", defaulted("mode", &BlankSettingsV1::mode),
           defaulted("color", &BlankSettingsV1::color), defaulted("image_path", &BlankSettingsV1::image_path),
           defaulted("show_watermark", &BlankSettingsV1::show_watermark),
           defaulted("music", &BlankSettingsV1::music),
           defaulted("unmute_on_stop", &BlankSettingsV1::unmute_on_stop));

// {"name": "Talk"} is a complete scene. Without `name` the read fails, and profile_from_v1 puts an
// empty scene called "Recovered" in its place.
template <>
inline constexpr auto description<ProfileV1> = record(
    "ProfileV1", required("name", &ProfileV1::name), defaulted("watermark_path", &ProfileV1::watermark_path),
    defaulted("watermark", &ProfileV1::watermark), defaulted("flip", &ProfileV1::flip),
    defaulted("clock", &ProfileV1::clock), defaulted("elapsed", &ProfileV1::elapsed),
    defaulted("countdown", &ProfileV1::countdown), defaulted("blank", &ProfileV1::blank),
    defaulted("border", &ProfileV1::border), defaulted("mute_with_blank", &ProfileV1::mute_with_blank));
// Only the outermost record gets a codec here; the nested ones are reached through their
// descriptions.
template <> struct Codec<ProfileV1> : CompiledCodec<ProfileV1> {};
// Keeps includers from instantiating the codec themselves. The single explicit instantiation in
// legacy_v1_codec.cpp supplies the members, so dropping that one would leave callers with
// unresolved symbols at link time.
extern template struct CompiledCodec<ProfileV1>;

} // namespace zevo::json
