#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/source_json.hpp"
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
        check_type<BackgroundEffect>("BackgroundEffect"),
        check_type<BackgroundMode>("BackgroundMode"),
        check_type<Crop>("Crop"),
        check_type<Fit>("Fit"),
        check_type<Layer>("Layer"),
        check_type<LayerKind>("LayerKind"),
        check_type<LayerRect>("LayerRect"),
        check_type<MediaStyle>("MediaStyle"),
        check_type<NamedSource>("NamedSource"),
        check_type<Orientation>("Orientation"),
        check_type<Placement>("Placement"),
        check_type<PointerHalo>("PointerHalo"),
        check_type<Rgb>("Rgb"),
        check_type<ScreenTarget>("ScreenTarget"),
        check_type<Source>("Source"),
        check_type<SourceLibrary>("SourceLibrary"),
        check_type<TemperatureLayer>("TemperatureLayer"),
        check_type<TemperatureUnit>("TemperatureUnit"),
        check_type<TextAlign>("TextAlign"),
        check_type<TextStyle>("TextStyle"),
        check_type<Visibility>("Visibility"),
        check_type<WindowTarget>("WindowTarget"),
    };
    return types;
}

} // namespace zevo::tools
