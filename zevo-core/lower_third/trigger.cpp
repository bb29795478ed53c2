/*
 * Decides whether a cue needs recognised screen text, and builds a default value of each trigger
 * kind.
 */
#include "zevo-core/lower_third/trigger.hpp"

#include "zevo-core/text.hpp"

namespace zevo {

bool ScreenCue::needs_text() const {
    return match_on == CueMatch::Text && !text::trim(text).empty();
}

namespace auto_trigger {

std::array<AutoTrigger, 4> choices() {
    return {Manual{}, AtTime{}, InSequence{}, ScreenCue{}};
}

} // namespace auto_trigger
} // namespace zevo
