/*
 * One constant table backs both the list and the label lookup, so the two cannot disagree.
 */
#include "zevo-app/scenes/card_movements.hpp"

#include "zevo-app/shell/i18n.hpp"

#include <array>

namespace zevo::lower_thirds_tab {

namespace {

constexpr std::array<MovementChoice, 6> movements = {{
    {LowerThirdAnim::SlideLeft, i18n::key("Slide in from the left")},
    {LowerThirdAnim::SlideRight, i18n::key("Slide in from the right")},
    {LowerThirdAnim::SlideUp, i18n::key("Rise from below")},
    {LowerThirdAnim::SlideDown, i18n::key("Drop from above")},
    {LowerThirdAnim::Fade, i18n::key("Fade")},
    {LowerThirdAnim::Wipe, i18n::key("Wipe across")},
}};

} // namespace

std::span<const MovementChoice> movement_list() {
    // The span views static storage, so it stays valid after the call.
    return movements;
}

std::string_view movement_label(LowerThirdAnim anim) {
    for (const MovementChoice& choice : movements)
        if (choice.anim == anim)
            return choice.label;
    // A value with no row gets the first row's label, "Slide in from the left", so reordering the
    // table changes this fallback.
    return movements.front().label;
}

} // namespace zevo::lower_thirds_tab
