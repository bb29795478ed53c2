// What floats over the central area, through the whole pass with the real
// panels: the five overlays in order, what each window over the main one
// and each floated piece leaves out, the preview notice's choice, colours,
// dismissal and buttons, the toolbar below it, the first-use tips' place,
// width memory and closing, and the palette's own Escape.
#include "zevo-app/window/overlays.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"
#include "zevo-app/live/banner.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/net/update.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/memory.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/window/covered.hpp"
#include "zevo-app/window/pass.hpp"
#include "zevo-app/window/tests/pass_fixture.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/source_library.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::window {
namespace {

using namespace std::chrono_literals;
using ui::Rect;
using ui::Vec2;

// The one id is used both for the library's entry and for the scene's `source_id`, which is how
// `with_camera` ties the two together.
constexpr std::uint64_t camera_id = 1;
constexpr const char* nothing_to_show = "This scene has nothing to show yet, so the picture is black.";

const ui::Id toolbar_id = ui::Id::root("canvas-toolbar");
const ui::Id palette_id = ui::Id::root("element-palette");
// The drawing page is always there, so the stage keeps it selected.
const CanvasItem drawing_page{CanvasKind::Annotation, 0};
// The id ends in "annotate", so the tests look the inspector up under it while `drawing_page` is
// selected.
const ui::Id inspector_id = ui::Id::root("inspector").with("annotate");

// `SetUp` fills the settings, a test adjusts `config`, and `start` builds the app from them. Once
// it runs, the tests change settings through `app->config_mut()`, and `config` keeps the values
// the app began with.
class Overlays : public window_testing::PassFixture {
protected:
    // Tests that loop over cases call this again for each of them, so the members that cases alter
    // have to be set back here, not only where they are declared.
    void SetUp() override {
        PassFixture::SetUp();
        // The first-use tips only where a test asks for them.
        config.ui.coach_first_run_done = true;
        registered = true;
        backend_state = backend::BackendState::Current;
        // The library holds just this camera, but the scene does not refer to it yet. A test that
        // changes nothing therefore gets the notice with the text `nothing_to_show`.
        config.sources = SourceLibrary{};
        NamedSource camera;
        camera.id = camera_id;
        camera.name = "Camera";
        camera.source = CameraSource{};
        config.sources.sources.push_back(camera);
        // The next free id stays above the one already used, so a source added later cannot get
        // the camera's id.
        config.sources.next_id = camera_id + 1;
    }
    void TearDown() override {
        PassFixture::TearDown();
        // The theme flag is global to the process, so it is set back to 0 for the tests that
        // follow.
        theme::IS_LIGHT.store(0);
    }
    AppParts parts() {
        AppParts p = clocked_parts();
        // Both probes capture the fixture and read its members when they are called. A test can
        // therefore change `registered` while the app runs, and the fixture must outlive the app.
        p.backend_registered = [this] { return registered; };
        p.backend_state = [this] { return backend_state; };
        return p;
    }
    void start() {
        start_with(parts());
        // Some pieces are placed from what the pass before measured, as the tip is with its width,
        // so one pass alone would not show the settled layout.
        pass();
        pass();
    }
    // The program run again on the settings it saved.
    void restart() {
        app->on_exit();
        app.reset();
        // The app is made directly instead of through `start_with`, so it runs on what the first
        // run saved. The tip test depends on this: `config` still says the tip was not closed, yet
        // after a restart the tip has to stay away.
        app = App::make(parts());
        pass();
        pass();
    }
    // The scene shows the library's camera, so the picture is complete.
    void with_camera() { config.profiles[0].source_id = camera_id; }
    // An empty result means the piece is not among the areas the context lists, which is how the
    // tests check that something was not drawn.
    std::optional<Rect> area(ui::Id id) const {
        for (const ui::AreaInfo& a : ui::areas(h->ctx()))
            if (a.id == id)
                return a.rect;
        return std::nullopt;
    }
    // The position in the context's list of areas stands for the drawing order, so only
    // comparisons between two results mean anything.
    std::optional<std::size_t> drawn_at(ui::Id id) const {
        const std::vector<ui::AreaInfo>& all = ui::areas(h->ctx());
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].id == id)
                return i;
        return std::nullopt;
    }
    Rect stage() const {
        const ScreenRect& r = app->editing().canvas_area_rect;
        return Rect{{r.x, r.y}, {r.x + r.w, r.y + r.h}};
    }
    bool painted_text(std::string_view text) const {
        // Part of a text is enough for a match, so callers can give just the beginning of a long
        // message. The search covers the whole window, not only the notice.
        for (const ui::PaintCall& c : h->paint().calls())
            if (c.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // A box of that fill inside the notice's rectangle.
    bool notice_fill(ui::Color32 fill) const {
        const std::optional<Rect> notice = area(notice_id());
        if (!notice)
            return false;
        // The rectangle is grown by half a point, so that a box lying exactly on the notice's
        // edge, or rounded slightly past it, still counts as inside.
        for (const ui::PaintCall& c : h->paint().of_kind(ui::PaintKind::Rect))
            if (c.fill == fill && notice->expand(0.5f).contains(c.rect.min) &&
                notice->expand(0.5f).contains(c.rect.max))
                return true;
        return false;
    }
    // Past the fade-in of what has just appeared.
    void settle() {
        pass(200ms);
        pass(200ms);
    }
    LayerRect logo_rect() const {
        // The last layer of the active scene must exist and be an image: `std::get` throws on
        // another kind. A layer without a rectangle of its own gives the default one.
        return std::get<ImageLayer>(app->config().active_profile_ref().layers.back().kind)
            .media.rect.value_or(LayerRect{});
    }
    void pointer_on_stage() {
        h->move_to(stage().center());
        pass();
    }

    bool registered = true;
    backend::BackendState backend_state = backend::BackendState::Current;
};

TEST_F(Overlays, TheFiveAreDrawnInTheirOrder) {
    // Each of the five needs something to bring it up: the open first-run flag for the tip, a
    // selection for the inspector, category 0 for the palette, the pointer on the stage for the
    // toolbar, and the empty scene for the notice.
    config.ui.coach_first_run_done = false;
    start();
    app->editing().selected = drawing_page;
    app->panels().palette_category = 0;
    pointer_on_stage();
    pass();
    const std::vector<ui::Id> order{notice_id(), toolbar_id, coach_tip_id(), inspector_id, palette_id};
    std::optional<std::size_t> last;
    for (const ui::Id& id : order) {
        const std::optional<std::size_t> at = drawn_at(id);
        ASSERT_TRUE(at) << id.value();
        // Each position must be strictly greater than the one before it. The first id has nothing
        // to be compared with.
        if (last)
            EXPECT_GT(*at, *last) << id.value();
        last = at;
    }
}

TEST_F(Overlays, NeitherToolbarNorTipWhileAWindowIsOpenOverTheMainOne) {
    config.ui.coach_first_run_done = false;
    start();
    app->editing().selected = drawing_page;
    pointer_on_stage();
    // Both pieces must be there at the start and nothing may cover the canvas, or their absence
    // further down would prove nothing.
    ASSERT_TRUE(area(toolbar_id));
    ASSERT_TRUE(area(coach_tip_id()));
    ASSERT_FALSE(covered(*app));

    struct Window {
        const char* name;
        std::function<void(App&, bool)> open;
    };
    // Each entry sets the state its window depends on and, given false, puts it back, so that the
    // next entry starts uncovered. For the tour, step 0 is open and 6 is closed. For the update
    // prompt, the status goes from Available back to Idle.
    const std::vector<Window> windows{
        {"settings", [](App& a, bool on) { a.panels().settings_open = on; }},
        {"Remote Control", [](App& a, bool on) { a.panels().remote_window_open = on; }},
        {"confirmation",
         [](App& a, bool on) { on ? a.request_confirm(ConfirmKind::DeleteElement) : a.clear_confirm(); }},
        {"New scene", [](App& a, bool on) { a.panels().new_scene_open = on; }},
        {"tour", [](App& a, bool on) { a.panels().tour_step = on ? 0 : 6; }},
        {"update prompt",
         [](App& a, bool on) {
             update::UpdateManifest manifest;
             manifest.version = "9.0.0";
             update::UpdateStatus status = update::Idle{};
             if (on)
                 status = update::Available{manifest};
             a.update_state().status->set(status);
         }},
        {"support", [](App& a, bool on) { a.support().window_open = on; }},
        {"streaming", [](App& a, bool on) { a.set_stream_window_open(on); }},
        {"Scene sets", [](App& a, bool on) { a.panels().sets_window_open = on; }},
        {"Rename",
         [](App& a, bool on) {
             a.panels().rename_scene_index = on ? std::optional<std::size_t>(0) : std::nullopt;
         }},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open(*app, true);
        // `covered` answers from the app's state at once, so it is checked before a pass. The
        // areas change only when the passes below have run.
        EXPECT_TRUE(covered(*app));
        pass();
        pass();
        EXPECT_FALSE(area(toolbar_id));
        EXPECT_FALSE(area(coach_tip_id()));
        EXPECT_TRUE(area(inspector_id)) << "the inspector stays";
        EXPECT_TRUE(area(notice_id())) << "the notice stays";
        w.open(*app, false);
        EXPECT_FALSE(covered(*app));
        pass();
        pass();
        EXPECT_TRUE(area(toolbar_id)) << "back once it closed";
        EXPECT_TRUE(area(coach_tip_id()));
    }
}

TEST_F(Overlays, AnAnsweredUpdateUncoversTheCanvasUnlessItIsRequired) {
    start();
    update::UpdateManifest manifest;
    manifest.version = "9.0.0";
    app->update_state().status->set(update::UpdateStatus{update::Available{manifest}});
    EXPECT_TRUE(covered(*app)) << "offered, not answered";
    // The answer is kept as a flag next to the status. The status still says Available here, and
    // the canvas is uncovered nonetheless.
    app->panels().update_prompt_done = true;
    EXPECT_FALSE(covered(*app)) << "answered Later";
    // With the lowest supported version raised to 9.0.0 the offer becomes a required update. The
    // flag from the earlier answer is still true, so the requirement has to win over it.
    manifest.min_version = "9.0.0";
    app->update_state().status->set(update::UpdateStatus{update::Available{manifest}});
    EXPECT_TRUE(covered(*app)) << "a required update stays on screen";
}

TEST_F(Overlays, AFloatedCanvasOrParametersPanelTakesTheInspectorAlong) {
    start();
    app->editing().selected = drawing_page;
    pass();
    ASSERT_TRUE(area(inspector_id));
    ASSERT_TRUE(area(notice_id()));

    app->set_parameters_floating(true);
    pass();
    pass();
    EXPECT_FALSE(area(inspector_id)) << "in the Parameters window instead";
    EXPECT_TRUE(area(notice_id()));
    // The parameters are docked again first, so the inspector's absence below comes from the
    // floated canvas alone.
    app->set_parameters_floating(false);

    app->set_canvas_floating(true);
    pass();
    pass();
    EXPECT_FALSE(area(inspector_id));
    EXPECT_FALSE(area(notice_id()));
    // The stored rectangle has to go along with the notice, because other parts of the stage go by
    // it, as the toolbar does when it sits below the notice.
    EXPECT_FALSE(app->editing().notice_rect);
}

TEST_F(Overlays, OnlyNoticesOverThePreviewOrTheStaleBackendAreDrawn) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::optional<std::string> message;
    };
    // A case without a message expects no notice at all. The texts are compared in part, so the
    // last one is just the start of its sentence.
    const std::vector<Case> cases{
        {"nothing to show", [] {}, nothing_to_show},
        {"one box of three empty",
         [this] {
             // Two of the three slots show the camera and the third has no source. The picture is
             // then neither empty nor complete, and this state must not bring up a notice over the
             // preview.
             Profile& scene = config.profiles[0];
             scene.dual = SplitScreen{};
             for (const std::optional<std::uint64_t> id :
                  {std::optional<std::uint64_t>(camera_id), std::optional<std::uint64_t>(camera_id),
                   std::optional<std::uint64_t>()}) {
                 Slot slot;
                 slot.source_id = id;
                 scene.dual->slots.push_back(slot);
             }
         },
         std::nullopt},
        {"not registered",
         [this] {
             with_camera();
             registered = false;
         },
         "The camera is not installed yet, so no other app can see it."},
        {"stale",
         [this] {
             with_camera();
             backend_state = backend::BackendState::Stale;
         },
         "The installed camera backend is from a different build of this app."},
        {"not live", [this] { with_camera(); }, "Not published yet, so this picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own round of `SetUp` and `TearDown` within the one test. `arrange`
        // has to run after `SetUp`, which would undo its changes, and before `start`, which hands
        // the settings to the app.
        SetUp();
        c.arrange();
        start();
        EXPECT_EQ(area(notice_id()).has_value(), c.message.has_value());
        EXPECT_EQ(app->editing().notice_rect.has_value(), c.message.has_value());
        if (c.message)
            EXPECT_TRUE(painted_text(*c.message));
        if (c.message && app->editing().notice_rect) {
            const ScreenRect& r = *app->editing().notice_rect;
            const Rect s = stage();
            // The notice is inset by 16 on the left and 12 from the top. Taking 32 from the width
            // leaves the same 16 free on the right.
            EXPECT_FLOAT_EQ(r.x, s.min.x + 16);
            EXPECT_FLOAT_EQ(r.y, s.min.y + 12);
            EXPECT_FLOAT_EQ(r.w, s.width() - 32);
        }
        // The case is picked out by its name, so this text must stay the same as the one in the
        // table.
        if (std::string_view(c.name) == "one box of three empty")
            EXPECT_FALSE(painted_text("1 of the 3 boxes"));
        TearDown();
        app.reset();
    }
}

TEST_F(Overlays, TheStaleNoticeIsAmberAndTheOthersTakeTheAccentColours) {
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale);
        SetUp();
        with_camera();
        if (stale)
            backend_state = backend::BackendState::Stale;
        else
            registered = false;
        start();
        // Fills are compared exactly below, which works only once the fade-in is over and the
        // notice has its full colours.
        settle();
        const notices::BannerColours amber = notices::banner_colours(true, theme::active());
        const notices::BannerColours accent = notices::banner_colours(false, theme::active());
        // If the two fills were equal, the checks below could not tell which set the notice had
        // taken.
        ASSERT_NE(amber.fill, accent.fill);
        // Both fills are checked in both rounds, one as present and the other as absent, so a
        // notice painted in a mix of the two would fail.
        EXPECT_EQ(notice_fill(amber.fill), stale);
        EXPECT_EQ(notice_fill(accent.fill), !stale);
        EXPECT_EQ(painted_text("Your camera needs a quick update."), stale);
        TearDown();
        app.reset();
    }
}

TEST_F(Overlays, ADismissedNoticeStaysHiddenUntilItsMessageChanges) {
    start();
    ASSERT_TRUE(area(notice_id()));
    ASSERT_TRUE(h->click("Dismiss"));
    pass();
    // What is remembered is the message itself, not merely that a notice was dismissed. That is
    // why another message can show later without any reset.
    EXPECT_EQ(app->editing().dismissed_notice, nothing_to_show);
    EXPECT_FALSE(area(notice_id()));
    EXPECT_FALSE(app->editing().notice_rect);
    pass(3s);
    EXPECT_FALSE(area(notice_id())) << "still dismissed";
    // A complete scene with the backend missing says something else.
    registered = false;
    // Giving the scene its camera removes the reason for the dismissed message, and the missing
    // registration then supplies a different one.
    app->config_mut().profiles[0].source_id = camera_id;
    // `registered` was changed while the app was running, so the app is told to look at the
    // backend again.
    app->recheck_backend();
    pass();
    pass();
    EXPECT_TRUE(area(notice_id()));
    EXPECT_TRUE(painted_text("The camera is not installed"));
}

TEST_F(Overlays, TheNoticesButtonOpensTheSettingsPageOrAsksBeforeReinstalling) {
    struct Case {
        const char* button;
        std::function<void()> arrange;
        std::optional<SettingsPage> page;
    };
    const std::vector<Case> cases{
        {"Choose a source", [] {}, SettingsPage::Scene},
        {"Install it",
         [this] {
             with_camera();
             registered = false;
             // Camera & sound is an Expert page; Starter shows Scene instead.
             config.ui.mode = "expert";
         },
         SettingsPage::Setup},
        {"Reinstall",
         [this] {
             with_camera();
             backend_state = backend::BackendState::Stale;
         },
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SetUp();
        c.arrange();
        start();
        // No case expects QuickStart, so a matching page afterwards can only come from the click.
        app->panels().settings_page = SettingsPage::QuickStart;
        ASSERT_TRUE(h->click(c.button));
        pass();
        if (c.page) {
            EXPECT_TRUE(app->panels().settings_open);
            EXPECT_EQ(app->panels().settings_page, *c.page);
            EXPECT_FALSE(app->pending_confirm());
        } else {
            // Reinstalling opens no settings. It leaves a question pending, and this test goes no
            // further than checking which one it is.
            EXPECT_FALSE(app->panels().settings_open);
            ASSERT_TRUE(app->pending_confirm());
            EXPECT_EQ(app->pending_confirm()->kind, ConfirmKind::ReinstallBackend);
        }
        TearDown();
        app.reset();
    }
}

// Starter mode hides Camera & sound from the settings' sidebar, yet the
// notice's "Install it" and Go live without the camera lead there: the
// page is shown, not Scene with the Expert-mode toast.
TEST_F(Overlays, InStarterModeTheCameraButtonsOpenCameraAndSound) {
    // "Install it" belongs to the notice and "Go live" does not, yet both have to end on the same
    // page when the camera is not registered.
    for (const char* button : {"Install it", "Go live"}) {
        SCOPED_TRACE(button);
        SetUp();
        with_camera();
        registered = false;
        config.ui.mode = "starter";
        start();
        ASSERT_TRUE(h->click(button));
        // The 400 ms here give a toast time to appear before its text is checked.
        settle();
        EXPECT_TRUE(app->panels().settings_open);
        EXPECT_EQ(app->panels().settings_page, SettingsPage::Setup);
        EXPECT_NE(app->toast_text(), "That page is in Expert mode. Showing Scene instead.");
        EXPECT_FALSE(h->find("Camera & sound, What other apps receive"))
            << "the sidebar keeps its Starter rows";
        TearDown();
        app.reset();
    }
}

// A corner handle of the selected element that lies under the notice is
// grabbed there: the notice lets the pointer through while it rests on
// the handle, away from the notice's buttons, and takes it everywhere else.
TEST_F(Overlays, AHandleUnderTheNoticeIsGrabbedThroughIt) {
    with_camera();
    registered = false;
    config.ui.mode = "expert";
    // The rectangle is in fractions of the picture: 0.3 from the left, at the top edge, 0.2 wide
    // and 0.3 high.
    config.profiles[0].layers.push_back(testing::image_layer(1, "Logo", {0.3f, 0.0f, 0.2f, 0.3f}));
    start();
    app->editing().selected = CanvasItem{CanvasKind::Layer, 1};
    settle();
    ASSERT_TRUE(app->editing().notice_rect);
    const ScreenRect n = *app->editing().notice_rect;
    const Rect notice{{n.x, n.y}, {n.x + n.w, n.y + n.h}};
    // The element's top edge goes through the middle of the notice.
    std::optional<Rect> picture;
    for (const ui::TreeNode& node : h->tree())
        if (node.info && node.info->label.starts_with("Canvas showing scene"))
            picture = node.rect;
    ASSERT_TRUE(picture);
    // The middle of the notice is turned into a fraction of the picture's height. With the middle
    // at 160 and a picture from 100 that is 600 high, `top` would be (160 - 100) / 600 = 0.1.
    const float top = (notice.center().y - picture->min.y) / picture->height();
    std::get<ImageLayer>(app->config_mut().active_profile_mut().layers.back().kind).media.rect =
        LayerRect{0.3f, top, 0.2f, 0.3f};
    settle();
    // The same fractions turned back into window points give the corner where the handle lies.
    const Vec2 top_left = picture->min + Vec2{0.3f * picture->width(), top * picture->height()};
    // The pointer goes one point inside the corner. This check and the next make sure that the
    // spot is really under the notice and not on its Dismiss button, without which the drag would
    // prove nothing.
    ASSERT_TRUE(notice.contains(top_left + Vec2{1, 1})) << "the corner lies under the notice";
    EXPECT_FALSE(h->find("Dismiss")->rect.contains(top_left + Vec2{1, 1}));

    const LayerRect before = logo_rect();
    // The pointer rests on the handle for two passes before the press, so the notice has already
    // given way when the button goes down.
    h->move_to(top_left + Vec2{1, 1});
    pass();
    pass();
    h->press();
    pass();
    // From 1, 1 to 41, 61 past the corner is a drag of 40 to the right and 60 down. Pulling the
    // top-left corner to the right must raise `x` and shrink `w`.
    h->move_to(top_left + Vec2{41, 61});
    pass();
    pass();
    h->release();
    pass();
    const LayerRect after = logo_rect();
    EXPECT_GT(after.x, before.x) << "the top-left corner moved right";
    EXPECT_LT(after.w, before.w);
    EXPECT_TRUE(app->editing().notice_rect) << "the notice stays";

    // Elsewhere on the notice, the press is the notice's: nothing moves.
    const LayerRect kept = logo_rect();
    // This spot is at the notice's middle height, 40 in from its left edge, away from the handle.
    // The drag that follows, 50 to the right and 60 down, must leave the layer's rectangle exactly
    // as it was.
    h->move_to({notice.min.x + 40, notice.center().y});
    pass();
    pass();
    h->press();
    pass();
    h->move_to({notice.min.x + 90, notice.center().y + 60});
    pass();
    h->release();
    pass();
    EXPECT_EQ(logo_rect(), kept);
}

TEST_F(Overlays, TheToolbarSitsEightBelowTheNotice) {
    start();
    pointer_on_stage();
    ASSERT_TRUE(app->editing().notice_rect);
    const ScreenRect& notice = *app->editing().notice_rect;
    const std::optional<Rect> bar = area(toolbar_id);
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->min.y, notice.y + notice.h + 8);
    // Without a notice it goes 12 below the area's top.
    ASSERT_TRUE(h->click("Dismiss"));
    // The click left the pointer where the Dismiss button was, so it is put back in the middle of
    // the stage to bring the toolbar up.
    pointer_on_stage();
    pass();
    ASSERT_TRUE(area(toolbar_id));
    EXPECT_FLOAT_EQ(area(toolbar_id)->min.y, stage().min.y + 12);
}

TEST_F(Overlays, TheToolbarLingersAfterThePointerLeavesTheCanvas) {
    start();
    pointer_on_stage();
    ASSERT_TRUE(area(toolbar_id));
    // On the bar itself it stays, however long.
    h->move_to(area(toolbar_id)->center());
    pass(1s);
    pass(1s);
    EXPECT_TRUE(area(toolbar_id));
    // Onto the title bar: 400 ms more.
    h->move_to({800, 20});
    // The steps close in on the limit from both sides: 300 and 99 make 399 ms, when the bar must
    // still be there, and 2 more make 401, when it must be gone.
    pass(300ms);
    EXPECT_TRUE(area(toolbar_id));
    pass(99ms);
    EXPECT_TRUE(area(toolbar_id));
    pass(2ms);
    EXPECT_FALSE(area(toolbar_id));
}

TEST_F(Overlays, TheFirstTipShowsUntilClosedAlsoAfterARestart) {
    config.ui.coach_first_run_done = false;
    start();
    EXPECT_TRUE(area(coach_tip_id()));
    EXPECT_TRUE(painted_text("Click anything in the picture to change it."));
    // Having been shown does not count as closed: the run ends without a click, and the tip must
    // come back in the next one.
    restart();
    ASSERT_TRUE(area(coach_tip_id())) << "not closed yet";
    ASSERT_TRUE(h->click("Got it"));
    EXPECT_TRUE(app->config().ui.coach_first_run_done);
    // The file is read while the app still runs, so the saving has to come from the click and not
    // from the exit.
    EXPECT_TRUE(on_disk().ui.coach_first_run_done) << "closing saves";
    pass();
    EXPECT_FALSE(area(coach_tip_id()));
    restart();
    EXPECT_FALSE(area(coach_tip_id()));
}

TEST_F(Overlays, TheAfterAddTipShowsOnlyAfterAnAddAndOnlyOnce) {
    start();
    EXPECT_FALSE(area(coach_tip_id())) << "nothing added yet";
    // `SetUp` marked the first-run tip as done, so the tip that appears now can only be the one
    // for an added element.
    app->panels().just_added = true;
    settle();
    ASSERT_TRUE(area(coach_tip_id()));
    EXPECT_TRUE(painted_text("Added. Drag it where you want it."));
    ASSERT_TRUE(h->click("Got it"));
    // Closing clears the pending sign and stores that this tip was seen. The second add below
    // raises the sign again, and the stored mark has to hold the tip back.
    EXPECT_FALSE(app->panels().just_added);
    EXPECT_TRUE(on_disk().ui.coach_after_add_done);
    pass();
    EXPECT_FALSE(area(coach_tip_id()));
    app->panels().just_added = true;
    pass();
    EXPECT_FALSE(area(coach_tip_id())) << "a second add shows no tip";
}

TEST_F(Overlays, TheTipMovesAwayFromADockedOpenInspector) {
    struct Case {
        const char* name;
        std::function<void(App&)> arrange;
        float offset;
    };
    // Only a docked, unfolded inspector moves the tip, by 186 and away from its side: a positive
    // offset goes right, for an inspector on the left. In the other cases the tip stays centred.
    const std::vector<Case> cases{
        {"nothing selected", [](App& a) { a.editing().selected = {}; }, 0},
        {"docked left", [](App& a) { a.config_mut().ui.inspector_left = true; }, 186},
        {"docked right", [](App&) {}, -186},
        {"folded", [](App& a) { a.config_mut().ui.inspector_min = true; }, 0},
        {"dragged free",
         [](App& a) {
             a.config_mut().ui.inspector_pos = std::pair{0.5f, 0.5f};
         },
         0},
        {"in the Parameters window", [](App& a) { a.set_parameters_floating(true); }, 0},
    };
    config.ui.coach_first_run_done = false;
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection is set before `arrange`, so each case begins with the inspector up and the
        // first case can clear it again.
        app->editing().selected = drawing_page;
        c.arrange(*app);
        EXPECT_FLOAT_EQ(coach_tip_offset(*app), c.offset);
        pass();
        pass();
        const std::optional<Rect> tip = area(coach_tip_id());
        ASSERT_TRUE(tip);
        const Rect s = stage();
        // The offset is measured from the middle of the stage to the middle of the tip. The height
        // does not depend on the inspector: the top edge is 80 above the stage's bottom in each
        // case.
        EXPECT_NEAR(tip->center().x, s.center().x + c.offset, 0.5f);
        EXPECT_FLOAT_EQ(tip->min.y, s.max.y - 80);
        // `config` still holds the interface settings from before `start`, so copying them back
        // undoes whichever one the case changed. Floating the parameters is undone separately.
        app->config_mut().ui = config.ui;
        app->set_parameters_floating(false);
    }
}

TEST_F(Overlays, TheTipIsPlacedForItsFirstWidthThenRecentredOnceMeasured) {
    config.ui.coach_first_run_done = false;
    start();
    // The passes in `start` have already measured the tip, so the remembered width is removed to
    // get the state of a first showing.
    h->ctx().memory().remove(coach_tip_width_id());
    pass();
    const Rect s = stage();
    const std::optional<Rect> first = area(coach_tip_id());
    ASSERT_TRUE(first);
    // With no width remembered, 520 is assumed, and half of it, 260, is taken from the stage's
    // middle to get the left edge.
    EXPECT_FLOAT_EQ(first->min.x, s.center().x - 260) << "as if 520 wide";
    // If the real width were close to 520, the first placement would already be centred and the
    // last check could not show that the tip was placed again.
    ASSERT_GT(std::abs(first->width() - 520), 1.0f) << "the tip's real width differs";
    // A delay of 0 asks for the next pass at once, so the tip does not stay off centre until some
    // input arrives.
    EXPECT_EQ(h->ctx().repaint_after(), 0.0) << "measured at another width: at once";
    EXPECT_EQ(h->ctx().memory().get<float>(coach_tip_width_id()), first->width());
    pass();
    EXPECT_NEAR(area(coach_tip_id())->center().x, s.center().x, 0.5f);
}

TEST_F(Overlays, ThePaletteAndTheSelectionTakeAnEscapeEach) {
    start();
    app->editing().selected = drawing_page;
    app->panels().palette_category = 0;
    pass();
    pass();
    ASSERT_TRUE(area(palette_id));
    // The palette is open and an element is selected, so two things could react to this key. The
    // palette has to use it up, and only the second Escape reaches the selection.
    h->tap(ui::Key::Escape);
    pass();
    // Category 6 is the closed state here, as 0 is an open one.
    EXPECT_EQ(app->panels().palette_category, 6) << "the palette closed";
    EXPECT_TRUE(app->editing().selected.same(drawing_page)) << "the selection stays";
    pass();
    h->tap(ui::Key::Escape);
    pass();
    EXPECT_TRUE(app->editing().selected.is_none());
}

TEST_F(Overlays, APressOnTheStageClosesThePaletteAndOneOnTheRailDoesNot) {
    start();
    app->panels().palette_category = 0;
    pass();
    pass();
    ASSERT_TRUE(area(palette_id));
    const Rect palette = *area(palette_id);
    EXPECT_FLOAT_EQ(palette.min.x, 92);
    EXPECT_FLOAT_EQ(palette.min.y, stage().min.y);
    // On the rail's bare background, below its tiles.
    h->move_to({46, stage().max.y - 140});
    pass();
    h->press();
    pass();
    h->release();
    pass();
    EXPECT_EQ(app->panels().palette_category, 0);
    // 200 past the palette's right edge is on the stage, where the same press and release must
    // close the palette.
    h->move_to({palette.max.x + 200, stage().center().y});
    pass();
    h->press();
    pass();
    h->release();
    pass();
    EXPECT_EQ(app->panels().palette_category, 6);
}

} // namespace
} // namespace zevo::window
