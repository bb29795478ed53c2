// The name-card tab on an application object: the list's actions, the
// sequence row, showing and hiding, and one undo step per edited frame.
#include "zevo-app/scenes/lower_thirds_tab.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zevo::lower_thirds_tab {
namespace name_cards_tests {

using namespace std::chrono_literals;

// Draws the name-card tab into a headless harness and presses it as a user would, then checks the
// widget tree, the application's config and status, and the saved file. A test fills `config`
// first, calls `start()` to build the application from it, and draws frames before looking
// anything up, because lookups read the tree of drawn frames. Clicks go through the harness and
// are followed by a frame, so their effect is in place when the checks run. Time for the
// application is the `clock` member, which moves only when a test adds to it; the sequence test
// alone waits in real time for the render thread.
class NameCardsTab : public testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config.profiles = {Profile::make("Morning")};
    }

    // The clock is swapped in before the application is built, and the lambda reads the member
    // through `this`, so a test that adds to `clock` later moves the application's time. Scenes
    // and cards meant to be there from the first frame go into `config` before this call.
    void start() {
        AppParts parts = fake_parts();
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
    }

    // Frames of the tab; measured from the second on.
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            h.frame([this](ui::Ui& ui) { show(*app, ui); });
    }
    // The extra frame lets the tab act on the press and redraw. The return value is the harness's
    // own answer, so wrapping the call in ASSERT_TRUE stops a test whose button was not there.
    bool click(std::string_view label) {
        const bool found = h.click(label);
        frames(1);
        return found;
    }

    // The reference points into the `cards` vector, so the next `add` may move the entry and leave
    // it dangling. Tests that make several cards copy the id instead of keeping the reference.
    NamedLowerThird& add(std::string name, AutoTrigger trigger = auto_trigger::Manual{}) {
        const std::uint64_t id = config.lower_thirds.add(LowerThird{}, name);
        NamedLowerThird& entry = config.lower_thirds.cards.back();
        EXPECT_EQ(entry.id, id);
        entry.auto_trigger = std::move(trigger);
        return entry;
    }

    const ui::TreeNode* node(std::string_view label, ui::WidgetRole role) const {
        return h.find(label, role);
    }
    // A missing button records a failure here and then counts as disabled, so an EXPECT_FALSE on a
    // mistyped label still fails the test instead of passing by accident.
    bool enabled(std::string_view label) const {
        const ui::TreeNode* found = node(label, ui::WidgetRole::Button);
        EXPECT_NE(found, nullptr) << label;
        return found && found->info->enabled;
    }
    // Searches by the text a field holds, not by its label, and returns the first match. Two
    // fields with equal text can't be told apart this way.
    const ui::TreeNode* field_showing(std::string_view text) const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::TextField && n.info->value == text)
                return &n;
        return nullptr;
    }
    // The rows' switches, in list order.
    std::vector<const ui::TreeNode*> switches() const {
        // An empty label is what sets the row switches apart from other check boxes in the tab.
        // The pointers belong to the current tree, so tests call this again after drawing.
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::CheckBox && n.info->label.empty())
                found.push_back(&n);
        return found;
    }
    const std::vector<NamedLowerThird>& cards() const { return app->config().lower_thirds.cards; }
    std::optional<std::uint64_t> scene_card(std::size_t scene = 0) const {
        return app->config().profiles[scene].lower_third_id;
    }

    ui::testing::Harness h{{900, 1800}};
    // Declared before `app` and therefore destroyed after it, which keeps the clock lambda's
    // target alive for as long as the application exists.
    App::Clock::time_point clock{};
    std::unique_ptr<App> app;
};

TEST_F(NameCardsTab, AnEmptyLibraryShowsHowToStart) {
    start();
    frames();
    EXPECT_NE(h.find("Your name cards"), nullptr);
    EXPECT_NE(h.find("None yet. Press New to make one."), nullptr);
    EXPECT_FALSE(enabled("Run the sequence"));
    EXPECT_FALSE(enabled("Stop"));
    EXPECT_NE(h.find("None are in the sequence yet."), nullptr);
    EXPECT_NE(h.find("Select one above to edit it."), nullptr);
}

// The first press finds the scene without a card and links the new one to it. The second press
// finds that link and leaves it, so only the selection moves on to the second card.
TEST_F(NameCardsTab, NewMakesTheScenesCardOnlyWhenItHasNone) {
    start();
    frames();
    ASSERT_TRUE(click("New"));
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0].name, "Name card");
    EXPECT_EQ(app->selected_lower_third(), cards()[0].id);
    EXPECT_EQ(scene_card(), cards()[0].id);
    frames(1);
    EXPECT_NE(field_showing("Your Name"), nullptr);
    EXPECT_NE(field_showing("What you do"), nullptr);
    EXPECT_NE(field_showing("Name card"), nullptr);
    // No save is asked for anywhere in the test: the frame after the edit has already written the
    // library to the file.
    EXPECT_EQ(on_disk().lower_thirds, app->config().lower_thirds);

    ASSERT_TRUE(click("New"));
    ASSERT_EQ(cards().size(), 2u);
    EXPECT_EQ(cards()[1].name, "Name card 2");
    EXPECT_EQ(app->selected_lower_third(), cards()[1].id);
    EXPECT_EQ(scene_card(), cards()[0].id);
}

// The look is copied whole, but the trigger is not: the original is in the sequence and the copy
// starts out manual, so copying a card does not lengthen a running order.
TEST_F(NameCardsTab, CopyMakesAManualVariantAndSelectsIt) {
    NamedLowerThird& jane = add("Jane", auto_trigger::InSequence{800});
    jane.card.title = "Jane Doe";
    jane.card.anchor = Anchor::TopRight;
    start();
    frames();
    ASSERT_TRUE(click("Copy"));
    ASSERT_EQ(cards().size(), 2u);
    EXPECT_EQ(cards()[1].name, "Jane 2");
    EXPECT_EQ(cards()[1].card, cards()[0].card);
    EXPECT_EQ(cards()[1].auto_trigger, AutoTrigger(auto_trigger::Manual{}));
    EXPECT_EQ(app->selected_lower_third(), cards()[1].id);
}

TEST_F(NameCardsTab, DeleteEmptiesEveryScene) {
    // Only the id is kept, since adding the guest on the next line may move the host's entry.
    const std::uint64_t id = add("Host").id;
    const std::uint64_t other = add("Guest").id;
    config.profiles = {Profile::make("A"), Profile::make("B"), Profile::make("C"), Profile::make("D")};
    for (std::size_t i = 0; i < 3; ++i)
        config.profiles[i].lower_third_id = id;
    config.profiles[3].lower_third_id = other;
    start();
    app->set_selected_lower_third(id);
    frames();
    // Taken after the selection and the first frames, so the comparison at the end covers the
    // whole config with just the deletion and its undo in between.
    const AppConfig before = app->config();
    // The first row's Delete: the rows are in library order.
    const ui::TreeNode* first = nullptr;
    // Both rows have a button labelled Delete, so a click by label would not say which one is
    // meant. The `!first` test keeps the earliest match while the loop runs to its end.
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == ui::WidgetRole::Button && n.info->label == "Delete" && !first)
            first = &n;
    ASSERT_NE(first, nullptr);
    h.click_at(first->rect.center());
    frames(1);
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0].id, other);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(scene_card(i), std::nullopt) << i;
    EXPECT_EQ(scene_card(3), other);
    // The deleted card was the selected one, so the selection must go with it or the editor would
    // point at an id that no longer exists.
    EXPECT_EQ(app->selected_lower_third(), std::nullopt);
    EXPECT_NE(h.find("Select one above to edit it."), nullptr);
    EXPECT_EQ(on_disk().lower_thirds, app->config().lower_thirds);

    // Nothing asked before it: one undo brings the card back everywhere.
    app->undo();
    EXPECT_EQ(app->config(), before);
}

// Pressing the switch that is already on must neither unlink the card nor record a step. The undo
// between the two clicks proves the second part: had the press been recorded, there would be
// something to take back.
TEST_F(NameCardsTab, TheScenesOwnSwitchStaysOnAndAnotherRowsMovesTheScene) {
    const std::uint64_t first = add("Host").id;
    const std::uint64_t second = add("Guest").id;
    config.profiles[0].lower_third_id = first;
    start();
    frames();
    auto rows = switches();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->info->checked, true);
    EXPECT_EQ(rows[1]->info->checked, false);
    h.click_at(rows[0]->rect.center());
    frames(1);
    EXPECT_EQ(scene_card(), first);
    EXPECT_EQ(switches()[0]->info->checked, true);
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");

    // The switches are fetched anew because frames were drawn since `rows` was filled.
    h.click_at(switches()[1]->rect.center());
    frames(1);
    EXPECT_EQ(scene_card(), second);
    EXPECT_EQ(on_disk().profiles[0].lower_third_id, second);
}

TEST_F(NameCardsTab, ACardThatCannotShowDisablesShowAndPlayAndSaysWhy) {
    const std::string note = "Add some text below, or tick “Use this one”, before it will show anything.";
    // Blank text is tried as spaces in the title and as a tab in the subtitle, both with the card
    // enabled; the last case has real text but is switched off. Each must block the buttons by
    // itself.
    const struct {
        std::string title, subtitle;
        bool enabled;
    } cases[] = {
        {"  ", "", true},
        {"", "\t", true},
        {"Jane", "Host", false},
    };
    NamedLowerThird& card = add("Jane");
    // Long enough to be still on screen when Hide is pressed.
    card.card.hold_ms = 20000;
    start();
    for (const auto& c : cases) {
        AppConfig& settings = app->config_mut();
        settings.lower_thirds.cards[0].card.title = c.title;
        settings.lower_thirds.cards[0].card.subtitle = c.subtitle;
        settings.lower_thirds.cards[0].card.enabled = c.enabled;
        app->set_selected_lower_third(card.id);
        frames();
        EXPECT_FALSE(enabled("Show it now")) << c.title;
        EXPECT_FALSE(enabled("Play")) << c.title;
        EXPECT_NE(h.find(note), nullptr) << c.title;
    }
    // The loop leaves the last case in place, “Jane” and “Host” with the card off, so this one
    // change is all that is needed to make it showable.
    app->config_mut().lower_thirds.cards[0].card.enabled = true;
    frames();
    EXPECT_TRUE(enabled("Show it now"));
    EXPECT_TRUE(enabled("Play"));
    EXPECT_EQ(h.find(note), nullptr);
    EXPECT_FALSE(enabled("Hide"));
    ASSERT_TRUE(click("Show it now"));
    EXPECT_EQ(app->status(), "Name card: “Jane”.");
    frames(1);
    EXPECT_TRUE(enabled("Hide"));
    ASSERT_TRUE(click("Hide"));
    EXPECT_FALSE(app->publisher().lower_third_showing());
    EXPECT_EQ(app->status(), "Name card hidden.");
}

// Three typed pieces, 250 ms apart on the fake clock, span 750 ms and still form one step. Both
// undo and redo also drop the selection, which is why the test selects the card again before the
// redo.
TEST_F(NameCardsTab, TypingANameIsOneUndoStepAndIdleFramesTakeNone) {
    const std::uint64_t id = add("Jane").id;
    start();
    app->set_selected_lower_third(id);
    // Idle frames with the editor open must not count as edits; the undo that follows would
    // otherwise find a step.
    frames(4);
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
    EXPECT_EQ(app->selected_lower_third(), id) << "nothing was restored";

    const ui::TreeNode* field = field_showing("Jane");
    ASSERT_NE(field, nullptr);
    h.click_at(field->rect.center());
    frames(1);
    for (const char* typed : {" D", "o", "e"}) {
        clock += 250ms;
        h.type(typed);
        frames(1);
    }
    EXPECT_EQ(cards()[0].name, "Jane Doe");
    EXPECT_EQ(on_disk().lower_thirds.cards[0].name, "Jane Doe");

    app->undo();
    EXPECT_EQ(cards()[0].name, "Jane");
    EXPECT_EQ(app->selected_lower_third(), std::nullopt);
    frames();
    EXPECT_NE(h.find("Select one above to edit it."), nullptr);
    app->set_selected_lower_third(id);
    app->redo();
    EXPECT_EQ(cards()[0].name, "Jane Doe");
    EXPECT_EQ(app->selected_lower_third(), std::nullopt);
    // The first undo takes back the whole name and the second finds nothing, so the typing left no
    // smaller steps behind.
    app->undo();
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.");
}

// Of the three cards, “Guest” keeps the default manual trigger, so the row and the status both
// count two.
TEST_F(NameCardsTab, TheSequenceRowCountsItsCardsAndAsksTheRenderThread) {
    add("Host", auto_trigger::InSequence{});
    add("Guest");
    add("Close", auto_trigger::InSequence{100});
    start();
    frames();
    EXPECT_NE(h.find("2, in the sequence, in the order listed above."), nullptr);
    EXPECT_TRUE(enabled("Run the sequence"));
    EXPECT_FALSE(enabled("Stop"));
    PublisherShared& shared = *app->publisher().shared();
    ASSERT_TRUE(click("Run the sequence"));
    EXPECT_EQ(app->status(), "Running 2 in order.");

    // The render thread takes the word on a tick of its own and reports the
    // sequence running a moment after it took it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!shared.sequence_running.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The wait ends either on the flag or on the deadline, and this check tells the two apart
    // before the buttons are looked at.
    ASSERT_TRUE(shared.sequence_running.load());
    // The buttons follow the flag only when drawn again, so frames come after the wait and before
    // the checks.
    frames();
    EXPECT_FALSE(enabled("Run the sequence"));
    EXPECT_TRUE(enabled("Stop"));
    ASSERT_TRUE(click("Stop"));
    EXPECT_EQ(app->status(), "Sequence stopped.");
    // The render thread takes the word on a tick of its own and reports the
    // sequence ended a moment after it took it.
    const auto stopped_by = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (shared.sequence_running.load() && std::chrono::steady_clock::now() < stopped_by)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(shared.sequence_running.load());
}

TEST_F(NameCardsTab, TheShowItNowTipNamesTheCurrentKey) {
    const std::uint64_t id = add("Jane").id;
    config.hotkeys.lower_third = Hotkey{true, false, true, 'J'};
    start();
    app->set_selected_lower_third(id);
    frames();
    const ui::TreeNode* show_now = node("Show it now", ui::WidgetRole::Button);
    ASSERT_NE(show_now, nullptr);
    // The order matters: the pointer moves, a frame registers the hover, the time advances by the
    // style's own delay, and the next frame draws the tip.
    h.move_to(show_now->rect.center());
    frames(1);
    h.advance(h.ctx().style().tooltip_delay);
    frames(1);
    // The first and third flags give Ctrl and Shift and the second stays off, which ties the tip's
    // text below to the key set in the config.
    EXPECT_EQ(Hotkey({true, false, true, 'J'}).label(), "Ctrl+Shift+J");
    EXPECT_NE(h.find("This scene's own is also on Ctrl+Shift+J and the phone remote"), nullptr);
    EXPECT_EQ(switch_tip("Morning"), "Fire this one from “Morning”");
}

} // namespace name_cards_tests
} // namespace zevo::lower_thirds_tab
