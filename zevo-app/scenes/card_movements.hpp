// The ways a name card comes in and goes out, as the editors list them.
#pragma once

#include "zevo-core/lower_third/lower_third.hpp"

#include <span>
#include <string_view>

namespace zevo::lower_thirds_tab {

struct MovementChoice {
    LowerThirdAnim anim;
    // English; shown through i18n::tr.
    std::string_view label;
};

// Every movement once, in the order the lists offer them.
std::span<const MovementChoice> movement_list();

// The English label of `anim`.
std::string_view movement_label(LowerThirdAnim anim);

} // namespace zevo::lower_thirds_tab
