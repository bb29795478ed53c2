// The element palette and the Tools window on an application object: card
// clicks and the "+", a card dragged onto the stage, the switch to Expert,
// the Annotation card, the Flip tile, one Escape for one thing, and the
// drops that cross windows (from the Tools window, and from the main window
// onto the floating canvas).
#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/element_palette.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/canvas/tools_window.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::element_palette {
namespace palette_tests {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs the real application object against a headless window. A test first fills config, then
// calls start, which builds the app, opens one palette category and draws two frames. After that,
// frame redraws the rail, stage, popup and window keys in one fixed order, while click_at and drag
// feed pointer input between frames. Checks read the resulting widget tree, the paint calls and
// the app's own state. The draw code dereferences app, so nothing may be drawn before app exists.
class PaletteTest : public testing::AppFixture {
protected:
    static constexpr ui::Vec2 window{1280, 720};
    // The stage right of the popup, so that cards can be dragged onto it.
    static constexpr ui::Rect stage_room{{440, 0}, {1280, 720}};

    void SetUp() override {
        AppFixture::SetUp();
        config.ui.tour_done = true;
        // With the window's inner area at the desktop's origin, a point in this window and the
        // same point on the desktop have equal coordinates. The floating canvas test relies on
        // that when it drags to a desktop point.
        h.window_state().inner_position = ui::Vec2{0, 0};
    }
    void TearDown() override {
        // The annotation test exits and resets the app itself, so app can be null by the time this
        // runs.
        if (app)
            app->on_exit();
    }

    // Settings placed in config must be there before this call, because make_app builds the app
    // from them. The category is set on the finished app instead, and two frames are then drawn so
    // that its cards are in the tree when the test begins.
    void start(bool expert, std::uint8_t category) {
        config.ui.mode = expert ? "expert" : "starter";
        AppParts parts = fake_parts();
        // The app reads the fixture's own clock, which stands still unless a test moves it, so no
        // result depends on real time. The lambda holds this; app is declared after clock and is
        // therefore destroyed before it.
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
        app->panels().palette_category = category;
        frames(2);
    }

    // The main window: the rail with the Flip tile, the stage, the popup,
    // then the window keys' Escape, which clears the stage selection.
    void frame() {
        h.frame([this](ui::Ui& ui) {
            ui.child_at(ui::Rect{{8, 12}, {84, 200}}, ui::Layout::top_down(),
                        [this](ui::Ui& rail) { flip_card(*app, rail, false); });
            // While the canvas floats, this window draws no stage, and the cross-window test draws
            // it in a second harness instead.
            if (!app->canvas_floating())
                ui.child_at(stage_room, ui::Layout::top_down(),
                            [this](ui::Ui& room) { canvas::show_picture(*app, room, &picture); });
            show_popup(*app, ui.ctx(), 0, window.y);
            // This must stay after show_popup. An open palette gets the first chance to consume
            // Escape, and only a key it leaves over reaches the selection. With the order
            // reversed, one press would clear the selection before the palette saw it.
            if (ui.ctx().input().consume_key(ui::Key::Escape, {}))
                app->editing().selected = {};
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Move, press and release each get a frame of their own, so the widgets see hover, press and
    // click as separate events. The second frame after the release shows the tree as it stands
    // once the click has taken effect.
    void click_at(ui::Vec2 p) {
        h.move_to(p);
        frame();
        h.press();
        frame();
        h.release();
        frames(2);
    }

    // The card of an element, found by its name before " — ".
    const ui::TreeNode* card(std::string_view name) {
        // The dash is part of the prefix, so "Screen" cannot match a longer name that merely
        // starts with the same word, and the "+" labelled "Add Clock to the scene" is not taken
        // for the Clock card. A null result means that no such card is drawn, which tests use to
        // see that the palette has closed.
        const std::string start = std::string(name) + " \u2014 ";
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Button && n.info->label.starts_with(start))
                return &n;
        return nullptr;
    }
    std::vector<std::string> card_names() {
        std::vector<std::string> names;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Button) {
                // Buttons without the dash, such as "Switch to Expert", are not cards and are left
                // out. Names come back in tree order, so comparisons with a list also check the
                // order of the cards.
                const std::size_t dash = n.info->label.find(" \u2014 ");
                if (dash != std::string::npos)
                    names.push_back(n.info->label.substr(0, dash));
            }
        return names;
    }
    std::uint8_t open() const { return app->panels().palette_category; }
    const Profile& scene() const { return app->config().active_profile_ref(); }
    ui::Vec2 picture_point(float fx, float fy) const {
        // Fractions run from the picture's top left corner, so (0.5, 0.5) is its middle. The
        // rectangle is filled in when the stage is drawn; before that, the fallback gives a point
        // with no meaning.
        const ScreenRect r = app->editing().canvas_screen_rect.value_or(ScreenRect{});
        return {r.x + fx * r.w, r.y + fy * r.h};
    }

    // Drags from `from` to `to` in steps in harness `in`, drawing `draw`
    // after each step, and lets go there.
    template <class Draw> static void drag(ui::testing::Harness& in, ui::Vec2 from, ui::Vec2 to, Draw draw) {
        // Both points are in the coordinates of `in`, so a target in another window has to be
        // converted first. The press is drawn at the start point, so that it lands on the card
        // before the pointer leaves.
        in.move_to(from);
        draw();
        in.press();
        draw();
        for (int i = 1; i <= 4; ++i) {
            // Each step covers a quarter of the way: from (100, 100) to (500, 300) the pointer
            // stops at (200, 150), (300, 200), (400, 250) and (500, 300). A single jump would give
            // the drag no frames in between.
            in.move_to(from + (to - from) * (static_cast<float>(i) / 4.0f));
            draw();
        }
        in.release();
        draw();
        draw();
    }

    Clock::time_point clock = Clock::time_point{} + 10h;
    ui::testing::Harness h{window};
    std::unique_ptr<App> app;
    RgbaImage picture = RgbaImage::make(16, 9);
};

TEST_F(PaletteTest, ACardClickAddsOnceAndClosesThePaletteEvenWhenNothingChanges) {
    start(false, 2);
    ASSERT_EQ(card_names(), (std::vector<std::string>{"Text", "Clock"}));
    click_at(card("Clock")->rect.center());
    ASSERT_EQ(scene().layers.size(), 1u);
    EXPECT_EQ(open(), palette_closed);
    EXPECT_TRUE(app->panels().just_added);
    EXPECT_EQ(card("Clock"), nullptr) << "closed from the next frame";

    // The "+" adds once: the card's own click under it does not count.
    app->panels().palette_category = 2;
    // The flag is cleared and the tip marked as dismissed before the second add, so a true value
    // afterwards could only come from that add.
    app->panels().just_added = false;
    app->config_mut().ui.coach_after_add_done = true;
    frames(2);
    const ui::TreeNode* plus = h.find("Add Clock to the scene", ui::WidgetRole::Button);
    ASSERT_NE(plus, nullptr);
    // The button is 30 wide with its centre 18 in from the card's right edge, so it spans from 33
    // to 3 points inside that edge. It lies on top of the card, which is why one click could count
    // twice.
    EXPECT_FLOAT_EQ(plus->rect.width(), 30);
    EXPECT_FLOAT_EQ(plus->rect.center().x, card("Clock")->rect.max.x - 18);
    click_at(plus->rect.center());
    EXPECT_EQ(scene().layers.size(), 2u);
    EXPECT_EQ(open(), palette_closed);
    EXPECT_FALSE(app->panels().just_added) << "the after-add tip was dismissed once";

    // A border that is already on: the add changes nothing, the palette
    // still closes.
    app->config_mut().active_profile_mut().border.enabled = true;
    app->set_ui_mode(true);
    app->panels().palette_category = 5;
    frames(2);
    // A copy, not a reference: the comparison after the click would otherwise hold the live config
    // against itself.
    const AppConfig before = app->config();
    click_at(card("Border")->rect.center());
    EXPECT_EQ(app->config().active_profile_ref().border, before.active_profile_ref().border);
    EXPECT_EQ(open(), palette_closed);
}

TEST_F(PaletteTest, ACardDroppedOnTheStageAddsThereAndThePaletteStaysOpen) {
    start(false, 2);
    const ui::Vec2 from = card("Clock")->rect.center();
    const ui::Vec2 centre = picture_point(0.5f, 0.5f);
    bool previewed = false;
    // The preview exists only during the drag, so it is looked for in every drawn frame rather
    // than once at the end. The text must be centred within one point of the drop point, which
    // rules out the label on the card itself.
    drag(h, from, centre, [&] {
        frame();
        // The stage's drop preview names the element at the pointer.
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == "Clock" && std::abs(c.rect.center().x - centre.x) < 1 &&
                std::abs(c.rect.center().y - centre.y) < 1)
                previewed = true;
    });
    EXPECT_TRUE(previewed);
    ASSERT_EQ(scene().layers.size(), 1u);
    EXPECT_EQ(scene().layers[0].placement.anchor, Anchor::Center);
    EXPECT_EQ(open(), 2) << "a drop leaves the palette open";
    EXPECT_FALSE(app->panels().just_added);

    // Let go over the palette itself: nothing.
    const ui::Vec2 text_card = card("Text")->rect.center();
    // Moving 150 points straight down stays within the palette's column, left of the stage, so the
    // release has no stage under it.
    drag(h, text_card, text_card + ui::Vec2{0, 150}, [&] { frame(); });
    EXPECT_EQ(scene().layers.size(), 1u);
    EXPECT_EQ(open(), 2);
}

TEST_F(PaletteTest, SwitchTurnsExpertOnAndEveryCardShowsFromTheNextFrame) {
    start(false, 0);
    EXPECT_EQ(card_names(), (std::vector<std::string>{"Camera", "Screen"}));
    const ui::TreeNode* sw = h.find("Switch to Expert", ui::WidgetRole::Button);
    ASSERT_NE(sw, nullptr);
    h.move_to(sw->rect.center());
    frame();
    h.press();
    frame();
    h.release();
    // click_at is not used here because it draws two frames after the release. The mode must
    // already have changed after the first, while the full set of cards is only expected after the
    // second.
    frame();
    EXPECT_EQ(app->config().ui.mode, "expert");
    frame();
    EXPECT_EQ(card_names(), (std::vector<std::string>{"Camera", "Screen", "Window", "Remote Camera"}));
    EXPECT_EQ(h.find("Switch to Expert"), nullptr);
    EXPECT_EQ(open(), 0) << "the switch leaves the palette open";
}

TEST_F(PaletteTest, TheAnnotationCardSwitchesTheOverlayOnOnlyAndSelectsItEitherWay) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "already on" : "off");
        // Set before start, so that each pass builds its app with the overlay already in the
        // wanted state. The pass that starts with it on matters most, since an ordinary checkbox
        // would turn it off when clicked.
        config.annotate_on = on;
        start(false, draw_category);
        const ui::TreeNode* node = h.find("Annotation", ui::WidgetRole::CheckBox);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->checked, std::optional(on));
        click_at(node->rect.center());
        EXPECT_TRUE(app->config().annotate_on) << "never switched off here";
        EXPECT_EQ(app->editing().selected.kind, CanvasKind::Annotation);
        EXPECT_EQ(open(), draw_category);
        EXPECT_EQ(h.find("Annotation", ui::WidgetRole::CheckBox)->checked, std::optional(true));
        app->on_exit();
        // The next pass builds a new app from changed config, so this one is shut down first.
        // After the last pass the null pointer keeps TearDown from exiting it a second time.
        app.reset();
    }
}

TEST_F(PaletteTest, TheFlipTileMirrorsAtOnceSavesAndTakesNoUndoStep) {
    start(false, palette_closed);
    const ui::TreeNode* flip = h.find("Flip", ui::WidgetRole::CheckBox);
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->checked, std::optional(false));
    // The first click mirrors and the second restores. After each one the config, the publisher's
    // shared value, the file on disk and the checkbox must all agree, without an undo step
    // appearing.
    for (const bool want : {true, false}) {
        click_at(h.find("Flip", ui::WidgetRole::CheckBox)->rect.center());
        EXPECT_EQ(app->config().flip_output, want);
        EXPECT_EQ(app->publisher().shared()->mirror.load(), want ? mirror_mirrored : mirror_plain);
        EXPECT_EQ(on_disk().flip_output, want);
        EXPECT_EQ(h.find("Flip", ui::WidgetRole::CheckBox)->checked, std::optional(want));
        EXPECT_FALSE(app->can_undo());
    }
}

TEST_F(PaletteTest, OneEscapeClosesThePaletteAndKeepsTheSelection) {
    config.profiles[0].dual = SplitScreen::from_arrangement(2);
    start(false, 0);
    app->editing().selected = {CanvasKind::Box, 0};
    frame();
    // The key is handed to the next frame drawn. The popup takes it there, so the check for window
    // keys later in that same frame finds nothing and the selected box survives.
    h.tap(ui::Key::Escape);
    frame();
    EXPECT_EQ(open(), palette_closed);
    EXPECT_TRUE(app->editing().selected.same({CanvasKind::Box, 0}));
    // The next Escape reaches the window keys.
    h.tap(ui::Key::Escape);
    frame();
    EXPECT_TRUE(app->editing().selected.is_none());
}

TEST_F(PaletteTest, APressOnTheRailKeepsThePaletteAndOneBesideItClosesIt) {
    start(false, 0);
    // This point is in the rail's column but below the area given to the Flip tile, which ends at
    // y 200, so the press hits no tile and tests the bare rail.
    click_at({40, 400});
    EXPECT_EQ(open(), 0) << "on the rail";
    click_at({200, 400});
    EXPECT_EQ(open(), 0) << "inside";
    click_at({900, 400});
    EXPECT_EQ(open(), palette_closed) << "right of it";
}

// ---- Drops across windows --------------------------------------------------

class CrossWindowTest : public PaletteTest {
protected:
    // The stage of the main window (or of the floating canvas) on the
    // desktop from (400, 80).
    void stage_frame(ui::testing::Harness& in) {
        in.frame([this](ui::Ui& ui) { canvas::show_picture(*app, ui, &picture); });
    }
};

TEST_F(CrossWindowTest, AToolLetGoOverTheStageOfAnotherWindowAddsAtThatPoint) {
    config.ui.mode = "expert";
    AppParts parts = fake_parts();
    parts.now = [this] { return clock; };
    // The app is built by hand because start would also draw the main window of the base fixture,
    // and with it a second stage.
    app = make_app(std::move(parts));
    app->panels().rail_floating = true;

    ui::testing::Harness main_window{{640, 360}};
    main_window.window_state().inner_position = ui::Vec2{400, 80};
    ui::testing::Harness tools{{120, 720}};
    tools.window_state().inner_position = ui::Vec2{100, 40};
    const auto both = [&] {
        tools.frame([this](ui::Ui& ui) { tools_window::show(*app, ui); });
        stage_frame(main_window);
    };
    // Both windows must have been drawn before canvas_screen_rect is read below, since value()
    // throws while it is empty.
    both();
    both();
    // A tile is named as its hover text reads.
    const std::string clock_tile = "Clock \u2014 The time of day, in any timezone.";
    ASSERT_NE(tools.find(clock_tile, ui::WidgetRole::Button), nullptr);
    // The rectangle is copied because the drags below redraw the tree that find points into.
    const ui::Rect tile_rect = tools.find(clock_tile, ui::WidgetRole::Button)->rect;
    const ui::Rect* tile = &tile_rect;
    const ScreenRect stage = app->editing().canvas_screen_rect.value();
    const ui::Vec2 tools_corner{100, 40};

    // Outside the stage, then over the Tools window itself: nothing.
    drag(tools, tile->center(), ui::Vec2{stage.x + stage.w + 30, stage.y + 10} - tools_corner, both);
    drag(tools, tile->center(), tile->center() + ui::Vec2{0, 80}, both);
    EXPECT_TRUE(scene().layers.empty());

    // Over the middle of the stage: a Clock in the centre.
    const ui::Vec2 middle{stage.x + stage.w / 2, stage.y + stage.h / 2};
    drag(tools, tile->center(), middle - tools_corner, both);
    ASSERT_EQ(scene().layers.size(), 1u);
    EXPECT_EQ(scene().layers[0].placement.anchor, Anchor::Center);
    // A payload left behind after the drop could be dropped again by a later release.
    EXPECT_EQ(ui::payload<toolbars::PaletteElement>(tools.ctx()), nullptr);

    // Docked again: the body stops catching drops.
    app->panels().rail_floating = false;
    // The same drag that added a Clock above, so the docked rail is the only difference that can
    // explain the unchanged count.
    drag(tools, tile->center(), middle - tools_corner, both);
    EXPECT_EQ(scene().layers.size(), 1u);
}

TEST_F(CrossWindowTest, ACardLetGoOverTheFloatingCanvasAddsThere) {
    start(false, 2);
    app->set_canvas_floating(true);
    ui::testing::Harness canvas_window{{640, 360}};
    canvas_window.window_state().inner_position = ui::Vec2{1400, 200};
    const auto both = [&] {
        frame();
        stage_frame(canvas_window);
    };
    both();
    both();
    const ScreenRect stage = app->editing().canvas_screen_rect.value();
    // The main window's inner area sits at the desktop's origin.
    const ui::Vec2 target{stage.x + stage.w * 0.25f, stage.y + stage.h * 0.75f};
    const ui::Vec2 clock_card = card("Clock")->rect.center();
    drag(h, clock_card, target, both);
    ASSERT_EQ(scene().layers.size(), 1u);
    EXPECT_EQ(scene().layers[0].placement.anchor, Anchor::BottomLeft);
    EXPECT_EQ(open(), 2);
}

} // namespace palette_tests
} // namespace zevo::element_palette
