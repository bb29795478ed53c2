// JSON form of a colour: {"r": .., "g": .., "b": ..}, or [r, g, b].
#pragma once

#include "zevo-base/json/record.hpp"
#include "zevo-core/color.hpp"

namespace zevo::json {

template <>
inline constexpr auto description<Rgb> =
    record("Rgb", required("r", &Rgb::r), required("g", &Rgb::g), required("b", &Rgb::b));

} // namespace zevo::json
