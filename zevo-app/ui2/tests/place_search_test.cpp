// The weather layer's place search: how many places each form lists, a pick
// filling the layer, what starts a search and what it is given, the busy
// row, the field's widths, a search whose thread cannot start, and what each
// poll of a search leaves.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/place_search.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/config/layer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace place_search_tests {

using ui::Key;
using ui::WidgetRole;
using ui::testing::Harness;
using weather::Place;

// Empty regions and countries are spread over the five so that each way of joining a label occurs.
// Five places are also more than the three that the compact form lists.
const std::vector<Place> five_places = {{"Oslo", "Oslo County", "Norway", 59.91, 10.75},
                                        {"Osaka", "", "Japan", 34.69, 135.50},
                                        {"Osorno", "Los Lagos", "", -40.57, -73.13},
                                        {"Oshawa", "Ontario", "Canada", 43.90, -78.85},
                                        {"Osijek", "", "", 45.55, 18.69}};
// Same order as five_places, so index i in one belongs to index i in the other. An empty part
// drops out together with its comma: Osaka has no region and becomes "Osaka, Japan", while Osijek
// has neither part and is the bare name.
const std::vector<std::string> five_labels = {"Oslo, Oslo County, Norway", "Osaka, Japan",
                                              "Osorno, Los Lagos", "Oshawa, Ontario, Canada", "Osijek"};

// A search answered before it is asked: the places in its slot, no thread.
weather::PlaceSearch answered(Result<std::vector<Place>> answer) {
    weather::PlaceSearch search;
    // The returned search ends up as the sole owner of this slot, which a poll would take for a
    // sender that has gone. Because the answer is set before the search is handed out, the poll
    // still counts it as places.
    search.slot = std::make_shared<Locked<std::optional<Result<std::vector<Place>>>>>();
    search.slot->set(std::move(answer));
    return search;
}

// A place search in a panel `width` points wide, over a starter that records
// the queries and answers with five places.
struct Page {
    Harness h;
    PlaceSearchState state;
    TemperatureLayer layer;
    bool expanded = false;
    bool inspector = false;
    float width = 400;
    int picks = 0;
    std::vector<std::string> queries;
    // The starter holds a pointer to this Page, so a Page has to stay where it was built. A copy
    // would go on writing to the queries of the original.
    PlaceSearchStarter start = [this](std::string query) {
        queries.push_back(query);
        return answered(five_places);
    };

    // Tests fill state, expanded, inspector, width and start before this call. The body reads them
    // through the captured pointer, so later changes to them show in the frames that a click or a
    // key runs.
    void run() {
        h.frame([this](ui::Ui& ui) {
            ui5::MarkerScope floating(palette::FLOATING_PANEL, inspector);
            ui.child_at(ui::Rect::from_min_size(ui.cursor(), {width, 400}), ui::Layout::top_down(),
                        [&](ui::Ui& room) {
                            // Counts the frames in which the search reports a pick, not the
                            // clicks. A pick reported again in the following frame would raise the
                            // count to 2.
                            if (place_search(room, state, layer, expanded, start))
                                ++picks;
                        });
        });
        // A frame without a body draws the last one again, so the tests look at a layout that has
        // settled.
        h.frame();
    }
    // Takes the first text field in tree order, or null when none was drawn. Tests ask again after
    // new frames instead of keeping the pointer.
    const ui::TreeNode* field() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::TextField)
                return &n;
        return nullptr;
    }
    // Finds the button in both of its states: the busy test reads enabled as false through it.
    const ui::TreeNode* search_button() const { return h.find("Search", WidgetRole::Button); }
    // Collects labels in tree order, so a comparison with a list of labels checks the order as
    // well as the selection.
    std::vector<std::string> places_shown() const {
        std::vector<std::string> shown;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Selectable)
                shown.push_back(n.info->label);
        return shown;
    }
    // The click gives the field the focus that Enter needs, and the frame between them lets the
    // focus take hold. The field is dereferenced unchecked, so run() has to come first.
    void enter_in_field() {
        h.click_at(field()->rect.center());
        h.frame();
        h.tap(Key::Enter);
        h.frame();
    }
};

TEST(Ui2PlaceSearch, FivePlacesShowThreeCompactAndAllExpanded) {
    for (const bool expanded : {false, true}) {
        Page p;
        p.expanded = expanded;
        // The places go straight into the state, with no search behind them, so the listing is
        // tested apart from queries and polls.
        p.state.results = five_places;
        p.run();
        // The compact form shows a prefix of the results: 3 of the 5 labels, in unchanged order,
        // against all 5 when expanded.
        const std::vector<std::string> expected(five_labels.begin(),
                                                five_labels.begin() + (expanded ? 5 : 3));
        EXPECT_EQ(p.places_shown(), expected) << "expanded " << expanded;
        EXPECT_EQ(p.h.find("Find place:", WidgetRole::Label) != nullptr, expanded) << "the label with it";
        const ui::TreeNode* place = p.h.find("Osaka, Japan", WidgetRole::Selectable);
        ASSERT_NE(place, nullptr);
        EXPECT_EQ(place->info->selected, false) << "never shown as chosen";
    }
}

TEST(Ui2PlaceSearch, APickFillsTheLayerAndEmptiesTheList) {
    Page p;
    p.state.results = five_places;
    p.state.query = "Os";
    p.run();
    // The third place is the last one the compact form lists. Both of its coordinates are negative
    // and differ, so a lost sign or a swap of latitude and longitude would show below.
    ASSERT_TRUE(p.h.click("Osorno, Los Lagos"));
    EXPECT_EQ(p.picks, 1);
    EXPECT_EQ(p.layer.latitude, -40.57);
    EXPECT_EQ(p.layer.longitude, -73.13);
    EXPECT_EQ(p.layer.location_label, "Osorno, Los Lagos");
    EXPECT_TRUE(p.state.results.empty());
    EXPECT_EQ(p.state.query, "Os") << "the query stays";
    // The results are already empty in the state here, but the tree still stems from the frames of
    // the click. One more frame is needed before the list can be seen to be gone.
    p.h.frame();
    EXPECT_TRUE(p.places_shown().empty()) << "no places from the next frame on";
    EXPECT_EQ(p.picks, 1);
}

TEST(Ui2PlaceSearch, ABlankQueryStartsNothingAndATrimmedOneIsSearched) {
    struct Case {
        const char* query;
        bool by_enter;
        std::vector<std::string> searched;
    };
    // Blank queries are tried through the button and through Enter, since both have to apply the
    // same trimming. "New York" shows that the space inside a query survives.
    for (const Case& c : {
             Case{"", false, {}},
             Case{"   ", false, {}},
             Case{" \t ", true, {}},
             Case{"  Tokyo ", false, {"Tokyo"}},
             Case{"  Tokyo ", true, {"Tokyo"}},
             Case{"New York", true, {"New York"}},
         }) {
        Page p;
        p.state.query = c.query;
        // A result and a message are put in beforehand, so that a search which clears them can be
        // told from a blank query which leaves them alone.
        p.state.results = {five_places[0]};
        p.state.message = "No matching place found.";
        p.run();
        if (c.by_enter)
            p.enter_in_field();
        else
            ASSERT_TRUE(p.h.click("Search"));
        // The starter gets the trimmed text: "  Tokyo " arrives as "Tokyo", while the state keeps
        // the spaces.
        EXPECT_EQ(p.queries, c.searched) << "'" << c.query << "'";
        EXPECT_EQ(p.state.query, c.query) << "the field keeps what was typed";
        if (c.searched.empty()) {
            EXPECT_EQ(p.state.results.size(), 1u) << "'" << c.query << "' changes nothing";
            EXPECT_EQ(p.state.message, "No matching place found.");
            EXPECT_FALSE(p.state.pending);
        } else {
            EXPECT_TRUE(p.state.results.empty()) << "'" << c.query << "' empties the list";
            EXPECT_FALSE(p.state.message);
            // The answer already lies in the slot, yet drawing more frames does not collect it.
            // The search stays pending until poll_place_search is called.
            EXPECT_TRUE(p.state.pending);
        }
    }
}

TEST(Ui2PlaceSearch, WhileBusyTheButtonWaitsButEnterStartsANewSearch) {
    Page p;
    p.state.query = "Oslo";
    p.run();
    EXPECT_TRUE(p.search_button()->enabled);
    EXPECT_EQ(p.h.find("spinner"), nullptr);

    ASSERT_TRUE(p.h.click("Search"));
    ASSERT_TRUE(p.state.pending);
    // Keeping a share of the first slot holds it in memory. Otherwise the second search could be
    // given a slot at the same address, and the comparison of pointers below would prove nothing.
    const auto first = p.state.pending->slot;
    // The button was drawn before its click was handled, so the busy look needs another frame to
    // appear.
    p.h.frame();
    EXPECT_FALSE(p.search_button()->enabled) << "busy while the search is pending";
    EXPECT_NE(p.h.find("spinner"), nullptr);
    p.h.click("Search");
    p.h.frame();
    EXPECT_EQ(p.queries.size(), 1u) << "a disabled button starts nothing";

    // Enter goes past the disabled button: it starts a search even while one is pending, and the
    // new one takes the place of the old in the state.
    p.enter_in_field();
    EXPECT_EQ(p.queries, (std::vector<std::string>{"Oslo", "Oslo"}));
    ASSERT_TRUE(p.state.pending);
    EXPECT_NE(p.state.pending->slot, first) << "the old search is dropped";

    // This poll collects the second search's five places and ends the busy state. The compact list
    // then shows three of them.
    poll_place_search(p.state);
    p.h.frame();
    EXPECT_TRUE(p.search_button()->enabled);
    EXPECT_EQ(p.h.find("spinner"), nullptr);
    EXPECT_EQ(p.places_shown().size(), 3u);
}

TEST(Ui2PlaceSearch, TheFieldLeavesRoomForTheButton) {
    struct Case {
        bool inspector;
        float room;
        float field;
    };
    // In the inspector the field is 104 narrower than the room: 300 gives 196, 224 gives exactly
    // the lower bound of 120, and 200 would give 96 but is held at 120. Outside it the difference
    // is 76: 300 gives 224, and 150 would give 74 but also stays at 120.
    for (const Case& c : {Case{true, 300, 196}, Case{true, 200, 120}, Case{true, 224, 120},
                          Case{false, 300, 224}, Case{false, 150, 120}}) {
        // The pure rule is checked first and the drawn field after it, so a failure tells whether
        // the rule or its use in the row went wrong.
        EXPECT_EQ(place_field_width(c.room, c.inspector), c.field) << c.inspector << " " << c.room;
        Page p;
        p.inspector = c.inspector;
        p.width = c.room;
        p.run();
        ASSERT_NE(p.field(), nullptr);
        EXPECT_EQ(p.field()->rect.width(), c.field) << "inspector " << c.inspector << ", " << c.room;
    }
}

TEST(Ui2PlaceSearch, ASearchWhoseThreadCannotStartLeavesTheRowIdleWithItsMessage) {
    Page p;
    // This goes through the real spawn_place_search, but with a launcher that drops the work it is
    // handed and returns a jthread that runs nothing. No query leaves the test.
    p.start = [](std::string query) {
        return weather::spawn_place_search(
            std::move(query), {},
            [](std::string, std::function<void(std::stop_token)>) { return std::jthread(); });
    };
    p.state.query = "Oslo";
    p.run();
    ASSERT_TRUE(p.h.click("Search"));
    // The failure travels the same way as an answer: the click leaves a pending search, and the
    // poll moves its error into the message and ends the search.
    poll_place_search(p.state);
    p.h.frame();
    EXPECT_FALSE(p.state.pending);
    EXPECT_TRUE(p.search_button()->enabled);
    EXPECT_EQ(p.h.find("spinner"), nullptr);
    EXPECT_NE(p.h.find("could not start the search"), nullptr);
}

TEST(Ui2PlaceSearch, TheMessageShowsUnderTheRowInTheErrorColour) {
    Harness h;
    PlaceSearchState state{.message = "timed out"};
    TemperatureLayer layer;
    h.frame([&](ui::Ui& ui) {
        // Nothing is clicked here, so the starter is not called and the message shown is the one
        // put into the state.
        place_search(ui, state, layer, false, [](std::string) { return answered(five_places); });
        // A plain error label in the same frame supplies the colour to compare with, so the test
        // names no theme colour of its own.
        ui5::error_label(ui, "an error for comparison");
    });
    h.frame();
    const ui::PaintCall* message = ui5::testing::text_call(h.paint(), "timed out");
    const ui::PaintCall* reference = ui5::testing::text_call(h.paint(), "an error for comparison");
    ASSERT_NE(message, nullptr);
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(message->fill, reference->fill);
    const ui::TreeNode* search = h.find("Search", WidgetRole::Button);
    ASSERT_NE(search, nullptr);
    // Since y grows downwards, the top of the message has to lie at or below the bottom edge of
    // the button.
    EXPECT_GE(message->rect.min.y, search->rect.max.y) << "under the row";
}

} // namespace place_search_tests
} // namespace zevo::ui2_widgets

namespace zevo::ui2_widgets {
namespace place_poll_tests {

using weather::Place;
using Slot = Locked<std::optional<Result<std::vector<Place>>>>;

// What the search's thread would do: nothing yet, an answer, or letting go.
enum class Sender { Silent, Gone };

TEST(Ui2PlacePoll, EachOutcomeLeavesTheStateAsTheRowExpects) {
    const std::vector<Place> earlier = {{"Bergen", "", "Norway", 60.39, 5.32}};
    const std::vector<Place> found = {{"Oslo", "", "Norway", 59.91, 10.75},
                                      {"Osaka", "", "Japan", 34.69, 135.5}};
    struct Case {
        std::string_view what;
        // An empty optional means the slot is left unset. That differs from an empty list, which
        // is a finished search without a match.
        std::optional<Result<std::vector<Place>>> answer;
        Sender sender;
        PlacePoll want;
        bool pending_after;
        std::vector<Place> results;
        std::optional<std::string> message;
    };
    // The rows differ in what they keep. Places replace the list and clear the message, or set one
    // when the list is empty; an error keeps the earlier list and replaces the message; waiting
    // and a lost sender leave both as they were.
    const Case cases[] = {
        {"places", found, Sender::Silent, PlacePoll::Places, false, found, std::nullopt},
        {"no places",
         std::vector<Place>{},
         Sender::Silent,
         PlacePoll::Places,
         false,
         {},
         "No matching place found."},
        {"an error", Result<std::vector<Place>>(std::unexpected("timed out")), Sender::Silent,
         PlacePoll::Failed, false, earlier, "timed out"},
        {"nothing yet", std::nullopt, Sender::Silent, PlacePoll::Waiting, true, earlier, "before"},
        {"sender gone", std::nullopt, Sender::Gone, PlacePoll::SenderGone, false, earlier, "before"},
        // An answer left behind by a thread that then ended still counts.
        {"answer, then gone", found, Sender::Gone, PlacePoll::Places, false, found, std::nullopt},
    };
    for (const Case& c : cases) {
        // The state starts with a result and a message of its own, so that "kept", "replaced" and
        // "cleared" all look different afterwards.
        PlaceSearchState state{.query = "Os", .results = earlier, .message = "before"};
        auto slot = std::make_shared<Slot>();
        if (c.answer)
            slot->set(*c.answer);
        state.pending = weather::PlaceSearch{slot, {}};
        // The local pointer plays the part of the sender. Resetting it leaves the pending search
        // as the only owner, which is how the poll learns that no answer can come any more;
        // otherwise it lives to the end of the pass.
        if (c.sender == Sender::Gone)
            slot.reset();
        EXPECT_EQ(poll_place_search(state), c.want) << c.what;
        EXPECT_EQ(state.pending.has_value(), c.pending_after) << c.what;
        EXPECT_EQ(state.results.size(), c.results.size()) << c.what;
        // A wrong size has already failed above without stopping the test, so the loop runs over
        // the shorter list and reads past neither end.
        for (std::size_t i = 0; i < std::min(state.results.size(), c.results.size()); ++i)
            EXPECT_EQ(state.results[i].name, c.results[i].name) << c.what;
        EXPECT_EQ(state.message, c.message) << c.what;
        EXPECT_EQ(state.query, "Os") << c.what;
    }
    // A fresh state has no pending search, which the poll reports as idle rather than as waiting.
    PlaceSearchState idle;
    EXPECT_EQ(poll_place_search(idle), PlacePoll::Idle);
}

} // namespace place_poll_tests
} // namespace zevo::ui2_widgets
