// JSON form of a scene's transition. Its colour keys are spelled "colour"
// (`bars_colours`, `stinger_colour`), unlike the `color` keys elsewhere.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/transition/transition.hpp"

namespace zevo::json {

template <>
inline constexpr auto enum_names<TransitionKind> =
    names("Cut", "Fade", "Wipe", "Blinds", "Bars", "Zoom", "StingerSweep", "StingerBurst");
template <> inline constexpr auto enum_names<Direction> = names("Left", "Right", "Up", "Down");
template <> inline constexpr auto enum_names<ZoomMode> = names("In", "Out");

// A missing `bars_colours` is the six default colours (the member's
// initialiser); an empty array stays empty.
template <>
inline constexpr auto description<Transition> =
    record("Transition", required("kind", &Transition::kind), required("direction", &Transition::direction),
           required("duration_ms", &Transition::duration_ms), required("blinds", &Transition::blinds),
           optional("via", &Transition::via), defaulted("bars_colours", &Transition::bars_colours),
           defaulted("zoom_mode", &Transition::zoom_mode, ZoomMode::In),
           defaulted("zoom_amount", &Transition::zoom_amount, 1.8f),
           defaulted("stinger_logo_path", &Transition::stinger_logo_path),
           defaulted("stinger_colour", &Transition::stinger_colour, Rgb{17, 20, 26}),
           defaulted("stinger_logo_scale", &Transition::stinger_logo_scale, 0.42f));

} // namespace zevo::json
