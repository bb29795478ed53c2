/*
 * Keeps the list of name cards: add() picks a free id and a name for the list and appends,
 * find_or_add() first looks for an entry with an equal card, and the lookups hand out pointers to
 * entries. Pointers into the library's list hold only until entries are added or removed.
 */
#include "zevo-core/lower_third/library.hpp"

#include "zevo-core/text.hpp"

#include <algorithm>
#include <string>

namespace zevo {
namespace {

bool id_taken(const std::vector<NamedLowerThird>& cards, std::uint64_t id) {
    return std::any_of(cards.begin(), cards.end(), [&](const NamedLowerThird& e) { return e.id == id; });
}

bool name_taken(const std::vector<NamedLowerThird>& cards, std::string_view name) {
    return std::any_of(cards.begin(), cards.end(), [&](const NamedLowerThird& e) { return e.name == name; });
}

std::uint64_t new_id(const std::vector<NamedLowerThird>& cards, std::uint64_t next_id) {
    std::uint64_t largest = 0;
    for (const auto& e : cards)
        largest = std::max(largest, e.id);
    // Ids 3 and 7 with next_id 5 give 8; with next_id 12 they give 12, so the id of a removed card
    // is not handed out again. At the top of the range largest + 1 wraps to 0, which is never
    // given.
    std::uint64_t id = std::max(largest + 1, next_id);
    if (id == 0)
        id = 1;
    // Only an id at the very top of the range makes the count wrap round to
    // ids that may be in use; a card must never share its id, so the lowest
    // free one is taken then.
    while (id_taken(cards, id))
        if (++id == 0)
            id = 1;
    return id;
}

std::string unique_name(const std::vector<NamedLowerThird>& cards, std::string_view given) {
    std::string name(text::trim(given));
    if (name.empty())
        name = "Name card";
    if (!name_taken(cards, name))
        return name;
    // The number goes after the whole trimmed name: with "Ana" taken the next is "Ana 2", and
    // adding "Ana 2" once more gives "Ana 2 2".
    for (int n = 2; n <= 999; ++n) {
        std::string numbered = name + " " + std::to_string(n);
        if (!name_taken(cards, numbered))
            return numbered;
    }
    return name;
}

} // namespace

std::uint64_t LowerThirdLibrary::add(LowerThird card, std::string_view name) {
    const std::uint64_t id = new_id(cards, next_id);
    next_id = id + 1;
    cards.push_back({id, unique_name(cards, name), std::move(card), auto_trigger::Manual{}});
    return id;
}

std::uint64_t LowerThirdLibrary::find_or_add(LowerThird card, std::string_view name) {
    for (const auto& e : cards)
        if (e.card == card)
            return e.id;
    return add(std::move(card), name);
}

void LowerThirdLibrary::remove(std::uint64_t id) {
    std::erase_if(cards, [&](const NamedLowerThird& e) { return e.id == id; });
}

std::vector<const NamedLowerThird*> LowerThirdLibrary::cards_vec() const {
    std::vector<const NamedLowerThird*> out;
    for (const auto& e : cards)
        if (std::holds_alternative<auto_trigger::InSequence>(e.auto_trigger))
            out.push_back(&e);
    return out;
}

const NamedLowerThird* LowerThirdLibrary::find(std::span<const NamedLowerThird> cards,
                                               std::optional<std::uint64_t> id) {
    if (!id)
        return nullptr;
    for (const auto& e : cards)
        if (e.id == *id)
            return &e;
    return nullptr;
}

} // namespace zevo
