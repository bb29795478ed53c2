// The name-card list's entries: one per library card, with its trigger's
// label and whether it can be shown.
#include "zevo-app/scenes/lower_thirds_tab.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zevo::lower_thirds_tab {
namespace lower_thirds_tab_tests {

NamedLowerThird named(std::uint64_t id, std::string name, AutoTrigger trigger, LowerThird card = {}) {
    return {id, std::move(name), std::move(card), std::move(trigger)};
}

TEST(CardEntries, EveryTriggerKindHasItsLabel) {
    ScreenCue words;
    words.match_on = CueMatch::Text;
    words.text = "Agenda";
    const struct {
        AutoTrigger trigger;
        std::string_view label;
    } cases[] = {
        {auto_trigger::Manual{}, "Only when I ask"},     {auto_trigger::AtTime{14, 30}, "At a time of day"},
        {auto_trigger::InSequence{}, "In the sequence"}, {ScreenCue{}, "When this appears on screen"},
        {words, "When this appears on screen"},
    };
    for (const auto& c : cases) {
        const std::vector<NamedLowerThird> cards = {named(7, "Host", c.trigger)};
        const std::vector<CardEntry> entries = card_entries(cards);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].trigger, c.label);
    }
}

TEST(CardEntries, KeepLibraryOrderNamesIdsAndWhetherACardCanShow) {
    LowerThird off;
    off.enabled = false;
    LowerThird blank;
    blank.title = "  ";
    blank.subtitle = "\t";
    const std::vector<NamedLowerThird> cards = {
        named(3, "Host", auto_trigger::Manual{}),
        named(1, "Guest", auto_trigger::InSequence{}, off),
        named(9, "Empty", auto_trigger::Manual{}, blank),
    };
    const std::vector<CardEntry> expected = {
        {"Host", "Only when I ask", 3, true},
        {"Guest", "In the sequence", 1, false},
        {"Empty", "Only when I ask", 9, false},
    };
    EXPECT_EQ(card_entries(cards), expected);
    EXPECT_TRUE(card_entries({}).empty());
}

} // namespace lower_thirds_tab_tests
} // namespace zevo::lower_thirds_tab
