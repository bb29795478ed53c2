// The whole title bar on an application object and the harness's fake
// window: the band's double click and drag, where the row puts its pieces,
// the window buttons, Settings, Preview, the Starter | Expert switch with
// its fade, the "Not saved" badge and the Help menu with each choice.
#include "zevo-app/live/header.hpp"
#include "zevo-app/live/header_row.hpp"
#include "zevo-app/live/help_menu.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/live/tests/title_bar_fixture.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace zevo::header {
namespace title_bar_tests {

using namespace std::chrono_literals;
using zevo::testing::TitleBarFixture;

// Draws the bar frame by frame over the fake window and checks three things: where the pieces
// stand, what they ask of the window, and what they change in the App or on disk. The window only
// records requests for the last frame, so they are read right after the frame that makes them, and
// tests set the reported window state themselves. App time comes from the fixture's `clock`, so
// fades are moved on by hand. The Help menu tests build on the same helpers; the last test draws
// the menu body alone, without an App.
class TitleBar : public TitleBarFixture {
protected:
    const ui::TreeNode* button(std::string_view label) const { return h.find(label, ui::WidgetRole::Button); }
    // Half of the 1280-point window across and half of the 48-point bar down.
    ui::Vec2 empty_band() const {
        // Between the scene-sets menu and the right half.
        return {640, 24};
    }
    // A double click: two clicks in quick succession.
    void double_click_at(ui::Vec2 at) {
        // The pointer gets a frame to arrive first, so that the press meets a band already
        // hovered. Each press and release then has its own frame, with no time added in between,
        // so the two clicks count as one series.
        h.move_to(at);
        bar();
        for (int i = 0; i < 2; ++i) {
            h.press();
            bar();
            h.release();
            bar();
        }
    }
    // A press at `from` and a drag down and right; what the frame in which
    // the drag began asked of the window. The button is let go after.
    ui::WindowRequests drag(ui::Vec2 from) {
        h.move_to(from);
        bar();
        h.press();
        bar();
        // Far enough, with the button held, to count as a drag and not as a click.
        h.move_to(from + ui::Vec2{20, 10});
        bar();
        // A copy, because the frames after it replace the window's requests. Callers can then also
        // check that the frame of the release no longer asks for a move.
        const ui::WindowRequests asked = h.window_requests();
        h.release();
        bar();
        return asked;
    }
    // The window buttons' rectangles, right to left.
    std::vector<ui::Rect> window_button_rects(bool maximised) const {
        // The middle button changes its label with the window state, so the caller has to pass the
        // state it has set. A missing button becomes an empty rectangle and fails the size checks
        // instead of crashing the test.
        std::vector<ui::Rect> out;
        for (const char* label : {"Close", maximised ? "Restore" : "Maximize", "Minimize"}) {
            const ui::TreeNode* n = button(label);
            out.push_back(n ? n->rect : ui::Rect{});
        }
        return out;
    }
    // A folder in place of config.json: every save fails, also as root.
    void block_saves() {
        // A file cannot take the place of a folder, whatever the permissions. The subfolder keeps
        // the folder from being empty, so a plain delete does not clear the way either.
        const auto file = dir.file("Zevox2/config.json");
        std::filesystem::remove(file);
        std::filesystem::create_directories(file / "x");
    }
    // Has to delete recursively, because the folder is not empty. With the path free again, the
    // next save can create the file.
    void allow_saves() { std::filesystem::remove_all(dir.file("Zevox2/config.json")); }
};

TEST_F(TitleBar, ADoubleClickOnTheBandAsksForTheOtherMaximisedState) {
    start();
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        h.window_state().maximized = maximised;
        bars();
        double_click_at(empty_band());
        // Read after the frame with the second release. The request is the opposite of the state
        // the window reports, and two clicks without movement must not start a move as well.
        EXPECT_EQ(h.window_requests().maximized, !maximised);
        EXPECT_FALSE(h.window_requests().begin_move);
        // Long enough for the next clicks to start a series of their own.
        h.move_away();
        h.advance(2.0);
        bars(3);
    }
    const std::string log = new_log();
    EXPECT_NE(log.find("header double-click: maximise toggle"), std::string::npos) << log;
}

TEST_F(TitleBar, ADragOnTheBandMovesTheWindowRestoringAMaximisedOneFirst) {
    start();
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        h.window_state().maximized = maximised;
        bars();
        const ui::WindowRequests asked = drag(empty_band());
        EXPECT_TRUE(asked.begin_move);
        // A maximised window is asked to leave that state in the same frame in which the move
        // begins. A normal one gets no request about it at all.
        EXPECT_EQ(asked.maximized, maximised ? std::optional<bool>(false) : std::nullopt);
        EXPECT_FALSE(h.window_requests().begin_move) << "once per drag";
    }
}

TEST_F(TitleBar, TheLogoAndTheNameMoveTheWindowButAPieceKeepsItsPress) {
    start();
    bars();
    const std::optional<ui::PaintCall> name = painted_text("Zevo Studio");
    const ui::TreeNode* settings = button("Settings · Ctrl+,");
    ASSERT_TRUE(name);
    ASSERT_NE(settings, nullptr);
    // The logo begins after the 12-point margin and is 26 wide, so its middle is at x 25. The
    // Settings button is the counterexample: a drag that starts on a control belongs to that
    // control.
    const struct {
        const char* what;
        ui::Vec2 at;
        bool moves;
    } cases[] = {
        {"the logo", {25, 24}, true},
        {"the name", name->rect.center(), true},
        {"the Settings button", settings->rect.center(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drag(c.at).begin_move, c.moves) << c.what;
}

TEST_F(TitleBar, TheRowsPiecesStandInOrderWithTheirGapsAndTheWindowButtonsAtTheEdge) {
    start();
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        h.window_state().maximized = maximised;
        bars();
        const std::optional<ui::PaintCall> name = painted_text("Zevo Studio");
        const ui::TreeNode* go_live = button("Go live");
        const ui::TreeNode* preview = button("Preview");
        const ui::TreeNode* sets = button("Scene set: My scenes");
        ASSERT_TRUE(name);
        ASSERT_NE(go_live, nullptr);
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(sets, nullptr);
        // The left margin, the logo's width and the gap add up to x 48 for the first letter.
        EXPECT_FLOAT_EQ(name->rect.min.x, 12 + 26 + 10) << "logo, 10 points, the name";
        EXPECT_EQ(name->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(go_live->rect.min.x - name->rect.max.x, 14);
        EXPECT_FLOAT_EQ(preview->rect.min.x - go_live->rect.max.x, 8);
        EXPECT_FLOAT_EQ(sets->rect.min.x - preview->rect.max.x, 8);
        EXPECT_FLOAT_EQ(go_live->rect.center().y, 24) << "centred in the bar";

        const std::vector<ui::Rect> windows = window_button_rects(maximised);
        // The window buttons ignore the right margin. In the 1280-point window Close spans 1234 to
        // 1280, the middle button 1188 to 1234 and Minimize 1142 to 1188.
        EXPECT_FLOAT_EQ(windows[0].max.x, window.x) << "flush with the window's edge";
        EXPECT_FLOAT_EQ(windows[0].min.x, windows[1].max.x);
        EXPECT_FLOAT_EQ(windows[1].min.x, windows[2].max.x);
        for (const ui::Rect& r : windows)
            EXPECT_EQ(r.size(), (ui::Vec2{46, 48}));
        const ui::TreeNode* settings = button("Settings · Ctrl+,");
        const ui::TreeNode* help = button("Help · F1");
        const ui::TreeNode* starter = h.find("Starter");
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(help, nullptr);
        ASSERT_NE(starter, nullptr);
        // Counting on leftwards from 1142: Settings ends at 1134 and begins at 1098, and Help ends
        // at 1090. For the mode switch only the order is checked, not a distance.
        EXPECT_FLOAT_EQ(windows[2].min.x - settings->rect.max.x, 8);
        EXPECT_EQ(settings->rect.size(), (ui::Vec2{36, 36}));
        EXPECT_FLOAT_EQ(settings->rect.min.x - help->rect.max.x, 8);
        EXPECT_LT(starter->rect.max.x, help->rect.min.x);
    }
}

TEST_F(TitleBar, InANarrowWindowTheLeftHalfKeepsItsWidthsAndTheRightHalfIsCut) {
    start();
    bars();
    // Kept from the wide window as the reference; the same rectangle must come back after the
    // window has shrunk.
    const ui::Rect sets = button("Scene set: My scenes")->rect;
    h.window_state().inner_size = {820, 800};
    bars();
    ASSERT_NE(button("Scene set: My scenes"), nullptr);
    EXPECT_EQ(button("Scene set: My scenes")->rect, sets);
    EXPECT_FLOAT_EQ(button("Close")->rect.max.x, 820);
    // The mode switch, the leftmost item, runs out of room first: it is cut
    // at the left half's end, never drawn over it.
    const std::optional<ui::PaintCall> starter = painted_text("Starter");
    ASSERT_TRUE(starter);
    // Proves that the two halves really compete for room at 820 points. Without the overlap, the
    // clip check that follows would pass without testing anything.
    EXPECT_LT(starter->rect.min.x, sets.max.x) << "it would overlap";
    EXPECT_GE(starter->clip.min.x, sets.max.x);
}

TEST_F(TitleBar, TheBottomRuleCrossesTheSideMargins) {
    start();
    bars();
    bool found = false;
    // A 1-point line centred at 47.5 covers exactly the last point of the 48-point bar. Its ends
    // at 0 and at the window's width show that it is not held in by the 12-point margins.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Line))
        if (c.points.size() == 2 && c.points[0] == ui::Vec2{0, 47.5f} &&
            c.points[1] == ui::Vec2{window.x, 47.5f})
            found = found || c.stroke == ui::Stroke{1, theme::active()[5]};
    EXPECT_TRUE(found);
}

TEST_F(TitleBar, TheWindowButtonsAskTheWindowAndCloseOnlyAsks) {
    start();
    for (const bool maximised : {false, true}) {
        SCOPED_TRACE(maximised);
        h.window_state().maximized = maximised;
        bars();
        ASSERT_TRUE(h.click(maximised ? "Restore" : "Maximize"));
        EXPECT_EQ(h.window_requests().maximized, !maximised);
        ASSERT_TRUE(h.click("Minimize"));
        EXPECT_EQ(h.window_requests().minimized, true);
    }
    ASSERT_TRUE(h.click("Close"));
    const ui::WindowRequests& asked = h.window_requests();
    EXPECT_TRUE(asked.close);
    EXPECT_FALSE(asked.cancel_close);
    // The loop's earlier maximise requests must be gone: each frame starts with none.
    EXPECT_EQ(asked.maximized, std::nullopt);
    EXPECT_FALSE(app->wants_close()) << "the update pass decides";
}

TEST_F(TitleBar, AHoveredWindowButtonFillsItsWholeRectangleCloseInRed) {
    start();
    bars();
    const theme::Theme& look = theme::active();
    for (const auto& [label, fill] :
         {std::pair{"Close", ui::Color32{196, 43, 28, 255}}, std::pair{"Minimize", look[3]}}) {
        SCOPED_TRACE(label);
        // The rectangle is taken before the hover and must be matched exactly, with square
        // corners, so a rounded or inset highlight does not count.
        const ui::Rect rect = button(label)->rect;
        h.move_to(rect.center());
        bars();
        bool filled = false;
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Rect))
            filled = filled || (c.rect == rect && c.fill == fill && c.radius == ui::CornerRadius{});
        EXPECT_TRUE(filled);
        // The icon is known by its centre lying inside the button. It must be white on Close's red
        // and in the theme's own colour on the other button.
        bool icon = false;
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Image))
            if (rect.contains(c.rect.center()))
                icon = c.fill == (std::string_view(label) == "Close" ? ui::white : look[8]);
        EXPECT_TRUE(icon);
    }
}

TEST_F(TitleBar, SettingsOpensAndClosesTheSettingsWindowAndShowsItOpen) {
    start();
    bars();
    const std::string label = "Settings · Ctrl+,";
    EXPECT_EQ(button(label)->selected, false);
    ASSERT_TRUE(h.click(label));
    EXPECT_TRUE(app->panels().settings_open);
    // One more frame before the button is read, so that it is drawn with the panel already open.
    bar();
    EXPECT_EQ(button(label)->selected, true);
    ASSERT_TRUE(h.click(label));
    EXPECT_FALSE(app->panels().settings_open);
}

TEST_F(TitleBar, PreviewShowsThePreviewWindowAndSavesAtOnce) {
    start();
    bars();
    EXPECT_EQ(button("Preview")->selected, false);
    // Each round clicks once and expects the opposite of the state before: first shown, then
    // hidden. Both changes must be in the file before the next frame.
    for (const bool open : {true, false}) {
        ASSERT_TRUE(h.click("Preview"));
        EXPECT_EQ(app->config().ui.preview_open, open);
        EXPECT_EQ(on_disk().ui.preview_open, open);
        bar();
        EXPECT_EQ(button("Preview")->selected, open);
    }
}

TEST_F(TitleBar, PickingTheOtherModeSavesAndFadesInPickingTheSameOneDoesNothing) {
    start();
    bars();
    const auto file = dir.file("Zevox2/config.json");
    // With the file gone, any save shows itself by creating it again. This is how the test proves
    // that picking the mode already in force writes nothing.
    std::filesystem::remove(file);
    ASSERT_TRUE(h.click("Starter"));
    EXPECT_FALSE(std::filesystem::exists(file)) << "the mode in force is not saved again";
    EXPECT_FALSE(app->mode_switched_at());

    ASSERT_TRUE(h.click("Expert"));
    EXPECT_EQ(app->config().ui.mode, "expert");
    EXPECT_EQ(on_disk().ui.mode, "expert");
    ASSERT_TRUE(app->mode_switched_at());
    EXPECT_EQ(*app->mode_switched_at(), clock);
    // The fade runs for 350 ms and 0.05 is its floor, not an offset: after 175 ms the value is 175
    // / 350 = 0.5, where an offset would have given 0.525.
    EXPECT_FLOAT_EQ(mode_reveal_progress(*app, h.ctx()), 0.05f);
    clock += 175ms;
    EXPECT_FLOAT_EQ(mode_reveal_progress(*app, h.ctx()), 0.5f);
    clock += 175ms;
    EXPECT_FLOAT_EQ(mode_reveal_progress(*app, h.ctx()), 1.0f);

    std::filesystem::remove(file);
    // Expert is already in force, so this call must not write the file, just like the click on the
    // current mode above.
    app->set_ui_mode(true);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(h.click("Starter"));
    EXPECT_EQ(on_disk().ui.mode, "starter");
    EXPECT_FLOAT_EQ(mode_reveal_progress(*app, h.ctx()), 1.0f) << "no fade into Starter";
}

TEST_F(TitleBar, TheRevealAsksForFramesWhileItRunsAndEndsAtOnceWithoutAnimations) {
    config.ui.mode = "starter";
    start();
    app->set_ui_mode(true);
    // Outside the range of progress values, so a body that never ran could not pass for a result.
    float seen = -1;
    h.frame([&](ui::Ui& ui) { seen = mode_reveal_progress(*app, ui.ctx()); });
    EXPECT_FLOAT_EQ(seen, 0.05f);
    EXPECT_EQ(h.ctx().repaint_after(), 0.0) << "another frame at once";
    // The test clock stands still from here on, so the jump from 0.05 to 1 can come only from the
    // desktop preference. The frame() without arguments draws the same body again and refreshes
    // `seen`.
    reduce_motion(true);
    h.frame();
    EXPECT_FLOAT_EQ(seen, 1.0f);
}

TEST_F(TitleBar, TheNotSavedBadgeFollowsTheLastSave) {
    start();
    bars();
    EXPECT_FALSE(painted("Not saved"));
    block_saves();
    // The save is made to fail before the bar is drawn; the badge takes its state, and part of its
    // tip, from the App's last save error.
    app->save_config();
    ASSERT_TRUE(app->save_error());
    bars();
    ASSERT_TRUE(painted("Not saved"));
    const theme::Theme& look = theme::active();
    EXPECT_EQ(painted_text("Not saved")->fill, look[29]);
    const ui::TreeNode* badge = h.find("Not saved", ui::WidgetRole::Label);
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->rect.height(), 28);
    EXPECT_LT(badge->rect.max.x, h.find("Starter")->rect.min.x) << "left of the mode switch";
    hover_until_tip("Not saved", [this] { bar(); });
    // The tip joins the error text from the App with fixed advice, so the test takes the error
    // from save_error() and does not depend on the system's wording.
    EXPECT_TRUE(painted("Not saved — " + *app->save_error() +
                        "\nSettings changes are not reaching disk. Free up space or check permissions on "
                        "the settings folder, then make any change to try again."));

    allow_saves();
    // Freeing the path is not enough: the error stays until a save succeeds, and that clears the
    // badge.
    app->save_config();
    bars();
    EXPECT_FALSE(painted("Not saved"));
}

class HelpMenu : public TitleBar {
protected:
    // The Help button toggles, so the menu must be closed when this is called; on an open menu the
    // click would close it and the last check would fail. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    void open_menu() {
        bars();
        ASSERT_TRUE(h.click("Help · F1"));
        bars();
        ASSERT_NE(h.find(guide_entry), nullptr) << "the menu is open";
    }
    bool menu_open() const { return h.find(guide_entry) != nullptr; }
    // An entry's label is its title and its second line joined by a comma, so a change to either
    // text must be repeated here.
    static constexpr std::string_view guide_entry = "Guide, How everything works, with pictures";
    static constexpr std::string_view tour_entry = "Quick Start, Replay the welcome tour (about a minute)";
};

TEST_F(HelpMenu, TheButtonShowsTheMenuOpenBelowItAndAtLeast376Wide) {
    start();
    open_menu();
    const ui::TreeNode* help = button("Help · F1");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->selected, true);
    const ui::TreeNode* guide = h.find(guide_entry);
    EXPECT_GE(guide->rect.min.y, help->rect.max.y);
    EXPECT_FLOAT_EQ(guide->rect.width(), help_menu_width);
    EXPECT_EQ(h.find("Report a problem, Send us a note and the diagnostics") != nullptr, true);
    // Suggestions are off unless the config turns them on, so these entries must be absent and not
    // merely disabled.
    EXPECT_EQ(h.find("Keyboard shortcuts, Every key on one page"), nullptr) << "no suggestions";

    ASSERT_TRUE(h.click("Help · F1"));
    bars();
    EXPECT_FALSE(menu_open()) << "a second click closes it";
    EXPECT_EQ(button("Help · F1")->selected, false);
}

TEST_F(HelpMenu, GuideOpensTheGuideAtItsStartAndAFailureGoesToTheStatusLineSlot) {
    start();
    open_menu();
    ASSERT_TRUE(h.click(guide_entry));
    // The menu hands the address to the App's shell opener, which the fixture replaces with a
    // recorder; exactly one page may be asked for.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("file://")) << opened[0];
    EXPECT_TRUE(opened[0].ends_with("#start")) << opened[0];
    bar();
    EXPECT_FALSE(menu_open()) << "closed by the choice";
    (void)help_doc::take_failure();

    // The failing case needs a second App. The failure slot is reached through a free function and
    // not through the App, so it was emptied above to keep anything from the first half out of the
    // last check.
    app->on_exit();
    app.reset();
    opened.clear();
    // Read by the opener at each call. Its error text, "no browser", must appear at the end of the
    // reported message.
    refuse_opening = true;
    start();
    open_menu();
    ASSERT_TRUE(h.click(guide_entry));
    EXPECT_EQ(help_doc::take_failure(), "Could not open the guide: no browser");
}

TEST_F(HelpMenu, QuickStartOpensTheTourAtWelcomeAlsoWhileItShowsLeavingItUnmarked) {
    config.ui.tour_done = false;
    start();
    // 6 is the step found in the other tests while no tour shows, and 3 stands for a tour in
    // progress. Both must go to step 0.
    for (const std::uint8_t before : {std::uint8_t{6}, std::uint8_t{3}}) {
        SCOPED_TRACE(int{before});
        app->panels().tour_step = before;
        open_menu();
        ASSERT_TRUE(h.click(tour_entry));
        EXPECT_EQ(app->panels().tour_step, 0);
        // The flag starts as false and must stay so: replaying the tour does not count as having
        // finished it.
        EXPECT_FALSE(app->config().ui.tour_done);
        bar();
        EXPECT_FALSE(menu_open());
    }
}

TEST_F(HelpMenu, ReportAProblemOpensTheReportWindowAndProbesTheServer) {
    start();
    open_menu();
    ASSERT_TRUE(h.click("Report a problem, Send us a note and the diagnostics"));
    EXPECT_TRUE(app->support().window_open);
    bar();
    EXPECT_FALSE(menu_open());
    // The probe of a port nobody listens on soon says the server is offline,
    // and the entry says so.
    for (int i = 0; i < 500 && app->support().probe_result() != support::ProbeStatus::Unreachable; ++i)
        std::this_thread::sleep_for(10ms);
    // The wait above ends after 500 rounds of 10 ms, about five seconds, so a probe that never
    // answers fails here and does not hang the test.
    ASSERT_EQ(app->support().probe_result(), support::ProbeStatus::Unreachable);
    // The choice closed the menu, so it is opened again to draw the entry with the probe's result.
    open_menu();
    EXPECT_NE(h.find("Report a problem, Offline — save a diagnostics file instead"), nullptr);
}

TEST_F(HelpMenu, SuggestedEntriesAreShownButDoNothingAndLeaveTheMenuOpen) {
    config.ui.suggested = true;
    start();
    open_menu();
    for (const char* entry :
         {"Keyboard shortcuts, Every key on one page", "What's new, In version 0.3.1",
          "Check for updates, You have 0.3.1", "About Zevo Studio, Version, camera backend, credits"}) {
        SCOPED_TRACE(entry);
        const ui::TreeNode* n = h.find(entry);
        ASSERT_NE(n, nullptr);
        EXPECT_FALSE(n->enabled);
        // Clicked by position, because the entry is disabled. The menu stays open, so the next
        // entry can be tried without opening it again.
        h.click_at(n->rect.center());
        bars();
        EXPECT_TRUE(menu_open());
    }
    EXPECT_TRUE(opened.empty());
    // Together with the two checks around it, this rules out that a disabled entry ran one of the
    // working choices.
    EXPECT_EQ(app->panels().tour_step, 6);
    EXPECT_FALSE(app->support().window_open);
}

TEST_F(HelpMenu, AnOutsideClickClosesTheMenuAndChoosesNothing) {
    start();
    open_menu();
    // A point well below the bar and off the menu, so the click hits neither an entry nor the Help
    // button, which would toggle the menu itself.
    h.click_at({600, 600});
    bars();
    EXPECT_FALSE(menu_open());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(app->panels().tour_step, 6);
}

TEST(HelpMenuBody, AsWideAsTheButtonAllowsButNeverBelow376) {
    ui::testing::Harness h({1280, 800});
    // One width on each side of the limit: 20 is raised to 376, while 500 is kept.
    for (const float min_width : {20.0f, 500.0f}) {
        SCOPED_TRACE(min_width);
        std::optional<HelpAction> choice;
        HelpMenuInputs inputs;
        inputs.min_width = min_width;
        inputs.version = "0.3.1";
        h.frame([&](ui::Ui& ui) {
            // The surrounding area is 1200 wide, more than either expected width, so it is the
            // menu that sets the width and not the space around it.
            ui.child_at(ui::Rect{{10, 10}, {1200, 790}}, ui::Layout::top_down(),
                        [&](ui::Ui& menu) { help_menu_frame(menu, inputs, choice); });
        });
        const ui::TreeNode* guide = h.find("Guide, How everything works, with pictures");
        ASSERT_NE(guide, nullptr);
        EXPECT_FLOAT_EQ(guide->rect.width(), std::max(min_width, 376.0f));
        const ui::TreeNode* tour = h.find("Quick Start, Replay the welcome tour (about a minute)");
        EXPECT_FLOAT_EQ(tour->rect.min.y, guide->rect.max.y) << "the entries touch";
    }
}

} // namespace title_bar_tests
} // namespace zevo::header
