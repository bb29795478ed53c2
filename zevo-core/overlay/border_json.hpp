// JSON form of the frame border.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/overlay/border.hpp"

namespace zevo::json {

template <> inline constexpr auto enum_names<BorderFill> = names("Color", "Video", "Image");

// Both paths may be left out of an object; an array may leave off only the
// last one, `image_path`.
template <>
inline constexpr auto description<BorderSettings> =
    record("BorderSettings", required("enabled", &BorderSettings::enabled),
           required("thickness", &BorderSettings::thickness), required("inset", &BorderSettings::inset),
           required("corner_radius", &BorderSettings::corner_radius),
           required("color", &BorderSettings::color), required("opacity", &BorderSettings::opacity),
           required("fill", &BorderSettings::fill), optional("video_path", &BorderSettings::video_path),
           defaulted("image_path", &BorderSettings::image_path));

} // namespace zevo::json
