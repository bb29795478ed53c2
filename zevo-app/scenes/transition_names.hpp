// The display names of the scene transitions, their directions and the two
// zoom moves, each in the order every list of them shows: one table each,
// so the scene menu and the transition editor never name a value
// differently. The names are English and go through i18n::tr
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

struct DirectionName {
    Direction direction = Direction::Right;
    std::string_view name{};
};

// Right, Left, Down, Up: "Left to right", "Right to left", "Top to bottom",
// "Bottom to top".
std::span<const DirectionName> direction_names();
std::string_view direction_name(Direction direction);

struct ZoomTravelName {
    ZoomMode mode = ZoomMode::In;
    std::string_view name{};
};

// In ("Push in"), then Out ("Pull back").
std::span<const ZoomTravelName> zoom_travel_names();
std::string_view zoom_travel_name(ZoomMode mode);

} // namespace zevo::strip
