/*
 * Supplies the default bar colours and the length a change really runs, which callers should
 * prefer to the raw `duration_ms`.
 */
#include "zevo-core/transition/transition.hpp"

#include <algorithm>

namespace zevo {

std::vector<Rgb> Transition::default_bars_colours() {
    return {{230, 57, 70}, {247, 127, 0}, {252, 191, 73}, {67, 170, 139}, {39, 125, 161}, {87, 63, 145}};
}

bool Transition::is_animated() const {
    return kind != TransitionKind::Cut;
}

std::uint32_t Transition::effective_duration_ms() const {
    if (!is_animated())
        return 0;
    // A stored 0 still gives 50.
    return std::clamp<std::uint32_t>(duration_ms, 50, 5000);
}

} // namespace zevo
