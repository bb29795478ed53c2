// The output windows and the Interact window: which windows a pass declares
// with which sizes and flags, the letterbox and the Interact target's
// lookups as plain logic; then over an App, with the pop-outs run by the
// harness inside the main window's frames (one atlas, a context each): what
// closing each window does, sizes given once per opening, the capture
// exclusion of every new window, keys that act only in the window that has
// them, the one picture upload of a pass and the Interact window's page.
#include "zevo-app/live/output_windows.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/shortcuts.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/interact_frame.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/layer.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zevo::live {
namespace output_windows_tests {

using Kind = InteractLookup::Kind;

// Everything but these three switches keeps the default of AppConfig, so a case depends on nothing
// else in the config.
AppConfig with_windows(bool switcher, bool monitor_shown, bool preview) {
    AppConfig config;
    config.switcher_open = switcher;
    config.switcher_show_monitor = monitor_shown;
    config.ui.preview_open = preview;
    return config;
}

// The height is 330 plus 44 for each scene, plus another 141 while the monitor is inside, then cut
// to 980. Five scenes with the monitor give 220 + 330 + 141 = 691. Eleven give 955 and still fit,
// while twelve would be 999 and become 980.
TEST(SwitcherHeight, FortyFourPointsASceneOverTheRestAtMost980) {
    const struct {
        std::size_t scenes;
        bool monitor_inside;
        float want;
    } cases[] = {
        {5, true, 691},  {5, false, 550}, {0, false, 330},  {11, true, 955},
        {12, true, 980}, {20, true, 980}, {20, false, 980}, {14, false, 946},
    };
    for (const auto& c : cases)
        EXPECT_EQ(switcher_height(c.scenes, c.monitor_inside), c.want) << c.scenes << " " << c.monitor_inside;
}

// The monitor counts as inside only when it is shown and not popped out; both flags together add a
// window instead of the 141 points. The switcher is expected at index 0 in each case.
TEST(DeclareOutputWindows, TheSwitcherIsTallerWhileTheMonitorIsInside) {
    const struct {
        bool monitor_shown;
        bool popped_out;
        std::size_t scenes;
        float height;
        std::size_t windows;
    } cases[] = {
        {true, false, 5, 691, 2},  // inside the switcher; the preview
        {false, false, 5, 550, 2}, // off
        {false, true, 5, 550, 2},  // off: popping out alone shows no monitor
        {true, true, 5, 550, 3},   // in its own window
        {true, false, 20, 980, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.monitor_shown << c.popped_out << c.scenes);
        PanelState flags;
        // Fresh flags for each case matter: once switcher_sized is set, declaring gives no first
        // size and the height could not be read.
        flags.monitor_popped_out = c.popped_out;
        const std::vector<WindowDesc> windows =
            declare_output_windows(with_windows(true, c.monitor_shown, true), flags, c.scenes);
        ASSERT_EQ(windows.size(), c.windows);
        EXPECT_EQ(windows[0].first_size, (ui::Vec2{240, c.height}));
    }
}

TEST(DeclareOutputWindows, AllThreeInOrderWithTitlesSizesAndLevels) {
    PanelState flags;
    flags.monitor_popped_out = true;
    const std::vector<WindowDesc> windows = declare_output_windows(with_windows(true, true, true), flags, 2);
    ASSERT_EQ(windows.size(), 3u);
    // The height 418 is two scenes at 44 plus 330, and the minimum of 330 is the height of a
    // switcher without scenes. The order of the rows is the order of the returned windows.
    const struct {
        OutputWindow window;
        std::string_view id;
        std::string_view title;
        ui::Vec2 first;
        ui::Vec2 min;
    } want[] = {
        {OutputWindow::Switcher, "switcher", "Switcher", {240, 418}, {200, 330}},
        {OutputWindow::Monitor, "monitor", "Zevox Monitor", {320, 180}, {120, 68}},
        {OutputWindow::Preview, "preview", "Zevo Studio Preview", {480, 270}, {160, 90}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].title);
        EXPECT_EQ(windows[i].window, want[i].window);
        EXPECT_EQ(windows[i].id, want[i].id);
        EXPECT_EQ(windows[i].title, want[i].title);
        EXPECT_EQ(windows[i].first_size, want[i].first);
        EXPECT_EQ(windows[i].min_size, want[i].min);
        EXPECT_TRUE(windows[i].on_top);
    }
    // Declaring is not a pure query: it writes into the flags that a size was handed out, and the
    // second call below depends on that.
    EXPECT_TRUE(flags.switcher_sized);
    EXPECT_TRUE(flags.monitor_sized);

    // The next pass gives no size again; the preview's stays until the
    // window is kept out of captures.
    const std::vector<WindowDesc> next = declare_output_windows(with_windows(true, true, true), flags, 9);
    // Nine scenes would make the switcher 726 tall if its size were worked out again, so the
    // missing value shows that the size is withheld and not merely equal.
    ASSERT_EQ(next.size(), 3u);
    EXPECT_FALSE(next[0].first_size) << "a scene more changes nothing while open";
    EXPECT_FALSE(next[1].first_size);
    EXPECT_EQ(next[2].first_size, (ui::Vec2{480, 270}));
    // The preview has no sized flag of its own. Its exclusion flag takes that part, so its size is
    // repeated in each pass until the exclusion has been recorded.
    flags.preview_excluded = true;
    EXPECT_FALSE(declare_output_windows(with_windows(true, true, true), flags, 9)[2].first_size);
}

// Forgetting is what makes a later opening count as new: with a flag left set, the reopened window
// would get no first size or would not be kept out of captures.
TEST(DeclareOutputWindows, AWindowNotDeclaredForgetsItsSizeAndExclusion) {
    const struct {
        const char* what;
        AppConfig config;
        bool popped_out;
        bool switcher_kept, monitor_kept, preview_kept;
    } cases[] = {
        {"all open", with_windows(true, true, true), true, true, true, true},
        {"switcher closed: the monitor goes too", with_windows(false, true, true), true, false, false, true},
        {"monitor docked", with_windows(true, true, true), false, true, false, true},
        {"monitor off", with_windows(true, false, true), true, true, false, true},
        {"preview closed", with_windows(true, true, false), true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PanelState flags;
        flags.monitor_popped_out = c.popped_out;
        // The flags start as if each window had already been open for a while, so a flag that is
        // false afterwards was cleared by the declaring call.
        flags.switcher_sized = flags.switcher_excluded = true;
        flags.monitor_sized = flags.monitor_excluded = true;
        flags.preview_excluded = true;
        (void)declare_output_windows(c.config, flags, 3);
        EXPECT_EQ(flags.switcher_sized, c.switcher_kept);
        EXPECT_EQ(flags.switcher_excluded, c.switcher_kept);
        EXPECT_EQ(flags.monitor_sized, c.monitor_kept);
        EXPECT_EQ(flags.monitor_excluded, c.monitor_kept);
        EXPECT_EQ(flags.preview_excluded, c.preview_kept);
        EXPECT_EQ(flags.monitor_popped_out, c.popped_out) << "never cleared by declaring";
    }
}

// The bars share the spare room equally: 800 wide leaves 320 beside a picture of 480, so it starts
// at 160, and 600 tall leaves 330 around 270, so it starts at 165. No room at all gives an empty
// picture at the origin.
TEST(FitSixteenByNine, TheLargestPictureCentredWithBars) {
    // A width that is not a number must not spread into the result: the height of 90 alone gives
    // 90 * 16 / 9 = 160, with no bars.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        ui::Vec2 room;
        PictureFit want;
    } cases[] = {
        {{480, 270}, {480, 270, 0, 0}},   {{800, 270}, {480, 270, 160, 0}}, // wide: bars left and right
        {{480, 600}, {480, 270, 0, 165}},                                   // tall: bars above and below
        {{160, 90}, {160, 90, 0, 0}},     {{0, 0}, {0, 0, 0, 0}},
        {{nan, 90}, {160, 90, 0, 0}}, // no width known: from the height
    };
    for (const auto& c : cases)
        EXPECT_EQ(fit_16_9(c.room), c.want) << c.room.x << " x " << c.room.y;
}

// The address is stored just as passed, blanks included, because the lookup is what has to trim
// it.
Layer web_layer(std::uint64_t id, std::string url, Orientation orientation = Orientation::Landscape,
                bool transparent = false) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Web, id);
    layer.name = "Sign-in";
    // This must be a reference into the layer's variant; with a copy, the three assignments below
    // would be lost. std::get throws if the layer made is not a web page.
    auto& page = std::get<WebLayer>(layer.kind);
    page.url = std::move(url);
    page.orientation = orientation;
    page.transparent = transparent;
    return layer;
}

TEST(InteractLookup, WhatTheTargetNamesInTheScene) {
    Profile scene = Profile::make("Talk");
    // One layer for each outcome: a padded address, a portrait and transparent page, an address of
    // blanks only, and a layer of another kind. No layer has id 5, which gives the NoLayer case.
    scene.layers = {
        web_layer(1, "  https://example.com/login \t"),
        web_layer(2, "https://example.com/tall", Orientation::Portrait, true),
        web_layer(3, " \t "),
        Layer::make_of_kind(NewLayerKind::Text, 4),
    };
    // The window is half the page in each direction plus 34 points of height: 1920 x 1080 gives
    // 960 x 574, and the portrait page of 1080 x 1920 gives 540 x 994.
    const struct {
        std::uint64_t layer;
        Kind kind;
        cdp::WebKey key;
        ui::Vec2 size;
    } cases[] = {
        {1, Kind::Page, {"https://example.com/login", 1920, 1080, false}, {960, 574}},
        {2, Kind::Page, {"https://example.com/tall", 1080, 1920, true}, {540, 994}},
        {3, Kind::NoAddress, {}, {}},
        {4, Kind::NotWebPage, {}, {}},
        {5, Kind::NoLayer, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const InteractLookup found = interact_lookup(scene, c.layer);
        EXPECT_EQ(found.kind, c.kind);
        // For the other kinds only the kind is checked; what their key holds is left open.
        if (c.kind != Kind::Page)
            continue;
        EXPECT_EQ(found.key, c.key);
        EXPECT_EQ(interact_size(found.key), c.size);
    }
    EXPECT_EQ(interact_title("https://example.com/login"), "Interact \u2014 https://example.com/login");
}

// A page that records what it was sent and shows a small picture.
class FakePage final : public ui5::PageLink {
public:
    SharedImage latest() const override { return picture; }
    // Input piles up over all passes and is never cleared, so a test has to search for the entry
    // it wants and not rely on a position.
    void send(cdp::WebInput input) override { sent.push_back(std::move(input)); }
    SharedImage picture = std::make_shared<const RgbaImage>(RgbaImage::make(64, 36));
    std::vector<cdp::WebInput> sent;
};

// Each test fills in the fixture's config, calls start, and then alternates between changing state
// or window input and running passes. Results are read from the flags, the config or the windows
// after a pass.
class OutputWindows : public testing::AppFixture {
protected:
    // The check covers a test that ended before start made an app.
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    // The config has to be set up before this call; afterwards the tests change the app's own
    // config through config_mut.
    void start() { app = make_app(fake_parts()); }
    // Into the scene on air without handing it to the render thread, which
    // would start a browser for it: the page is the test's fake.
    void add_page(Layer layer) { app->config_mut().active_profile_mut().layers.push_back(std::move(layer)); }

    // One pass of the main window as the program's pass runs these steps.
    void pass() {
        // The steps share one frame, so input given to a window before the pass is seen by the
        // bodies and by the key handling of that same pass. The callback stands in for the lookup
        // of a page's worker: it notes the key and returns the fake, or null while a test has set
        // no page.
        h.frame([this](ui::Ui& ui) {
            show_output_windows(*app, ui.ctx());
            shortcuts::handle_window_keys(*app, ui.ctx());
            show_interact_window(*app, ui.ctx(), [this](const cdp::WebKey& key) {
                asked.push_back(key);
                return std::shared_ptr<ui5::PageLink>(page);
            });
        });
    }
    // Several passes let a test look at a settled state, after the steps that belong to a window's
    // first pass.
    void passes(int n) {
        for (int i = 0; i < n; ++i)
            pass();
    }

    // The ids come in the order of the harness's windows, so comparing with a list checks the
    // order as well, and an empty list means that no pop-out is open.
    std::vector<std::string> shown() const {
        std::vector<std::string> ids;
        for (const ui::testing::HeadlessViewport* v : h.viewports())
            ids.push_back(v->id());
        return ids;
    }
    // The pop-out the last pass showed; a test that asks for one it did
    // not show ends there.
    ui::testing::HeadlessViewport& window(std::string_view id) const {
        // Throwing is needed because the function returns a reference: the ASSERT macros of
        // GoogleTest only work in functions returning void. The framework reports the exception as
        // a failure of that test.
        ui::testing::HeadlessViewport* v = h.viewport(id);
        if (v == nullptr)
            throw std::runtime_error("no window " + std::string(id));
        return *v;
    }

    // Members are destroyed in reverse order, so the app goes before the harness it was drawn
    // with.
    ui::testing::Harness h{{1280, 800}};
    std::unique_ptr<App> app;
    std::shared_ptr<FakePage> page;
    // One entry for each call of the callback, oldest first; the last one belongs to the most
    // recent request.
    std::vector<cdp::WebKey> asked;
};

using Windows = std::vector<std::string>;

TEST_F(OutputWindows, ClosingTheSwitcherClosesTheMonitorTooAndReopeningStartsBothAfresh) {
    config.switcher_open = true;
    config.switcher_show_monitor = true;
    start();
    app->panels().monitor_popped_out = true;
    pass();
    ASSERT_EQ(shown(), (Windows{"switcher", "monitor"}));
    // Three scenes at 44 plus 330 make 462. The 141 for the monitor is absent because it has its
    // own window here.
    EXPECT_EQ(window("switcher").size(), (ui::Vec2{240, 44 * 3 + 330}));
    EXPECT_EQ(window("switcher").setup().title, "Switcher");
    EXPECT_EQ(window("monitor").size(), (ui::Vec2{320, 180}));
    EXPECT_EQ(window("monitor").setup().title, "Zevox Monitor");
    for (const char* id : {"switcher", "monitor"})
        EXPECT_EQ(window(id).requests().capture_excluded, std::optional<bool>(true)) << id;
    EXPECT_TRUE(app->panels().switcher_excluded);
    EXPECT_TRUE(app->panels().monitor_excluded);
    // The handle tells one window from a later one with the same id, which the id alone cannot do.
    const std::uint64_t first_monitor = window("monitor").native_handle();
    pass();
    EXPECT_FALSE(window("monitor").requests().capture_excluded) << "excluded once per window";

    // Closing takes two passes: the first sees the request and changes the state, and the next no
    // longer declares the window.
    window("switcher").request_close();
    pass();
    EXPECT_FALSE(app->config().switcher_open);
    EXPECT_FALSE(on_disk().switcher_open) << "saved at once";
    pass();
    EXPECT_EQ(shown(), Windows{}) << "both gone";
    EXPECT_TRUE(app->panels().monitor_popped_out) << "kept for the next opening";
    EXPECT_FALSE(app->panels().monitor_sized);
    EXPECT_FALSE(app->panels().monitor_excluded);

    // Only the switcher is switched on again. The monitor comes back with it because its
    // popped-out flag outlived the closing.
    app->config_mut().switcher_open = true;
    pass();
    ASSERT_EQ(shown(), (Windows{"switcher", "monitor"}));
    EXPECT_NE(window("monitor").native_handle(), first_monitor) << "a new window";
    EXPECT_EQ(window("monitor").size(), (ui::Vec2{320, 180}));
    EXPECT_EQ(window("monitor").requests().capture_excluded, std::optional<bool>(true));
    EXPECT_TRUE(app->panels().monitor_excluded);
}

TEST_F(OutputWindows, TheMonitorsCloseButtonDocksItAndSavesNothing) {
    config.switcher_open = true;
    config.switcher_show_monitor = true;
    start();
    app->panels().monitor_popped_out = true;
    passes(2);
    // The file is read after the windows have settled, so any difference later on comes from
    // docking the monitor.
    const std::string saved = testing::read_file(dir.file("Zevox2/config.json"));
    window("monitor").request_close();
    pass();
    EXPECT_FALSE(app->panels().monitor_popped_out);
    pass();
    EXPECT_EQ(shown(), Windows{"switcher"});
    // A fresh opening with the monitor inside would be 141 taller, at 603. The open window stays
    // at 462 because its size was already given.
    EXPECT_EQ(window("switcher").size(), (ui::Vec2{240, 462})) << "the switcher keeps its size";
    EXPECT_EQ(testing::read_file(dir.file("Zevox2/config.json")), saved);
    EXPECT_TRUE(app->config().switcher_show_monitor);
}

TEST_F(OutputWindows, ClosingThePreviewSavesAndTheWindowIsDestroyed) {
    config.ui.preview_open = true;
    start();
    pass();
    ASSERT_EQ(shown(), Windows{"preview"});
    EXPECT_EQ(window("preview").size(), (ui::Vec2{480, 270}));
    EXPECT_EQ(window("preview").setup().title, "Zevo Studio Preview");
    EXPECT_EQ(window("preview").setup().min_size, (ui::Vec2{160, 90}));
    EXPECT_TRUE(app->panels().preview_excluded);
    const std::uint64_t first = window("preview").native_handle();

    // Unlike docking the monitor, closing the preview is a change of the config and has to reach
    // the disk in the same pass.
    window("preview").request_close();
    pass();
    EXPECT_FALSE(on_disk().ui.preview_open);
    pass();
    EXPECT_EQ(shown(), Windows{});
    EXPECT_FALSE(app->panels().preview_excluded);

    // Turned off from elsewhere (the title bar's toggle): gone the same way.
    app->config_mut().ui.preview_open = true;
    pass();
    EXPECT_NE(window("preview").native_handle(), first);
    EXPECT_EQ(window("preview").requests().capture_excluded, std::optional<bool>(true));
    // One pass is enough here: the switch is already off when the windows are declared, while a
    // close request is only noticed during the pass.
    app->config_mut().ui.preview_open = false;
    pass();
    EXPECT_EQ(h.viewport("preview"), nullptr);
}

TEST_F(OutputWindows, StartSizesAreGivenOncePerOpening) {
    config.switcher_open = true;
    config.switcher_show_monitor = true;
    config.ui.preview_open = true;
    start();
    pass();
    // With the monitor inside, the fixed part is 330 + 141 = 471, which makes 603 for three
    // scenes.
    EXPECT_EQ(window("switcher").size(), (ui::Vec2{240, 44 * 3 + 471}));
    // Both sizes differ from what declaring would give, so a first size handed out again would
    // show at once. The preview's new shape is not 16:9 either, and it must be left alone.
    window("switcher").resize({300, 500});
    window("preview").resize({640, 200});
    // A fourth scene would make a newly opened switcher 647 tall.
    app->config_mut().profiles.push_back(Profile::make("D"));
    passes(2);
    EXPECT_EQ(window("switcher").size(), (ui::Vec2{300, 500})) << "neither a scene more nor the pass resizes";
    EXPECT_EQ(window("preview").size(), (ui::Vec2{640, 200}));

    // Moving the monitor out would bring a new switcher with four scenes to 506. Only the monitor,
    // which is new, gets a first size.
    app->panels().monitor_popped_out = true;
    pass();
    EXPECT_EQ(window("switcher").size(), (ui::Vec2{300, 500})) << "popping the monitor out keeps it";
    EXPECT_EQ(window("monitor").size(), (ui::Vec2{320, 180}));
}

// A host that cannot open windows draws the bodies inside the main window:
// there is no window of their own to keep out of captures, and the main
// window must never be.
TEST_F(OutputWindows, ABodyDrawnInsideTheMainWindowExcludesNothing) {
    config.switcher_open = true;
    start();
    // Without a host the pop-outs have nowhere to open, so their bodies land in the main window's
    // context.
    h.ctx().viewport().host = nullptr;
    // The main window gets a handle so that a missing exclusion cannot be put down to there being
    // no window to name.
    h.window_state().native_handle = 99;
    passes(2);
    EXPECT_FALSE(app->panels().switcher_excluded);
    EXPECT_FALSE(h.window_requests().capture_excluded);
    EXPECT_NE(h.find("Freeze", ui::WidgetRole::Button), nullptr) << "drawn all the same";
}

TEST_F(OutputWindows, AKeyInTheSwitcherActsThereOnceAndNeverInTheMainWindow) {
    config.switcher_open = true;
    start();
    // The freeze flag is atomic and belongs to state shared with the publisher, so it is read with
    // load and not from the config.
    PublisherShared& shared = *app->publisher().shared();
    passes(2);
    window("switcher").tap(ui::Key::F);
    pass();
    EXPECT_TRUE(shared.frozen.load());
    // The extra pass has no new input. It would reveal a press that is handled a second time.
    pass();
    EXPECT_TRUE(shared.frozen.load()) << "one press, one freeze";
    // Digits count scenes from one and active_profile counts from zero, so 2 selects index 1.
    window("switcher").tap(ui::Key::Num2);
    pass();
    EXPECT_EQ(app->config().active_profile, 1u) << "a digit switches as in the main window";
}

TEST_F(OutputWindows, ThePreviewLetterboxesThePictureAndDragsTheWindow) {
    config.ui.preview_open = true;
    start();
    // The picture is already 16:9, so the bars come from the shape of the window alone.
    app->publisher().preview()->publish(std::make_shared<const RgbaImage>(RgbaImage::make(32, 18)));
    pass();
    window("preview").resize({800, 270});
    pass();
    // The reference is kept over the passes below, which works because the preview stays open
    // throughout.
    ui::testing::HeadlessViewport& preview = window("preview");
    const std::vector<ui::PaintCall> images = preview.paint().of_kind(ui::PaintKind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The spare width of 800 - 480 = 320 is split in two, so the picture starts at 160 and fills
    // the full height.
    EXPECT_EQ(images[0].rect, ui::Rect::from_min_size({160, 0}, {480, 270}));
    const std::vector<ui::PaintCall> rects = preview.paint().of_kind(ui::PaintKind::Rect);
    ASSERT_FALSE(rects.empty());
    // The black rectangle has to be the first one painted and cover the whole window; the picture
    // then lies on top and leaves the bars visible.
    EXPECT_EQ(rects[0].fill, ui::black);
    EXPECT_EQ(rects[0].rect, ui::Rect::from_min_size({0, 0}, {800, 270})) << "the bars";
    // The window asks for its next frame after 33 ms, about thirty a second, so a newly published
    // picture appears without any input.
    EXPECT_EQ(preview.ctx().repaint_after(), std::optional<double>(0.033));

    // The point is the middle of the picture, and the pass before the press shows that hovering
    // alone starts no move.
    preview.move_to({400, 135});
    pass();
    EXPECT_FALSE(preview.requests().begin_move);
    preview.press();
    pass();
    EXPECT_TRUE(preview.requests().begin_move) << "a press on the picture starts moving the window";
    preview.release();
    pass();
}

TEST_F(OutputWindows, ThePictureIsUploadedOnceAPassForAllTheWindows) {
    config.switcher_open = true;
    config.switcher_show_monitor = true;
    config.ui.preview_open = true;
    start();
    app->publisher().preview()->publish(std::make_shared<const RgbaImage>(RgbaImage::make(32, 18)));
    // Popped out, the picture is drawn by the monitor and the preview; docked, by the switcher and
    // the preview. Both arrangements therefore draw it twice in each pass.
    for (const bool popped_out : {true, false}) {
        SCOPED_TRACE(popped_out);
        app->panels().monitor_popped_out = popped_out;
        // This pass lets the windows change to the new arrangement before the counting starts.
        pass();
        const std::size_t before = h.textures().uploads("preview");
        std::size_t drawn = 0;
        constexpr int rounds = 8;
        for (int i = 0; i < rounds; ++i) {
            pass();
            for (const ui::testing::HeadlessViewport* v : h.viewports())
                drawn += v->paint().of_kind(ui::PaintKind::Image).size();
        }
        // Eight passes with two windows make 16 drawings, against at most 8 uploads below. An
        // upload for each window could go up to 16 and break that limit.
        EXPECT_EQ(drawn, 2u * rounds) << "two windows draw the picture";
        // The render thread publishes a new picture about every 33 ms: at
        // most one upload per pass, however many windows draw it.
        EXPECT_LE(h.textures().uploads("preview") - before, static_cast<std::size_t>(rounds));
    }
}

TEST_F(OutputWindows, InteractOpensOnAWebPageLayerAndHoldsThePageForThePassOnly) {
    start();
    // The blanks around the address must be gone from both the title and the key, as the checks
    // below expect.
    add_page(web_layer(42, " https://example.com/login "));
    page = std::make_shared<FakePage>();
    app->panels().interact_layer = 42;
    passes(2);
    ASSERT_EQ(shown(), Windows{"interact"});
    ui::testing::HeadlessViewport& interact = window("interact");
    EXPECT_EQ(interact.setup().title, "Interact \u2014 https://example.com/login");
    EXPECT_EQ(interact.size(), (ui::Vec2{960, 574}));
    EXPECT_EQ(interact.setup().min_size, (ui::Vec2{320, 260}));
    EXPECT_FALSE(interact.setup().on_top);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), (cdp::WebKey{"https://example.com/login", 1920, 1080, false}));
    EXPECT_NE(
        interact.find("Click and type as if this were a browser tab. Close this window when you are done."),
        nullptr);
    EXPECT_EQ(interact.find("This page is not running right now."), nullptr);
    // The one remaining owner is the fixture's member. Had the window kept the pointer it got from
    // the callback, the count would be higher.
    EXPECT_EQ(page.use_count(), 1) << "released after the pass";
    EXPECT_FALSE(interact.requests().capture_excluded) << "not an output window";

    // Keys typed into the page stay there: F reaches the page, not freeze.
    const std::vector<ui::PaintCall> shown_page = interact.paint().of_kind(ui::PaintKind::Image);
    ASSERT_EQ(shown_page.size(), 1u) << "the page's picture";
    // The click on the picture comes first so that the page has the keyboard; press and release
    // get a pass each, as a real click spans frames.
    interact.move_to(shown_page[0].rect.center());
    interact.press();
    pass();
    interact.release();
    pass();
    // The key press and the text are separate events. The key is what could trigger the freeze
    // shortcut, and the text is what the page should receive as typed.
    interact.tap(ui::Key::F);
    interact.type("f");
    pass();
    EXPECT_FALSE(app->publisher().shared()->frozen.load());
    // The list also holds other input, such as that from the click, so the text is searched for by
    // type and content.
    const auto typed = std::ranges::find_if(page->sent, [](const cdp::WebInput& input) {
        const auto* text = std::get_if<cdp::web_input::Text>(&input);
        return text != nullptr && text->text == "f";
    });
    EXPECT_NE(typed, page->sent.end());

    interact.request_close();
    pass();
    EXPECT_FALSE(app->panels().interact_layer) << "closing forgets the target";
    pass();
    EXPECT_EQ(shown(), Windows{});
}

// The page member stays null here, so the callback returns no link although the layer and its
// address are valid. The window must open at its normal size and cope with that.
TEST_F(OutputWindows, APageWithoutAWorkerSaysItIsNotRunning) {
    start();
    add_page(web_layer(7, "https://example.com/", Orientation::Portrait));
    app->panels().interact_layer = 7;
    passes(2);
    ui::testing::HeadlessViewport& interact = window("interact");
    EXPECT_EQ(interact.size(), (ui::Vec2{540, 994}));
    const ui::TreeNode* text = interact.find("This page is not running right now.");
    ASSERT_NE(text, nullptr);
    // Half of the window's width of 540 is 270.
    EXPECT_EQ(text->rect.center().x, 270.0f) << "centred";
    EXPECT_TRUE(app->panels().interact_layer) << "the window stays open";
}

TEST_F(OutputWindows, TheTargetIsKeptOrForgottenByWhatItsLayerBecame) {
    start();
    add_page(web_layer(42, "https://example.com/"));
    page = std::make_shared<FakePage>();
    app->panels().interact_layer = 42;
    passes(2);
    ASSERT_EQ(shown(), Windows{"interact"});

    // An emptied address and a missing layer keep the target, so the window can return if either
    // comes back. Only a layer that is no longer a web page clears it.
    const struct {
        const char* what;
        std::optional<Layer> layer;
        bool kept;
    } cases[] = {
        {"the address emptied", web_layer(42, "   "), true},
        {"the layer deleted", std::nullopt, true},
        {"turned into a text", Layer::make_of_kind(NewLayerKind::Text, 42), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target is set anew for each case, so no case depends on what the one before left
        // behind.
        app->panels().interact_layer = 42;
        Profile& scene = app->config_mut().active_profile_mut();
        // Clearing first ensures that the layer with id 42 is either the one of this case or
        // absent.
        scene.layers.clear();
        if (c.layer)
            scene.layers.push_back(*c.layer);
        // A single pass suffices: the lookup finds no page to show, so the window is not declared
        // in that very pass.
        pass();
        EXPECT_EQ(shown(), Windows{}) << "no window";
        EXPECT_EQ(app->panels().interact_layer.has_value(), c.kept);
    }
}

} // namespace output_windows_tests
} // namespace zevo::live
