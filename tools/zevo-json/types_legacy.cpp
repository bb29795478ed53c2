#include "tools/zevo-json/types.hpp"

#include "zevo-core/config/legacy_v1_json.hpp"

namespace zevo::tools {

// The check types of the records of the first scene file form.
std::vector<CheckType> legacy_check_types() {
    return {
        check_type<BlankSettingsV1>("BlankSettingsV1"),
        check_type<ClockSettingsV1>("ClockSettingsV1"),
        check_type<CountdownSettingsV1>("CountdownSettingsV1"),
        check_type<ElapsedSettingsV1>("ElapsedSettingsV1"),
        check_type<FlipV1>("FlipV1"),
        check_type<ProfileV1>("ProfileV1"),
        check_type<TextStyleV1>("TextStyleV1"),
        check_type<WatermarkSettingsV1>("WatermarkSettingsV1"),
    };
}

} // namespace zevo::tools
