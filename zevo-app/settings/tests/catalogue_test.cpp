// What each settings category lists by mode and condition, the cards'
// summaries, the break length as minutes and seconds, and the Source
// section's conversions between one and two sources.
#include "zevo-app/settings/catalogue.hpp"
#include "zevo-app/settings/scene_props.hpp"

#include "zevo-core/config/profile.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::settings {
namespace catalogue_tests {

using Titles = std::vector<std::string>;

Titles titles(SettingsCategory category, const PageInputs& in) {
    Titles out;
    for (const PageElement& e : page_elements(category, in))
        out.emplace_back(e.kind == ElementKind::PreviewStrip      ? "(preview)"
                         : e.body == ElementBody::ShortcutBanners ? "(banners)"
                         : e.body == ElementBody::ShortcutReset   ? "(reset all)"
                                                                  : std::string(e.title));
    return out;
}

// Hands back value-initialised inputs, so every case built on it also pins the defaults: Starter
// mode with the source library closed.
PageInputs starter() {
    return {};
}
PageInputs expert() {
    PageInputs in;
    // Only the mode changes; the other inputs keep their defaults. The Camera & sound case below
    // lists no banner for these inputs, so by default the backend counts as registered and not
    // stale.
    in.expert = true;
    return in;
}

TEST(Catalogue, EachCategoryListsItsElementsInOrderByModeAndCondition) {
    PageInputs sources = starter();
    sources.sources_open = true;
    PageInputs expert_sources = expert();
    expert_sources.sources_open = true;
    PageInputs general_all = expert();
    // Both conditions are set together so that their order is checked as well: the missing files
    // come before the setup section.
    general_all.missing_files = true;
    general_all.setup_dismissed = true;
    const Titles scene_expert = {"Source",       "Layer display order", "Look",
                                 "Pointer halo", "Transition",          "Border"};
    // One list serves both the Starter and the Expert case, because the mode does not change what
    // General shows.
    const Titles general = {"Interface", "Recordings & start-up", "Comfort", "Updates", "Saved setups",
                            "Backups",   "Guide & support"};
    // The extra sections are appended to a copy, so the case also says that the usual seven keep
    // their places when the conditions apply.
    Titles general_more = general;
    general_more.insert(general_more.end(), {"Missing files", "Setup"});

    const struct {
        const char* what;
        SettingsCategory category;
        PageInputs in;
        Titles expected;
    } cases[] = {
        {"Starter Scene", SettingsCategory::Scene, starter(), {"Source"}},
        {"Starter Scene after Sources…", SettingsCategory::Scene, sources, {"Source", "Source library"}},
        {"Expert Scene", SettingsCategory::Scene, expert(), scene_expert},
        {"Expert Scene after Sources…",
         SettingsCategory::Scene,
         expert_sources,
         {"Source", "Source library", "Layer display order", "Look", "Pointer halo", "Transition", "Border"}},
        {"Break",
         SettingsCategory::Break,
         expert(),
         {"(preview)", "Break screen", "More break options", "Blank screen"}},
        {"Name cards", SettingsCategory::NameCards, expert(), {"Name cards"}},
        {"Camera & sound, current backend",
         SettingsCategory::CameraSound,
         expert(),
         {"Camera backend", "Camera", "Recording", "Background removal", "Background web pages"}},
        {"Shortcuts",
         SettingsCategory::Shortcuts,
         expert(),
         {"Scenes", "Live controls", "Tools & app", "(banners)", "Stream Deck", "(reset all)"}},
        {"General", SettingsCategory::General, expert(), general},
        {"General in Starter mode", SettingsCategory::General, starter(), general},
        {"General with missing files and the setup put away", SettingsCategory::General, general_all,
         general_more},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titles(c.category, c.in), c.expected) << c.what;
}

TEST(Catalogue, TheInstallBannerWinsOverTheStaleOne) {
    const std::string install = "The camera is not installed yet.";
    const std::string stale = "The installed camera backend is from a different build of this app.";
    // The first row decides the precedence: with the backend both unregistered and stale, only the
    // install banner may appear. The stale one needs a registered backend, and the last row has
    // neither.
    const struct {
        bool registered;
        bool stale;
        std::vector<std::string> banners;
    } cases[] = {
        {false, true, {install}},
        {false, false, {install}},
        {true, true, {stale}},
        {true, false, {}},
    };
    for (const auto& c : cases) {
        PageInputs in = expert();
        in.backend_registered = c.registered;
        in.backend_stale = c.stale;
        // The titles are gathered in a list instead of stopping at the first banner, so showing
        // both at once would fail the comparison.
        std::vector<std::string> banners;
        for (const PageElement& e : page_elements(SettingsCategory::CameraSound, in))
            if (e.kind == ElementKind::Banner)
                banners.emplace_back(e.title);
        EXPECT_EQ(banners, c.banners) << "registered " << c.registered << ", stale " << c.stale;
        // Five is the number of Camera & sound elements without a banner, as listed in the test
        // above. A banner is added to them and replaces none: 5 + 1 = 6 elements with one, 5
        // without.
        EXPECT_EQ(page_elements(SettingsCategory::CameraSound, in).size(), 5 + c.banners.size());
    }
}

TEST(Catalogue, CardsCarryTheirIdsIconsAndGuideTopics) {
    // Expert mode is needed here, since the Starter page for Scene lists only the source elements
    // and so none of the halo, transition and border cards.
    PageInputs in = expert();
    // The defaulted comparison lets whole vectors of cards be compared in one check, so a missing,
    // extra or reordered card fails as well as a wrong field.
    struct Card {
        std::string id, icon, guide;
        bool operator==(const Card&) const = default;
    };
    std::vector<Card> cards;
    for (SettingsCategory category : {SettingsCategory::Scene, SettingsCategory::Break,
                                      SettingsCategory::CameraSound, SettingsCategory::General})
        for (const PageElement& e : page_elements(category, in))
            if (e.kind == ElementKind::Card)
                cards.push_back({std::string(e.card_id), std::string(e.icon), std::string(e.guide)});
    // The order is that of the categories walked above, then that of each page: three cards from
    // Scene, two from Break, two from Camera & sound and four from General. An empty last field
    // means that the card carries no guide topic.
    const std::vector<Card> expected = {
        {"halo", "halo", "scenes"},       {"transition", "transition", "transitions"},
        {"border", "border", "border"},   {"breakmore", "more", ""},
        {"blank", "blank", "away"},       {"bgremoval", "user", ""},
        {"webpages", "web", ""},          {"updates", "update", ""},
        {"presets", "preset", "presets"}, {"backups", "saved", ""},
        {"guide", "guide", "start"},
    };
    EXPECT_EQ(cards, expected);
}

TEST(CatalogueSummaries, ReadTheActiveScenesValues) {
    PointerHalo yellow;
    yellow.enabled = true;
    yellow.color = {255, 209, 102};
    yellow.radius = 0.1f;
    // Only the switch is set, so the expected "#FFC107, small" pins the default colour, 255, 193,
    // 7 in decimal, and a default radius that reads as small. It has no colour name in the
    // summary, unlike the yellow above.
    PointerHalo fresh;
    fresh.enabled = true;
    PointerHalo black = fresh;
    black.color = {0, 0, 0};
    black.radius = 0.16f;
    // Colour and radius stay those of the yellow halo, which shows that a halo switched off reads
    // just "Off" whatever else it holds.
    PointerHalo off = yellow;
    off.enabled = false;

    // Left at its defaults, a transition is a cut, and its summary gives no duration.
    Transition cut;
    Transition fade;
    fade.kind = TransitionKind::Fade;
    fade.duration_ms = 800;
    Transition wipe;
    wipe.kind = TransitionKind::Wipe;
    // 1250 ms is 1.25 s, exactly halfway between two one-decimal values. The expected text is "1.2
    // s", so a change to rounding halves up would give "1.3 s" and fail.
    wipe.duration_ms = 1250;

    // The microphone setting is left alone here, so "mic muted" in the expected text pins its
    // default. The next value opens it explicitly.
    CountdownBehaviour same;
    same.use_blank_backdrop = true;
    CountdownBehaviour own_image;
    own_image.backdrop.mode = BlankMode::Image;
    own_image.mute_mic = false;
    BlankSettings colour;
    BlankSettings image;
    image.mode = BlankMode::Image;

    // The summaries are computed while the table is built, so each row holds two finished texts
    // and a failure prints both without a further message.
    const struct {
        std::string got;
        std::string expected;
    } cases[] = {
        {halo_summary(yellow), "On · yellow, medium"},
        {halo_summary(fresh), "On · #FFC107, small"},
        {halo_summary(black), "On · #000000, large"},
        {halo_summary(off), "Off"},
        {transition_summary(cut), "Cut"},
        {transition_summary(fade), "Cross fade · 0.8 s"},
        {transition_summary(wipe), "Wipe · 1.2 s"},
        {break_more_summary(same), "Same as Blank · mic muted"},
        {break_more_summary(own_image), "Image · mic open"},
        {blank_summary(colour, false), "Colour · mic open"},
        {blank_summary(image, true), "Image · mic muted"},
        {bg_removal_summary(true, 0.6f), "Tracking on · 0.60"},
        {bg_removal_summary(false, 0.05f), "Tracking off · 0.05"},
        {web_pages_summary(0), "0 running"},
        {version_summary("0.3.1"), "Version 0.3.1"},
        {on_off_summary(true), "On"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CatalogueSummaries, BreakLengthsShowAsMinutesAndSeconds) {
    // Minutes do not roll over into hours: 3600 s is 60 full minutes and gives "60:00". They are
    // padded to two digits but may grow past them, as 6000 / 60 = 100 gives "100:00".
    const struct {
        std::uint32_t seconds;
        std::string_view text;
    } cases[] = {{0, "00:00"},    {59, "00:59"},   {300, "05:00"},
                 {3599, "59:59"}, {3600, "60:00"}, {6000, "100:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(mm_ss(c.seconds), c.text) << c.seconds;
}

TEST(SourceConversions, KeepTheMainSourceAndTheFirstBoxInStep) {
    Profile s = Profile::make("S");
    s.source_id = 7;
    scene_props::to_two_sources(s);
    ASSERT_TRUE(s.dual);
    // Reading the front of an empty list is undefined, so the test must stop here if the split
    // screen has no boxes.
    ASSERT_FALSE(s.dual->slots.empty());
    EXPECT_EQ(s.dual->slots.front().source_id, 7u) << "the first box shows the main source";
    EXPECT_EQ(s.source_id, 7u);
    scene_props::to_one_source(s);
    EXPECT_FALSE(s.dual);
    EXPECT_EQ(s.source_id, 7u) << "back to one source shows S again";

    // Without a main source the conversion still makes the split screen, and the missing source is
    // carried over as an empty box, not as some default id.
    Profile none = Profile::make("none");
    scene_props::to_two_sources(none);
    ASSERT_TRUE(none.dual && !none.dual->slots.empty());
    EXPECT_FALSE(none.dual->slots.front().source_id) << "no main source, an empty first box";

    Profile t = Profile::make("T");
    t.dual = SplitScreen::from_arrangement(0);
    t.dual->slots.front().source_id = 9;
    // The copy is taken after the first box got source 9 and before the conversion changes t. The
    // two profiles therefore differ only in the main source: t takes 9 from the box, while st
    // keeps its 7.
    Profile st = t;
    st.source_id = 7;
    scene_props::to_one_source(t);
    EXPECT_EQ(t.source_id, 9u) << "with no main source the first box's is taken";
    scene_props::to_one_source(st);
    EXPECT_EQ(st.source_id, 7u) << "a main source stays and T goes with the split screen";
    EXPECT_FALSE(st.dual);

    Profile replaced = Profile::make("R");
    replaced.source_id = 3;
    // Starts from a different arrangement than the one expected, so keeping the old layout and
    // only filling in its first box would fail the comparison.
    replaced.dual = SplitScreen::from_arrangement(3);
    scene_props::to_two_sources(replaced);
    // The expected value is built from arrangement 0 with the main source 3 in its first box, and
    // the whole split screen is compared, not just that box.
    EXPECT_EQ(replaced.dual, [] {
        SplitScreen fresh = SplitScreen::from_arrangement(0);
        fresh.slots.front().source_id = 3;
        return fresh;
    }()) << "an earlier split screen is dropped";
}

} // namespace catalogue_tests
} // namespace zevo::settings
