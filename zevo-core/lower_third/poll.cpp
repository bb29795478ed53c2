/*
 * Turns the state of one tick into the card to show. poll_triggers steps the running sequence,
 * then tests the cards' time and screen triggers, and returns the ids that fired; card_to_play
 * appends those to the waiting list and hands out at most one showable id. Both change the same
 * LowerThirdTriggers, so it has to persist from tick to tick, and the firing order decides who
 * waits behind whom.
 */
#include "zevo-core/lower_third/triggers.hpp"

#include <algorithm>

namespace zevo::lower_third {

namespace {

const NamedLowerThird* find(std::span<const NamedLowerThird> cards, std::uint64_t id) {
    return LowerThirdLibrary::find(cards, id);
}

void sequence_step(LowerThirdTriggers& triggers, std::span<const NamedLowerThird> cards, std::uint64_t now_ms,
                   std::vector<std::uint64_t>& fired) {
    auto& run = triggers.sequence;
    if (!run || now_ms < run->next_due_ms)
        return;
    if (run->queue.empty()) {
        run.reset();
        return;
    }
    const std::uint64_t id = run->queue.front();
    run->queue.pop_front();
    // An id whose card is no longer in the library is dropped without moving next_due_ms, so the
    // next tick tries the following id.
    if (const NamedLowerThird* entry = find(cards, id)) {
        fired.push_back(id);
        const auto* in_sequence = std::get_if<auto_trigger::InSequence>(&entry->auto_trigger);
        const std::uint64_t after = in_sequence ? in_sequence->after_ms : 0;
        // Counted from this tick, not from the old due time, so a late tick shifts the rest of the
        // run. Fired at 10000 with after_ms 500 and a 5000 ms card, the next is due at 15500.
        run->next_due_ms = now_ms + after + entry->card.total_ms();
    }
    // The last card still plays to its end; the run is over.
    if (run->queue.empty())
        run.reset();
}

void at_time(LowerThirdTriggers& triggers, const NamedLowerThird& entry, const auto_trigger::AtTime& at,
             const TriggerInputs& in, std::vector<std::uint64_t>& fired) {
    if (at.hour != in.hour || at.minute != in.minute)
        return;
    const TimeFired now{in.day_of_year, in.hour, in.minute};
    // The minute matches on many ticks; the remembered day and time let only the first one fire. A
    // card moved from 9:00 to 9:05 can fire again that day, as the stored value differs.
    auto it = triggers.time_fired.find(entry.id);
    if (it != triggers.time_fired.end() && it->second == now)
        return;
    triggers.time_fired[entry.id] = now;
    fired.push_back(entry.id);
}

void on_screen(LowerThirdTriggers& triggers, const NamedLowerThird& entry, const ScreenCue& cue,
               const TriggerInputs& in, std::vector<std::uint64_t>& fired) {
    // Ticks without the cue's input neither continue nor end an appearance.
    const bool has_input =
        cue.match_on == CueMatch::Text ? in.screen_text.has_value() : in.fingerprint.has_value();
    if (!has_input)
        return;
    // A miss forgets both the start time and the firing, so the next match begins a new appearance
    // with the full delay.
    if (!cue.matches(in.fingerprint, in.screen_text)) {
        triggers.cue_seen_since.erase(entry.id);
        triggers.cue_fired.erase(entry.id);
        return;
    }
    const std::uint64_t since = triggers.cue_seen_since.try_emplace(entry.id, in.now_ms).first->second;
    const std::uint64_t seen = in.now_ms >= since ? in.now_ms - since : 0;
    if (seen < cue.delay_ms)
        return;
    auto fired_it = triggers.cue_fired.find(entry.id);
    if (fired_it != triggers.cue_fired.end() && fired_it->second && cue.once_per_appearance)
        return;
    triggers.cue_fired[entry.id] = true;
    // Restarts the delay for cues that may repeat: with delay_ms 2000 and first seen at 1000, they
    // fire at 3000 and again at 5000.
    triggers.cue_seen_since[entry.id] = in.now_ms;
    fired.push_back(entry.id);
}

bool showable(std::span<const NamedLowerThird> cards, std::uint64_t id) {
    const NamedLowerThird* entry = find(cards, id);
    return entry && entry->card.is_showable();
}

std::optional<std::uint64_t> take_showable(std::deque<std::uint64_t>& waiting,
                                           std::span<const NamedLowerThird> cards) {
    while (!waiting.empty()) {
        const std::uint64_t id = waiting.front();
        waiting.pop_front();
        if (showable(cards, id))
            return id;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::uint64_t> poll_triggers(LowerThirdTriggers& triggers, std::span<const NamedLowerThird> cards,
                                         const TriggerInputs& inputs) {
    std::vector<std::uint64_t> fired;
    sequence_step(triggers, cards, inputs.now_ms, fired);
    for (const auto& entry : cards)
        if (const auto* at = std::get_if<auto_trigger::AtTime>(&entry.auto_trigger))
            at_time(triggers, entry, *at, inputs, fired);
        else if (const auto* cue = std::get_if<ScreenCue>(&entry.auto_trigger))
            on_screen(triggers, entry, *cue, inputs, fired);
    return fired;
}

std::optional<std::uint64_t> card_to_play(LowerThirdTriggers& triggers, std::span<const std::uint64_t> fired,
                                          std::span<const NamedLowerThird> cards, bool card_playing) {
    // Read before the new ids go in, or a lone firing would look like a queue. From an empty list,
    // showable cards 4 and 7 firing together return 4 at once and leave 7; if 9 fires while 4
    // plays, it queues behind 7.
    const bool was_waiting = !triggers.waiting.empty();
    for (std::uint64_t id : fired)
        if (std::find(triggers.waiting.begin(), triggers.waiting.end(), id) == triggers.waiting.end())
            triggers.waiting.push_back(id);
    // A card that fires alone replaces the playing one at once; cards that
    // had to wait start when the card before them has ended.
    if ((!was_waiting && !fired.empty()) || !card_playing)
        return take_showable(triggers.waiting, cards);
    return std::nullopt;
}

} // namespace zevo::lower_third
