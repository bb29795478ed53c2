// The per-tick evaluation of the name-card triggers: which library cards
// fire by themselves now (sequence, time of day, on-screen cues), and the
// memory that evaluation keeps between ticks.
#pragma once

#include "zevo-core/lower_third/library.hpp"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace zevo {

// One run of the sequence: the cards still to fire and when the first of
// them is due.
struct LowerThirdSequence {
    std::deque<std::uint64_t> queue;
    std::uint64_t next_due_ms = 0;

    // Starts a run over the InSequence cards (in library order, enabled or
    // not), replacing a running one; with none the run is cleared and the
    // result is false.
    static bool start(std::optional<LowerThirdSequence>& run, std::span<const NamedLowerThird> cards,
                      std::uint64_t now_ms);
    static void clear(std::optional<LowerThirdSequence>& run);

    bool operator==(const LowerThirdSequence&) const = default;
};

struct TimeFired {
    std::uint32_t day_of_year = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    bool operator==(const TimeFired&) const = default;
};

// The trigger memory of one render loop; never stored.
struct LowerThirdTriggers {
    std::optional<LowerThirdSequence> sequence;
    std::unordered_map<std::uint64_t, std::uint64_t> cue_seen_since; // card id: cue matching since (ms)
    std::unordered_map<std::uint64_t, bool> cue_fired;               // card id: fired in this appearance
    std::unordered_map<std::uint64_t, TimeFired> time_fired;         // card id: last time-of-day firing
    // Cards that fired while another fired card took the tick; they play in
    // turn so that none is lost (see lower_third::card_to_play).
    std::deque<std::uint64_t> waiting;
};

struct TriggerInputs {
    std::optional<std::uint64_t> fingerprint; // only on the ticks that fingerprint the picture
    std::uint64_t now_ms = 0;                 // since the publisher started
    std::optional<std::string> screen_text;   // the recogniser's latest text
    std::uint32_t day_of_year = 1;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
};

namespace lower_third {

// The ids of the cards that fire on this tick, in firing order: a sequence
// card first, then the others in library order.
std::vector<std::uint64_t> poll_triggers(LowerThirdTriggers& triggers, std::span<const NamedLowerThird> cards,
                                         const TriggerInputs& inputs);

// The card to play on this tick, given the ids poll_triggers fired and
// whether a card is still playing. A single fired card plays at once, as a
// card fired by hand does; when several fire together the first plays and
// the others wait in `triggers.waiting`, each starting once the card before
// it has ended. Ids that no longer exist or whose cards are not showable are
// passed over; an id already waiting is not queued twice.
std::optional<std::uint64_t> card_to_play(LowerThirdTriggers& triggers, std::span<const std::uint64_t> fired,
                                          std::span<const NamedLowerThird> cards, bool card_playing);

} // namespace lower_third
} // namespace zevo
