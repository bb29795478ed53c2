// The settings window on an App and the harness, on the test's clock: the
// fallback of Expert pages in Starter mode, the backdrop, where the window
// sits, who takes Escape, the sidebar by mode with its fade, the footer
// after a failed save, the search and the page header's hint.
#include "zevo-app/settings/open_page.hpp"
#include "zevo-app/settings/settings_search.hpp"
#include "zevo-app/settings/settings_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/clocked_app_fixture.hpp"
#include "zevo-app/settings/capture_chord.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace zevo::settings {
namespace settings_window_tests {

using namespace std::chrono_literals;

// Each row's label in the widget tree is the category's name, a comma and a short description.
// rows() is compared with the whole string and h.click() finds the row by it, so a reworded row
// must be changed here too.
constexpr std::string_view scene_row = "Scene, Source, layers, look";
constexpr std::string_view break_row = "Break, Countdown screen, message";
constexpr std::string_view name_cards_row = "Name cards, People and card style";
constexpr std::string_view camera_row = "Camera & sound, What other apps receive";
constexpr std::string_view shortcuts_row = "Shortcuts, Keys for every action";
constexpr std::string_view general_row = "General, Recordings, start-up, look";
// Compared whole with App::toast_text(), both to prove that the fallback ran and, after a
// different toast, to prove that it did not run again.
constexpr std::string_view fallback_toast = "That page is in Expert mode. Showing Scene instead.";
constexpr std::string_view starter_note =
    "Break, Name cards, Camera & sound and Shortcuts are in Expert mode.";
constexpr std::string_view expert_note = "Live controls, Remote Control and the switcher are on the left of "
                                         "the main window. Help is in the top bar.";
// The label of the search field. search_shown() looks for it in the widget tree, so the field
// counts as shown even while it is empty.
constexpr std::string_view field_label = "Search settings...";

// Drives the settings window through the App's panel state: a test sets config, start() builds the
// App, open() sets the page and the open flag, and frame() draws. There are two times here. The
// Expert rows' fade follows clock, which frame() hands over without moving it, while the tooltip
// delay passes on the harness's own time through h.advance().
class SettingsWindow : public testing::ClockedAppFixture {
protected:
    // Expert is the mode unless a test says otherwise, so every category is listed. A test about
    // Starter mode sets config.ui.mode again before it calls start().
    void SetUp() override {
        ClockedAppFixture::SetUp();
        config.ui.mode = "expert";
        clock = App::Clock::time_point{} + std::chrono::hours(10);
    }

    void start() { app = make_app(clocked_parts()); }
    // Writes the panel state directly and does not go through open_page(). An Expert page opened
    // this way in Starter mode therefore counts as not asked for, and falls back to Scene.
    void open(SettingsPage page = SettingsPage::Scene) {
        app->panels().settings_page = page;
        app->panels().settings_open = true;
    }
    bool is_open() const { return app->panels().settings_open; }

    // One frame as the main window runs it: the key capture takes its
    // press first, the App's pass, a button beneath everything, then the
    // settings window.
    void frame() {
        // The order matters. take_chord() sees the input before show() does, so an Escape that
        // cancels a key capture does not also close the window, and its chord reaches the App
        // through update() in the same frame.
        h.frame([this](ui::Ui& ui) {
            UpdateInputs in;
            in.now = clock;
            in.chord = shortcuts::take_chord(*app, ui.ctx().input());
            app->update(in);
            // Spans x 10 to 90 and y 380 to 420, left of the panel, whose left edge is at x 100. A
            // click at (50, 400) is thus on this button and on the backdrop, but not on the panel.
            ui.child_at(ui::Rect{{10, 380}, {90, 420}}, ui::Layout::top_down(), [this](ui::Ui& corner) {
                if (ui::button(corner, "Beneath").clicked)
                    ++beneath_clicks;
            });
            show(*app, ui.ctx());
        });
    }
    // Frames until the window has faded in.
    void frames(int n = 12) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void press(ui::Key key, ui::Modifiers modifiers = {}) {
        h.tap(key, modifiers);
        frame();
    }

    // Gives null also for a node that was found but carries no info, so callers can read n->info
    // after a single null check.
    const ui::TreeNode* widget(std::string_view label, std::optional<ui::WidgetRole> role = std::nullopt) {
        const ui::TreeNode* n = h.find(label, role);
        return n != nullptr && n->info ? n : nullptr;
    }
    // For widgets better named by their id than by their label. The pointer leads into the
    // harness's tree, so the tests use it before they draw again and look it up anew afterwards.
    const ui::TreeNode* node_with_id(ui::Id id) {
        for (const ui::TreeNode& n : h.tree())
            if (n.id == id && n.info)
                return &n;
        return nullptr;
    }
    // The categories the sidebar lists, and whether each is selected.
    std::vector<std::pair<std::string, bool>> rows() {
        // Takes every Selectable in the tree, in tree order, and not just those of the sidebar. A
        // page that gained a Selectable of its own would show up here and break the comparisons.
        // One without a selected state counts as not selected.
        std::vector<std::pair<std::string, bool>> out;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Selectable)
                out.emplace_back(n.info->label, n.info->selected.value_or(false));
        return out;
    }
    // Matches the whole text of one paint call, not a part of it, and returns the first match as a
    // copy that outlives the next frame. Text that is scrolled out of view may match too, so a
    // test that cares must look at the clip.
    std::optional<ui::PaintCall> painted(std::string_view text) const {
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == text)
                return c;
        return std::nullopt;
    }
    bool search_shown() { return widget(field_label) != nullptr; }
    // Ctrl+F, then typing once the field's editor takes the keys.
    void search_for(std::string text) {
        press(ui::Key::F, {.ctrl = true});
        frames(2);
        h.type(std::move(text));
        frames(2);
    }
    // A folder in place of config.json: every save fails, also as root.
    void block_saves() {
        // The file has to go first, as create_directories() cannot make a folder where a file
        // stands. The "x" inside keeps the folder from being empty, so neither a plain remove nor
        // a rename over it can clear the way for a save.
        const auto file = dir.file("Zevox2/config.json");
        std::filesystem::remove(file);
        std::filesystem::create_directories(file / "x");
    }
    // Needs remove_all(), because remove() fails on a folder that still holds "x".
    void allow_saves() { std::filesystem::remove_all(dir.file("Zevox2/config.json")); }

    // The positions in the tests come from this size: a 1080 x 760 panel leaves (1280 - 1080) / 2
    // = 100 at each side and (800 - 760) / 2 = 20 above and below.
    ui::testing::Harness h{{1280, 800}};
    int beneath_clicks = 0;
};

TEST_F(SettingsWindow, AnExpertPageInStarterModeShowsSceneWithOneToast) {
    config.ui.mode = "starter";
    start();
    for (const SettingsPage page :
         {SettingsPage::Setup, SettingsPage::Break, SettingsPage::LowerThird, SettingsPage::Shortcuts}) {
        SCOPED_TRACE(static_cast<int>(page));
        open(page);
        frame();
        EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
        EXPECT_EQ(app->toast_text(), fallback_toast);
        // Overwrites the toast so that a second fallback would be noticed. The first one stored
        // Scene as the page, so the next frame has nothing to fall back from.
        app->toast("something else");
        frame();
        EXPECT_EQ(app->toast_text(), "something else") << "once: the page changed";
        EXPECT_EQ(rows(), (std::vector<std::pair<std::string, bool>>{{std::string(scene_row), true},
                                                                     {std::string(general_row), false}}));
    }
    // General's pages stay as they are.
    open(SettingsPage::RemoteControl);
    frames(2);
    // The page is kept as it was opened, although choosing General in the sidebar would store Help
    // instead.
    EXPECT_EQ(app->panels().settings_page, SettingsPage::RemoteControl);
    EXPECT_EQ(rows().back(), (std::pair<std::string, bool>{std::string(general_row), true}));
}

// A button elsewhere that names an Expert-only page (a notice's "Install
// it", Go live without the camera) opens it in Starter mode too; the
// sidebar keeps the Starter rows. Reached any other way the page still
// falls back to Scene.
TEST_F(SettingsWindow, AButtonOpensItsExpertPageInStarterMode) {
    config.ui.mode = "starter";
    start();
    // Neither row is selected, because the page on show belongs to a category that Starter mode
    // does not list.
    const std::vector<std::pair<std::string, bool>> starter_rows{{std::string(scene_row), false},
                                                                 {std::string(general_row), false}};
    for (const auto& [page, title] :
         {std::pair{SettingsPage::Setup, "Camera & sound"}, std::pair{SettingsPage::Break, "Break"}}) {
        SCOPED_TRACE(title);
        open_page(*app, page);
        frames(3);
        ASSERT_TRUE(is_open());
        EXPECT_EQ(app->panels().settings_page, page);
        EXPECT_NE(app->toast_text(), fallback_toast);
        EXPECT_TRUE(painted(title)) << "the page's own header";
        EXPECT_EQ(rows(), starter_rows);

        // Closed and opened again on the page it kept, it falls back.
        app->panels().settings_open = false;
        // Gives show() one pass with the window closed, so that what open_page() allowed has ended
        // before the same page is opened through the plain panel state.
        frame();
        open(page);
        frame();
        EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
        EXPECT_EQ(app->toast_text(), fallback_toast);
        app->panels().settings_open = false;
        // Clears away the fallback's toast. Without this the next round's EXPECT_NE, and the last
        // check of the test, would read a toast left over from here.
        app->toast("something else");
        frame();
    }

    // Moved to another page by the sidebar, the asked page is forgotten.
    open_page(*app, SettingsPage::Setup);
    frames(2);
    ASSERT_TRUE(h.click(scene_row));
    frames(2);
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
    // Set directly, without open_page(). Going to Scene ended the earlier permission, so the same
    // page now falls back although it was allowed a moment ago.
    app->panels().settings_page = SettingsPage::Setup;
    frame();
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Scene);
    EXPECT_EQ(app->toast_text(), fallback_toast);
}

TEST_F(SettingsWindow, TheWindowIsCentredAndABackdropClickReachesNothingAndClosesNothing) {
    start();
    open();
    frames();
    // 1080 x 760 in the middle of 1280 x 800: from (100, 20).
    const ui::TreeNode* close = node_with_id(window_id().with("settings-close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->info->label, "Close");
    // That is (1158, 42). At 32 x 32 the button spans x 1142 to 1174 and y 26 to 58, which leaves
    // 6 points to the panel's top and right edges.
    EXPECT_EQ(close->rect.center(), (ui::Vec2{100 + 1080 - 22, 20 + 22}));
    EXPECT_EQ(close->rect.size(), (ui::Vec2{32, 32}));

    h.click_at({50, 400});
    frames(2);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(beneath_clicks, 0) << "the backdrop takes the press";

    app->panels().settings_open = false;
    frames(2);
    // The same point as before. That the button counts this click shows that it really lies there,
    // so the earlier zero was the backdrop's doing.
    h.click_at({50, 400});
    frames(1);
    EXPECT_EQ(beneath_clicks, 1) << "no backdrop once the window is closed";
}

TEST_F(SettingsWindow, InASmallMainWindowThePanelShrinksToFitInside) {
    start();
    // A harness of its own, smaller than the full 1080 x 760 panel in both directions. The
    // fixture's lookups read h, so this test searches small's tree itself, and it draws show()
    // alone.
    ui::testing::Harness small{{900, 600}};
    open();
    for (int i = 0; i < 3; ++i)
        small.frame([this](ui::Ui& ui) { show(*app, ui.ctx()); });
    const ui::TreeNode* close = nullptr;
    for (const ui::TreeNode& n : small.tree())
        if (n.id == window_id().with("settings-close"))
            close = &n;
    ASSERT_NE(close, nullptr);
    EXPECT_LE(close->rect.max.x, 900 - 12) << "inside the window, with its margin";
    const ui::TreeNode* done = small.find("Done", ui::WidgetRole::Button);
    ASSERT_NE(done, nullptr);
    EXPECT_LE(done->rect.max.y, 600 - 12);
    EXPECT_GE(done->rect.min.y, 0);
}

TEST_F(SettingsWindow, DoneAndTheCloseButtonHideTheWindowAndItKeepsItsPage) {
    start();
    open(SettingsPage::Break);
    frames();
    ASSERT_TRUE(h.click("Done"));
    EXPECT_FALSE(is_open());
    // Sets the flag alone. open() would also store a page, Scene by default, and hide whether the
    // window had kept Break.
    app->panels().settings_open = true;
    frames();
    EXPECT_EQ(rows()[1], (std::pair<std::string, bool>{std::string(break_row), true}));
    const ui::TreeNode* close = node_with_id(window_id().with("settings-close"));
    ASSERT_NE(close, nullptr);
    h.click_at(close->rect.center());
    EXPECT_FALSE(is_open());
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Break);
}

TEST_F(SettingsWindow, EscapeClosesWhileTheSearchFieldHasFocusAndTheQueryStays) {
    start();
    open();
    frames();
    search_for("mic");
    // The focus matters here: the field's editor has the keys when Escape arrives, and the window
    // must still close on that one press.
    ASSERT_EQ(h.ctx().focused(), settings_search::field_id());
    ASSERT_EQ(app->panels().settings_query, "mic");
    EXPECT_NE(widget("Mute the microphone", ui::WidgetRole::Button), nullptr);
    press(ui::Key::Escape);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(app->panels().settings_query, "mic") << "the field does not put the old text back";
    EXPECT_NE(h.ctx().focused(), settings_search::field_id());

    // Opened again, the search shows with the same results.
    app->panels().settings_open = true;
    frames();
    // A query left in the field brings the search back with the window. With an empty query the
    // same Escape hides the search, as the test of a chosen result shows.
    EXPECT_TRUE(search_shown());
    EXPECT_NE(widget("Mute the microphone", ui::WidgetRole::Button), nullptr);
}

TEST_F(SettingsWindow, OneEscapeDuringAKeyCaptureEndsOnlyTheCapture) {
    start();
    open(SettingsPage::Shortcuts);
    frames();
    app->begin_rebind({RebindKind::Freeze, 0});
    frames(2);
    // frame() hands this press to the capture first, and the App answers it by cancelling the
    // rebind. show() runs later in the same frame and must leave the window open.
    press(ui::Key::Escape);
    EXPECT_FALSE(app->rebind_target());
    EXPECT_EQ(app->status(), "Rebinding cancelled.");
    EXPECT_TRUE(is_open());
    frame();
    press(ui::Key::Escape);
    EXPECT_FALSE(is_open()) << "the next press is the window's";
}

TEST_F(SettingsWindow, EscapeLeavesTheWindowOpenWhileAConfirmationWaits) {
    start();
    open();
    frames();
    app->request_confirm(ConfirmKind::ReinstallBackend);
    frames(2);
    press(ui::Key::Escape);
    EXPECT_TRUE(is_open());
    // The confirmation is withdrawn by the test itself, so the next Escape has the window as its
    // taker again.
    app->clear_confirm();
    frames(2);
    press(ui::Key::Escape);
    EXPECT_FALSE(is_open());
}

TEST_F(SettingsWindow, TheFooterTellsOfAFailedSaveInAmberAndKeepsTheGreenIcon) {
    start();
    open();
    frames();
    const theme::Theme& look = theme::active();
    const auto footer_icon = [&]() -> std::optional<ui::PaintCall> {
        // The "saved" icon: 16 points, centred 24 in from the window's left
        // and in the middle of the 63-point footer at the bottom.
        const ui::Vec2 centre{100 + 24, 20 + 760 - 31.5f};
        // The centre comes to (124, 748.5), since the panel's bottom edge is at 780 and half the
        // footer is 31.5. The width check passes over any larger image that covers the same point.
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Image))
            if (c.rect.contains(centre) && c.rect.width() == 16)
                return c;
        return std::nullopt;
    };
    ASSERT_TRUE(painted("Changes are saved as you go"));
    // Exact colours can be compared because frames() has let the window finish fading in.
    EXPECT_EQ(painted("Changes are saved as you go")->fill, look[10]);
    ASSERT_TRUE(footer_icon());
    EXPECT_EQ(footer_icon()->fill, look[26]);

    block_saves();
    app->save_config();
    ASSERT_TRUE(app->save_error());
    frame();
    // The footer shows the error's own text after the dash, so the expected string is built from
    // save_error() and not written out.
    const std::optional<ui::PaintCall> status = painted("Not saved — " + *app->save_error());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->fill, look[29]);
    EXPECT_FALSE(painted("Changes are saved as you go"));
    ASSERT_TRUE(footer_icon());
    EXPECT_EQ(footer_icon()->fill, look[26]) << "only the words change";

    // The error is not final: the next save that succeeds clears it, and the footer returns to its
    // usual words.
    allow_saves();
    app->save_config();
    frame();
    EXPECT_TRUE(painted("Changes are saved as you go"));
}

// An empty mode counts as Starter. Each case builds a new App from the changed config, so nothing
// carries over from the mode before.
TEST_F(SettingsWindow, TheSidebarListsWhatTheModeAllowsWithItsNote) {
    const struct {
        std::string_view mode;
        std::vector<std::string_view> rows;
        std::string_view note;
        bool switch_button;
    } cases[] = {
        {"starter", {scene_row, general_row}, starter_note, true},
        {"", {scene_row, general_row}, starter_note, true},
        {"expert",
         {scene_row, break_row, name_cards_row, camera_row, shortcuts_row, general_row},
         expert_note,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        config.ui.mode = std::string(c.mode);
        start();
        open();
        frames();
        const auto shown = rows();
        ASSERT_EQ(shown.size(), c.rows.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].first, c.rows[i]);
            EXPECT_EQ(shown[i].second, i == 0) << "Scene is the current category";
        }
        EXPECT_TRUE(painted(c.note));
        EXPECT_EQ(widget("Switch to Expert", ui::WidgetRole::Button) != nullptr, c.switch_button);
        // The button paints just "Switch", while its label in the widget tree is "Switch to
        // Expert". Both are checked, and both must be absent in Expert mode.
        EXPECT_EQ(painted("Switch").has_value(), c.switch_button);
        app->on_exit();
        app.reset();
    }
}

TEST_F(SettingsWindow, SwitchingToExpertFadesTheNewRowsIn) {
    config.ui.mode = "starter";
    start();
    open();
    frames();
    const ui::TreeNode* note = node_with_id(window_id().with("nav-switch-expert"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->info->label, "Switch to Expert");
    h.click_at(note->rect.center());
    // The mode is already in the saved config right after the click, before the test draws its
    // next frame.
    EXPECT_EQ(on_disk().ui.mode, "expert");
    frame();

    ASSERT_EQ(rows().size(), 6u);
    ASSERT_TRUE(painted("Break"));
    ASSERT_TRUE(painted("Scene"));
    EXPECT_LT(painted("Break")->fill.a, 30) << "the Expert rows start nearly clear";
    EXPECT_EQ(painted("Scene")->fill.a, 255) << "Scene is always shown whole";
    EXPECT_TRUE(painted(expert_note));
    // The fade runs on the test's clock. At 0 ms the alpha is below 30, at 175 ms it lies between
    // 100 and 160, around half of 255, and by 350 ms it is the full 255. No real time passes, so
    // the steps are exact.
    clock += 175ms;
    frame();
    EXPECT_GT(painted("Break")->fill.a, 100);
    EXPECT_LT(painted("Break")->fill.a, 160);
    clock += 175ms;
    frame();
    EXPECT_EQ(painted("Break")->fill.a, 255);
}

TEST_F(SettingsWindow, ChoosingACategoryStoresItsFirstPageAndClearsTheHint) {
    start();
    // Quick start belongs to General without being the page that General stores, so its row must
    // be selected through the page's category.
    open(SettingsPage::QuickStart);
    app->panels().settings_hint = "Showing";
    frames();
    EXPECT_EQ(rows().back(), (std::pair<std::string, bool>{std::string(general_row), true}));
    // The order makes each click move to a category other than the current one, starting from
    // General.
    const struct {
        std::string_view row;
        SettingsPage stored;
    } cases[] = {
        {name_cards_row, SettingsPage::LowerThird}, {camera_row, SettingsPage::Setup},
        {general_row, SettingsPage::Help},          {scene_row, SettingsPage::Scene},
        {shortcuts_row, SettingsPage::Shortcuts},   {break_row, SettingsPage::Break},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(h.click(c.row));
        EXPECT_EQ(app->panels().settings_page, c.stored);
        EXPECT_FALSE(app->panels().settings_hint);
        frame();
        const ui::TreeNode* row = widget(c.row, ui::WidgetRole::Selectable);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->info->selected, true);
        // Put back for the next round, so that each click has a hint to clear.
        app->panels().settings_hint = "Showing";
    }
}

TEST_F(SettingsWindow, AChosenResultGoesToItsPageWithTheHintAndEscapeThenHidesTheSearch) {
    start();
    open();
    frames();
    EXPECT_FALSE(search_shown()) << "hidden until Ctrl+F";
    // One letter is too short to search, so the window says that nothing matches although many
    // labels hold a "c".
    search_for("c");
    EXPECT_TRUE(painted("Nothing matches that."));
    h.tap(ui::Key::Backspace);
    // Two words, the second cut short: each must be found somewhere in the entry, and "adv"
    // matches inside "advanced".
    h.type("show adv");
    frames(2);
    ASSERT_EQ(app->panels().settings_query, "show adv");
    // Under the button, where it is, as the sidebar names the page, and
    // readable on the window; over it, the tip.
    const std::optional<ui::PaintCall> where = painted("General › Comfort");
    ASSERT_TRUE(where);
    EXPECT_GE(contrast::contrast_ratio(where->fill, h.ctx().style().panel_fill), contrast::minimum_ratio);
    h.move_to(widget("Show advanced controls", ui::WidgetRole::Button)->rect.center());
    frame();
    // Hovering is timed by the harness and not by clock, so the wait is made here, a little longer
    // than the style's delay.
    h.advance(h.ctx().style().tooltip_delay + 0.05);
    frames(2);
    EXPECT_TRUE(painted("On General, under Comfort"));
    ASSERT_TRUE(h.click("Show advanced controls"));
    EXPECT_EQ(app->panels().settings_page, SettingsPage::Help);
    EXPECT_EQ(app->panels().settings_hint, "Comfort");
    EXPECT_EQ(app->panels().settings_query, "");
    frames(2);
    EXPECT_TRUE(search_shown()) << "Ctrl+F keeps the field shown with its hint";
    EXPECT_EQ(widget(general_row)->info->selected, true);
    EXPECT_TRUE(painted("Look under \u201cComfort\u201d"));
    // Scrolled to: the section the hint names stands in the window.
    frames(2);
    const std::optional<ui::PaintCall> comfort = painted("COMFORT");
    ASSERT_TRUE(comfort);
    // painted() alone would not prove this, as a paint call can exist for text outside the scroll
    // area. The part of the heading's rectangle left by the clip must have a positive size.
    EXPECT_TRUE(comfort->clip.intersect(comfort->rect).is_positive()) << "shown, not scrolled away";
    EXPECT_LE(comfort->rect.max.y, h.size().y);

    press(ui::Key::Escape);
    EXPECT_FALSE(is_open());
    app->panels().settings_open = true;
    frames();
    EXPECT_FALSE(search_shown()) << "the same Escape hid the empty search";
    EXPECT_TRUE(painted("Look under \u201cComfort\u201d")) << "the hint stays until dismissed";
}

TEST_F(SettingsWindow, ThePageHeaderNamesTheSceneAndGotItClearsTheHint) {
    start();
    open();
    app->panels().settings_hint = "Published camera";
    frames();
    const std::optional<ui::PaintCall> title = painted("Scene · A");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font_family, "inter-semibold");
    EXPECT_EQ(title->fill, theme::active()[8]);
    EXPECT_TRUE(painted("Settings for the scene that is on now. Changes show live. Edit each element by "
                        "clicking it in the picture."));
    EXPECT_TRUE(painted("Look under \u201cPublished camera\u201d"));
    ASSERT_TRUE(h.click("Got it"));
    EXPECT_FALSE(app->panels().settings_hint);
    // The click clears the hint in the panel state at once, but the last paint still holds it, so
    // a new frame is drawn before the text is looked for.
    frame();
    EXPECT_FALSE(painted("Look under \u201cPublished camera\u201d"));

    ASSERT_TRUE(h.click(general_row));
    frame();
    // painted("General") would not do: the sidebar paints its category names as well, and the
    // first match could be the row. The font size of 22 tells the header's title from it.
    bool titled = false;
    for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
        titled = titled || (c.text == "General" && c.font_size == 22);
    EXPECT_TRUE(titled) << "no scene name on the other pages";
    EXPECT_TRUE(painted("How Zevo Studio starts, how much it shows, and where it saves things."));
}

} // namespace settings_window_tests
} // namespace zevo::settings
