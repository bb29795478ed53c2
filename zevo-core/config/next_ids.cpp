/*
 * Raises a library's next id above its entries' ids, with one template serving both kinds of
 * library.
 */
#include "zevo-core/config/next_ids.hpp"

#include <algorithm>
#include <cstdint>

namespace zevo::config {
namespace {

template <typename List> void repair(const List& entries, std::uint64_t& next_id) {
    std::uint64_t candidate = 1;
    for (const auto& entry : entries)
        candidate = std::max(candidate, entry.id + 1); // the largest possible id wraps to 0 and loses
    // Never lowers next_id: ids 2 and 5 turn 3 into 6, but leave 9 alone.
    next_id = std::max({next_id, candidate, std::uint64_t{1}});
}

} // namespace

void repair_next_id(SourceLibrary& library) {
    repair(library.sources, library.next_id);
}

void repair_next_id(LowerThirdLibrary& library) {
    repair(library.cards, library.next_id);
}

} // namespace zevo::config
