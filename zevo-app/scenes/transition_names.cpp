/*
 * Keeps three constant tables that pair transition values with their English names, and looks
 * names up in them. The span functions hand out a whole table in display order, and the name
 * functions search the same table, so a list and its current choice agree. The tables live as long
 * as the program, so the spans and views stay valid.
 */
#include "zevo-app/scenes/transition_names.hpp"

#include "zevo-app/shell/i18n.hpp"

#include <algorithm>
#include <array>

namespace zevo::strip {

namespace {

// Rows are found by value, not by position, so they can be reordered, but the first row is also
// the fallback name.
constexpr std::array<TransitionName, 8> names{{
    {TransitionKind::Cut, i18n::key("Cut")},
    {TransitionKind::Fade, i18n::key("Cross fade")},
    {TransitionKind::Wipe, i18n::key("Wipe")},
    {TransitionKind::Blinds, i18n::key("Blinds")},
    {TransitionKind::Bars, i18n::key("Colour bars")},
    {TransitionKind::Zoom, i18n::key("Zoom")},
    {TransitionKind::StingerSweep, i18n::key("Logo sweep")},
    {TransitionKind::StingerBurst, i18n::key("Logo burst")},
}};

// The value names where the movement heads: Right starts at the left edge, so it reads "Left to
// right".
constexpr std::array<DirectionName, 4> directions{{
    {Direction::Right, i18n::key("Left to right")},
    {Direction::Left, i18n::key("Right to left")},
    {Direction::Down, i18n::key("Top to bottom")},
    {Direction::Up, i18n::key("Bottom to top")},
}};

constexpr std::array<ZoomTravelName, 2> zoom_travels{{
    {ZoomMode::In, i18n::key("Push in")},
    {ZoomMode::Out, i18n::key("Pull back")},
}};

} // namespace

std::span<const TransitionName> transition_names() {
    return names;
}

std::string_view transition_name(TransitionKind kind) {
    // Compares the `kind` member of each row. Zoom matches the sixth row; a value with no row gets
    // the first name, "Cut", instead of reading past the end.
    const auto found = std::ranges::find(names, kind, &TransitionName::kind);
    return found != names.end() ? found->name : names.front().name;
}

std::span<const DirectionName> direction_names() {
    return directions;
}

std::string_view direction_name(Direction direction) {
    // A direction with no row reads "Left to right".
    const auto found = std::ranges::find(directions, direction, &DirectionName::direction);
    return found != directions.end() ? found->name : directions.front().name;
}

std::span<const ZoomTravelName> zoom_travel_names() {
    return zoom_travels;
}

std::string_view zoom_travel_name(ZoomMode mode) {
    // A mode with no row reads "Push in".
    const auto found = std::ranges::find(zoom_travels, mode, &ZoomTravelName::mode);
    return found != zoom_travels.end() ? found->name : zoom_travels.front().name;
}

} // namespace zevo::strip
