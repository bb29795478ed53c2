// JSON forms of the blank screen, the countdown, its backdrop and their
// music.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/overlay/settings.hpp"

namespace zevo::json {

template <> inline constexpr auto enum_names<BlankMode> = names("Color", "Image");

template <>
inline constexpr auto description<Backdrop> =
    record("Backdrop", required("mode", &Backdrop::mode), required("color", &Backdrop::color),
           optional("image_path", &Backdrop::image_path));

template <>
inline constexpr auto description<MusicSettings> =
    record("MusicSettings", required("enabled", &MusicSettings::enabled),
           optional("path", &MusicSettings::path), optional("device", &MusicSettings::device),
           required("volume", &MusicSettings::volume), required("fade_in_ms", &MusicSettings::fade_in_ms),
           required("fade_out_ms", &MusicSettings::fade_out_ms),
           required("loop_music", &MusicSettings::loop_music));

// A missing `music` is the whole default music record; a present one must be
// complete.
template <>
inline constexpr auto description<BlankSettings> =
    record("BlankSettings", required("mode", &BlankSettings::mode), required("color", &BlankSettings::color),
           optional("image_path", &BlankSettings::image_path), defaulted("music", &BlankSettings::music),
           defaulted("unmute_on_stop", &BlankSettings::unmute_on_stop, true));

// Unlike the blank screen, `music` and `unmute_on_stop` are required here.
template <>
inline constexpr auto description<CountdownBehaviour> =
    record("CountdownBehaviour", required("duration_secs", &CountdownBehaviour::duration_secs),
           required("backdrop", &CountdownBehaviour::backdrop),
           required("use_blank_backdrop", &CountdownBehaviour::use_blank_backdrop),
           required("mute_mic", &CountdownBehaviour::mute_mic),
           required("unmute_on_stop", &CountdownBehaviour::unmute_on_stop),
           required("music", &CountdownBehaviour::music));

} // namespace zevo::json
