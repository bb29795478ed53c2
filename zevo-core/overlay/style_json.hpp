// JSON forms of the text look, the anchor names and the pointer halo.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/style.hpp"

namespace zevo::json {

// These strings are the stored form, so renaming one stops JSON written earlier from matching.
template <>
inline constexpr auto enum_names<Anchor> =
    names("TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center");

// "Centre", unlike the anchor's and the note's "Center".
template <> inline constexpr auto enum_names<TextAlign> = names("Left", "Centre", "Right");

// A record without `align` or `line_height` reads as Left and 1.15. Both values repeat the member
// defaults of TextStyle, so change them together.
template <>
inline constexpr auto description<TextStyle> =
    record("TextStyle", optional("font_path", &TextStyle::font_path),
           required("size_px", &TextStyle::size_px), required("color", &TextStyle::color),
           required("anchor", &TextStyle::anchor), required("offset_x", &TextStyle::offset_x),
           required("offset_y", &TextStyle::offset_y), required("background", &TextStyle::background),
           required("background_color", &TextStyle::background_color),
           required("background_opacity", &TextStyle::background_opacity),
           required("padding", &TextStyle::padding), defaulted("align", &TextStyle::align, TextAlign::Left),
           defaulted("line_height", &TextStyle::line_height, 1.15f));

// All four fields must be present. The ranges are not applied here: a radius of 0.9 is kept as
// read, and becomes 0.35 only in the copy that clamped() returns.
template <>
inline constexpr auto description<PointerHalo> =
    record("PointerHalo", required("enabled", &PointerHalo::enabled),
           required("radius", &PointerHalo::radius), required("color", &PointerHalo::color),
           required("opacity", &PointerHalo::opacity));

} // namespace zevo::json
