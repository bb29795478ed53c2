#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/prefs_json.hpp"
#include "zevo-core/config/recording_json.hpp"
#include "zevo-core/config/streaming_json.hpp"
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
        check_type<Hotkey>("Hotkey"),
        check_type<Hotkeys>("Hotkeys"),
        check_type<PointerHalo>("PointerHalo"),
        check_type<RecordingSettings>("RecordingSettings"),
        check_type<Rgb>("Rgb"),
        check_type<StreamDest>("StreamDest"),
        check_type<StreamKind>("StreamKind"),
        check_type<StreamQuality>("StreamQuality"),
        check_type<StreamSettings>("StreamSettings"),
        check_type<TextAlign>("TextAlign"),
        check_type<TextStyle>("TextStyle"),
        check_type<UiPrefs>("UiPrefs"),
    };
    return types;
}

} // namespace zevo::tools
