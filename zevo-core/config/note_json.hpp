// JSON form of a presenter note: the first six keys are required, the last
// four take the values of a note stored before they existed.
#pragma once

#include "zevo-base/json/enum.hpp"
#include "zevo-base/json/record.hpp"
#include "zevo-core/color_json.hpp"
#include "zevo-core/config/layer_rect_json.hpp"
#include "zevo-core/config/note.hpp"

namespace zevo::json {

// "Center", unlike the text style's and the caption's "Centre".
template <> inline constexpr auto enum_names<NoteAlign> = names("Left", "Center", "Right");

template <>
inline constexpr auto description<Note> =
    record("Note", required("id", &Note::id), required("text", &Note::text), required("rect", &Note::rect),
           required("font_color", &Note::font_color), required("background", &Note::background),
           required("font_size", &Note::font_size), defaulted("align", &Note::align, NoteAlign::Left),
           defaulted("line_height", &Note::line_height, 1.25f), defaulted("opacity", &Note::opacity, 0.92f),
           defaulted("font_path", &Note::font_path));

} // namespace zevo::json
