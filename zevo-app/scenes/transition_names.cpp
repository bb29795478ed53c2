#include "zevo-app/scenes/transition_names.hpp"

#include "zevo-app/shell/i18n.hpp"

#include <algorithm>
#include <array>

namespace zevo::strip {

namespace {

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

} // namespace

std::span<const TransitionName> transition_names() {
    return names;
}

std::string_view transition_name(TransitionKind kind) {
    const auto found = std::ranges::find(names, kind, &TransitionName::kind);
    return found != names.end() ? found->name : names.front().name;
}

} // namespace zevo::strip
