// Time zones: a zone's label with its offset, the lines a search gives, the
// drop-down's picks and its closed text.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/timezone_picker.hpp"
#include "zevo-app/ui2/ui_fields.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/overlay/clock.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zevo::timezone_picker {
namespace timezone_picker_tests {

using Kind = ListLine::Kind;
using ui::WidgetRole;
using ui::testing::Harness;

// ---- Labels ------------------------------------------------------------------

TEST(Ui2TimeZoneLabel, TheNameAndItsOffsetOrTheNameAlone) {
    struct Case {
        const char* zone;
        const char* label;
    };
    // None of the offset zones in this table keeps daylight saving time, so the expected labels
    // hold on any date. They cover half-hour and quarter-hour offsets, a negative one and zero.
    // The sign in "Etc/GMT+10" runs the other way round by convention, so that zone lies ten hours
    // behind UTC. A name that is no zone comes back bare, and an empty one stays empty.
    for (const Case& c : {
             Case{"Asia/Kolkata", "Asia/Kolkata  (UTC+05:30)"},
             Case{"America/Bogota", "America/Bogota  (UTC-05:00)"},
             Case{"UTC", "UTC  (UTC+00:00)"},
             Case{"Asia/Kathmandu", "Asia/Kathmandu  (UTC+05:45)"},
             Case{"Etc/GMT+10", "Etc/GMT+10  (UTC-10:00)"},
             Case{"Mars/Olympus_Mons", "Mars/Olympus_Mons"},
             Case{"", ""},
         }) {
        EXPECT_EQ(ui2_widgets::time_zone_label(c.zone), c.label) << c.zone;
        // The second call must agree with the first, so the label may not depend on whether the
        // zone was asked for before.
        EXPECT_EQ(ui2_widgets::time_zone_label(c.zone), c.label) << c.zone << ", asked again";
    }
}

// ---- What a search lists -----------------------------------------------------

std::vector<std::string> zones_of(const std::vector<ListLine>& lines) {
    // Keeps the order of the lines and drops every kind but Zone, so a test can compare zone names
    // without the local-time, hint or pointer lines getting in the way.
    std::vector<std::string> zones;
    for (const ListLine& line : lines)
        if (line.kind == Kind::Zone)
            zones.push_back(line.zone);
    return zones;
}

TEST(Ui2TimeZoneList, ABlankSearchOffersLocalTimeTheCommonZonesAndTheHint) {
    const std::vector<std::string> common(COMMON_ZONES.begin(), COMMON_ZONES.end());
    for (const char* search : {"", "   ", " \t"}) {
        const std::vector<ListLine> lines = list_lines(search, clock::time_zone_names());
        // With local time first and the hint last, 21 lines leave 19 between them. The size is
        // asserted, not just expected, because front() and back() below need a list that isn't
        // empty.
        ASSERT_EQ(lines.size(), 21u) << "'" << search << "'";
        EXPECT_EQ(lines.front().kind, Kind::SystemLocal);
        EXPECT_EQ(zones_of(lines), common);
        EXPECT_EQ(lines.back().kind, Kind::Hint);
    }
    // Pins both ends of the table, since the comparison above takes its expected order from the
    // same table and would follow any reordering.
    EXPECT_EQ(COMMON_ZONES.front(), "UTC");
    EXPECT_EQ(COMMON_ZONES.back(), "Pacific/Auckland");
}

TEST(Ui2TimeZoneList, TheSearchIgnoresCaseAndTakesSpacesAsUnderscores) {
    for (const char* search : {"york", "new york", "NEW_YORK", "  New York  ", "New_york"}) {
        const std::vector<std::string> found = zones_of(list_lines(search, clock::time_zone_names()));
        EXPECT_NE(std::ranges::find(found, "America/New_York"), found.end()) << "'" << search << "'";
        // Rejects stray matches. This loop would pass on an empty list, which is why the find
        // above has to succeed as well.
        for (const std::string& zone : found)
            EXPECT_NE(zone.find("York"), std::string::npos) << zone;
    }
}

TEST(Ui2TimeZoneList, SixtyMatchesAtMostThenAPointer) {
    const std::vector<ListLine> many = list_lines("a", clock::time_zone_names());
    // The extra line is the pointer: 60 zones and one More line make 61. The next check writes out
    // 60, so a changed MAX_MATCHES shows up here.
    ASSERT_EQ(many.size(), MAX_MATCHES + 1);
    EXPECT_EQ(zones_of(many).size(), 60u);
    EXPECT_EQ(many.back().kind, Kind::More);

    // Exactly sixty is no more than fits; the order is the list's.
    std::vector<std::string> sixty;
    // Counting from 100 gives "Zone/100" to "Zone/159", all three digits long, so alphabetical and
    // numeric order are the same.
    for (int i = 0; i < 60; ++i)
        sixty.push_back("Zone/" + std::to_string(100 + i));
    EXPECT_EQ(zones_of(list_lines("zone", sixty)), sixty);
    EXPECT_EQ(list_lines("zone", sixty).back().kind, Kind::Zone);
    // The 61st match tips the list over the limit, and its last line turns from a zone into the
    // pointer.
    sixty.push_back("Zone/extra");
    EXPECT_EQ(list_lines("zone", sixty).back().kind, Kind::More);
}

TEST(Ui2TimeZoneList, NothingFoundSaysSo) {
    // Compares the whole list: the notice stands alone, with no local-time entry or hint beside
    // it.
    EXPECT_EQ(list_lines("atlantis", clock::time_zone_names()), std::vector<ListLine>{{Kind::Nothing}});
}

// ---- The popup and the combo -----------------------------------------------

struct ComboPage {
    Harness h{{640, 720}};
    std::optional<std::string> zone;
    // Counts the frames in which the combo returned true, whether or not the zone ended up
    // different.
    int changes = 0;

    void run() {
        // The closure captures this, and later frames draw the page through it again, so a test
        // can set zone between frames and see the result. The page must therefore stay where it is
        // in memory once run() has been called.
        h.frame([this](ui::Ui& ui) {
            if (ui_fields::timezone_combo(ui, zone, 300))
                ++changes;
        });
        h.frame();
    }
    // Gives the first combo box in the tree, or null. Tests look it up anew after each frame
    // instead of holding on to the pointer.
    const ui::TreeNode* combo() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::ComboBox)
                return &n;
        return nullptr;
    }
    const ui::TreeNode* row(std::string_view label) const { return h.find(label, WidgetRole::Selectable); }
    // Labels in tree order. Hints and notices are not Selectable and so are left out, and an empty
    // result is also how the tests recognise a closed list.
    std::vector<std::string> rows() const {
        std::vector<std::string> shown;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Selectable)
                shown.push_back(n.info->label);
        return shown;
    }
    void open() {
        // Needs a page already drawn by run(), because the click aims at the combo's rectangle in
        // the tree.
        h.click_at(combo()->rect.center());
        h.frame();
    }
    void search(const std::string& text) {
        const ui::TreeNode* field = nullptr;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::TextField)
                field = &n;
        // A failed assertion here leaves only this helper and the calling test runs on, so a later
        // failure may just be a consequence of this one.
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->path.value_or("").ends_with("tz_query"), true) << field->path.value_or("");
        h.click_at(field->rect.center());
        h.frame();
        h.type(text);
        h.frame();
        h.frame();
    }
};

TEST(Ui2TimeZoneCombo, ClosedItShowsTheZoneOrLocalTime) {
    ComboPage p;
    p.run();
    ASSERT_NE(p.combo(), nullptr);
    EXPECT_EQ(p.combo()->info->value, "(system local)");
    EXPECT_EQ(p.combo()->rect.width(), 300);
    EXPECT_TRUE(p.rows().empty()) << "closed at first";
    p.zone = "Europe/Paris";
    // The zone was set from outside, without a pick, and the closed text has to follow it on the
    // next frame.
    p.h.frame();
    EXPECT_EQ(p.combo()->info->value, "Europe/Paris") << "the name alone, without its offset";
}

TEST(Ui2TimeZoneCombo, OpenWithNoZoneLocalTimeIsChosen) {
    ComboPage p;
    p.run();
    p.open();
    const std::vector<std::string> rows = p.rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "(system local)");
    EXPECT_EQ(p.row("(system local)")->info->selected, true);
    EXPECT_EQ(p.row(ui2_widgets::time_zone_label("UTC"))->info->selected, false);
    // London's offset changes with the season, so the row is looked up through time_zone_label and
    // not by a fixed text.
    EXPECT_EQ(p.row(ui2_widgets::time_zone_label("Europe/London"))->info->selected, false);
    // Opening the list must not count as a pick.
    EXPECT_EQ(p.changes, 0);
}

TEST(Ui2TimeZoneCombo, ASearchedPickSetsTheZoneAndCloses) {
    ComboPage p;
    p.run();
    p.open();
    p.search("tokyo");
    // The single row also shows that a search hides the "(system local)" entry.
    EXPECT_EQ(p.rows(), std::vector<std::string>{ui2_widgets::time_zone_label("Asia/Tokyo")});
    ASSERT_TRUE(p.h.click(ui2_widgets::time_zone_label("Asia/Tokyo")));
    EXPECT_EQ(p.zone, "Asia/Tokyo");
    EXPECT_EQ(p.changes, 1);
    p.h.frame();
    EXPECT_FALSE(ui::any_popup_open(p.h.ctx())) << "a pick closes the list";
    EXPECT_TRUE(p.rows().empty());
    EXPECT_EQ(p.combo()->info->value, "Asia/Tokyo");

    // Reopened, the search is still there.
    p.open();
    // Had the search been cleared, the list would begin with "(system local)" again.
    EXPECT_EQ(p.rows(), std::vector<std::string>{ui2_widgets::time_zone_label("Asia/Tokyo")});
    EXPECT_EQ(p.row(ui2_widgets::time_zone_label("Asia/Tokyo"))->info->selected, true);
}

TEST(Ui2TimeZoneCombo, TheOpenedListTakesWhatIsTypedIntoItsSearch) {
    ComboPage p;
    p.run();
    p.open();
    p.h.type("Kolk");
    p.h.frame();
    p.h.frame();
    EXPECT_EQ(p.rows(), std::vector<std::string>{ui2_widgets::time_zone_label("Asia/Kolkata")})
        << "typed at once, with no click into the search";

    // A click into the search keeps the keys there and the text typed so far.
    p.search("ata");
    // "Kolk" and "ata" have to join into "Kolkata". If the click had dropped the first part, "ata"
    // alone would also find zones such as America/Matamoros.
    EXPECT_EQ(p.rows(), std::vector<std::string>{ui2_widgets::time_zone_label("Asia/Kolkata")});
    ASSERT_TRUE(p.h.click(ui2_widgets::time_zone_label("Asia/Kolkata")));
    EXPECT_EQ(p.zone, "Asia/Kolkata");

    // Opened again, the search has the keys again, its text selected so
    // that a new search replaces it.
    p.h.frame();
    p.open();
    // Typing replaces the selected text. Appended to the old search it would read "KolkataTokyo"
    // and match nothing.
    p.h.type("Tokyo");
    p.h.frame();
    p.h.frame();
    EXPECT_EQ(p.rows(), std::vector<std::string>{ui2_widgets::time_zone_label("Asia/Tokyo")});
}

TEST(Ui2TimeZoneCombo, PickingTheChosenEntryStillReportsAChange) {
    struct Case {
        std::optional<std::string> zone;
        std::string row;
    };
    for (const Case& c : {Case{std::nullopt, "(system local)"},
                          Case{"Europe/Paris", ui2_widgets::time_zone_label("Europe/Paris")}}) {
        // A fresh page for each case, so the change count starts at 0 and no search is carried
        // over.
        ComboPage p;
        p.zone = c.zone;
        p.run();
        p.open();
        ASSERT_TRUE(p.h.click(c.row)) << c.row;
        EXPECT_EQ(p.zone, c.zone);
        // A true result means that an entry was picked, not that the value differs. Callers must
        // not read it as a difference.
        EXPECT_EQ(p.changes, 1) << c.row;
    }
    // And "(system local)" clears a zone.
    ComboPage p;
    p.zone = "Asia/Dubai";
    p.run();
    p.open();
    ASSERT_TRUE(p.h.click("(system local)"));
    EXPECT_EQ(p.zone, std::nullopt);
    EXPECT_EQ(p.changes, 1);
}

TEST(Ui2TimeZoneCombo, HintsAndNoticesInTheReadableColour) {
    struct Case {
        const char* search;
        const char* notice;
    };
    for (const Case& c :
         {Case{"", "Type to search all zones\u2026"}, Case{"a", "\u2026more matches, keep typing"},
          Case{"atlantis", "No zone matches."}}) {
        ComboPage p;
        p.run();
        p.open();
        // The hint belongs to the blank search, so that case types nothing.
        if (*c.search)
            p.search(c.search);
        const ui::PaintCall* text = ui5::testing::text_call(p.h.paint(), c.notice);
        // Wrapped in a string_view because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string_view(c.search) == "a") {
            // Sixty rows stand before it: scroll to the end of the list.
            p.h.move_to(p.combo()->rect.center() + ui::Vec2{0, 150});
            // Stops at the first frame that paints the notice. The limit of 40 steps ends the loop
            // if it never appears, and the assertion below then reports it. The text call is
            // fetched again after each frame because the paint list is new.
            for (int i = 0; i < 40 && !text; ++i) {
                p.h.scroll({0, -5});
                p.h.frame();
                text = ui5::testing::text_call(p.h.paint(), c.notice);
            }
        }
        ASSERT_NE(text, nullptr) << c.notice;
        EXPECT_EQ(text->fill, contrast::readable_text_colour(p.h.ctx().style())) << c.notice;
        if (std::string_view(c.search) == "atlantis")
            EXPECT_TRUE(p.rows().empty());
    }
}

} // namespace timezone_picker_tests
} // namespace zevo::timezone_picker
