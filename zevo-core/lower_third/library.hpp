// The shared library of name cards: entries with an id that scenes refer
// to, a name shown in lists, the card and its trigger.
#pragma once

#include "zevo-core/lower_third/lower_third.hpp"
#include "zevo-core/lower_third/trigger.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {

struct NamedLowerThird {
    std::uint64_t id = 0; // unique within the library; never 0 for entries made by add
    std::string name;
    LowerThird card;
    AutoTrigger auto_trigger; // JSON key `auto`

    bool operator==(const NamedLowerThird&) const = default;
};

struct LowerThirdLibrary {
    std::vector<NamedLowerThird> cards; // the order the user sees and the sequence uses
    std::uint64_t next_id = 0;          // the lowest id the next add may hand out

    // Appends the card under a unique form of `name` (trimmed; "Name card"
    // when blank; a taken name gets " 2" up to " 999") with the Manual
    // trigger, and returns its new id.
    std::uint64_t add(LowerThird card, std::string_view name);
    // The id of the first entry whose card equals `card` (names and triggers
    // are not compared); otherwise add.
    std::uint64_t find_or_add(LowerThird card, std::string_view name);
    // Removes every entry with that id; the others keep their order.
    void remove(std::uint64_t id);
    // The entries whose trigger is InSequence, in library order.
    std::vector<const NamedLowerThird*> cards_vec() const;

    // The first entry with that id; none for an absent id.
    static const NamedLowerThird* find(std::span<const NamedLowerThird> cards,
                                       std::optional<std::uint64_t> id);

    bool operator==(const LowerThirdLibrary&) const = default;
};

} // namespace zevo
