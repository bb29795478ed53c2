// Scene templates: the whole scene each one builds, what it adds to the
// libraries, and the free names of repeated scenes.
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/templates.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo {
namespace {

// A document with no scenes, sources or name cards.
AppConfig empty_document() {
    // A default AppConfig already has a "Default" scene. Emptying the scenes and both libraries
    // makes the first new scene land at index 0 and the first library ids start at 1, which the
    // tests count on.
    AppConfig config;
    config.profiles.clear();
    config.sources = {};
    config.lower_thirds = {};
    return config;
}

// The camera that the Just me template puts in the library. CameraSource converts to the Source
// variant on return.
Source blurred_camera() {
    CameraSource camera;
    camera.blur.enabled = true;
    camera.blur.mode = BackgroundMode::Blur;
    camera.blur.strength = 0.7f;
    camera.blur.feather = 0.5f;
    camera.blur.colour = Rgb{0, 177, 64};
    camera.smart_zoom_amount = 1.6f;
    return camera;
}

// Only blur.enabled differs from blurred_camera(). That one switch is enough for the library to
// keep the two as separate cameras, as the test with "Webcam 2" shows. std::get throws if the
// variant holds something other than a CameraSource.
Source plain_camera() {
    Source s = blurred_camera();
    std::get<CameraSource>(s).blur.enabled = false;
    return s;
}

Source primary_screen() {
    return ScreenTarget{std::nullopt, true};
}

Transition transition_of(TransitionKind kind) {
    Transition t;
    t.kind = kind;
    return t;
}

// Just me and Slides both bring this same card, which is why they can share one library entry.
LowerThird template_card() {
    LowerThird card;
    card.title = "Your Name";
    card.subtitle = "What you do";
    return card;
}

std::vector<std::string> names_of(const std::vector<NamedSource>& sources) {
    std::vector<std::string> out;
    for (const auto& s : sources)
        out.push_back(s.name);
    return out;
}

// Copies box i of the arrangement and changes only its source and the caption below, so the rest,
// such as the shape, stays as from_arrangement made it. The index must be valid for that
// arrangement. A source of nullopt leaves the box without one, as for a guest.
Slot box(const SplitScreen& layout, std::size_t i, std::optional<std::uint64_t> source, std::string caption) {
    Slot s = layout.slots[i];
    s.source_id = source;
    s.below.text = std::move(caption);
    return s;
}

// Every template on an empty document: the scene, field for field, and the
// library entries it brings along (ids from 1 in box order).
TEST(SceneTemplate, EachTemplateBuildsItsWholeScene) {
    // The expected state after one template: the scene, the sources in id order and the names of
    // the cards, whose content is checked against template_card().
    struct Case {
        SceneTemplate t;
        Profile scene;
        std::vector<NamedSource> sources;
        std::vector<std::string> cards;
    };
    auto named = [](std::uint64_t id, std::string name, Source source) {
        NamedSource s;
        s.id = id;
        s.name = std::move(name);
        s.source = std::move(source);
        return s;
    };

    Profile just_me = Profile::make("Just me");
    just_me.transition = transition_of(TransitionKind::Fade);
    just_me.source_id = 1;
    just_me.lower_third_id = 1;

    Profile slides = Profile::make("Slides");
    slides.transition = transition_of(TransitionKind::Cut);
    slides.source_id = 1;
    slides.lower_third_id = 1;

    Profile share = Profile::make("Screen share");
    share.transition = transition_of(TransitionKind::Fade);
    {
        // The initialiser list is evaluated in full before slots is assigned, so box() still reads
        // the arrangement's own boxes. Sources 1 and 2 are the camera and the screen, in the order
        // in which the template adds them.
        SplitScreen layout = SplitScreen::from_arrangement(0);
        layout.slots = {box(layout, 0, 1, ""), box(layout, 1, 2, "")};
        share.dual = layout;
    }

    Profile bubble = Profile::make("Screen bubble");
    bubble.transition = transition_of(TransitionKind::Fade);
    {
        // Here the screen fills the first box, so it gets id 1 and the camera id 2, the reverse of
        // the screen share.
        SplitScreen layout = SplitScreen::from_arrangement(6);
        layout.slots = {box(layout, 0, 1, ""), box(layout, 1, 2, "")};
        bubble.dual = layout;
    }

    Profile two = Profile::make("Two people");
    two.transition = transition_of(TransitionKind::Fade);
    {
        // Only the first box has a source. The guest's box has a caption but no source, and so
        // adds nothing to the library.
        SplitScreen layout = SplitScreen::from_arrangement(2);
        layout.slots = {box(layout, 0, 1, "You"), box(layout, 1, std::nullopt, "Guest")};
        two.dual = layout;
    }

    Profile panel = Profile::make("Panel");
    panel.transition = transition_of(TransitionKind::Fade);
    {
        SplitScreen layout = SplitScreen::from_arrangement(4);
        layout.slots = {box(layout, 0, 1, "You"), box(layout, 1, std::nullopt, "Guest 1"),
                        box(layout, 2, std::nullopt, "Guest 2"), box(layout, 3, std::nullopt, "Guest 3")};
        panel.dual = layout;
    }

    const Case cases[] = {
        {SceneTemplate::JustMe, just_me, {named(1, "Webcam", blurred_camera())}, {"Just me"}},
        {SceneTemplate::ScreenShare,
         share,
         {named(1, "Webcam", plain_camera()), named(2, "Screen share", primary_screen())},
         {}},
        {SceneTemplate::ScreenBubble,
         bubble,
         {named(1, "Screen share", primary_screen()), named(2, "Webcam", plain_camera())},
         {}},
        {SceneTemplate::TwoPeople, two, {named(1, "Webcam", plain_camera())}, {}},
        {SceneTemplate::Panel, panel, {named(1, "Webcam", plain_camera())}, {}},
        {SceneTemplate::Slides, slides, {named(1, "Screen share", primary_screen())}, {"Slides"}},
    };
    for (const auto& c : cases) {
        // Adds the template's name to failures, as the checks below are shared by the whole table.
        SCOPED_TRACE(std::string(layout::template_base_name(c.t)));
        AppConfig config = empty_document();
        EXPECT_EQ(layout::scene_from_template(c.t, config), 0u);
        // Stops here on a wrong count, because the next line indexes profiles[0].
        ASSERT_EQ(config.profiles.size(), 1u);
        EXPECT_EQ(config.profiles[0], c.scene);
        EXPECT_EQ(config.sources.sources, c.sources);
        ASSERT_EQ(config.lower_thirds.cards.size(), c.cards.size());
        for (std::size_t i = 0; i < c.cards.size(); ++i) {
            const NamedLowerThird& entry = config.lower_thirds.cards[i];
            EXPECT_EQ(entry.name, c.cards[i]);
            EXPECT_EQ(entry.card, template_card());
            EXPECT_TRUE(std::holds_alternative<auto_trigger::Manual>(entry.auto_trigger));
        }
    }
}

TEST(SceneTemplate, BubbleIsRoundAndPanelHasFourBoxes) {
    AppConfig config = empty_document();
    layout::scene_from_template(SceneTemplate::ScreenBubble, config);
    layout::scene_from_template(SceneTemplate::Panel, config);
    ASSERT_TRUE(config.profiles[0].dual);
    EXPECT_EQ(config.profiles[0].dual->slots.at(1).shape, SlotShape::Circle);
    // detect_arrangement() must find 6 again after the template has filled in the sources, so
    // filling them in may not disturb what it looks at.
    EXPECT_EQ(config.profiles[0].dual->detect_arrangement(), 6u);
    ASSERT_TRUE(config.profiles[1].dual);
    EXPECT_EQ(config.profiles[1].dual->slots.size(), 4u);
    EXPECT_EQ(config.profiles[1].dual->detect_arrangement(), 4u);
}

TEST(SceneTemplate, IndexIsThePositionAtTheEndOfTheList) {
    AppConfig config; // the new document's "Default" scene comes first
    // Read from the document and not assumed, so the index check holds whatever number of scenes a
    // new document starts with.
    const std::size_t before = config.profiles.size();
    const std::size_t index = layout::scene_from_template(SceneTemplate::TwoPeople, config);
    EXPECT_EQ(index, before);
    ASSERT_EQ(config.profiles.size(), before + 1);
    EXPECT_EQ(config.profiles.back().name, "Two people");
    EXPECT_EQ(config.profiles.front().name, "Default");
}

// The second run finds equal sources and adds none, so its boxes refer to the same ids and the two
// layouts compare equal. The scene name still has to differ.
TEST(SceneTemplate, RepeatedScreenShareReusesItsSources) {
    AppConfig config = empty_document();
    layout::scene_from_template(SceneTemplate::ScreenShare, config);
    layout::scene_from_template(SceneTemplate::ScreenShare, config);
    EXPECT_EQ(names_of(config.sources.sources), (std::vector<std::string>{"Webcam", "Screen share"}));
    EXPECT_EQ(config.profiles[1].name, "Screen share 2");
    EXPECT_EQ(config.profiles[1].dual, config.profiles[0].dual);
}

TEST(SceneTemplate, JustMeAfterASplitSceneAddsItsOwnCamera) {
    AppConfig config = empty_document();
    layout::scene_from_template(SceneTemplate::ScreenShare, config);
    layout::scene_from_template(SceneTemplate::JustMe, config);
    // The blurred camera differs from the split scenes' one; the library
    // names the second camera entry.
    EXPECT_EQ(names_of(config.sources.sources),
              (std::vector<std::string>{"Webcam", "Screen share", "Webcam 2"}));
    // Ids 1 and 2 went to the plain camera and the screen, so the blurred camera gets 3.
    EXPECT_EQ(config.profiles[1].source_id, 3u);
    EXPECT_EQ(config.sources.sources[2].source, blurred_camera());
}

// Equal cards and sources are reused, so three scenes end up with one card and one camera.
TEST(SceneTemplate, RepeatedJustMeSharesOneNameCard) {
    AppConfig config = empty_document();
    layout::scene_from_template(SceneTemplate::JustMe, config);
    layout::scene_from_template(SceneTemplate::JustMe, config);
    layout::scene_from_template(SceneTemplate::JustMe, config);
    ASSERT_EQ(config.lower_thirds.cards.size(), 1u);
    EXPECT_EQ(config.lower_thirds.cards[0].name, "Just me");
    for (const Profile& p : config.profiles)
        EXPECT_EQ(p.lower_third_id, config.lower_thirds.cards[0].id);
    EXPECT_EQ(config.profiles[1].name, "Just me 2");
    EXPECT_EQ(config.profiles[2].name, "Just me 3");
    EXPECT_EQ(config.sources.sources.size(), 1u);
}

TEST(SceneTemplate, SlidesCardGoesUnderItsOwnNameAfterJustMe) {
    // Equal cards are shared whatever the library calls them.
    AppConfig config = empty_document();
    layout::scene_from_template(SceneTemplate::JustMe, config);
    layout::scene_from_template(SceneTemplate::Slides, config);
    // Slides finds the card that Just me added and takes its id. No second entry is made, so the
    // Slides scene uses the card stored as "Just me".
    ASSERT_EQ(config.lower_thirds.cards.size(), 1u);
    EXPECT_EQ(config.profiles[1].lower_third_id, config.profiles[0].lower_third_id);
}

// The bare name is tried first, then the name with 2, 3 and so on until one is free. Slides and
// Slides 3 therefore lead to Slides 2, which fills the gap, and with only Panel 2 present the bare
// Panel is still free.
TEST(SceneTemplate, FreeNames) {
    struct Case {
        std::vector<std::string> present;
        SceneTemplate t;
        std::string name;
    };
    const Case cases[] = {
        {{"Panel", "Panel 2"}, SceneTemplate::Panel, "Panel 3"},
        {{"Panel 2"}, SceneTemplate::Panel, "Panel"},
        {{"panel"}, SceneTemplate::Panel, "Panel"},                         // case counts
        {{"Panel "}, SceneTemplate::Panel, "Panel"},                        // exact bytes, no trimming
        {{"Panel 3", "Panel", "Panel 2"}, SceneTemplate::Panel, "Panel 4"}, // rescans from the start
        {{"Slides", "Slides 3"}, SceneTemplate::Slides, "Slides 2"},
    };
    for (const auto& c : cases) {
        AppConfig config = empty_document();
        for (const auto& name : c.present)
            config.profiles.push_back(Profile::make(name));
        const std::size_t i = layout::scene_from_template(c.t, config);
        EXPECT_EQ(config.profiles[i].name, c.name) << c.present.size() << " scenes before";
    }
}

// Values outside the enum fall back to Just me, both when building a scene (200) and when looking
// up the base name (6).
TEST(SceneTemplate, OutOfRangeIndexBuildsTheFirstTemplate) {
    AppConfig config = empty_document();
    layout::scene_from_template(static_cast<SceneTemplate>(200), config);
    EXPECT_EQ(config.profiles.at(0).name, "Just me");
    EXPECT_EQ(layout::template_base_name(static_cast<SceneTemplate>(6)), "Just me");
}

} // namespace
} // namespace zevo
