// The name-card editor on an application object: every row's edit is one
// undo step of the scene's card; picking or making a card edits it in the
// same frame; "New card" names its cards in turn; Preview plays the card
// once without a step; and, without a window, the timing's range.
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/palette/lower_third_panel.hpp"
#include "zevo-app/palette/tests/editor_fixture.hpp"
#include "zevo-app/palette/tests/log_lines.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace zevo::palette {
namespace lower_third_panel_tests {

using palette_testing::EditorFixture;
using ui::WidgetRole;

// Out-of-range values are held at the nearest end, so 200000 gives 120000 and -5 gives 0.
// Fractions are cut off, not rounded: 450.9 gives 450. NaN has no nearest end and yields no value
// at all, which is why that check tests for an empty result instead of a number.
TEST(CardTiming, IsWholeMillisecondsFromZeroTo120000) {
    EXPECT_EQ(timing_ms(200000), 120000u);
    EXPECT_EQ(timing_ms(-5), 0u);
    EXPECT_EQ(timing_ms(450.9), 450u);
    EXPECT_FALSE(timing_ms(std::numeric_limits<double>::quiet_NaN()));
}

// Returns a reference into the given config, so an expectation below can change the card in place.
// An unknown id throws, which fails the test instead of letting it compare against the wrong card.
LowerThird& card_of(AppConfig& c, std::uint64_t id) {
    for (NamedLowerThird& card : c.lower_thirds.cards)
        if (card.id == id)
            return card.card;
    throw std::logic_error("no such card");
}

class LowerThirdPanelTest : public EditorFixture {
public:
    // The two cards get ids 1 and 2 in the order they are added, and the scene starts on 1,
    // "Intro". The expectations below rely on those ids, so another card has to be added after
    // these.
    void SetUp() override {
        EditorFixture::SetUp();
        config.lower_thirds.add(LowerThird{}, "Intro");
        config.lower_thirds.add(LowerThird{}, "Outro");
        config.profiles[0].lower_third_id = 1;
    }
    // Counts text fields only: the role is tested before n-- runs, so other widgets use up no
    // index. field(0) is the card's title and field(1) its subtitle; with too few fields the
    // result is null.
    const ui::TreeNode* field(int n) {
        for (const ui::TreeNode& node : h.tree())
            if (node.info && node.info->role == WidgetRole::TextField && n-- == 0)
                return &node;
        return nullptr;
    }
    // The id here is 0 whichever card is edited; the scene's lower_third_id decides which one the
    // rows work on.
    static constexpr CanvasItem card{CanvasKind::LowerThird, 0};
};

TEST_F(LowerThirdPanelTest, EveryRowsEditIsOneStepOfTheScenesCard) {
    start();
    // Each entry pairs a gesture with the change it must make to the config. The first moves the
    // scene to card 2 while the later ones expect card 1 to change, so every entry depends on
    // starting from the SetUp state. The casts reach field(), which the base fixture lacks.
    const EditorFixture::Edit edits[] = {
        {"card", card, false, picking("Card", "Outro"),
         [](AppConfig& c) { c.profiles[0].lower_third_id = 2; }},
        {"line 1", card, false,
         [](EditorFixture& t) { t.type_into(static_cast<LowerThirdPanelTest&>(t).field(0), "Ana"); },
         [](AppConfig& c) { card_of(c, 1).title = "Ana"; }},
        {"line 2", card, false,
         [](EditorFixture& t) { t.type_into(static_cast<LowerThirdPanelTest&>(t).field(1), "Host"); },
         [](AppConfig& c) { card_of(c, 1).subtitle = "Host"; }},
        {"line 1 colour", card, false, colouring("Line 1", 0, {220, 38, 38}),
         [](AppConfig& c) {
             card_of(c, 1).title_colour = {220, 38, 38};
         }},
        {"position", card, false, picking("Position", "Top Right"),
         [](AppConfig& c) { card_of(c, 1).anchor = Anchor::TopRight; }},
        {"animation", card, false, picking("Animation", "Wipe across"),
         [](AppConfig& c) { card_of(c, 1).anim = LowerThirdAnim::Wipe; }},
        {"entrance dragged below zero stores 0", card, false,
         [](EditorFixture& t) { t.drag_number("Timing", -100); },
         [](AppConfig& c) { card_of(c, 1).in_ms = 0; }},
        {"panel", card, false, colouring("Panel", 0, {37, 99, 235}),
         [](AppConfig& c) {
             card_of(c, 1).panel_colour = {37, 99, 235};
         }},
        {"opacity, stacked", card, true, typing("Opacity", "35"),
         [](AppConfig& c) { card_of(c, 1).panel_opacity = 0.35f; }},
        {"stripe off", card, false, clicking("Stripe"), [](AppConfig& c) { card_of(c, 1).accent = false; }},
    };
    check_edits(edits);
}

TEST_F(LowerThirdPanelTest, NewCardGivesTheSceneAFreshCardEditedAtOnce) {
    // Both the library and the scene's reference are cleared before start(), so the panel opens on
    // "None" and the first new card takes id 1.
    config.lower_thirds = {};
    config.profiles[0].lower_third_id.reset();
    start();
    show(card);
    EXPECT_TRUE(find("None"));
    EXPECT_FALSE(find("Preview"));
    click("New card");
    const LowerThirdLibrary& library = app->config().lower_thirds;
    ASSERT_EQ(library.cards.size(), 1u);
    EXPECT_EQ(library.cards[0].id, 1u);
    EXPECT_EQ(library.cards[0].name, "Name card");
    EXPECT_EQ(library.cards[0].card, LowerThird{});
    EXPECT_EQ(library.next_id, 2u);
    EXPECT_EQ(app->config().profiles[0].lower_third_id, std::optional<std::uint64_t>(1));
    EXPECT_TRUE(find("Preview")) << "the new card's rows show";
    click("New card");
    ASSERT_EQ(app->config().lower_thirds.cards.size(), 2u);
    EXPECT_EQ(app->config().lower_thirds.cards[1].name, "Name card 2");
    EXPECT_EQ(app->config().profiles[0].lower_third_id, std::optional<std::uint64_t>(2));
    // Adding the card and pointing the scene at it count as one step together, so two clicks make
    // two steps.
    EXPECT_EQ(app->undo_count(), 2u);
}

TEST_F(LowerThirdPanelTest, PreviewPlaysTheScenesCardWithoutAStep) {
    start();
    show(card);
    const std::size_t steps = app->undo_count();
    // Must exist before the click, because it collects only lines logged during its lifetime.
    const palette_testing::LogLines shown("lowerthird");
    click("Preview");
    EXPECT_EQ(app->status(), "Name card: “Intro”.");
    EXPECT_EQ(app->undo_count(), steps);
    EXPECT_EQ(shown.lines(), std::vector<std::string>{"showing card 1"}) << "played once";
    EXPECT_TRUE(app->publisher().lower_third_showing());
}

} // namespace lower_third_panel_tests
} // namespace zevo::palette
