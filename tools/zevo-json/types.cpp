#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/note_json.hpp"
#include "zevo-core/config/split_screen_json.hpp"
#include "zevo-core/json/probe_types.hpp"
#include "zevo-core/overlay/style_json.hpp"

#include <vector>

namespace zevo::tools {

std::span<const CheckType> check_types() {
    static const std::vector<CheckType> types = {
        {"JsonValue",
         [](std::string_view text) -> json::Expected<std::string> {
             auto v = json::value_from_str(text);
             if (!v)
                 return std::unexpected(v.error());
             return json::to_pretty(*v);
         },
         [](json::JsonValue value) { return json::to_pretty(value); }},
        check_type<json::probe::Chord>("Chord"),
        check_type<json::probe::Swatch>("Swatch"),
        check_type<json::probe::Panel>("Panel"),
        check_type<json::probe::Feed>("Feed"),
        check_type<Anchor>("Anchor"),
        check_type<Caption>("Caption"),
        check_type<CaptionAlign>("CaptionAlign"),
        check_type<Note>("Note"),
        check_type<NoteAlign>("NoteAlign"),
        check_type<PointerHalo>("PointerHalo"),
        check_type<Rgb>("Rgb"),
        check_type<Slot>("Slot"),
        check_type<SlotShape>("SlotShape"),
        check_type<SplitScreen>("SplitScreen"),
        check_type<TextAlign>("TextAlign"),
        check_type<TextStyle>("TextStyle"),
    };
    return types;
}

} // namespace zevo::tools
