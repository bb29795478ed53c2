// The inspector window on an application object: one undo step per edit
// cycle (and none when the selection changed while drawing), published and
// saved; the header's drag, fold, close and More menu; the sections by mode
// and kind with their saved open states; the hidden section targets.
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/tests/sample_layers.hpp"
#include "zevo-app/palette/edit_cycle.hpp"
#include "zevo-app/palette/sections.hpp"
#include "zevo-app/palette/tests/tap.hpp"
#include "zevo-app/palette/window.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace zevo::palette {
namespace inspector_tests {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both match the layer ids in SetUp: a picture and a text layer, so that tests can tell apart what
// hangs on the element from what hangs on its kind.
constexpr CanvasItem logo{CanvasKind::Layer, 1};
constexpr CanvasItem title{CanvasKind::Layer, 2};

class InspectorTest : public testing::AppFixture {
protected:
    // Fills the config only; start() builds the app, so a test can still change the config in
    // between, as the More menu's test does with the border.
    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
        Profile& scene = config.profiles[0];
        scene.layers.push_back(testing::image_layer(1, "Logo", {0.1f, 0.1f, 0.5f, 0.25f}));
        Layer text = Layer::make_of_kind(NewLayerKind::Text, 2);
        text.name = "Title";
        scene.layers.push_back(text);
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    // Puts the test's own clock into the app's parts. Time then moves only in frame(), so whether
    // two edits merge depends on the frames drawn and not on how fast the test runs.
    void start(bool expert = false) {
        config.ui.mode = expert ? "expert" : "starter";
        AppParts parts = fake_parts();
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
    }
    void select(CanvasItem item) { app->editing().selected = item; }

    // One frame of the main window: the stage area is the whole window.
    // An editing frame has input: the pointer moves a little, away from
    // the window, unless `still`.
    void frame() {
        clock += 16ms;
        // Input decides whether an edit takes an undo step, so an editing frame moves the pointer
        // between y = 701 and 700. At x = 100 it is far left of the docked window, which starts at
        // 908.
        if (edits && !still)
            h.move_to({100, 700.0f + static_cast<float>(++moves % 2)});
        h.frame([this](ui::Ui& ui) {
            app->editing().canvas_area_rect = {0, 0, 1280, 720};
            show_inspector(*app, ui.ctx(), body);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    bool tap(std::string_view label) { return palette_testing::tap(h, label); }

    // A body that edits one field of the settings while `edits` is set, and
    // runs `during` first.
    bool edits = false;
    bool still = false;
    int moves = 0;
    std::function<void()> during;
    int body_calls = 0;
    // Runs once for each section drawn, so body_calls counts the sections of a frame. `during`
    // runs before the edit, so whatever it does, such as changing the selection, has happened when
    // the body reports the change.
    SectionBody body = [this](App& a, ui::Ui&, CanvasItem) {
        ++body_calls;
        if (during)
            during();
        if (!edits)
            return false;
        a.config_mut().background_threshold += 0.01f;
        return true;
    };

    ui::testing::Harness h{{1280, 720}};
    Clock::time_point clock = Clock::now();
    std::unique_ptr<App> app;
};

// Each of the three frames adds 0.01, and the one undo takes back all 0.03 together: the frames of
// one drag merge into a single step that starts from the setting before the first of them.
TEST_F(InspectorTest, AnEditIsOneStepPublishedAndSaved) {
    start();
    select(logo);
    frame();
    EXPECT_EQ(app->undo_count(), 0u) << "drawing alone records nothing";
    const float before = app->config().background_threshold;

    edits = true;
    frames(3); // a drag over three frames
    edits = false;
    frame();
    EXPECT_EQ(app->undo_count(), 1u);
    EXPECT_FLOAT_EQ(on_disk().background_threshold, app->config().background_threshold) << "saved";
    app->undo();
    EXPECT_FLOAT_EQ(app->config().background_threshold, before);
}

// Frames whose input changes nothing keep their copy of the settings for
// the next; a change made elsewhere in between is still part of what the
// next edit's undo step brings back.
TEST_F(InspectorTest, AnUndoStepBringsBackTheSettingsOfItsOwnFrame) {
    // The idle frames may leave a copy of the settings from before the renaming. An undo step
    // built on that stale copy would bring back "Title"; the name expected after undo shows that
    // the step starts from the settings as renamed.
    start();
    select(logo);
    frames(3);
    app->config_mut().profiles[0].layers[1].name = "Renamed elsewhere";
    const float before = app->config().background_threshold;
    edits = true;
    frame();
    edits = false;
    frame();
    ASSERT_EQ(app->undo_count(), 1u);
    app->undo();
    EXPECT_EQ(app->config().profiles[0].layers[1].name, "Renamed elsewhere");
    EXPECT_FLOAT_EQ(app->config().background_threshold, before);
}

// With `still` set the pointer doesn't move, so the body's edit comes in a frame without input. It
// reaches the disk at once although the history stays at zero.
TEST_F(InspectorTest, AFrameWithoutInputTakesNoStepYetLosesNoChange) {
    start();
    select(logo);
    frame();
    edits = true;
    still = true;
    frame();
    EXPECT_EQ(app->undo_count(), 0u);
    EXPECT_FLOAT_EQ(on_disk().background_threshold, app->config().background_threshold) << "still saved";
}

// The body is called with the logo selected, and by the time it reports an edit the title is. The
// setting has changed, yet no step is expected.
TEST_F(InspectorTest, AnEditWhoseSelectionChangedWhileDrawingIsNotRecorded) {
    start();
    select(logo);
    frame();
    edits = true;
    during = [this] { select(title); };
    frame();
    EXPECT_EQ(app->undo_count(), 0u);
}

// Edits fall at 16, 32 and 48 ms. The first two are close in time but differ in element, so they
// make two steps; the third matches the second in both and joins it, so the count stays at 2.
TEST_F(InspectorTest, QuickEditsOfTwoElementsAreTwoSteps) {
    start();
    select(logo);
    edits = true;
    frame();
    select(title);
    frame(); // 16 ms later
    EXPECT_EQ(app->undo_count(), 2u);
    // The same element again within the window merges.
    frame();
    EXPECT_EQ(app->undo_count(), 2u);
}

TEST_F(InspectorTest, UndoKeepsTheInspectorsPlaceAndSections) {
    start(true);
    select(logo);
    edits = true;
    frame();
    edits = false;
    // Both are written after the edit, so the step's older settings lack them; undo has to carry
    // them over from the present config.
    app->config_mut().ui.inspector_pos = std::pair{0.25f, 0.5f};
    app->config_mut().ui.inspector_open["layer:image/pos"] = true;
    app->undo();
    EXPECT_EQ(app->config().ui.inspector_pos, (std::pair{0.25f, 0.5f}));
    EXPECT_TRUE(app->config().ui.inspector_open.at("layer:image/pos"));
}

// The 960 × 270 hint is the picture's share of a 1920 × 1080 frame: 0.5 × 1920 and 0.25 × 1080.
TEST_F(InspectorTest, SectionsByModeAndKind) {
    start();
    select(logo);
    frame();
    EXPECT_TRUE(h.find("Basics"));
    EXPECT_FALSE(h.find("More options"));
    EXPECT_EQ(body_calls, 1);

    app->set_ui_mode(true);
    frames(2);
    EXPECT_TRUE(h.find("More options", ui::WidgetRole::Button));
    ASSERT_TRUE(h.find("Position & size", ui::WidgetRole::Button));
    // value_or(true) makes a header without any open state fail here too, not pass as closed.
    EXPECT_FALSE(h.find("Position & size", ui::WidgetRole::Button)->selected.value_or(true)) << "closed";
    // The size hint of a 0.5 x 0.25 picture.
    EXPECT_TRUE(h.find("960 × 270"));

    // A header's click saves its open state at once, keyed by the kind.
    ASSERT_TRUE(h.click("Position & size"));
    frame();
    EXPECT_TRUE(on_disk().ui.inspector_open.at("layer:image/pos"));
    body_calls = 0;
    frame();
    EXPECT_EQ(body_calls, 2) << "Basics and the open Position & size";

    // The drawing page has Basics only, in Expert mode too.
    select({CanvasKind::Annotation, 0});
    frame();
    EXPECT_TRUE(h.find("Basics"));
    EXPECT_FALSE(h.find("More options"));
}

// The point (1000, 40) lies inside the docked card, which spans x = 908 to 1268. A key by kind
// keeps what the ui remembers for the picture's window apart from the text's.
TEST_F(InspectorTest, TheWindowsAreaIsKeyedByTheKind) {
    start();
    // The topmost area over the docked card's header.
    const auto area_of = [&](CanvasItem item) {
        select(item);
        frame();
        return ui::layer_at(h.ctx(), {1000, 40});
    };
    const std::optional<ui::Id> image = area_of(logo);
    const std::optional<ui::Id> text = area_of(title);
    ASSERT_TRUE(image && text);
    EXPECT_EQ(*image, ui::Id::root("inspector").with("layer:image"));
    EXPECT_EQ(*text, ui::Id::root("inspector").with("layer:text"));
    EXPECT_NE(*image, *text);
}

TEST_F(InspectorTest, HeaderDragFoldAndClose) {
    start();
    select(logo);
    app->editing().multi_selection = {logo, title};
    frame();
    // Docked right: the strip starts at x = 1280 - 12 - 360.
    const ui::Vec2 grip{920, 12 + 20};
    h.move_to(grip);
    h.press();
    frame();
    // The pointer ends 300 points left of the grip and 150 below it, at (620, 182), one move to a
    // frame. The place is stored as fractions, which is why both are held to 0 to 1 below.
    for (int i = 1; i <= 3; ++i) {
        h.move_to(grip + ui::Vec2{-100.0f * i, 50.0f * i});
        frame();
    }
    h.release();
    frame();
    ASSERT_TRUE(app->config().ui.inspector_pos);
    const auto [x, y] = *app->config().ui.inspector_pos;
    EXPECT_GE(x, 0.0f);
    EXPECT_LE(x, 1.0f);
    EXPECT_GT(y, 0.0f);
    EXPECT_LE(y, 1.0f);
    EXPECT_EQ(on_disk().ui.inspector_pos, app->config().ui.inspector_pos) << "a drag end saves";
    EXPECT_EQ(app->undo_count(), 0u) << "placement takes no undo step";

    ASSERT_TRUE(h.click("Fold this panel away"));
    frame();
    EXPECT_TRUE(on_disk().ui.inspector_min);
    EXPECT_FALSE(h.find("Basics")) << "folded: the header only";
    ASSERT_TRUE(h.click("Open this panel"));
    frame();
    EXPECT_TRUE(h.find("Basics"));

    ASSERT_TRUE(h.click("Close"));
    frame();
    EXPECT_TRUE(app->editing().selected.is_none());
    EXPECT_TRUE(app->editing().multi_selection.empty());
    EXPECT_FALSE(h.find("Close")) << "nothing selected, no window";
}

TEST_F(InspectorTest, MoreMenuRowsByKindAndTheirEffects) {
    config.profiles[0].border.enabled = true;
    start();
    // `moves` says whether the two move rows are enabled, `eye` whether the header has the hide
    // button.
    struct Case {
        CanvasItem item;
        bool moves;
        bool eye;
    };
    for (const Case c : {Case{logo, true, true}, Case{{CanvasKind::Annotation, 0}, false, false},
                         Case{{CanvasKind::Border, 0}, false, true}}) {
        select(c.item);
        frame();
        EXPECT_EQ(h.find("Hide this element (it stays in the scene)") != nullptr, c.eye);
        ASSERT_TRUE(tap("More"));
        frame();
        ASSERT_TRUE(h.find("Move up"));
        EXPECT_EQ(h.find("Move up")->enabled, c.moves);
        EXPECT_EQ(h.find("Move down")->enabled, c.moves);
        EXPECT_TRUE(h.find("Duplicate")->enabled);
        EXPECT_TRUE(h.find("Delete…")->enabled);
        // The corner at (10, 700) is clear of the window and its menu. Press and release get a
        // frame each, so the ui sees them one after the other.
        h.move_to({10, 700});
        h.press();
        frame();
        h.release();
        frame();
        EXPECT_FALSE(h.find("Move up")) << "a click outside closes the menu";
    }

    select(logo);
    frame();
    // A failed ASSERT leaves just this lambda, so the test goes on to the checks after the call.
    const auto choose = [&](std::string_view row) {
        ASSERT_TRUE(tap("More"));
        frame();
        ASSERT_TRUE(h.click(row));
        frame();
    };
    choose("Move this panel to the left");
    EXPECT_TRUE(on_disk().ui.inspector_left);
    choose("All layers in this scene…");
    EXPECT_TRUE(app->panels().settings_open);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
    choose("Delete…");
    ASSERT_TRUE(app->pending_confirm());
    EXPECT_EQ(app->pending_confirm()->kind, ConfirmKind::DeleteElement);
    // Delete… merely asks here; the question is cleared so that it isn't still pending when
    // Duplicate is chosen.
    app->clear_confirm();
    const std::size_t layers = app->config().active_profile_ref().layers.size();
    choose("Duplicate");
    EXPECT_EQ(app->config().active_profile_ref().layers.size(), layers + 1);

    // The eye hides the layer and keeps it selected.
    select(logo);
    frame();
    ASSERT_TRUE(h.click("Hide this element (it stays in the scene)"));
    frame();
    EXPECT_EQ(app->item_visibility(2, 1), false);
    EXPECT_TRUE(app->editing().selected.same(logo));
    EXPECT_TRUE(h.find("Show this element"));
}

TEST_F(InspectorTest, HiddenTargetsPaintAndSenseNothing) {
    start();
    const auto editor = [](const std::array<ui::Ui*, 3>& targets) {
        ui::label(*targets[0], "basics row");
        ui::label(*targets[1], "position row");
        ui::button(*targets[2], "more row");
        return false;
    };
    // The same three rows go through scope_targets twice: with no filter all show, and through
    // kind_dispatch_sized for PositionSize just the middle one does.
    for (const bool filtered : {false, true}) {
        h.frame([&](ui::Ui& ui) {
            if (!filtered) {
                scope_targets(ui, editor);
                return;
            }
            kind_dispatch_sized(*app, ui, logo, Target::PositionSize,
                                [&](App&, ui::Ui& in, CanvasItem) { return scope_targets(in, editor); });
        });
        EXPECT_TRUE(h.find("position row")) << filtered;
        EXPECT_EQ(h.find("basics row") != nullptr, !filtered);
        EXPECT_EQ(h.find("more row") != nullptr, !filtered);
        bool painted = false;
        for (const ui::PaintCall& call : h.paint().calls())
            painted = painted || call.text == "more row";
        EXPECT_EQ(painted, !filtered);
    }
    EXPECT_FALSE(section_filter()) << "the filter never leaks out of a section";
}

TEST(EditKey, NamesTheElement) {
    // The pair differs in id alone, so the key has to depend on it; the border's key is the same
    // on each call, as the merging of repeated edits needs.
    EXPECT_NE(edit_key(logo), edit_key(title));
    EXPECT_EQ(edit_key({CanvasKind::Border, 0}), edit_key({CanvasKind::Border, 0}));
}

} // namespace inspector_tests
} // namespace zevo::palette
