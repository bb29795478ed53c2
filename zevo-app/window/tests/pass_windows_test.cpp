// The windows of the real pass with their own hosts: one Escape press per
// taker, topmost first, over every pairing the settings open; the update
// prompt offered once and kept while mandatory; the automatic New scene
// after the tour; the Set shortcut window during a capture; the guide's
// failure on the status line; the Tools, Parameters and Canvas pop-outs.
#include "zevo-app/window/pass.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/confirm.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/update.hpp"
#include "zevo-app/scenes/strip_templates.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/window/dialogs.hpp"
#include "zevo-app/window/tests/pass_fixture.hpp"
#include "zevo-app/window/update_prompt.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::window {
namespace {

using namespace std::chrono_literals;
using ui::Key;
using ui::Vec2;

// Tests set up `config` first and call `start()` afterwards, which creates the app they drive pass
// by pass. `drawn`, `rect_of` and `height` look at what the last frame put on screen, while the
// app's own flags are read directly. The two can differ by a pass.
class PassWindows : public window_testing::PassFixture {
protected:
    void SetUp() override {
        PassFixture::SetUp();
        config.ui.mode = "expert";
    }
    // Clears the installer while the app still exists, since the base teardown follows. A test may
    // already have reset `app`, hence the null check.
    void TearDown() override {
        if (app)
            app->update_state().installer = {};
        PassFixture::TearDown();
        // `report_failure` takes no app, so its message is held outside any one of them. Taking it
        // here and dropping it keeps one test's failure off the next test's status line.
        help_doc::take_failure();
    }
    void passes(int n) {
        for (int i = 0; i < n; ++i)
            pass();
    }
    // One press, then a pass for what it did to show.
    void escape() {
        h->tap(Key::Escape);
        // The first pass handles the key, the second draws the outcome, which `drawn` needs. A
        // test that checks the state between the two has to tap and pass by itself, as the New
        // scene test does.
        pass();
        pass();
    }
    // Matches root ids alone, so a nested area such as a window's backdrop does not count. A
    // window whose flag was set since the last pass still reads as not drawn.
    bool drawn(std::string_view area) const {
        const ui::Id id = ui::Id::root(area);
        const std::vector<ui::AreaInfo>& all = ui::areas(h->ctx());
        return std::ranges::any_of(all, [id](const ui::AreaInfo& a) { return a.id == id; });
    }
    std::optional<ui::Rect> rect_of(std::string_view area) const {
        const ui::Id id = ui::Id::root(area);
        for (const ui::AreaInfo& a : ui::areas(h->ctx()))
            if (a.id == id)
                return a.rect;
        return std::nullopt;
    }
    // Bottom first, as the last frame stacked them.
    std::optional<std::size_t> height(std::string_view area) const {
        const ui::Id id = ui::Id::root(area);
        const std::vector<ui::AreaInfo>& all = ui::areas(h->ctx());
        const auto found = std::ranges::find_if(all, [id](const ui::AreaInfo& a) { return a.id == id; });
        // An area that is not drawn gives no height. The end index would otherwise pass for the
        // topmost place.
        if (found == all.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - all.begin());
    }
    // Puts the offer straight into the update status, as if a check had just found it, so no test
    // depends on a real check.
    void offer_update(bool mandatory) {
        update::UpdateManifest offer;
        offer.version = "0.4.0";
        offer.url = "http://127.0.0.1:1/setup"; // refused before any download
        // 64 hex digits, the length of a SHA-256 digest in text form.
        offer.sha256 = std::string(64, 'a');
        offer.size = 10;
        // A minimum version equal to the offered one is what makes the offer mandatory. Left
        // unset, the same offer is optional.
        if (mandatory)
            offer.min_version = "0.4.0";
        app->update_state().status->set(update::Available{offer});
    }
    bool settings_open() const { return app->panels().settings_open; }
    // Reading the log here does not use it up: a later call in the same test counts the earlier
    // lines again.
    std::size_t log_count(std::string_view text) {
        const std::string log = new_log();
        std::size_t n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
};

// What is open before the presses, and what each press leaves open.
struct Open {
    bool settings = false;
    bool tour = false;
    bool support = false;
    bool sets = false;
    bool streaming = false;
    bool capture = false;
    bool confirm = false;
    bool update_prompt = false;
    // Compares all the fields, so a press that closes one thing too many fails just like a press
    // that closes nothing.
    bool operator==(const Open&) const = default;
    // GoogleTest prints a failed comparison through this operator, with the names beside the
    // values instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Open& o) {
        return out << "settings " << o.settings << ", tour " << o.tour << ", support " << o.support
                   << ", sets " << o.sets << ", streaming " << o.streaming << ", capture " << o.capture
                   << ", confirm " << o.confirm << ", update " << o.update_prompt;
    }
};

TEST_F(PassWindows, EachEscapeClosesOnlyTheTopmostThing) {
    struct Case {
        const char* what;
        Open before;
        // Its length is also the number of presses. `{{}}` means one press that leaves nothing
        // open, not zero presses.
        std::vector<Open> after; // one per press
        bool mandatory = false;
    };
    // Read the first row as: settings and capture open, the first press leaves the settings, the
    // second leaves nothing. The mandatory prompt lists the same state twice, because neither
    // press may close it or reach the settings below.
    const Case cases[] = {
        {"a capture over the settings", {.settings = true, .capture = true}, {{.settings = true}, {}}},
        {"the tour over the settings", {.settings = true, .tour = true}, {{.settings = true}, {}}},
        {"support over the settings", {.settings = true, .support = true}, {{.settings = true}, {}}},
        {"the streaming window", {.streaming = true}, {{}}},
        {"Scene sets under the settings", {.settings = true, .sets = true}, {{.sets = true}, {}}},
        {"a confirmation over the tour, the settings and Scene sets: only it closes",
         {.settings = true, .tour = true, .sets = true, .confirm = true},
         {{.settings = true, .tour = true, .sets = true}}},
        {"a mandatory update prompt over the settings",
         {.settings = true, .update_prompt = true},
         {{.settings = true, .update_prompt = true}, {.settings = true, .update_prompt = true}},
         true},
        {"an update prompt over the settings",
         {.settings = true, .update_prompt = true},
         {{.settings = true}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Refers into the current app, so it is fetched anew for each case and must not be used
        // after the reset at the end of the loop.
        PanelState& panels = app->panels();
        panels.settings_open = c.before.settings;
        panels.settings_page = SettingsPage::Help;
        panels.sets_window_open = c.before.sets;
        // Step 0 is the tour's first page and 6 stands for a closed tour, which is why the check
        // below compares with 6.
        if (c.before.tour)
            panels.tour_step = 0;
        if (c.before.support)
            support::open_report_window(*app);
        app->set_stream_window_open(c.before.streaming);
        if (c.before.update_prompt)
            offer_update(c.mandatory);
        // The windows are drawn before the capture or the confirmation begins, so those two come
        // up over windows already on screen.
        passes(2);
        if (c.before.capture)
            app->begin_rebind({RebindKind::Freeze, 0});
        if (c.before.confirm)
            app->request_confirm(ConfirmKind::DeleteScene, 1);
        passes(2);
        // Reads the app's own state for everything but the update prompt, which is judged by
        // whether its area was drawn. That one answer is therefore as old as the last pass.
        const auto now_open = [&] {
            return Open{.settings = panels.settings_open,
                        .tour = panels.tour_step != 6,
                        .support = app->support().window_open,
                        .sets = panels.sets_window_open,
                        .streaming = app->stream_window_open(),
                        .capture = app->rebind_target().has_value(),
                        .confirm = app->pending_confirm().has_value(),
                        .update_prompt = drawn("update-prompt")};
        };
        // Stops here if something did not open, since the presses would then prove nothing about
        // the order.
        ASSERT_EQ(now_open(), c.before);
        for (std::size_t press = 0; press < c.after.size(); ++press) {
            escape();
            EXPECT_EQ(now_open(), c.after[press]) << "after press " << press + 1;
        }
        // Each case needs a fresh app: an update prompt or a capture left over from one would take
        // the presses of the next.
        app->on_exit();
        app.reset();
    }
}

TEST_F(PassWindows, AnOpenPopupInTheSettingsTakesThePressAlone) {
    start();
    app->panels().settings_open = true;
    app->panels().settings_page = SettingsPage::Help;
    passes(2);
    // The language button on the Help page, named after the current language, opens the popup this
    // test needs.
    ASSERT_TRUE(h->click("English"));
    passes(2);
    ASSERT_TRUE(ui::any_popup_open(h->ctx()));
    escape();
    EXPECT_FALSE(ui::any_popup_open(h->ctx()));
    EXPECT_TRUE(settings_open()) << "only the popup closed";
    escape();
    EXPECT_FALSE(settings_open());
}

TEST_F(PassWindows, SceneSetsTakeOnePressForTheRenameOneForTheDeletionThenClose) {
    // The active set is given by name, the other one is parked with its scenes, and `order` names
    // both.
    config.scene_sets.active = "My scenes";
    Preset work;
    work.name = "Work";
    work.scenes = {Profile::make("Desk")};
    config.scene_sets.parked = {work};
    config.scene_sets.order = {"My scenes", "Work"};
    start();
    PanelState& panels = app->panels();
    panels.sets_window_open = true;
    panels.sets_delete_pending = "Work";
    passes(2);
    // The rename begins while the deletion is still pending. With both there at once, the presses
    // below show which goes first: the rename, then the deletion, and the window last.
    panels.sets_renaming = PanelState::SetRename{"Work", "Office"};
    passes(2);
    escape();
    EXPECT_FALSE(panels.sets_renaming);
    EXPECT_EQ(panels.sets_delete_pending, "Work");
    EXPECT_TRUE(panels.sets_window_open);
    escape();
    EXPECT_FALSE(panels.sets_delete_pending);
    EXPECT_TRUE(panels.sets_window_open);
    escape();
    EXPECT_FALSE(panels.sets_window_open);
}

TEST_F(PassWindows, WindowsOpenedFromTheSettingsStandAboveThem) {
    start();
    PanelState& panels = app->panels();
    panels.settings_open = true;
    panels.sets_window_open = true;
    panels.remote_window_open = true;
    panels.new_scene_open = true;
    panels.tour_step = 0;
    support::open_report_window(*app);
    offer_update(true);
    passes(2);
    // Begun last, after the windows have been drawn, and expected at the very top of the stack.
    app->begin_rebind({RebindKind::Freeze, 0});
    passes(2);
    // Bottom first.
    const std::vector<std::string_view> stack = {"sets",    "settings", "remote",        "new-scene",
                                                 "support", "tour",     "update-prompt", "set-shortcut"};
    std::optional<std::size_t> below;
    // Comparing each window with the one before it is enough to prove the whole order. The heights
    // need not be consecutive, so other areas may lie in between.
    for (const std::string_view name : stack) {
        const std::optional<std::size_t> at = height(name);
        ASSERT_TRUE(at) << name << " is not drawn";
        if (below)
            EXPECT_GT(*at, *below) << name;
        below = at;
    }
}

TEST_F(PassWindows, AnUpdateIsOfferedOncePerRunAndToldInTheLogOnce) {
    start();
    offer_update(false);
    passes(3);
    EXPECT_TRUE(drawn("update-prompt"));
    // The 40-point tile, 16 across, the 424-point texts, 24 of margin
    // either side; centred on the room right of the rail, as every modal.
    const ui::Rect dialog = *rect_of("update-prompt");
    // 24 + 40 + 16 + 424 + 24 = 528.
    EXPECT_FLOAT_EQ(dialog.width(), 528);
    // The rail takes the first 92 of 1600 points. The room beside it is 1508 wide, so its centre
    // is at 92 + 754 = 846.
    EXPECT_FLOAT_EQ(dialog.center().x, 92 + (1600 - 92) / 2.0f);
    EXPECT_LT(dialog.height(), 260) << "as high as its header and buttons";
    const ui::TreeNode* later = h->find("Later");
    const ui::TreeNode* update = h->find("Update and restart");
    ASSERT_TRUE(later && update);
    EXPECT_LT(later->rect.max.x, update->rect.min.x) << "right to left: the update rightmost";
    // Tests a point just inside the button's lower right corner, so an edge shared with the dialog
    // cannot decide the result.
    EXPECT_TRUE(dialog.contains(update->rect.max - Vec2{1, 1}));
    EXPECT_EQ(log_count("update: prompting for 0.4.0 (mandatory: false)"), 1u);
    ASSERT_TRUE(h->click("Later"));
    passes(2);
    EXPECT_FALSE(drawn("update-prompt"));
    // A fresh check finding the same version asks nothing more in this run.
    offer_update(false);
    passes(2);
    EXPECT_FALSE(drawn("update-prompt"));
    // This shorter text matches a prompt line of any version and kind, so a count of one also
    // rules out a second line after the fresh check.
    EXPECT_EQ(log_count("prompting for"), 1u);
}

TEST_F(PassWindows, AMandatoryUpdateStaysAndRunsOneInstaller) {
    start();
    offer_update(true);
    passes(2);
    ASSERT_TRUE(drawn("update-prompt"));
    EXPECT_EQ(log_count("prompting for 0.4.0 (mandatory: true)"), 1u);
    // A mandatory prompt has no button for putting it off.
    EXPECT_EQ(h->find("Later"), nullptr);

    // One installer already under way (started from the settings): none
    // is offered.
    app->update_state().installing->store(true);
    pass();
    EXPECT_EQ(h->find("Update and restart"), nullptr);
    app->update_state().installing->store(false);
    pass();

    ASSERT_TRUE(h->click("Update and restart"));
    ASSERT_TRUE(app->update_state().installer.joinable());
    // Busy from the click on: the button is gone before the first line.
    pass();
    EXPECT_EQ(h->find("Update and restart"), nullptr);
    // Waits for the download to fail, so the checks below see the prompt after the installer has
    // ended and not while it is still busy.
    app->update_state().installer.join();
    passes(2);
    EXPECT_TRUE(drawn("update-prompt")) << "a required update stays";
    EXPECT_EQ(h->find("Update and restart"), nullptr);
    EXPECT_NE(app->toast_text(), "Downloading version 0.4.0…")
        << "only an optional update tells of its download";
}

// Calls `answer` directly with one and the same prompt, because two clicks in a single frame would
// both act on what that frame had drawn.
TEST_F(PassWindows, TwoClicksInOneFrameStartOneInstaller) {
    for (const bool mandatory : {false, true}) {
        SCOPED_TRACE(mandatory);
        start();
        offer_update(mandatory);
        const std::optional<update_prompt::Prompt> prompt = update_prompt::prompt_to_show(*app);
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->mandatory, mandatory);
        // The result tells whether to quit: false for both update answers here, true for the Quit
        // answer further down.
        EXPECT_FALSE(update_prompt::answer(*app, *prompt, dialogs::UpdateChoice::UpdateAndRestart));
        ASSERT_TRUE(app->update_state().installer.joinable());
        // The refused download ends at once; its lines still count.
        app->update_state().installer.join();
        ASSERT_FALSE(app->update_state().progress_lines().empty());
        const std::size_t lines = app->update_state().progress_lines().size();
        EXPECT_FALSE(update_prompt::answer(*app, *prompt, dialogs::UpdateChoice::UpdateAndRestart));
        EXPECT_FALSE(app->update_state().installer.joinable()) << "no second installer";
        // A second run would have added lines of its own, even if it had already finished.
        EXPECT_EQ(app->update_state().progress_lines().size(), lines);
        // Starting the update settles an optional offer for good, but a mandatory one is still to
        // be shown.
        EXPECT_EQ(update_prompt::prompt_to_show(*app).has_value(), mandatory);
        EXPECT_TRUE(update_prompt::answer(*app, *prompt, dialogs::UpdateChoice::Quit));
        app->on_exit();
        app.reset();
    }
}

TEST_F(PassWindows, StartingAnOptionalUpdateAnswersItWithAToast) {
    start();
    offer_update(false);
    passes(2);
    ASSERT_TRUE(h->click("Update and restart"));
    pass();
    ASSERT_TRUE(app->update_state().installer.joinable());
    // The thread is joined before the checks, so none of them races with the download.
    app->update_state().installer.join();
    EXPECT_FALSE(drawn("update-prompt"));
    EXPECT_EQ(app->toast_text(), "Downloading version 0.4.0…");
}

TEST_F(PassWindows, QuitOnARequiredUpdateWhileLiveAsksFirst) {
    start();
    // Being live is what makes quitting ask for a confirmation.
    app->go_live();
    offer_update(true);
    passes(2);
    ASSERT_TRUE(h->click("Quit"));
    ASSERT_TRUE(h->window_requests().close) << "the window is asked to close";
    // The test plays the window system here: it turns the app's close request into a close event
    // that lasts one pass. That pass must cancel the close and ask instead.
    h->window_state().close_requested = true;
    pass();
    h->window_state().close_requested = false;
    EXPECT_TRUE(h->window_requests().cancel_close);
    ASSERT_TRUE(app->pending_confirm());
    EXPECT_EQ(app->pending_confirm()->kind, ConfirmKind::Quit);
}

TEST_F(PassWindows, ClosingTheTourOnAnEmptySetupOffersNewSceneOnce) {
    // One scene named Default counts as an empty setup, the condition for offering New scene.
    config.profiles = {Profile::make("Default")};
    start();
    app->panels().tour_step = 0;
    passes(2);
    ASSERT_TRUE(drawn("tour"));
    // Taps without `escape()`, whose second pass would already have opened New scene and hidden
    // the step checked here. One pass closes the tour, the next sets the flag, and the third draws
    // the window.
    h->tap(Key::Escape);
    pass();
    EXPECT_EQ(app->panels().tour_step, 6);
    EXPECT_FALSE(app->panels().new_scene_open) << "not in the pass the tour closed";
    pass();
    EXPECT_TRUE(app->panels().new_scene_open);
    pass();
    EXPECT_TRUE(drawn("new-scene"));
    escape();
    EXPECT_FALSE(app->panels().new_scene_open);
    passes(3);
    EXPECT_FALSE(app->panels().new_scene_open) << "once per run";
}

TEST_F(PassWindows, TheSetShortcutWindowShowsDuringACaptureAndItsEscapeEndsOnlyThat) {
    start();
    app->panels().settings_open = true;
    passes(2);
    // Nothing but the capture opens this window, so ending the capture must also take it off the
    // screen, with the settings left as they were.
    app->begin_rebind({RebindKind::Freeze, 0});
    passes(2);
    EXPECT_TRUE(drawn("set-shortcut"));
    EXPECT_NE(h->find("Set shortcut"), nullptr);
    escape();
    EXPECT_FALSE(app->rebind_target());
    EXPECT_FALSE(drawn("set-shortcut"));
    EXPECT_TRUE(settings_open());
}

TEST_F(PassWindows, AGuideFailureReachesTheStatusLineWithTheSettingsClosed) {
    start();
    passes(1);
    // Reported without an app at hand. The next pass has to pick the message up and put it on the
    // status line, whether or not the settings are there to show it.
    help_doc::report_failure("Could not open the guide: no browser");
    pass();
    EXPECT_EQ(app->status(), "Could not open the guide: no browser");
    EXPECT_FALSE(settings_open());
}

TEST_F(PassWindows, ToolsParametersAndCanvasFloatAtTheirFirstSizesAndDockBack) {
    struct Case {
        std::string_view id;
        std::string_view title;
        Vec2 first;
        Vec2 min;
        bool on_top;
        // The three keep their floating state in different places, so each case brings its own way
        // to set and read it.
        std::function<void(App&, bool)> set;
        std::function<bool(const App&)> floating;
    };
    const Case cases[] = {
        {"tools",
         "Tools",
         {104, 700},
         {104, 200},
         true,
         [](App& a, bool on) { a.panels().rail_floating = on; },
         [](const App& a) { return a.panels().rail_floating; }},
        {"parameters",
         "Parameters",
         {1040, 300},
         {760, 288},
         true,
         [](App& a, bool on) { a.set_parameters_floating(on); },
         [](const App& a) { return a.parameters_floating(); }},
        {"canvas",
         "Canvas",
         {1024, 576},
         {480, 270},
         false,
         [](App& a, bool on) { a.set_canvas_floating(on); },
         [](const App& a) { return a.canvas_floating(); }},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The second round shows that a float starts over: the size the first round left behind
        // must not come back.
        for (int float_nr = 0; float_nr < 2; ++float_nr) {
            c.set(*app, true);
            pass();
            ui::testing::HeadlessViewport* window = h->viewport(c.id);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->setup().title, c.title);
            EXPECT_EQ(window->setup().first_size, c.first) << "each float starts at the first size";
            EXPECT_EQ(window->setup().min_size, c.min);
            EXPECT_EQ(window->setup().on_top, c.on_top);
            EXPECT_EQ(window->size(), c.first);
            // Stands for the user dragging the edge; Tools, for one, goes from 104 by 700 to 154
            // by 740.
            window->resize({c.first.x + 50, c.first.y + 40});
            pass();
            // The first size is present in the opening pass and empty afterwards, so later passes
            // leave the user's size alone. The viewport is looked up again after a pass, not kept
            // in the old pointer.
            EXPECT_FALSE(h->viewport(c.id)->setup().first_size) << "given once per float";
            EXPECT_EQ(h->viewport(c.id)->size(), (Vec2{c.first.x + 50, c.first.y + 40}));
            h->viewport(c.id)->request_close();
            // Docking takes two passes: this one clears the floating state, the next no longer has
            // the window.
            pass();
            EXPECT_FALSE(c.floating(*app)) << "the close docks it back";
            pass();
            EXPECT_EQ(h->viewport(c.id), nullptr);
        }
    }
}

TEST_F(PassWindows, LoadFromTemplateAddsThePickedLookAndCloses) {
    start();
    app->panels().template_picker_open = true;
    passes(2);
    ASSERT_TRUE(drawn("template-picker"));
    EXPECT_NE(h->find("Load from template"), nullptr);
    const std::span<const strip::StarterLook> looks = strip::starter_looks();
    ASSERT_EQ(looks.size(), 6u);
    for (const strip::StarterLook& look : looks)
        EXPECT_NE(h->find(std::string(look.title) + ", " + std::string(look.description)), nullptr)
            << look.title;
    escape();
    EXPECT_FALSE(app->panels().template_picker_open) << "Escape closes it";
    // The fixture's three scenes are still all there are, so leaving with Escape added nothing.
    EXPECT_EQ(app->config().profiles.size(), 3u);

    app->panels().template_picker_open = true;
    passes(2);
    ASSERT_TRUE(h->click(std::string(looks[1].title) + ", " + std::string(looks[1].description)));
    EXPECT_FALSE(app->panels().template_picker_open);
    ASSERT_EQ(app->config().profiles.size(), 4u);
    // Counted from zero, so 3 is the fourth scene, the one just added at the end.
    EXPECT_EQ(app->config().active_profile, 3u) << "the new scene is the current one";
    // The click clears the flag at once, but the area goes with the next frame.
    pass();
    EXPECT_FALSE(drawn("template-picker"));
}

TEST_F(PassWindows, TheOutputWindowsOpenFromTheirFlags) {
    // Both flags are set before the app starts, as if saved by an earlier run.
    config.switcher_open = true;
    config.ui.preview_open = true;
    start();
    pass();
    EXPECT_NE(h->viewport("switcher"), nullptr);
    EXPECT_NE(h->viewport("preview"), nullptr);
    h->viewport("preview")->request_close();
    passes(2);
    EXPECT_EQ(h->viewport("preview"), nullptr);
    // Looks at the saved settings, not the app's copy in memory, so a close that was never written
    // would fail here.
    EXPECT_FALSE(on_disk().ui.preview_open) << "closing the preview is saved";
}

TEST_F(PassWindows, TheMainWindowNarrowsWhileTheRailFloatsAndWidensWhenItDocks) {
    start({1600, 1000});
    h->window_state().inner_size = {1600, 1000};
    passes(2);
    app->panels().rail_floating = true;
    pass();
    ASSERT_TRUE(h->window_requests().inner_size);
    // The rail's 92 points leave with it: 1600 - 92 = 1508.
    EXPECT_EQ(h->window_requests().inner_size->x, 1508);
    // Applies the requested size as the window system would, so docking starts from 1508 and adds
    // the 92 back to reach 1600.
    h->window_state().inner_size = *h->window_requests().inner_size;
    pass();
    ASSERT_NE(h->viewport("tools"), nullptr);
    h->viewport("tools")->request_close();
    pass();
    // The first pass takes the close and docks the rail; the second sees it docked and asks for
    // the wider window.
    pass();
    ASSERT_TRUE(h->window_requests().inner_size);
    EXPECT_EQ(h->window_requests().inner_size->x, 1600);
}

} // namespace
} // namespace zevo::window
