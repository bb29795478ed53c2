// The main window's one stacking, through the whole pass with the real
// panels and real pointer input: a window over the main one holds the whole
// window (the title bar, the strip and the rail take nothing under it);
// menu rows and the inspector's buttons take their clicks with the notice
// and the canvas toolbar showing; the toast keeps clear of the first-use tip
// and stands under every window; popups hang below what opened them and
// stay inside the window, at the smallest and a large window size.
#include "zevo-app/window/overlays.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/net/support.hpp"
#include "zevo-app/settings/support.hpp"
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/window/pass.hpp"
#include "zevo-app/window/tests/pass_fixture.hpp"
#include "zevo-app/window/toast.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::window {
namespace stacking_tests {

using namespace std::chrono_literals;
using ui::Rect;
using ui::Vec2;

const ui::Id toolbar_id = ui::Id::root("canvas-toolbar");
constexpr std::uint64_t note_id = 42;

class Stacking : public window_testing::PassFixture {
protected:
    void SetUp() override {
        PassFixture::SetUp();
        config.ui.mode = "expert";
        config.ui.coach_first_run_done = true;
        Note note;
        note.id = note_id;
        note.text = "Slide one";
        note.rect = {0.1f, 0.1f, 0.3f, 0.3f};
        config.profiles[0].notes.push_back(note);
    }
    AppParts parts() {
        AppParts p = clocked_parts();
        p.backend_registered = [] { return true; };
        p.backend_state = [] { return backend::BackendState::Current; };
        return p;
    }
    void begin(Vec2 size = {1600, 1000}) {
        start_with(parts(), size);
        settle();
    }
    // Past the fade-in of what has just appeared.
    void settle() {
        pass(200ms);
        pass(200ms);
        pass();
    }
    std::optional<Rect> area(ui::Id id) const {
        for (const ui::AreaInfo& a : ui::areas(h->ctx()))
            if (a.id == id)
                return a.rect;
        return std::nullopt;
    }
    std::optional<std::size_t> height(ui::Id id) const {
        const std::vector<ui::AreaInfo>& all = ui::areas(h->ctx());
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].id == id)
                return i;
        return std::nullopt;
    }
    std::optional<Rect> popup() const {
        for (const ui::AreaInfo& a : ui::areas(h->ctx()))
            if (a.order == ui::Order::Popup)
                return a.rect;
        return std::nullopt;
    }
    Rect stage() const {
        const ScreenRect& r = app->editing().canvas_area_rect;
        return Rect{{r.x, r.y}, {r.x + r.w, r.y + r.h}};
    }
    // The first widget whose label starts with `start`, in the window of
    // the tree named `window` when given.
    const ui::TreeNode* widget(std::string_view start, std::string_view window = {}) const {
        for (const ui::TreeNode& n : h->tree())
            if (n.info && n.info->role != ui::WidgetRole::Text && n.info->label.starts_with(start) &&
                (window.empty() || n.window == window))
                return &n;
        return nullptr;
    }
    // Moves there, presses and lets go, a pass each, as a hand does.
    void click_at(Vec2 at, ui::PointerButton button = ui::PointerButton::Primary) {
        h->move_to(at);
        pass();
        h->press(button);
        pass();
        h->release(button);
        pass();
        pass();
    }
    void pointer_on_stage() {
        h->move_to(stage().center());
        pass();
    }
    bool blanked() { return app->publisher().shared()->blanked.load(); }
};

// Every window over the main one dims and holds the whole main window: a
// click on the title bar's mode switch, a scene card or the rail's Blank
// reaches nothing, and the window stays.
TEST_F(Stacking, AWindowOverTheMainOneTakesEveryPressOnTheTitleBarStripAndRail) {
    begin();
    struct Window {
        const char* name;
        std::function<void(App&, bool)> open;
        std::function<bool(const App&)> is_open;
    };
    const std::vector<Window> windows{
        {"settings", [](App& a, bool on) { a.panels().settings_open = on; },
         [](const App& a) { return a.panels().settings_open; }},
        {"tour", [](App& a, bool on) { a.panels().tour_step = on ? 0 : 6; },
         [](const App& a) { return a.panels().tour_step == 0; }},
        {"support", [](App& a, bool on) { a.support().window_open = on; },
         [](const App& a) { return a.support().window_open; }},
        {"streaming", [](App& a, bool on) { a.set_stream_window_open(on); },
         [](const App& a) { return a.stream_window_open(); }},
        {"New scene", [](App& a, bool on) { a.panels().new_scene_open = on; },
         [](const App& a) { return a.panels().new_scene_open; }},
        {"Rename",
         [](App& a, bool on) {
             a.panels().rename_scene_index = on ? std::optional<std::size_t>(0) : std::nullopt;
             a.panels().rename_scene_text =
                 on ? std::optional<std::string>(a.config().profiles[0].name) : std::nullopt;
         },
         [](const App& a) { return a.panels().rename_scene_text.has_value(); }},
        {"Scene sets", [](App& a, bool on) { a.panels().sets_window_open = on; },
         [](const App& a) { return a.panels().sets_window_open; }},
        {"Remote Control", [](App& a, bool on) { a.panels().remote_window_open = on; },
         [](const App& a) { return a.panels().remote_window_open; }},
    };
    struct Target {
        const char* label;
        const char* panel;
    };
    const Target targets[] = {{"Starter", "title-bar"}, {"B, shortcut 2", "scene-strip"}, {"Blank", "rail"}};
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        w.open(*app, true);
        settle();
        for (const Target& t : targets) {
            const ui::TreeNode* node = widget(t.label, t.panel);
            ASSERT_NE(node, nullptr) << t.label << " is drawn beneath";
            click_at(node->rect.center());
            EXPECT_EQ(app->config().ui.mode, "expert") << t.label;
            EXPECT_EQ(app->config().active_profile, 0u) << t.label;
            EXPECT_FALSE(blanked()) << t.label;
            EXPECT_TRUE(w.is_open(*app)) << t.label;
        }
        w.open(*app, false);
        settle();
    }
    // With nothing over it, the same click blanks.
    const ui::TreeNode* blank = widget("Blank", "rail");
    ASSERT_NE(blank, nullptr);
    click_at(blank->rect.center());
    EXPECT_TRUE(blanked());
}

// Menus stand over the canvas's notice and toolbar: each named row takes
// its click, with the notice showing and with it dismissed.
TEST_F(Stacking, MenuRowsTakeTheirClicksOverTheNoticeAndTheToolbar) {
    struct Case {
        const char* row;
        std::function<void()> open;
        std::function<bool(const App&)> done;
    };
    const auto open_by = [this](const char* label, ui::PointerButton button) {
        return [this, label, button] {
            const ui::TreeNode* opener = widget(label);
            ASSERT_NE(opener, nullptr) << label;
            click_at(opener->rect.center(), button);
        };
    };
    const Case cases[] = {
        {"Duplicate scene", open_by("B, shortcut 2", ui::PointerButton::Secondary),
         [](const App& a) { return a.config().profiles.size() == 4; }},
        {"New set…", open_by("Scene set: ", ui::PointerButton::Primary),
         [](const App& a) { return a.panels().sets_window_open; }},
        {"Report a problem", open_by("Help · F1", ui::PointerButton::Primary),
         [](const App& a) { return a.support().window_open; }},
    };
    for (const bool dismissed : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.row) + (dismissed ? ", notice dismissed" : ", notice showing"));
            begin();
            if (dismissed) {
                const ui::TreeNode* dismiss = widget("Dismiss");
                ASSERT_NE(dismiss, nullptr);
                click_at(dismiss->rect.center());
            }
            ASSERT_EQ(area(notice_id()).has_value(), !dismissed);
            pointer_on_stage();
            c.open();
            settle();
            const ui::TreeNode* row = widget(c.row);
            ASSERT_NE(row, nullptr) << "the menu is open";
            const Vec2 at = row->rect.center();
            // On its way to the row the pointer crosses the canvas, so the
            // toolbar shows.
            pointer_on_stage();
            h->move_to(at);
            pass();
            pass();
            ASSERT_TRUE(area(toolbar_id));
            click_at(at);
            EXPECT_TRUE(c.done(*app));
            EXPECT_FALSE(ui::any_popup_open(h->ctx()));
            app->on_exit();
            app.reset();
        }
    }
}

// The docked inspector and the notice share the top of the canvas without
// covering each other: the inspector's buttons take their clicks.
TEST_F(Stacking, TheNoticeLeavesTheDockedInspectorUncovered) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "docked left" : "docked right");
        config.ui.inspector_left = left;
        begin();
        app->editing().selected = CanvasItem{CanvasKind::Note, note_id};
        settle();
        const std::optional<Rect> notice = area(notice_id());
        const std::optional<Rect> inspector = area(ui::Id::root("inspector").with("note"));
        ASSERT_TRUE(notice);
        ASSERT_TRUE(inspector);
        EXPECT_FALSE(notice->intersects(*inspector));
        // The inspector's own Close, not the window's.
        std::optional<Vec2> close;
        for (const ui::TreeNode& n : h->tree())
            if (n.info && n.info->role == ui::WidgetRole::Button && n.info->label == "Close" &&
                inspector->contains(n.rect.center()))
                close = n.rect.center();
        ASSERT_TRUE(close);
        click_at(*close);
        EXPECT_TRUE(app->editing().selected.is_none());
        app->on_exit();
        app.reset();
    }
}

// The toast goes above the first-use tip rather than over it, and under
// every window over the main one.
TEST_F(Stacking, TheToastKeepsClearOfTheTipAndStaysUnderWindows) {
    config.ui.coach_first_run_done = false;
    begin();
    app->toast("Saved.");
    settle();
    const std::optional<Rect> tip = area(coach_tip_id());
    const std::optional<Rect> toast = area(toast_id());
    ASSERT_TRUE(tip);
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->intersects(*tip));
    EXPECT_LT(toast->max.y, tip->min.y) << "above it";

    app->panels().settings_open = true;
    settle();
    ASSERT_TRUE(area(toast_id()));
    const std::optional<std::size_t> toast_at = height(toast_id());
    const std::optional<std::size_t> backdrop_at = height(ui::Id::root("settings").with("backdrop"));
    ASSERT_TRUE(toast_at);
    ASSERT_TRUE(backdrop_at);
    EXPECT_LT(*toast_at, *backdrop_at) << "under the settings' backdrop";
}

// The language popup and the colour popup hang below their buttons where
// they fit there, above them where they fit only there, and inside the
// window, at the smallest window and a large one.
TEST_F(Stacking, PopupsHangFromTheirButtonsInsideTheWindow) {
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* opener;
    };
    const Case cases[] = {
        {"language",
         [this] {
             app->panels().settings_open = true;
             app->panels().settings_page = SettingsPage::Help;
         },
         "English"},
        {"colour",
         [this] {
             app->editing().selected = CanvasItem{CanvasKind::Note, note_id};
         },
         "Text colour: More colours…"},
    };
    for (const Vec2 size : {Vec2{1010, 656}, Vec2{1920, 1080}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(size.x)));
            begin(size);
            c.show();
            settle();
            // The colour rows are among the note's more options; in a small
            // window the inspector scrolls them into view.
            if (widget(c.opener) == nullptr)
                if (const ui::TreeNode* more = widget("More options"))
                    click_at(more->rect.center());
            settle();
            const std::optional<Rect> inspector = area(ui::Id::root("inspector").with("note"));
            for (int i = 0; i < 20 && widget(c.opener) == nullptr && inspector; ++i) {
                h->move_to(inspector->center());
                h->scroll({0, i < 10 ? -1.0f : 1.0f});
                pass();
            }
            settle();
            const ui::TreeNode* opener = widget(c.opener);
            ASSERT_NE(opener, nullptr);
            const Rect anchor = opener->rect;
            click_at(anchor.center());
            settle();
            const std::optional<Rect> shown = popup();
            ASSERT_TRUE(shown) << "it opened";
            const Rect window = Rect::from_min_size({0, 0}, size);
            EXPECT_EQ(shown->intersect(window), *shown) << "inside the window";
            EXPECT_FALSE(shown->intersects(anchor)) << "clear of its button";
            if (window.max.y - anchor.max.y >= shown->height())
                EXPECT_GE(shown->min.y, anchor.max.y) << "below, where it fits";
            else
                EXPECT_LE(shown->max.y, anchor.min.y) << "above, where it only fits there";
            EXPECT_NEAR(shown->min.x, std::min(anchor.min.x, window.max.x - shown->width()), 1.0f)
                << "its left edge on the button's, unless that would leave the window";
            app->on_exit();
            app.reset();
        }
    }
}

} // namespace stacking_tests
} // namespace zevo::window
