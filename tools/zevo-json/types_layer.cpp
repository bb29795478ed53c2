/*
 * Supplies the rows for layers and their records. Each row pairs a name with the two readers that
 * check_type instantiates for that type, and check_types() merges the rows into the full table.
 */
#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/layer_json.hpp"
#include "zevo-core/config/layer_rect_json.hpp"

namespace zevo::tools {

// The check types of layers and their records.
std::vector<CheckType> layer_check_types() {
    // The name is a plain literal that the compiler does not compare with the template argument,
    // so the two must be changed together.
    return {
        check_type<BackgroundEffect>("BackgroundEffect"),
        check_type<BackgroundMode>("BackgroundMode"),
        check_type<Crop>("Crop"),
        check_type<Fit>("Fit"),
        check_type<Layer>("Layer"),
        check_type<LayerKind>("LayerKind"),
        check_type<LayerRect>("LayerRect"),
        check_type<MediaStyle>("MediaStyle"),
        check_type<Orientation>("Orientation"),
        check_type<Placement>("Placement"),
        check_type<TemperatureLayer>("TemperatureLayer"),
        check_type<TemperatureUnit>("TemperatureUnit"),
        check_type<Visibility>("Visibility"),
    };
}

} // namespace zevo::tools
