// The canvas toolbar and the canvas menu on an application object: when the
// bar shows and where, what it holds in Starter and Expert mode, its
// disabled buttons, the layout-guide button and list, floating the canvas,
// the menu's rows and choices; and the inspector's title-row button.
#include "zevo-app/canvas/toolbar.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/layout_guide_menu.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"
#include "zevo-platform/desktop_prefs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::canvas {
namespace toolbar_tests {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// ---- Pure rules ----------------------------------------------------------

TEST(ToolbarRules, TheBarLingersFourHundredMillisecondsAfterItWasLastActive) {
    // Fixed instants handed in by hand, an hour past the clock's epoch, make every case exact: the
    // rule takes its time as an argument and never reads a real clock.
    const Clock::time_point t0 = Clock::time_point{} + 1h;
    std::optional<Clock::time_point> at;
    EXPECT_FALSE(toolbar_lingers(at, t0, false)) << "never active: never shown";
    EXPECT_TRUE(toolbar_lingers(at, t0, true));
    EXPECT_EQ(at, t0);
    // The limit is exclusive: 399,999 us is cut to 399 whole milliseconds and still counts as
    // below 400, while exactly 400 ms does not.
    const struct {
        std::chrono::microseconds after;
        bool shown;
    } cases[] = {{0us, true}, {399ms, true}, {399'999us, true}, {400ms, false}, {5s, false}};
    for (const auto& c : cases) {
        // A fresh optional for each case, so that one call moving the instant could not hide
        // behind the next.
        std::optional<Clock::time_point> since = t0;
        EXPECT_EQ(toolbar_lingers(since, t0 + c.after, false), c.shown) << c.after.count() << " us";
        EXPECT_EQ(since, t0) << "only activity moves the instant";
    }
    // Active again long after: shown from then on.
    EXPECT_TRUE(toolbar_lingers(at, t0 + 10s, true));
    // The old instant is overwritten, not kept as the first one: the 400 ms now run from t0 + 10
    // s.
    EXPECT_EQ(at, t0 + 10s);
}

TEST(ToolbarRules, TheBarIsPlacedByItsRealWidthInsideTheRightMarginAndBelowANotice) {
    // Expert is 8 of frame, five buttons of 34, the guide button of 92, three separators of 7 and
    // eight gaps of 2: 8 + 170 + 92 + 21 + 16 = 307. Starter is 8 + 2 * 34 + 2 = 78.
    EXPECT_EQ(toolbar_width(true), 307.0f);
    EXPECT_EQ(toolbar_width(false), 78.0f);
    // The canvas starts away from the origin, so a position that forgot to add the canvas's own
    // corner would fail: the plain top is 50 + 12 = 62.
    const ui::Rect canvas{{100, 50}, {1300, 725}};
    const struct {
        const char* what;
        bool expert;
        bool inspector;
        std::optional<ui::Rect> notice;
        ui::Vec2 want;
    } cases[] = {
        {"Starter", false, false, std::nullopt, {1300 - 12 - 78, 62}},
        {"Expert", true, false, std::nullopt, {1300 - 12 - 307, 62}},
        {"beside the docked inspector", true, true, std::nullopt, {1300 - 384 - 307, 62}},
        {"below a notice over the top", false, false, ui::Rect{{120, 40}, {1280, 96}}, {1210, 104}},
        {"a notice above the canvas", false, false, ui::Rect{{120, 0}, {1280, 50}}, {1210, 62}},
    };
    // The notice ending at 96 pushes the bar to 96 + 8 = 104. The one ending at 50 only touches
    // the canvas's top edge, which does not count as lying over it, so the bar stays at 62.
    for (const auto& c : cases)
        EXPECT_EQ(toolbar_position(canvas, c.expert, c.inspector, c.notice), c.want) << c.what;
}

TEST(ToolbarRules, TheGuideButtonNamesTheGuideOrSaysGuides) {
    EXPECT_EQ(guide_button_text(no_layout_guide), "Guides");
    EXPECT_EQ(guide_button_text(2), "Two boxes side by side");
    EXPECT_EQ(guide_button_text(6), "Screen share with a camera bubble");
    // The button falls back to its neutral text for a value that names no guide, so such a value
    // still gives a label.
    EXPECT_EQ(guide_button_text(200), "Guides") << "an unknown value counts as none";
    EXPECT_EQ(guide_name(no_layout_guide), "None");
    EXPECT_EQ(guide_name(0), "Presenter left, content right");
}

// ---- On an application object -------------------------------------------

class ToolbarTest : public testing::AppFixture {
protected:
    // The canvas fills this whole window from (0, 0), so the expected positions in the tests are
    // plain sums from 1280 and 0.
    static constexpr ui::Vec2 window{1280, 720};

    void SetUp() override {
        AppFixture::SetUp();
        // Settings a test needs from the first frame go into config before start(); once the
        // application object exists, tests change them through app->config_mut().
        config.ui.tour_done = true;
        // With animations switched on here, the fade of the Expert part runs through its steps
        // whatever the desktop running the tests prefers. The reader is shared by the whole
        // process, so TearDown() takes it out again.
        platform::set_desktop_preferences_reader([] {
            platform::DesktopPreferences prefs;
            prefs.animations_enabled = true;
            return prefs;
        });
    }
    void TearDown() override {
        // A test may have ended its application itself, as the one over both modes does, or may
        // have stopped before start(); then there is nothing to exit.
        if (app)
            app->on_exit();
        platform::set_desktop_preferences_reader({});
        // The inspector test switches this process-wide flag to light; later tests expect dark.
        theme::IS_LIGHT.store(0);
    }

    // Builds the application in one mode and brings it to a settled state: the bar shown because
    // the pointer is over the canvas, with its last active instant equal to clock.
    void start(bool expert) {
        config.ui.mode = expert ? "expert" : "starter";
        AppParts parts = fake_parts();
        // The application reads its time from the clock member, so "clock += 399ms" moves the
        // linger and the reveal without waiting. The harness keeps a time of its own, moved by
        // h.advance(), which drives the interface's fades.
        parts.now = [this] { return clock; };
        app = make_app(std::move(parts));
        // The pointer over the picture; glyphs met in the first frames are
        // baked before the next, and the bar's own fade-in runs out.
        h.move_to({640, 400});
        frames(2);
        h.advance(1.0);
        frames(2);
    }

    // The central area as the main window lays it out (the stage also while
    // it floats, as its own window would show it), then the bar.
    void frame() {
        // The canvas area is written before the bar is drawn, because show_toolbar() reads it to
        // find the pointer and its own place. While the canvas floats the area keeps its last
        // value.
        h.frame([this](ui::Ui& ui) {
            if (!app->canvas_floating()) {
                app->editing().canvas_area_rect = ScreenRect{0, 0, window.x, window.y};
                show_picture(*app, ui, &picture);
            } else if (stage_in_own_window) {
                show_picture(*app, ui, &picture);
            }
            show_toolbar(*app, ui.ctx(), covered, notice);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Move, press and release each get a frame of their own, as with a real pointer. The last
    // frame is extra: a control acts while it is being drawn, so what was drawn before it shows
    // the outcome only one frame later.
    void click_at(ui::Vec2 p, ui::PointerButton button = ui::PointerButton::Primary) {
        h.move_to(p);
        frame();
        h.press(button);
        frame();
        h.release(button);
        frame();
        frame();
    }
    void click_node(const ui::TreeNode* n) {
        // This assertion leaves only the helper, not the calling test: a missing control is
        // reported here and the test runs on without the click.
        ASSERT_NE(n, nullptr);
        click_at(n->rect.center());
    }

    // The bar's area in the last frame, if it was shown.
    std::optional<ui::Rect> bar_rect() {
        // The id is the one show_toolbar() gives the bar. No such area means that the bar was not
        // drawn, which is how the tests tell shown from hidden.
        for (const ui::AreaInfo& a : ui::areas(h.ctx()))
            if (a.id == ui::Id::root("canvas-toolbar"))
                return a.rect;
        return std::nullopt;
    }
    // Finds a button by its label and accepts it only if its centre lies on the bar, so a control
    // of the same label elsewhere, such as the menu's Undo, is never taken for the bar's. Gives
    // null when the bar is hidden.
    const ui::TreeNode* bar_button(std::string_view label) {
        const ui::TreeNode* n = h.find(label, ui::WidgetRole::Button);
        const std::optional<ui::Rect> bar = bar_rect();
        return n && bar && bar->contains(n->rect.center()) ? n : nullptr;
    }
    // The labels of the bar's controls, left to right.
    std::vector<std::string> bar_controls() {
        // Both roles are gathered because the guide button is a combo box among plain buttons.
        // Sorting by the left edge makes the result the order on the screen rather than the order
        // in the tree.
        std::vector<const ui::TreeNode*> found;
        const std::optional<ui::Rect> bar = bar_rect();
        for (const ui::TreeNode& n : h.tree())
            if (bar && n.info && bar->contains(n.rect.center()) &&
                (n.info->role == ui::WidgetRole::Button || n.info->role == ui::WidgetRole::ComboBox))
                found.push_back(&n);
        std::sort(found.begin(), found.end(),
                  [](const ui::TreeNode* a, const ui::TreeNode* b) { return a->rect.min.x < b->rect.min.x; });
        std::vector<std::string> labels;
        for (const ui::TreeNode* n : found)
            labels.push_back(n->info->label);
        return labels;
    }

    // Opens the canvas menu with a secondary click on the empty stage.
    void open_menu() {
        click_at(menu_at, ui::PointerButton::Secondary);
        // Fails in the calling test's report but does not stop it, so the lookups after a menu
        // that did not open find nothing.
        ASSERT_TRUE(ui::any_popup_open(h.ctx()));
    }
    // The menu's rows top to bottom, "—" where a separator's gap lies
    // between two rows.
    std::vector<std::string> menu_rows() {
        // Rows are told from the bar's controls by place alone: the menu opens with its corner at
        // the click, so all its rows lie right of and below menu_at, while the bar is near the
        // top. Text lines such as the Starter hint are left out by their role.
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.rect.min.y >= menu_at.y && n.rect.min.x >= menu_at.x &&
                (n.info->role == ui::WidgetRole::Button || n.info->role == ui::WidgetRole::MenuItem))
                found.push_back(&n);
        std::sort(found.begin(), found.end(),
                  [](const ui::TreeNode* a, const ui::TreeNode* b) { return a->rect.min.y < b->rect.min.y; });
        std::vector<std::string> rows;
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Rows of one group lie at most 6 points apart; a wider gap can only come from a
            // separator.
            if (i > 0 && found[i]->rect.min.y - found[i - 1]->rect.max.y > 6)
                rows.emplace_back("—");
            rows.push_back(found[i]->info->label);
        }
        return rows;
    }
    // Undo and Redo stand in both the bar and the menu, so only a control at or below menu_at
    // counts. The role check skips plain text that carries the same words.
    const ui::TreeNode* menu_row(std::string_view label) {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->label == label && n.rect.min.y >= menu_at.y &&
                (n.info->role == ui::WidgetRole::Button || n.info->role == ui::WidgetRole::MenuItem))
                return &n;
        return nullptr;
    }

    // The tint of the icon painted inside a node.
    std::optional<ui::Color32> icon_tint(const ui::TreeNode* n) {
        // An icon is painted as an image whose fill is its tint, so the first image centred in the
        // node gives the colour. A missing node or icon gives nullopt, which equals no expected
        // colour.
        if (!n)
            return std::nullopt;
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Image))
            if (n->rect.contains(c.rect.center()))
                return c.fill;
        return std::nullopt;
    }

    // An undo step to take.
    void make_undo_step() {
        // The state is pushed before the change: undo then brings back the name "A", and redo
        // "Edited".
        app->push_undo("test-edit");
        app->config_mut().profiles[0].name = "Edited";
    }

    // Declared before app, whose time callback reads it, so it is destroyed after app.
    Clock::time_point clock = Clock::time_point{} + 10h;
    ui::testing::Harness h{window};
    std::unique_ptr<App> app;
    // The picture has the window's own 16:9 shape.
    RgbaImage picture = RgbaImage::make(16, 9);
    bool covered = false;
    std::optional<ui::Rect> notice;
    bool stage_in_own_window = false;
    // A spot on the left half, below the bar and with enough room for the menu to open downwards
    // and to the right; menu_rows() and menu_row() rely on that.
    const ui::Vec2 menu_at{200, 300};
};

TEST_F(ToolbarTest, TheBarLingersAfterThePointerLeavesAndAFocusedControlKeepsIt) {
    start(false);
    ASSERT_TRUE(bar_rect());
    h.move_away();
    // clock has not moved since start(), so the last active instant is exactly this much in the
    // past.
    clock += 399ms;
    frame();
    EXPECT_TRUE(bar_rect()) << "399 ms after the pointer left";
    clock += 1ms;
    frame();
    EXPECT_FALSE(bar_rect()) << "gone at 400 ms";

    // Back in: a focused control keeps the bar however long the pointer
    // stays away.
    make_undo_step();
    // The undo step comes first because a disabled Undo takes no focus.
    h.move_to({640, 400});
    frame();
    // Other controls may come before Undo in the focus order, so Tab is pressed until it is
    // reached, four times at most; the assertion below then catches a focus that never arrived.
    for (int i = 0; i < 4 && !(bar_button("Undo") && bar_button("Undo")->focused); ++i) {
        h.tap(ui::Key::Tab);
        frame();
    }
    ASSERT_TRUE(bar_button("Undo") && bar_button("Undo")->focused);
    h.move_away();
    // Had the focus not counted as activity, an hour would be far past the linger. Each frame with
    // the focus moves the active instant to the present.
    clock += 1h;
    frames(2);
    EXPECT_TRUE(bar_rect()) << "kept by the focused Undo";
    h.tap(ui::Key::Escape);
    // The bar learns of the focus one frame late: this frame still counts as active because the
    // last one recorded the focus, and it records that the focus is gone. The 400 ms therefore run
    // from this frame, and the bar is hidden at exactly 400.
    frame();
    clock += 400ms;
    frame();
    EXPECT_FALSE(bar_rect()) << "the focus gone, the bar goes 400 ms later";
}

TEST_F(ToolbarTest, NothingIsShownWhileTheCanvasFloatsOrAWindowCoversTheMainWindow) {
    start(true);
    ASSERT_TRUE(bar_rect());
    // The pointer stays over the canvas throughout, so only the covering window can be what hides
    // the bar.
    covered = true;
    frame();
    EXPECT_FALSE(bar_rect()) << "covered";
    covered = false;
    frame();
    EXPECT_TRUE(bar_rect());

    // Float from the bar: the bar goes with the docked canvas, and the
    // stage's own menu offers to dock it back.
    click_node(bar_button("Float the canvas into its own window, or dock it back"));
    EXPECT_TRUE(app->canvas_floating());
    EXPECT_FALSE(bar_rect());
    // From here frame() draws the stage although the canvas floats, which the secondary click
    // needs to reach the stage's menu.
    stage_in_own_window = true;
    open_menu();
    EXPECT_NE(menu_row("Dock the canvas back"), nullptr);
    EXPECT_EQ(menu_row("Float the canvas into its own window"), nullptr);
    click_node(menu_row("Dock the canvas back"));
    EXPECT_FALSE(app->canvas_floating());
    EXPECT_FALSE(ui::any_popup_open(h.ctx()));
}

TEST_F(ToolbarTest, TheBarSitsByItsWidthBesideTheInspectorAndBelowANotice) {
    // Gives the scene boxes, so that there is an element to select below.
    config.profiles[0].dual = SplitScreen::from_arrangement(2);
    start(false);
    ASSERT_TRUE(bar_rect());
    EXPECT_EQ(bar_rect()->min, (ui::Vec2{1280 - 12 - 78, 12}));
    EXPECT_FLOAT_EQ(bar_rect()->width(), 78);

    // A selected element opens the inspector docked at the right.
    app->editing().selected = {CanvasKind::Box, 0};
    notice = ui::Rect{{100, 0}, {1180, 60}};
    frames(2);
    // The docked inspector widens the right margin from 12 to 384: 1280 - 384 - 78 = 818. The
    // notice ends at 60, so the bar starts at 60 + 8 = 68.
    EXPECT_EQ(bar_rect()->min, (ui::Vec2{1280 - 384 - 78, 68}));

    // Docked at the left, or floating: the plain margin again.
    app->config_mut().ui.inspector_left = true;
    frames(2);
    EXPECT_EQ(bar_rect()->min.x, 1280 - 12 - 78);
    app->config_mut().ui.inspector_left = false;
    // Any stored position means that the inspector floats, whatever its value; reset() below means
    // docked again.
    app->config_mut().ui.inspector_pos = std::pair{0.5f, 0.5f};
    frames(2);
    EXPECT_EQ(bar_rect()->min.x, 1280 - 12 - 78);
    // Back in its docked place, then floated into the Parameters window.
    app->config_mut().ui.inspector_pos.reset();
    frames(2);
    EXPECT_EQ(bar_rect()->min.x, 1280 - 384 - 78);
    // The element is still selected and the inspector's own settings still say docked right, so
    // this alone must bring back the plain margin.
    app->set_parameters_floating(true);
    frames(2);
    EXPECT_EQ(bar_rect()->min.x, 1280 - 12 - 78);
}

TEST_F(ToolbarTest, TheStarterBarHoldsUndoAndRedoAndTheExpertPartFadesInAtItsFullWidth) {
    start(false);
    EXPECT_EQ(bar_controls(), (std::vector<std::string>{"Undo", "Redo"}));

    app->set_ui_mode(true);
    frame();
    // The place and the width change at once.
    EXPECT_EQ(bar_controls(),
              (std::vector<std::string>{"Undo", "Redo", "Grid", "Outlines", "Layout guides Guides",
                                        "Float the canvas into its own window, or dock it back"}));
    EXPECT_EQ(bar_rect()->min.x, 1280 - 12 - 307);
    EXPECT_FLOAT_EQ(bar_rect()->width(), 307);

    // Undo keeps its full colour; Grid's is faded by the reveal.
    const auto alpha_of = [this](std::string_view label) {
        // A button that is missing or has no icon gives -1, which no expected alpha matches.
        const std::optional<ui::Color32> tint = icon_tint(bar_button(label));
        return tint ? static_cast<int>(tint->a) : -1;
    };
    // Grid's ink is opaque, so its painted alpha is the reveal itself: 0.05 * 255 is about 13. The
    // tolerance of 2 takes up the rounding to whole bytes.
    EXPECT_NEAR(alpha_of("Grid"), 0.05 * 255, 2) << "the reveal starts at 0.05";
    EXPECT_EQ(alpha_of("Undo"), 90) << "disabled: (213, 216, 224) at alpha 90, not faded";
    // Time moves only through clock, in two steps of 175 ms: half way the reveal is at 0.5, about
    // 128 of 255, and after 350 ms it is complete.
    clock += 175ms;
    frame();
    EXPECT_NEAR(alpha_of("Grid"), 0.5 * 255, 2);
    clock += 175ms;
    frame();
    EXPECT_EQ(alpha_of("Grid"), 255);
}

TEST_F(ToolbarTest, ADisabledUndoTakesNoFocusAndNoClickAndAnEnabledOneUndoes) {
    start(false);
    const ui::TreeNode* undo = bar_button("Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->info->enabled);
    // A copy of the text, to compare with what the application reports after the click.
    const std::string status = app->status();
    click_node(undo);
    EXPECT_EQ(app->status(), status) << "no click reached App::undo";
    // Four presses move the focus on through the controls; neither disabled button may receive it
    // at any stop.
    for (int i = 0; i < 4; ++i) {
        h.tap(ui::Key::Tab);
        frame();
        ASSERT_NE(bar_button("Undo"), nullptr);
        EXPECT_FALSE(bar_button("Undo")->focused);
        EXPECT_FALSE(bar_button("Redo")->focused);
    }

    make_undo_step();
    frame();
    ASSERT_TRUE(bar_button("Undo")->info->enabled);
    click_node(bar_button("Undo"));
    // The status text proves that the click went through App::undo, and the name that the pushed
    // state came back. Redo is enabled only now, as there is something to take again.
    EXPECT_EQ(app->status(), "Undone.");
    EXPECT_EQ(app->config().profiles[0].name, "A");
    ASSERT_TRUE(bar_button("Redo")->info->enabled);
    click_node(bar_button("Redo"));
    EXPECT_EQ(app->config().profiles[0].name, "Edited");
}

TEST_F(ToolbarTest, TheSwitchesOfTheBarShowAndFlipTheirState) {
    start(true);
    // The flags are held as pointers to members, so one loop reads and flips both through the same
    // object.
    const struct {
        const char* label;
        bool CanvasEditing::*flag;
    } switches[] = {{"Grid", &CanvasEditing::show_grid}, {"Outlines", &CanvasEditing::show_outlines}};
    for (const auto& s : switches) {
        const bool before = app->editing().*s.flag;
        // The state told to accessibility, not only the flag itself, must follow the click.
        EXPECT_EQ(bar_button(s.label)->info->selected, before) << s.label;
        click_node(bar_button(s.label));
        EXPECT_EQ(app->editing().*s.flag, !before) << s.label;
        EXPECT_EQ(bar_button(s.label)->info->selected, !before) << s.label;
    }
}

TEST_F(ToolbarTest, TheGuideButtonOpensItsListAChoiceClosesItAndASecondClickClosesItUnchanged) {
    start(true);
    const ui::Id list = ui::Id::root("guides-popup");
    // The accessible label is "Layout guides" followed by the button's text, so it changes with
    // every choice; that is why the button is looked up under a new label after one.
    const ui::TreeNode* button = h.find("Layout guides Guides", ui::WidgetRole::ComboBox);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect.size(), (ui::Vec2{92, 34}));
    // The place is kept by value: the clicks further down come after new frames and after the
    // label has changed.
    const ui::Rect button_rect = button->rect;
    click_node(button);
    ASSERT_TRUE(ui::is_popup_open(h.ctx(), list));
    EXPECT_NE(h.find("None", ui::WidgetRole::Button), nullptr);

    click_node(h.find("Four boxes side by side", ui::WidgetRole::Button));
    EXPECT_FALSE(ui::is_popup_open(h.ctx(), list));
    EXPECT_EQ(app->editing().layout_guide, 4);
    EXPECT_NE(h.find("Layout guides Four boxes side by side", ui::WidgetRole::ComboBox), nullptr);
    // The name is cut 58 points after its start.
    bool clipped = false;
    // The text starts 10 points in from the button's left edge and is clipped at 68, which leaves
    // 58 points for the name.
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
        if (c.text == "Four boxes side by side")
            clipped = c.clip.max.x == button_rect.min.x + 68 && c.rect.min.x == button_rect.min.x + 10;
    EXPECT_TRUE(clipped);

    // Open again, then the button once more: closed, nothing chosen.
    click_at(button_rect.center());
    ASSERT_TRUE(ui::is_popup_open(h.ctx(), list));
    // The press lies outside the list but on its button. It must close the list once and not open
    // it again in the same click.
    click_at(button_rect.center());
    EXPECT_FALSE(ui::is_popup_open(h.ctx(), list));
    EXPECT_EQ(app->editing().layout_guide, 4);

    // A press elsewhere closes it too.
    click_at(button_rect.center());
    ASSERT_TRUE(ui::is_popup_open(h.ctx(), list));
    // Empty stage, away from both the button and its list.
    click_at({900, 600});
    EXPECT_FALSE(ui::is_popup_open(h.ctx(), list));
    EXPECT_EQ(app->editing().layout_guide, 4);
}

TEST_F(ToolbarTest, TheCanvasMenuHoldsItsRowsInStarterAndInExpertMode) {
    const struct {
        bool expert;
        std::vector<std::string> rows;
    } cases[] = {
        {false, {"Undo", "Redo", "—", "Show outlines", "Add to this scene…"}},
        {true,
         {"Undo", "Redo", "—", "Show outlines", "Show grid", "—", "Layout guide  \u00b7  None", "—",
          "Float the canvas into its own window", "Add to this scene…"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expert ? "Expert" : "Starter");
        start(c.expert);
        open_menu();
        EXPECT_EQ(menu_rows(), c.rows);
        EXPECT_FALSE(menu_row("Undo")->info->enabled) << "nothing to undo";
        const ui::TreeNode* hint = h.find("More canvas tools in Expert mode");
        EXPECT_EQ(hint != nullptr, !c.expert);
        if (hint) {
            // Being plain text, the hint is not among menu_rows() and is checked by itself; the 6
            // points are the same gap that tells a separator there.
            EXPECT_EQ(hint->info->role, ui::WidgetRole::Text) << "the hint is not a control";
            EXPECT_GT(hint->rect.min.y, menu_row("Add to this scene…")->rect.max.y + 6)
                << "after a separator";
        }
        // The second round builds its own application, so the first is ended here as TearDown()
        // would do it; reset() leaves null, which TearDown() accepts.
        app->on_exit();
        app.reset();
    }
}

TEST_F(ToolbarTest, AddToThisSceneClosesTheMenuAndOpensThePaletteAtCapture) {
    start(false);
    // The palette starts at another category, so the 0 after the click can only come from the
    // menu.
    EXPECT_EQ(app->panels().palette_category, 6);
    open_menu();
    click_node(menu_row("Add to this scene…"));
    EXPECT_EQ(app->panels().palette_category, 0);
    EXPECT_FALSE(ui::any_popup_open(h.ctx()));
}

TEST_F(ToolbarTest, TheMenuSwitchesMarkTheirStateAndAGuideFromTheSubmenuClosesTheWholeMenu) {
    start(true);
    open_menu();
    click_node(menu_row("Show grid"));
    EXPECT_TRUE(app->editing().show_grid);
    EXPECT_FALSE(ui::any_popup_open(h.ctx()));
    open_menu();
    click_node(menu_row("Show outlines"));
    EXPECT_FALSE(app->editing().show_outlines);

    // Over the submenu entry, its list opens beside it.
    open_menu();
    const ui::TreeNode* entry = menu_row("Layout guide  \u00b7  None");
    ASSERT_NE(entry, nullptr);
    // The centre is kept because the entry is hovered twice, with new frames in between.
    const ui::Vec2 entry_at = entry->rect.center();
    h.move_to(entry_at);
    frames(2);
    ASSERT_NE(h.find("Two boxes side by side", ui::WidgetRole::Button), nullptr);
    // Another row of the menu hovered: the list closes, the menu stays.
    h.move_to(menu_row("Add to this scene…")->rect.center());
    frames(2);
    EXPECT_EQ(h.find("Two boxes side by side", ui::WidgetRole::Button), nullptr);
    ASSERT_TRUE(ui::any_popup_open(h.ctx()));
    h.move_to(entry_at);
    frames(2);
    click_node(h.find("Two boxes side by side", ui::WidgetRole::Button));
    EXPECT_EQ(app->editing().layout_guide, 2);
    EXPECT_FALSE(ui::any_popup_open(h.ctx())) << "the whole menu closed";
    // The bar shows the new name at once.
    EXPECT_NE(h.find("Layout guides Two boxes side by side", ui::WidgetRole::ComboBox), nullptr);
    // The submenu's entry carries the current guide's name, so the menu must be opened anew to
    // show the choice.
    open_menu();
    EXPECT_NE(menu_row("Layout guide  \u00b7  Two boxes side by side"), nullptr);
}

TEST_F(ToolbarTest, ASecondaryClickOnAnElementOpensTheElementMenuNotTheCanvasMenu) {
    config.profiles[0].dual = SplitScreen::from_arrangement(2);
    start(false);
    // The left box of two side by side.
    click_at({320, 360}, ui::PointerButton::Secondary);
    EXPECT_EQ(app->editing().selected.kind, CanvasKind::Box);
    EXPECT_TRUE(ui::any_popup_open(h.ctx()));
    EXPECT_NE(h.find("Cut element", ui::WidgetRole::MenuItem), nullptr);
    EXPECT_EQ(h.find("Undo", ui::WidgetRole::MenuItem), nullptr);
}

TEST_F(ToolbarTest, TheInspectorButtonsLineUpRightToLeftWithTheirOwnIdsAndColours) {
    start(false);
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        theme::IS_LIGHT.store(dark ? 0 : 1);
        const theme::Theme& t = dark ? theme::DARK : theme::LIGHT;
        // The row's middle is at y 130, so a button of side 32 spans 114 to 146. The row is wider
        // than the starting right edge of 390: places come from that edge and not from the row's
        // end.
        const ui::Rect row{{0, 100}, {400, 160}};
        std::vector<ui::Rect> rects;
        float right_after = 0;
        int clicks = 0;
        const auto draw = [&] {
            h.frame([&](ui::Ui& ui) {
                // The closure runs once per frame, so the rectangles are gathered anew while the
                // clicks add up over all frames of one theme.
                rects.clear();
                float right = 390;
                for (const char* tip : {"Close", "Fold"}) {
                    const ui::Response r =
                        inspector_button(ui, row, t, right, "minimise", tip, tip[0] == 'F');
                    rects.push_back(r.rect);
                    clicks += r.clicked && tip[0] == 'C' ? 1 : 0;
                }
                right_after = right;
            });
        };
        h.move_to({358 + 16, 130});
        draw();
        draw();
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0], (ui::Rect{{358, 114}, {390, 146}}));
        EXPECT_EQ(rects[1], (ui::Rect{{322, 114}, {354, 146}}));
        // Each button takes 32 and a gap of 4 from the right edge: 390 to 354 to 318, where the
        // next one would end.
        EXPECT_EQ(right_after, 318);
        const ui::TreeNode* close = h.find("Close", ui::WidgetRole::Button);
        const ui::TreeNode* fold = h.find("Fold", ui::WidgetRole::Button);
        ASSERT_TRUE(close && fold);
        // Both buttons use the same icon, so the ids can differ only through their tips.
        EXPECT_NE(close->id, fold->id);
        EXPECT_EQ(close->info->selected, false);
        EXPECT_EQ(fold->info->selected, true);
        // Hovered Close: the hover fill and the strong icon; selected Fold
        // the strong icon without a fill.
        bool filled = false;
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Rect))
            filled = filled || (c.rect == rects[0] && c.fill == t.surface_alt);
        EXPECT_TRUE(filled);
        EXPECT_EQ(icon_tint(close), t.text);
        EXPECT_EQ(icon_tint(fold), t.text);
        // Off both buttons, the unselected Close goes back to the secondary colour.
        h.move_to({100, 300});
        draw();
        EXPECT_EQ(icon_tint(h.find("Close", ui::WidgetRole::Button)), t.text_secondary);

        h.move_to(rects[0].center());
        draw();
        h.press();
        draw();
        h.release();
        draw();
        // One press and release over three frames is one click, not one for each frame.
        EXPECT_EQ(clicks, 1);
    }
}

} // namespace toolbar_tests
} // namespace zevo::canvas
