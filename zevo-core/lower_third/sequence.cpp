/*
 * Collects the ids of the cards marked for the sequence into a new run, or ends the current one.
 */
#include "zevo-core/lower_third/triggers.hpp"

namespace zevo {

bool LowerThirdSequence::start(std::optional<LowerThirdSequence>& run, std::span<const NamedLowerThird> cards,
                               std::uint64_t now_ms) {
    LowerThirdSequence next;
    for (const auto& entry : cards)
        if (std::holds_alternative<auto_trigger::InSequence>(entry.auto_trigger))
            next.queue.push_back(entry.id);
    if (next.queue.empty()) {
        run.reset();
        return false;
    }
    // Due at once, so the first poll at this time or later fires the first card.
    next.next_due_ms = now_ms;
    run = std::move(next);
    return true;
}

void LowerThirdSequence::clear(std::optional<LowerThirdSequence>& run) {
    run.reset();
}

} // namespace zevo
