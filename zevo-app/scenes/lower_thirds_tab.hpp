// The name-card tab of the scene editor: what its list shows of each card
// of the library.
#pragma once

#include "zevo-core/lower_third/library.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zevo::lower_thirds_tab {

struct CardEntry {
    std::string name;
    // When the card plays by itself, translated.
    std::string trigger;
    std::uint64_t id = 0;
    bool showable = false;
    bool operator==(const CardEntry&) const = default;
};

// One entry per library card, in library order.
std::vector<CardEntry> card_entries(std::span<const NamedLowerThird> cards);

} // namespace zevo::lower_thirds_tab
