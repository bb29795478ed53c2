// The settings search's ranking over its index, and the page each category
// of the settings window shows and stores.
#include "zevo-app/settings/settings_search.hpp"
#include "zevo-app/settings/settings_window.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::settings_search {
namespace settings_search_tests {

std::vector<std::string> labels(std::string_view query) {
    std::vector<std::string> out;
    for (const SearchEntry& e : find(query))
        out.emplace_back(e.label);
    return out;
}

using Labels = std::vector<std::string>;

TEST(SettingsSearch, QueriesGiveTheirEntriesBestFirst) {
    const struct {
        std::string_view query;
        Labels expected;
    } cases[] = {
        {"", {}},
        {"c", {}},
        {" c\t", {}},
        // Two letters already search: the label's start 3, inside it 2,
        // only in the keywords 1.
        {"cl", {"Clock", "Shape of a box (rectangle or circle)", "Add a layer"}},
        // Every word must match; "camera" 1 plus "name" 3.
        {"camera name", {"Name other apps show"}},
        // Equal scores go by the label's bytes.
        {"BLANK", {"Blank screen", "Keyboard shortcuts", "Music while away", "Mute the microphone"}},
        {" blank ", {"Blank screen", "Keyboard shortcuts", "Music while away", "Mute the microphone"}},
        {"mic", {"Mute the microphone"}},
        {"backup", {"Backups and snapshots", "Export this scene", "Presets"}},
        // Both hold "scene" inside their labels, so both score 2.
        {"scene", {"Export this scene", "What this scene shows"}},
        {"blank music", {"Music while away"}},
        {"blank away", {"Blank screen", "Music while away"}},
        {"phone", {"Phone remote", "Mute the microphone"}},
        // Seventeen match; the six that score 2 come first.
        {"on",
         {"Font of each line", "How long it stays up", "Mute the microphone", "Phone remote",
          "Show advanced controls", "Transition", "Add a layer", "Arrangement of the boxes"}},
        {"name card", {"Name cards", "How a name card animates", "Play a name card automatically"}},
        // The other word for the same thing finds the same entries.
        {"lower third", {"How a name card animates", "Name cards", "Play a name card automatically"}},
        // Words run inside longer words; white space of any kind splits.
        {"cam\u3000crop", {"Shape of a box (rectangle or circle)"}},
        {"zzz", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labels(c.query), c.expected) << "query \"" << c.query << "\"";
}

TEST(SettingsSearch, AWordInTheLabelAndTheSectionCountsForTheLabel) {
    const std::vector<SearchEntry> found = find("shortcut");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().label, "Keyboard shortcuts");
    // "Keyboard shortcuts" (2) comes before any entry that has the word
    // only in its keywords or section (1).
    for (std::string_view query : {"shortcut key", "shortcut hotkey"}) {
        const std::vector<SearchEntry> with = find(query);
        ASSERT_FALSE(with.empty()) << query;
        EXPECT_EQ(with.front().label, "Keyboard shortcuts") << query;
    }
}

TEST(SettingsSearch, TheIndexKeepsItsOrderAndPagesAndFindsEachEntryByItsLabel) {
    const std::span<const SearchEntry> all = index();
    ASSERT_EQ(all.size(), 34u);
    EXPECT_EQ(all.front().label, "What this scene shows");
    EXPECT_EQ(all.back().label, "Backups and snapshots");
    // The phone remote under Shortcuts; the interface switches where they
    // are, on General under Comfort.
    const SearchEntry phone = find("phone").front();
    EXPECT_EQ(phone.page, SettingsPage::Shortcuts);
    EXPECT_EQ(phone.section, "Remote");
    const SearchEntry advanced = find("advanced controls").front();
    EXPECT_EQ(advanced.page, SettingsPage::Help);
    EXPECT_EQ(advanced.section, "Comfort");
    for (const SearchEntry& e : all) {
        EXPECT_NE(e.page, SettingsPage::QuickStart) << e.label;
        // Every entry can be found by its own label.
        bool found = false;
        for (const SearchEntry& hit : find(e.label))
            found = found || hit == e;
        EXPECT_TRUE(found) << e.label;
    }
}

} // namespace settings_search_tests
} // namespace zevo::settings_search

namespace zevo::settings {
namespace settings_category_tests {

TEST(SettingsCategories, EachPageShowsItsCategoryAndEachCategoryStoresItsFirstPage) {
    using C = SettingsCategory;
    using P = SettingsPage;
    const struct {
        P page;
        C shown;
    } pages[] = {
        {P::QuickStart, C::General},    {P::Scene, C::Scene},     {P::Break, C::Break},
        {P::LowerThird, C::NameCards},  {P::Presets, C::General}, {P::Shortcuts, C::Shortcuts},
        {P::RemoteControl, C::General}, {P::Help, C::General},    {P::Setup, C::CameraSound},
    };
    for (const auto& c : pages)
        EXPECT_EQ(category_of(c.page), c.shown) << static_cast<int>(c.page);

    const struct {
        C category;
        P stored;
        bool expert_only;
        std::string_view name;
    } categories[] = {
        {C::Scene, P::Scene, false, "Scene"},
        {C::Break, P::Break, true, "Break"},
        {C::NameCards, P::LowerThird, true, "Name cards"},
        {C::CameraSound, P::Setup, true, "Camera & sound"},
        {C::Shortcuts, P::Shortcuts, true, "Shortcuts"},
        {C::General, P::Help, false, "General"},
    };
    for (const auto& c : categories) {
        EXPECT_EQ(first_page_of(c.category), c.stored) << c.name;
        EXPECT_EQ(category_of(first_page_of(c.category)), c.category) << c.name;
        EXPECT_EQ(is_expert_only(c.category), c.expert_only) << c.name;
        EXPECT_EQ(category_name(c.category), c.name);
    }
    EXPECT_EQ(page_name(P::LowerThird), "Name cards");
    EXPECT_EQ(page_name(P::RemoteControl), "Remote Control");
}

} // namespace settings_category_tests
} // namespace zevo::settings
