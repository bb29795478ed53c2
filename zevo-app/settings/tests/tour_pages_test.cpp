// The tour's starting-scene and Starter-or-Expert pages: their cards'
// geometry, and over a real App what a pick makes when the page is left
// and what a click on a mode saves.
#include "zevo-app/settings/wizard/page_mode.hpp"
#include "zevo-app/settings/wizard/page_scene.hpp"

#include "zevo-app/app/editing.hpp"
#include "zevo-app/settings/tests/tour_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zevo::wizard {
namespace tour_pages_tests {

using tour_testing::Tour;

// Returns the rectangles in tree order, which the callers read as card order. Nodes without widget
// info are passed over.
std::vector<ui::Rect> card_rects(const ui::testing::Harness& h, ui::WidgetRole role) {
    std::vector<ui::Rect> rects;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == role)
            rects.push_back(n.rect);
    return rects;
}

TEST(TourScenePage, ThreeCardsARowAtAnyWidthWithTheirPictureAndTextRoom) {
    struct Case {
        float available;
        float width;
        float height;
    };
    // w = floor((available − 32) / 3); height 66 + round(9w / 16): room
    // for two rows of description above the card's edge.
    const Case cases[] = {{528, 165, 66 + 93}, {200, 56, 66 + 32}, {101, 23, 66 + 13}};
    // The 32 taken off is two gaps of 16. For 528: 496 / 3 = 165.3, floored to 165, and 9 * 165 /
    // 16 = 92.8 rounds to 93, giving 159 in height. For 101: 69 / 3 = 23, and 12.9 rounds to 13,
    // giving 79.
    for (const Case& c : cases) {
        EXPECT_EQ(scene_card_width(c.available), c.width) << c.available;
        EXPECT_EQ(scene_card_height(c.width), c.height) << c.available;

        // The harness is as wide as the case's available width, so the drawn cards can be compared
        // with the two size functions directly.
        ui::testing::Harness h{{c.available, 800}};
        for (int i = 0; i < 2; ++i)
            h.frame([](ui::Ui& ui) { scene_page(ui, std::optional<std::uint8_t>{4}); });
        const std::vector<ui::Rect> cards = card_rects(h, ui::WidgetRole::Selectable);
        // Must stop here on a mismatch, because the loop measures every card from cards[0].
        ASSERT_EQ(cards.size(), 6u) << c.available;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_EQ(cards[i].size(), (ui::Vec2{c.width, c.height})) << c.available << " card " << i;
            // Cards fill row by row, so index 4 is column 1, row 1. At 528 it lies 165 + 16 = 181
            // to the right of the first card and 159 + 16 = 175 below it.
            const float column = static_cast<float>(i % 3);
            const float row = static_cast<float>(i / 3);
            EXPECT_FLOAT_EQ(cards[i].min.x - cards[0].min.x, column * (c.width + 16)) << i;
            EXPECT_FLOAT_EQ(cards[i].min.y - cards[0].min.y, row * (c.height + 16)) << i;
        }
    }
}

TEST(TourScenePage, CardsAreNamedByTheirDescriptionAndSayWhichIsPicked) {
    ui::testing::Harness h{{560, 800}};
    for (int i = 0; i < 2; ++i)
        h.frame([](ui::Ui& ui) { scene_page(ui, std::optional<std::uint8_t>{1}); });
    // In card order: a label's index is also the pick value that selects the card, so reordering
    // the cards changes what a stored pick means.
    constexpr std::array<std::string_view, 6> labels = {"Just me",
                                                        "Screen share, with me beside it",
                                                        "Screen share, with a camera bubble",
                                                        "Two people",
                                                        "Panel of four",
                                                        "Slides, with a name card"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const ui::TreeNode* card = h.find(labels[i], ui::WidgetRole::Selectable);
        ASSERT_TRUE(card) << labels[i];
        // Compares every card and not only the picked one, so a second card marked as selected
        // fails too.
        EXPECT_EQ(card->info->selected, i == 1) << labels[i];
    }
    // The names stand on the cards as the new scenes will be called.
    for (const std::string_view name : {"Screen share", "Screen bubble", "Panel", "Slides"})
        EXPECT_TRUE(ui5::testing::text_call(h.paint(), name)) << name;
    // Card 1 is picked in this test, so the hint is shown whether or not there is a pick.
    EXPECT_TRUE(ui5::testing::text_call(h.paint(), "Nothing picked keeps the scenes you have."));
}

TEST(TourModePage, EachPointStartsBelowTheLastOnesWrappedHeightAndTen) {
    const ui::FakeTextMeasurer measurer;
    // 256 wide: points wrap at 196 points, 27 characters of 13 points.
    const std::array<std::string_view, 4> points = {
        "Short", "A point long enough to need a second row", "Also short",
        "This one is long enough to need three rows of text, at the least"};
    // Each top is the previous one plus the previous point's height, at least 17, plus 10: 86, 86
    // + 27 = 113, 113 + 36 = 149, 149 + 27 = 176. The last point's three rows move nothing, as no
    // point follows it.
    const std::vector<float> tops = option_point_tops(points, 256, measurer);
    // One row (13 high) counts as 17; two rows are 26, three 39.
    EXPECT_EQ(tops, (std::vector<float>{86, 86 + 27, 86 + 27 + 36, 86 + 27 + 36 + 27}));
    // Two cards share the width less one gap of 16: (528 − 16) / 2 = 256, and (101 − 16) / 2 =
    // 42.5 is floored to 42.
    EXPECT_EQ(option_card_width(528), 256);
    EXPECT_EQ(option_card_width(101), 42);
}

TEST(TourModePage, CardsStandSideBySideAlways222HighWithTheBadgeOnStarterOnly) {
    ui::testing::Harness h{{528, 800}};
    // The expectation sits inside the frame callback and so runs on both frames: with no click,
    // mode_page reports no choice, even though Expert is already the selected card.
    for (int i = 0; i < 2; ++i)
        h.frame([](ui::Ui& ui) { EXPECT_EQ(mode_page(ui, true), std::nullopt); });
    const ui::TreeNode* starter = h.find("Starter", ui::WidgetRole::RadioButton);
    const ui::TreeNode* expert = h.find("Expert", ui::WidgetRole::RadioButton);
    ASSERT_TRUE(starter && expert);
    EXPECT_EQ(starter->info->selected, false);
    EXPECT_EQ(expert->info->selected, true);
    EXPECT_EQ(starter->rect.size(), (ui::Vec2{256, 222}));
    EXPECT_EQ(expert->rect.size(), (ui::Vec2{256, 222}));
    // 256 + 16 + 256 fills the 528 of the window exactly.
    EXPECT_FLOAT_EQ(expert->rect.min.x - starter->rect.max.x, 16);
    EXPECT_FLOAT_EQ(expert->rect.min.y, starter->rect.min.y);

    int badges = 0;
    for (const ui::PaintCall& c : h.paint().calls())
        if (c.kind == ui::PaintKind::Text && c.text == "Recommended") {
            ++badges;
            // The badge's centre is tested against the Starter card's rectangle, and the count
            // afterwards rules out a second badge on Expert.
            EXPECT_TRUE(starter->rect.contains(c.rect.center()));
        }
    EXPECT_EQ(badges, 1);
    // The selected card's radio mark has its dot.
    const std::vector<ui::PaintCall> dots =
        ui5::testing::calls_in(h.paint(), ui::PaintKind::Circle, ui5::palette(12));
    // The filled dot has radius 5 and is centred 28 right of and 28 below the card's corner. The
    // filter by colour has already dropped circles painted in others.
    EXPECT_TRUE(std::ranges::any_of(dots, [&](const ui::PaintCall& c) {
        return c.circle_radius == 5 && c.center == expert->rect.min + ui::Vec2{28, 28};
    }));
}

// These tests drive the whole tour by clicking in the fixture's harness, then compare three
// places: the App's config in memory, the file on disk, and what was painted.
class TourScenePick : public Tour {
protected:
    // Keeps the list's order, so comparing the result also proves that a new scene is added at the
    // end.
    std::vector<std::string> scene_names() const {
        std::vector<std::string> names;
        for (const Profile& p : app->config().profiles)
            names.push_back(p.name);
        return names;
    }
    // Gives null when the card is not on the current page. Tests call it again after each click so
    // that they read the state of the latest frame.
    const ui::TreeNode* card(std::string_view label) const {
        return h.find(label, ui::WidgetRole::Selectable);
    }
    // Where the first text showing `text` was painted.
    std::optional<ui::Rect> painted_at(std::string_view text) const {
        const ui::PaintCall* call = ui5::testing::text_call(h.paint(), text);
        // The rectangle is copied out of the paint call, and a text that was not painted gives an
        // empty optional instead of a null dereference.
        return call ? std::optional(call->rect) : std::nullopt;
    }
    // The right edge of the picture column: the tour window's left edge in a 1280 by 900 screen
    // plus the column's 400. Text ending left of it belongs to the picture and not to the page.
    float column_right() const { return window_rect({{0, 0}, {1280, 900}}).min.x + 400; }
};

TEST_F(TourScenePick, NextWithoutAPickAddsNothingAndSaysNothing) {
    start(TourStep::StartingScene);
    // A copy from before the click, so the check holds whatever the status text was at the start.
    const std::string status = app->status();
    ASSERT_TRUE(click("Next"));
    EXPECT_EQ(step(), TourStep::StarterOrExpert);
    EXPECT_EQ(scene_names(), std::vector<std::string>{"Default"});
    EXPECT_EQ(app->status(), status);
}

TEST_F(TourScenePick, TheLastPickIsMadeActiveOnNextWithTheStageClearedAndTheKeysRebound) {
    start(TourStep::StartingScene);
    EXPECT_TRUE(painted_at("Default")) << "the picture names the active scene";
    ASSERT_TRUE(click("Slides, with a name card"));
    // The second pick replaces the first: one card at a time is marked, and only "Panel" is made
    // on Next.
    ASSERT_TRUE(click("Panel of four"));
    EXPECT_EQ(card("Slides, with a name card")->info->selected, false);
    EXPECT_EQ(card("Panel of four")->info->selected, true);
    EXPECT_EQ(start_pick(), std::optional<std::uint8_t>{4});
    // The picture's badge, painted before the page, names the pick.
    const std::optional<ui::Rect> badge = painted_at("Panel");
    // "Panel" stands on the card as well, and the search returns the first one painted. The
    // position check then proves that this is the badge in the left column.
    ASSERT_TRUE(badge);
    EXPECT_LT(badge->max.x, column_right());
    EXPECT_EQ(scene_names().size(), 1u) << "a pick only marks the card";

    // Something is selected on the stage on purpose: an item chosen in the old scene must not stay
    // selected when another scene becomes active.
    app->editing().selected = CanvasItem{CanvasKind::Border, 0};
    // Forgets what was bound while the tour started, so the single entry expected below is the one
    // that Next caused.
    bindings.clear();
    ASSERT_TRUE(click("Next"));
    EXPECT_EQ(step(), TourStep::StarterOrExpert);
    EXPECT_EQ(scene_names(), (std::vector<std::string>{"Default", "Panel"}));
    EXPECT_EQ(app->config().active_profile, 1u);
    // The file is checked besides memory, because the new scene and its activation have to be
    // saved at the moment the page is left.
    EXPECT_EQ(on_disk().active_profile, 1u);
    EXPECT_EQ(on_disk().profiles.size(), 2u);
    EXPECT_EQ(app->status(), "Made “Panel”.");
    EXPECT_TRUE(app->editing().selected.is_none());
    ASSERT_EQ(bindings.size(), 1u);
    // Ctrl+Alt+2 now reaches the new scene.
    EXPECT_TRUE(std::ranges::any_of(bindings[0], [](const HotkeyBinding& b) {
        // 0x32 is the virtual-key code of the digit 2. Scene indexes start at 0 and the digits at
        // 1, so scene 1 answers to 2.
        return b.action == HotkeyAction{hotkey_action::Scene{1}} && b.hotkey.vk == 0x32;
    }));
    // The pick is cleared once its scene exists; if it stayed, leaving the page again would make
    // the scene a second time.
    EXPECT_EQ(start_pick(), std::nullopt) << "applied once";
    ASSERT_TRUE(click("Back"));
    EXPECT_EQ(scene_names().size(), 2u) << "leaving again makes nothing more";
}

TEST_F(TourScenePick, APickOfATakenNameGetsAFreeOne) {
    // Set before start, so that the App opens with the name already taken.
    config.profiles = {Profile::make("Just me")};
    start(TourStep::StartingScene);
    ASSERT_TRUE(click("Just me"));
    ASSERT_TRUE(click("Next"));
    // The existing scene keeps its name and the new one gets the suffix. The status text has to
    // quote the name really given, "Just me 2", and not the card's.
    EXPECT_EQ(scene_names(), (std::vector<std::string>{"Just me", "Just me 2"}));
    EXPECT_EQ(app->status(), "Made “Just me 2”.");
}

TEST_F(TourScenePick, BackMakesThePickedSceneAndShowsTheCameraPage) {
    start(TourStep::StartingScene);
    ASSERT_TRUE(click("Two people"));
    // Back leaves the page just as Next does, so the pick is applied here too and only the page
    // reached differs.
    ASSERT_TRUE(click("Back"));
    EXPECT_EQ(step(), TourStep::Camera);
    EXPECT_EQ(scene_names(), (std::vector<std::string>{"Default", "Two people"}));
    EXPECT_EQ(app->config().active_profile, 1u);
    EXPECT_EQ(app->status(), "Made “Two people”.");
}

TEST_F(TourScenePick, ClosingKeepsThePickUnmadeForTheNextOpening) {
    start(TourStep::StartingScene);
    ASSERT_TRUE(click("Two people"));
    // Clicking the picked card again changes nothing.
    ASSERT_TRUE(click("Two people"));
    EXPECT_EQ(card("Two people")->info->selected, true);
    // Close is the one way off the page that does not apply the pick: no scene is made in memory
    // or on disk, and the pick remains set.
    ASSERT_TRUE(click("Close"));
    EXPECT_EQ(step(), std::nullopt);
    EXPECT_EQ(scene_names(), std::vector<std::string>{"Default"});
    EXPECT_EQ(on_disk().profiles.size(), 1u);

    open_tour(*app);
    // The step byte is written directly to land on the page with the cards, and the frames after
    // it draw that page before it is searched.
    app->panels().tour_step = static_cast<std::uint8_t>(TourStep::StartingScene);
    frames(2);
    ASSERT_TRUE(card("Two people"));
    EXPECT_EQ(card("Two people")->info->selected, true);
}

TEST_F(TourScenePick, AModeTextOtherThanExpertIsStarterAndOnlyAChangeSaves) {
    // With a capital letter on purpose: the comparison is case-sensitive and the stored word for
    // Expert is "expert", so this text counts as Starter.
    config.ui.mode = "Expert";
    start(TourStep::StarterOrExpert);
    EXPECT_EQ(h.find("Starter", ui::WidgetRole::RadioButton)->info->selected, true);
    EXPECT_EQ(h.find("Expert", ui::WidgetRole::RadioButton)->info->selected, false);
    EXPECT_TRUE(painted("Your left toolbar in Starter"));

    const std::filesystem::path file = dir.file("Zevox2/config.json");
    // Removing the file turns its existence into the test for a save: if it is there after a
    // click, that click wrote it.
    std::filesystem::remove(file);
    ASSERT_TRUE(click("Starter"));
    // Clicking the card that is already selected does not tidy the text either; the unrecognised
    // word stays as it was.
    EXPECT_EQ(app->config().ui.mode, "Expert");
    EXPECT_FALSE(std::filesystem::exists(file)) << "the selected card saves nothing";

    ASSERT_TRUE(click("Expert"));
    // A real change writes the lower-case word, which is the one read back as Expert.
    EXPECT_EQ(app->config().ui.mode, "expert");
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(on_disk().ui.mode, "expert");
    EXPECT_EQ(h.find("Expert", ui::WidgetRole::RadioButton)->info->selected, true);
    EXPECT_TRUE(painted("Your left toolbar in Expert")) << "the picture follows from the next frame";
    std::filesystem::remove(file);
    ASSERT_TRUE(click("Expert"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the second click saves nothing";
    // Choosing a mode never moves the tour on; that is left to the footer and Enter.
    EXPECT_EQ(step(), TourStep::StarterOrExpert);
}

} // namespace tour_pages_tests
} // namespace zevo::wizard
