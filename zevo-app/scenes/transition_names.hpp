// The display names of the scene transitions, in the order every list of
// them shows: one table, so the scene menu and the transition editor never
// name a kind differently. The names are English and go through i18n::tr
// where they are shown.
#pragma once

#include "zevo-core/transition/transition.hpp"

#include <span>
#include <string_view>

namespace zevo::strip {

struct TransitionName {
    TransitionKind kind = TransitionKind::Cut;
    std::string_view name{};
};

// Cut, Fade, Wipe, Blinds, Bars, Zoom, StingerSweep, StingerBurst.
std::span<const TransitionName> transition_names();

// The English name of `kind`.
std::string_view transition_name(TransitionKind kind);

} // namespace zevo::strip
