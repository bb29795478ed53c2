// The title bar's rules without drawing (the live label, the Expert fade,
// the Help menu's entries) and the Go live button on an application object:
// one width for its three faces, their colours, the pulsing dot, what it
// tells assistive technology and its tips, and what a click does.
#include "zevo-app/live/header.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/help_menu.hpp"
#include "zevo-app/live/tests/title_bar_fixture.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zevo::header {
namespace header_tests {

using zevo::testing::TitleBarFixture;

TEST(LiveLabel, TheWordAndTheTimeOnAirInHoursMinutesAndSeconds) {
    EXPECT_EQ(live_label(0), "Live 00:00:00");
    EXPECT_EQ(live_label(59), "Live 00:00:59");
    // 3725 seconds are 1 x 3600 + 2 x 60 + 5; each part is padded to two digits.
    EXPECT_EQ(live_label(3725), "Live 01:02:05");
}

TEST(RevealProgress, FadesInOverAThirdOfASecondAfterASwitchToExpertOnly) {
    // The fade is the time since the switch divided by 0.35 s, so 0.175 gives 0.5. It starts at
    // 0.05 instead of zero and stops at 1. In the last three cases the time does not count and the
    // result is fully visible at once: 0.1 s would otherwise give about 0.29.
    const struct {
        const char* what;
        std::optional<double> since;
        bool expert;
        bool reduced;
        float want;
    } cases[] = {
        {"at the switch", 0.0, true, false, 0.05f},
        {"half way", 0.175, true, false, 0.5f},
        {"at the end", 0.35, true, false, 1.0f},
        {"long after", 10.0, true, false, 1.0f},
        {"reduced motion", 0.0, true, true, 1.0f},
        {"in Starter mode", 0.1, false, false, 1.0f},
        {"no switch in this run", std::nullopt, true, false, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(reveal_progress(c.since, c.expert, c.reduced), c.want) << c.what;
}

TEST(LiveDotAlpha, CutToAWholeNumberWithinAByte) {
    EXPECT_EQ(live_dot_alpha(1.0f), 255);
    EXPECT_EQ(live_dot_alpha(0.55f), 140) << "255 x 0.55 = 140.25";
    EXPECT_EQ(live_dot_alpha(1.5f), 255);
    EXPECT_EQ(live_dot_alpha(-0.2f), 0);
    // Converting NaN to an integer is undefined in C++, and NaN fails ordinary range comparisons,
    // so it needs an answer of its own: zero.
    EXPECT_EQ(live_dot_alpha(std::numeric_limits<float>::quiet_NaN()), 0);
}

// (title, enabled, choice) of every entry; "-" for the separator.
struct Shown {
    // Just the three fields compared as a list, so one equality checks the number, order and state
    // of all entries. Icon, detail, shortcut and badge are checked apart.
    std::string title;
    bool enabled = true;
    std::optional<HelpAction> choice;
    bool operator==(const Shown&) const = default;
};
// A separator becomes a fixed entry whatever its other fields hold, so those fields are not
// tested.
std::vector<Shown> shown(const std::vector<HelpRow>& rows) {
    std::vector<Shown> out;
    for (const HelpRow& r : rows)
        out.push_back(r.separator ? Shown{"-", true, std::nullopt} : Shown{r.title, r.enabled, r.choice});
    return out;
}
// Null when no row has the title. The result points into `rows`, so pass a named vector that
// outlives it, not a temporary.
const HelpRow* row_titled(const std::vector<HelpRow>& rows, std::string_view title) {
    for (const HelpRow& r : rows)
        if (r.title == title)
            return &r;
    return nullptr;
}

TEST(HelpRows, WithoutSuggestionsGuideQuickStartASeparatorAndReportAProblem) {
    const std::vector<HelpRow> rows = help_rows(false, "0.3.1", support::ProbeStatus::Unknown);
    EXPECT_EQ(shown(rows), (std::vector<Shown>{
                               {"Guide", true, HelpAction::Guide},
                               {"Quick Start", true, HelpAction::QuickStart},
                               {"-", true, std::nullopt},
                               {"Report a problem", true, HelpAction::ReportProblem},
                           }));
    const HelpRow* guide = row_titled(rows, "Guide");
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->icon, "guide");
    EXPECT_EQ(guide->detail, "How everything works, with pictures");
    EXPECT_EQ(guide->shortcut, "F1");
    EXPECT_EQ(row_titled(rows, "Quick Start")->shortcut, std::nullopt);
}

TEST(HelpRows, SuggestionsAddFourMarkedDisabledEntriesWithTheVersionFilledIn) {
    const std::vector<HelpRow> rows = help_rows(true, "0.3.1", support::ProbeStatus::Reachable);
    EXPECT_EQ(shown(rows), (std::vector<Shown>{
                               {"Guide", true, HelpAction::Guide},
                               {"Quick Start", true, HelpAction::QuickStart},
                               {"Keyboard shortcuts", false, std::nullopt},
                               {"What's new", false, std::nullopt},
                               {"-", true, std::nullopt},
                               {"Report a problem", true, HelpAction::ReportProblem},
                               {"Check for updates", false, std::nullopt},
                               {"About Zevo Studio", false, std::nullopt},
                           }));
    // Ties the badge to the disabled state in both directions: a disabled entry must carry
    // "Suggested" and an enabled one must carry nothing. The separator is left out.
    for (const HelpRow& r : rows)
        if (!r.separator)
            EXPECT_EQ(r.badge, r.enabled ? std::nullopt : std::optional<std::string>("Suggested")) << r.title;
    // The version given to help_rows() goes into two different sentences, here and on the next
    // line.
    EXPECT_EQ(row_titled(rows, "What's new")->detail, "In version 0.3.1");
    EXPECT_EQ(row_titled(rows, "Check for updates")->detail, "You have 0.3.1");
    EXPECT_EQ(row_titled(rows, "Keyboard shortcuts")->shortcut, "Ctrl+/");
    EXPECT_EQ(row_titled(rows, "About Zevo Studio")->icon, "info");
}

TEST(HelpRows, OnlyAnUnreachableServerTurnsTheReportIntoTheOfflineWording) {
    const struct {
        support::ProbeStatus probe;
        const char* detail;
    } cases[] = {
        {support::ProbeStatus::Unknown, "Send us a note and the diagnostics"},
        {support::ProbeStatus::Reachable, "Send us a note and the diagnostics"},
        {support::ProbeStatus::Unreachable, "Offline — save a diagnostics file instead"},
    };
    // The title and the choice stay the same for each probe result and just the detail changes, so
    // the row can be found by its title each time.
    for (const auto& c : cases) {
        const std::vector<HelpRow> rows = help_rows(false, "0.3.1", c.probe);
        const HelpRow* report = row_titled(rows, "Report a problem");
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->detail, c.detail);
        EXPECT_EQ(report->choice, HelpAction::ReportProblem) << "chosen in every case";
    }
}

TEST(GoLiveWidth, ShortWordsGiveTheMinimumAndALongStopWidensIt) {
    // The fonts the widths are measured in.
    ui::testing::Harness h;
    // Drawn empty, because the fonts must be loaded before text can be measured.
    h.frame([](ui::Ui&) {});
    // These words need less than 148 points, so the minimum decides.
    EXPECT_FLOAT_EQ(go_live_width("Go live", "LIVE", "Stop"), 148);
    // Measured in the face's own font; the LIVE and Stop faces both have to leave room for the
    // time.
    const float time = ui::Painter::text_size("00:00:00", ui::FontId{"mono-semibold", 13.5f}).x;
    const std::string stop = "Übertragung sofort beenden";
    // The 50 points beside the word and the time include the 28 before the word and the 8 before
    // the time, which the colours test checks; 14 are left over.
    EXPECT_FLOAT_EQ(go_live_width("Go live", "LIVE", stop),
                    ui::Painter::text_size(stop, ui::FontId{"inter-bold", 13}).x + time + 50);
    const std::string go = "Jetzt live gehen und übertragen";
    // The idle face shows no time, so its width is the words, in a slightly larger size than the
    // other two faces use, plus 42.
    EXPECT_FLOAT_EQ(go_live_width(go, "LIVE", "Stop"),
                    ui::Painter::text_size(go, ui::FontId{"inter-bold", 13.5f}).x + 42);
    // "LIVE" counts its letter spacing: a point after each letter but the last.
    const std::string live = "EN DIRECTO AHORA";
    // "EN DIRECTO AHORA" has 16 characters counting the spaces, so 15 points of letter spacing are
    // added.
    EXPECT_FLOAT_EQ(go_live_width("Go live", live, "Stop"),
                    ui::Painter::text_size(live, ui::FontId{"inter-bold", 13}).x + 15 + time + 50);
}

class GoLive : public TitleBarFixture {
protected:
    // One frame with nothing but the Go live button in the row.
    void button() {
        piece([this](ui::Ui& row) { go_live_button(*app, row); });
    }
    // Two frames by default, so that what the first one changes, such as a new hover, shows in
    // what the test reads after the second.
    void buttons(int n = 2) {
        for (int i = 0; i < n; ++i)
            button();
    }
    // Found by its id because the label changes with the state and the time. The pointer is good
    // for the current tree only, so the tests call this again after drawing.
    const ui::TreeNode* node() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.id == ui::Id::root("go-live"))
                return &n;
        return nullptr;
    }
    // Goes live through the App directly, so it works without an installed backend, where a click
    // would open the settings. A failed ASSERT leaves this helper but not the test that called it.
    void go_live() {
        app->go_live();
        ASSERT_TRUE(app->live());
    }
    void hover() {
        ASSERT_NE(node(), nullptr);
        h.move_to(node()->rect.center());
        buttons();
    }
    // The pill's own rectangle calls (the glow ring is larger).
    std::vector<ui::PaintCall> rects_on(const ui::Rect& r) const {
        std::vector<ui::PaintCall> out;
        // Matched by centre and not by size: an outline shrunk into the pill and a ring grown
        // around it both keep the pill's centre. The calls stay in the order they were painted.
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Rect))
            if (c.rect.center() == r.center())
                out.push_back(c);
        return out;
    }
    // Tells the dot from other circles by its radius of 4. It returns a copy, which stays good
    // after the next frame.
    std::optional<ui::PaintCall> dot() const {
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Circle))
            if (c.circle_radius == 4)
                return c;
        return std::nullopt;
    }
    // Runs frames until the UI clock reads `seconds`, then one at it.
    void at_time(double seconds) {
        // Advances by the difference to the current clock, so the target must lie ahead: at 2.1 s,
        // at_time(2.7) moves on by 0.6.
        h.advance(seconds - h.ctx().time());
        button();
    }
};

TEST_F(GoLive, EveryFaceHasOneWidthAndTheIdAndHeightOfTheRule) {
    start();
    buttons();
    ASSERT_NE(node(), nullptr);
    // A copy, held against the rectangles of the later faces.
    const ui::Rect idle = node()->rect;
    EXPECT_FLOAT_EQ(idle.width(), go_live_width("Go live", "LIVE", "Stop"));
    EXPECT_FLOAT_EQ(idle.height(), 34);
    EXPECT_TRUE(painted("Go live"));

    go_live();
    buttons();
    EXPECT_TRUE(painted("LIVE"));
    EXPECT_EQ(node()->rect, idle);
    // The face changes under the pointer. With a different size the pointer could fall outside the
    // new pill, and the two faces would flip back and forth.
    hover();
    EXPECT_TRUE(painted("Stop"));
    EXPECT_FALSE(painted("LIVE"));
    EXPECT_EQ(node()->rect, idle);
    h.move_away();
    buttons();
    EXPECT_TRUE(painted("LIVE")) << "moving away brings LIVE back";
}

TEST_F(GoLive, TheThreeFacesPaintInTheirColoursInBothLooks) {
    start();
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light" : "dark");
        // The active theme is read from this global, so it has to be set before theme::active()
        // and before the first frame in that look.
        theme::IS_LIGHT.store(light ? 1 : 0);
        const theme::Theme& look = theme::active();
        // The first round leaves the App live, and the second has to start from the idle face
        // again.
        if (app->live())
            app->stop_live();
        // The first round also ends with the pointer on the pill, which would paint the hovered
        // face.
        h.move_away();
        buttons();
        const ui::Rect rect = node()->rect;

        // Go live: an outline only, the dot and the words in live red.
        std::vector<ui::PaintCall> pill = rects_on(rect);
        ASSERT_EQ(pill.size(), 1u);
        EXPECT_EQ(pill[0].fill, ui::Color32{});
        EXPECT_EQ(pill[0].stroke, (ui::Stroke{1.5f, look[25]}));
        // Half the stroke's 1.5 points, so an outline centred on this rectangle has its outer edge
        // on the pill's.
        EXPECT_EQ(pill[0].rect, rect.shrink(0.75f));
        ASSERT_TRUE(dot());
        EXPECT_EQ(dot()->fill, look[23]);
        EXPECT_EQ(dot()->center, (ui::Vec2{rect.min.x + 16, rect.center().y}));
        EXPECT_EQ(painted_text("Go live")->fill, look[23]);
        hover();
        pill = rects_on(rect);
        // Two calls now, in painting order: the tint comes first so that the outline stays on top
        // of it.
        ASSERT_EQ(pill.size(), 2u) << "hovered: the red tint under the outline";
        EXPECT_EQ(pill[0].fill, look[24]);

        // LIVE: the glow ring, the live fill, white words and time.
        h.move_away();
        go_live();
        buttons();
        pill = rects_on(rect);
        ASSERT_EQ(pill.size(), 2u);
        // Grown by half the ring's width of 3, so a stroke centred there starts at the pill's
        // edge. The radius follows: half of 34 is 17, plus 1.5 gives 18.5.
        EXPECT_EQ(pill[0].rect, rect.expand(1.5f));
        EXPECT_EQ(pill[0].stroke, (ui::Stroke{3, look[24]}));
        EXPECT_FLOAT_EQ(pill[0].radius.nw, 18.5f);
        EXPECT_EQ(pill[1].fill, look[19]);
        const std::optional<ui::PaintCall> live = painted_text("LIVE");
        ASSERT_TRUE(live);
        EXPECT_EQ(live->fill, ui::white);
        // The dot's centre is at 16 and its radius is 4, so it ends at 20 and leaves 8 points
        // before the word.
        EXPECT_FLOAT_EQ(live->rect.min.x, rect.min.x + 28);
        const std::optional<ui::PaintCall> time = painted_text("00:00:00");
        ASSERT_TRUE(time);
        EXPECT_EQ(time->fill, ui::white);
        EXPECT_EQ(time->font_family, "mono-semibold");
        EXPECT_FLOAT_EQ(time->rect.min.x, live->rect.max.x + 8);

        // Stop: the surface with a red outline, a red dot, the muted time.
        hover();
        pill = rects_on(rect);
        // One call alone, so the glow ring is gone while the pointer is on the pill, and fill and
        // outline are painted together.
        ASSERT_EQ(pill.size(), 1u);
        EXPECT_EQ(pill[0].fill, look[2]);
        EXPECT_EQ(pill[0].stroke, (ui::Stroke{1.5f, look[23]}));
        EXPECT_EQ(dot()->fill, look[23]);
        EXPECT_EQ(painted_text("Stop")->fill, look[23]);
        EXPECT_EQ(painted_text("00:00:00")->fill, look[9]);
    }
}

TEST_F(GoLive, TheLiveDotPulsesOnTheUiClockAndStaysSolidWithoutAnimations) {
    start();
    go_live();
    button();
    // 255 x (0.55 + 0.45 |sin(2π t / 1.8)|): at 0.3 s 239.6, at 0.9 s 140.25.
    at_time(1.8 + 0.3);
    ASSERT_TRUE(dot());
    EXPECT_EQ(dot()->fill, (ui::Color32{239, 239, 239, 239}));
    // When no repaint was asked for, the fallback of one second makes this fail.
    EXPECT_LE(h.ctx().repaint_after().value_or(1.0), 0.06) << "the pulse asks for its next frame";
    // Half a period in, the sine is zero and the dot is at its faintest, 0.55.
    at_time(1.8 + 0.9);
    EXPECT_EQ(dot()->fill, (ui::Color32{140, 140, 140, 140}));

    reduce_motion(true);
    // One more period, so the same phase as before: a pulsing dot would be at 140 again, and solid
    // white can come only from the reduced motion.
    at_time(1.8 + 0.9 + 1.8);
    EXPECT_EQ(dot()->fill, ui::white);
}

TEST_F(GoLive, ItTellsAssistiveTechnologyWhetherItIsLiveAndForHowLong) {
    start();
    buttons();
    ASSERT_NE(node(), nullptr);
    ASSERT_TRUE(node()->info);
    EXPECT_EQ(node()->info->role, ui::WidgetRole::Button);
    EXPECT_EQ(node()->info->label, "Go live");
    EXPECT_EQ(node()->selected, false);

    go_live();
    buttons();
    // The publisher's own clock counts the time on air; the label tells the
    // time the face shows.
    const std::string label = node()->info->label;
    // The seconds are left open because the publisher counts real time, not the harness's clock.
    // Dropping the five characters of "Live " leaves the time, which must be the very text painted
    // on the face.
    ASSERT_TRUE(label.starts_with("Live 00:00:")) << label;
    EXPECT_TRUE(painted(label.substr(5))) << label;
    EXPECT_EQ(node()->selected, true);

    // The camera is there but the publisher does not count yet.
    app->publisher().shared()->live.store(false);
    // The App still counts as live while the publisher's flag is off, so the label keeps its live
    // form and the time falls back to zero.
    buttons();
    EXPECT_EQ(node()->info->label, "Live 00:00:00");
    EXPECT_TRUE(painted("00:00:00"));
}

TEST_F(GoLive, ATipForEachState) {
    start();
    buttons();
    // The fixture starts without an installed backend, so the idle tip tells how to get one; the
    // installed fixture below checks the other wording.
    hover_until_tip("Go live", [this] { button(); });
    EXPECT_NE(h.find("Install the camera first — open Settings, then Camera & sound"), nullptr);

    go_live();
    h.move_away();
    buttons();
    hover_until_tip("Live 00:00:00", [this] { button(); });
    // The render thread's own rate, a whole number.
    bool titled = false;
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text)) {
        const std::string_view t = c.text;
        if (!t.starts_with("Live · ") || !t.ends_with(" fps"))
            continue;
        // The prefix is 8 bytes long, because the middle dot takes two in UTF-8, and " fps" is 4
        // more. What is left must be digits alone, so "60" passes and "59.9" does not.
        const std::string_view rate = t.substr(8, t.size() - 8 - 4);
        titled = !rate.empty() && rate.find_first_not_of("0123456789") == std::string_view::npos;
    }
    EXPECT_TRUE(titled);
    EXPECT_NE(h.find("Other apps can see Zevo. Click to stop — it asks first."), nullptr);
}

TEST_F(GoLive, ClickingTheLivePillOnlyAsksToStop) {
    start();
    go_live();
    buttons();
    // Clicked by its current label, since the time in it moves on.
    ASSERT_TRUE(h.click(node()->info->label));
    EXPECT_TRUE(app->live()) << "nothing stopped yet";
    // Both the App and the publisher must still be live; the click has done no more than put the
    // question.
    EXPECT_TRUE(app->publisher().shared()->live.load());
    ASSERT_TRUE(app->pending_confirm());
    EXPECT_EQ(app->pending_confirm()->kind, ConfirmKind::StopPublishing);
}

TEST_F(GoLive, WithoutTheBackendAClickOpensTheSettingsOnSetup) {
    start();
    // Checked first because the click's effect hangs on it: with a backend the same click would go
    // live.
    ASSERT_FALSE(app->backend_installed());
    buttons();
    ASSERT_TRUE(h.click("Go live"));
    EXPECT_FALSE(app->live());
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Setup);
    // Nothing is live, so there is nothing to ask about.
    EXPECT_FALSE(app->pending_confirm());
}

class GoLiveInstalled : public GoLive {
protected:
    // Changes one of the App's parts so that the backend counts as registered, which the first
    // assertion of the test below confirms.
    void adjust(AppParts& parts) override {
        parts.backend_registered = [] { return true; };
    }
};

TEST_F(GoLiveInstalled, AClickGoesLiveAndTheFaceFollowsOnTheNextFrame) {
    start();
    ASSERT_TRUE(app->backend_installed());
    buttons();
    hover_until_tip("Go live", [this] { button(); });
    EXPECT_NE(h.find("Publishes the virtual camera so other apps can select it"), nullptr);
    ASSERT_TRUE(h.click("Go live"));
    EXPECT_TRUE(app->live());
    EXPECT_FALSE(app->panels().settings_open);
    // Read back from the saved configuration, not from the running App, so going live must have
    // written it already.
    EXPECT_TRUE(on_disk().camera_running) << "going live saves";
    // The click leaves the pointer on the pill, where the live face reads "Stop"; LIVE shows once
    // it has moved away.
    h.move_away();
    buttons();
    EXPECT_TRUE(painted("LIVE"));
}

} // namespace header_tests
} // namespace zevo::header
