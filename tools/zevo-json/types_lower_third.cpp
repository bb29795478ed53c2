/*
 * Supplies the rows for name cards, their library and their triggers, which check_types() merges
 * and sorts with those of the other areas.
 */
#include "tools/zevo-json/types.hpp"

#include "zevo-core/lower_third/library_json.hpp"
#include "zevo-core/lower_third/lower_third_json.hpp"
#include "zevo-core/lower_third/trigger_json.hpp"

namespace zevo::tools {

// The check types of name cards, their library and triggers.
std::vector<CheckType> lower_third_check_types() {
    // Each name views a string literal, so it stays valid when the rows are copied into the full
    // table.
    return {
        check_type<AutoTrigger>("AutoTrigger"),
        check_type<CueMatch>("CueMatch"),
        check_type<LowerThird>("LowerThird"),
        check_type<LowerThirdAnim>("LowerThirdAnim"),
        check_type<LowerThirdLibrary>("LowerThirdLibrary"),
        check_type<NamedLowerThird>("NamedLowerThird"),
        check_type<ScreenCue>("ScreenCue"),
    };
}

} // namespace zevo::tools
