// The Scene sets window drawn headless over an application object: the
// rows' buttons and which of them can be used, switching by a set's name,
// renaming and deleting in a row, creating, the new-set field's focus, the
// result line's colours and what each Escape press does.
#include "zevo-app/scenes/sets_window.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/scenes/tests/sets_window_fixture.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/scene_sets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::sets_ui {
namespace sets_window_frames_tests {

using testing::Said;
using ui::Key;
using ui::testing::Harness;

// The six buttons of a row, left to right on screen.
const std::vector<std::string> row_buttons{"Move up the list",          "Move down the list",
                                           "Rename this set",           "Duplicate this set",
                                           "Export this set to a file", "Delete this set…"};

// Draws the real window over a real app and works it through simulated input. Tests find widgets
// in the harness's tree, colours in its paint calls and outcomes in the app's configuration and
// panel state.
class SetsWindowFrames : public testing::SetsWindowFixture {
protected:
    void frame() {
        h.frame([this](ui::Ui& ui) { show_sets_window(*app, ui.ctx()); });
    }
    // The window fades in, and the first frame's layout meets glyphs baked
    // for the next.
    void frames(int n = 3) {
        for (int k = 0; k < n; ++k)
            frame();
    }
    // Opens the window and lets it fade in.
    void open(bool focus_new_name = false) {
        // Sets the two panel flags directly, as the drop-down's entries do, without going through
        // the menu. The window has to be drawn once before the clock moves, so that the fade has
        // begun; the jump of 0.5 then finishes it, and the last short step draws the settled
        // window.
        app->panels().sets_window_open = true;
        app->panels().sets_focus_new_name = focus_new_name;
        frames();
        h.advance(0.5);
        frame();
        h.advance(1.0 / 60);
        frame();
    }
    bool is_open() const { return app->panels().sets_window_open; }

    // The button called `label` on the row of set `set`.
    const ui::TreeNode* in_row(std::string_view set, std::string_view label) const {
        // Every row has buttons with the same labels, so a label alone is ambiguous. The set's
        // name gives the row's height on screen, and a button belongs to it if its centre is less
        // than 16 points off. Null means that the set is not shown or its row has no such button
        // at the moment. The pointer leads into the harness's tree, so look it up again after
        // drawing another frame.
        const ui::TreeNode* name = h.find(set);
        if (name == nullptr)
            return nullptr;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Button && n.info->label == label &&
                std::abs(n.rect.center().y - name->rect.center().y) < 16)
                return &n;
        return nullptr;
    }
    void click_in_row(std::string_view set, std::string_view label) {
        const ui::TreeNode* button = in_row(set, label);
        ASSERT_NE(button, nullptr) << set << ": " << label;
        // Clicks the place and not the widget, so a disabled button can be pressed too, which the
        // move test uses to show that nothing happens.
        h.click_at(button->rect.center());
        frames(1);
    }
    const ui::TreeNode* field(std::string_view name) const {
        // Text fields are found by the end of their widget path, as their text changes while a
        // test types.
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::TextField && n.path && n.path->ends_with(name))
                return &n;
        return nullptr;
    }
    std::optional<ui::PaintCall> painted(std::string_view text) const {
        // Returns a copy of the first call with exactly this text, so callers can check its colour
        // and size. They assert that it is there before reading through it.
        for (const ui::PaintCall& c : h.paint().of_kind(ui::PaintKind::Text))
            if (c.text == text)
                return c;
        return std::nullopt;
    }

    Harness h{{1280, 900}};
};

TEST_F(SetsWindowFrames, WithOneSetItCanBeNeitherDeletedNorMoved) {
    // Clears the parked sets, the order and the active name. One set remains, and the window still
    // lists it as "My scenes".
    config.scene_sets = {};
    start();
    open();
    for (const std::string& label : row_buttons) {
        const ui::TreeNode* button = in_row("My scenes", label);
        ASSERT_NE(button, nullptr) << label;
        // Rename, duplicate and export stay usable; both Move buttons and Delete are off, as there
        // is no place to move to and no other set to fall back on.
        const bool usable = label != "Delete this set…" && label.find("Move") == std::string::npos;
        EXPECT_EQ(button->info->enabled, usable) << label;
    }
}

TEST_F(SetsWindowFrames, TheFirstSetCannotMoveUpNorTheLastDownAndAMoveKeepsTheSetInUse) {
    start();
    open();
    const struct {
        const char* set;
        bool up;
        bool down;
    } rows[] = {{"My scenes", false, true}, {"Work", true, true}, {"Empty", true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        std::vector<float> xs;
        for (const std::string& label : row_buttons) {
            const ui::TreeNode* button = in_row(row.set, label);
            ASSERT_NE(button, nullptr) << label;
            EXPECT_FLOAT_EQ(button->rect.width(), 32) << label;
            // Gathered in the order of row_buttons, so sorted positions mean that the buttons
            // stand on screen in that same order.
            xs.push_back(button->rect.min.x);
        }
        EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end())) << "up, down, rename, duplicate, export, delete";
        EXPECT_EQ(in_row(row.set, "Move up the list")->info->enabled, row.up);
        EXPECT_EQ(in_row(row.set, "Move down the list")->info->enabled, row.down);
        // Holds for the set in use as well: with three sets, deleting is open to each row.
        EXPECT_TRUE(in_row(row.set, "Delete this set…")->info->enabled);
    }

    click_in_row("My scenes", "Move up the list");
    EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty"})) << "disabled: no click";
    // "My scenes" trades places with its neighbour "Work". The order changes, in memory and on
    // disk, but the set in use does not, since it is kept by name and not by position.
    click_in_row("My scenes", "Move down the list");
    EXPECT_EQ(set_names(), (std::vector<std::string>{"Work", "My scenes", "Empty"}));
    EXPECT_EQ(active(), "My scenes");
    EXPECT_EQ(on_disk().scene_sets.order, set_names());
    // The tree still shows the rows from before the move; one more frame lays them out in the new
    // order.
    frames(1);
    EXPECT_FALSE(in_row("Work", "Move up the list")->info->enabled) << "Work is first now";
}

TEST_F(SetsWindowFrames, OnlyTheNameOfASetNotInUseSwitchesAndTheWindowStaysOpen) {
    start();
    open();
    ASSERT_TRUE(painted("In use · 3 scenes"));
    ASSERT_TRUE(painted("2 scenes"));
    // The row of the set in use has its own colour, entry 13 of the theme, against entry 10 for
    // the others.
    EXPECT_EQ(painted("In use · 3 scenes")->fill, theme::active()[13]);
    EXPECT_EQ(painted("2 scenes")->fill, theme::active()[10]);
    EXPECT_EQ(h.find("My scenes")->info->role, ui::WidgetRole::Label) << "the set in use does not react";
    EXPECT_EQ(h.find("Work")->info->role, ui::WidgetRole::Button);

    h.move_to(h.find("My scenes")->rect.center());
    frames(1);
    EXPECT_EQ(h.window_requests().cursor, ui::Cursor::Default);
    // click() finds the label and presses there, so it succeeds; the point is that nothing
    // follows. The missing toast confirms it, as a real switch announces itself with one.
    ASSERT_TRUE(h.click("My scenes"));
    frames(1);
    EXPECT_EQ(active(), "My scenes");
    EXPECT_FALSE(app->toast_text());

    h.move_to(h.find("Work")->rect.center());
    frames(1);
    EXPECT_EQ(h.window_requests().cursor, ui::Cursor::Hand);
    ASSERT_TRUE(h.click("Work"));
    frames(1);
    EXPECT_EQ(active(), "Work");
    EXPECT_TRUE(is_open());
    // The counts trade roles: "Work" with its two scenes is now in use, and the plain "3 scenes"
    // belongs to "My scenes", now parked.
    EXPECT_TRUE(painted("In use · 2 scenes")) << "the row shows the set in use now";
    EXPECT_TRUE(painted("3 scenes"));
}

TEST_F(SetsWindowFrames, ARenameInTheRowCommitsOnEnterAndAFailedOneKeepsItsField) {
    start();
    open();
    click_in_row("Work", "Rename this set");
    // The editor takes the keys a frame after the focus comes.
    frames(3);
    const ui::TreeNode* rename = field("set-rename");
    ASSERT_NE(rename, nullptr);
    EXPECT_TRUE(rename->focused) << "typing goes in at once";
    EXPECT_FLOAT_EQ(rename->rect.width(), 360);
    EXPECT_EQ(in_row("Empty", "Rename this set")->info->enabled, true) << "the other rows keep their buttons";

    // The draft ends up as "Empty" and not "WorkEmpty", so the first typing replaces the old name.
    // The new one clashes with an existing set on purpose.
    h.type("Empty");
    frame();
    h.tap(Key::Enter);
    // The press, then the line, and the editor takes the keys again.
    frames(3);
    // The pending rename keeps the set's present name beside the typed text, so a refused attempt
    // still knows which set it is about.
    EXPECT_EQ(app->panels().sets_renaming, (PanelState::SetRename{"Work", "Empty"}));
    ASSERT_TRUE(painted("There is already a set called “Empty”."));
    EXPECT_EQ(painted("There is already a set called “Empty”.")->fill, theme::active()[23]);
    ASSERT_NE(field("set-rename"), nullptr) << "still open, to be put right";

    // Puts the cursor behind the refused text, so that " days" is added to "Empty" instead of
    // replacing it.
    h.tap(Key::End);
    frame();
    h.type(" days");
    frame();
    // The button commits as Enter does. The renamed set keeps its second place in the order, and
    // the result line turns from the error colour (23) to the one for success (26).
    ASSERT_TRUE(h.click("Rename"));
    frames(1);
    EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Empty days", "Empty"}));
    EXPECT_EQ(field("set-rename"), nullptr);
    ASSERT_TRUE(painted("Renamed to “Empty days”."));
    EXPECT_EQ(painted("Renamed to “Empty days”.")->fill, theme::active()[26]);
}

TEST_F(SetsWindowFrames, DeleteAsksInTheRowFirst) {
    start();
    open();
    click_in_row("Empty", "Delete this set…");
    frames(1);
    ASSERT_TRUE(painted("Delete this set and its scenes?"));
    EXPECT_EQ(in_row("Empty", "Delete this set…"), nullptr) << "the question in place of the buttons";
    // Declining brings the row back to normal; the question has to be asked again before a
    // deletion can go through.
    ASSERT_TRUE(h.click("Keep it"));
    frames(1);
    EXPECT_FALSE(painted("Delete this set and its scenes?"));

    click_in_row("Empty", "Delete this set…");
    frames(1);
    ASSERT_TRUE(h.click("Delete"));
    frames(1);
    // The name leaves the list of sets at once, while the window stays open and reports the
    // result.
    EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work"}));
    EXPECT_TRUE(painted("Deleted “Empty”. A backup was taken first."));
    EXPECT_TRUE(is_open());
}

TEST_F(SetsWindowFrames, EachEscapeDoesOneThingTheInnermostFirst) {
    const struct {
        const char* what;
        const char* button;
    } cases[] = {{"a rename", "Rename this set"}, {"a delete waiting for its answer", "Delete this set…"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        open();
        click_in_row("Work", c.button);
        frames(1);
        // Makes sure that something inside the row is pending. Otherwise the first Escape would
        // close the window and the checks below would fail for the wrong reason.
        ASSERT_TRUE(app->panels().sets_renaming || app->panels().sets_delete_pending);

        h.tap(Key::Escape);
        frames(1);
        EXPECT_FALSE(app->panels().sets_renaming);
        EXPECT_FALSE(app->panels().sets_delete_pending);
        EXPECT_TRUE(is_open()) << "the first press only cancels";
        EXPECT_EQ(set_names(), (std::vector<std::string>{"My scenes", "Work", "Empty"}));

        // With nothing left to cancel, the same key now closes the window.
        h.tap(Key::Escape);
        frames(1);
        EXPECT_FALSE(is_open());
        // Both cases begin from the same three sets in a new app, so the old one has to be gone
        // before start() runs again.
        app->on_exit();
        app.reset();
    }
}

TEST_F(SetsWindowFrames, EscapeIsLeftToAPendingConfirmationAndTheNewSetFieldKeepsItsOwn) {
    start();
    open(true);
    // A confirmation of the app's own and a delete question in the row are now pending together.
    // Escape belongs to the upper one, so the row's question and the window must both survive the
    // press.
    app->request_confirm(ConfirmKind::Quit);
    click_in_row("Work", "Delete this set…");
    frames(1);
    h.tap(Key::Escape);
    frames(1);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(app->panels().sets_delete_pending, "Work") << "the confirmation above takes the press";
    // Both pending questions are taken away by hand, as either would change what the next Escape
    // does.
    app->clear_confirm();
    carry_out(action::CancelDelete{});
    frames(1);

    // In the new set's field Escape puts the text back and closes nothing.
    ASSERT_NE(field("set-new-name"), nullptr);
    h.click_at(field("set-new-name")->rect.center());
    frames(1);
    h.type("Acme");
    frame();
    ASSERT_EQ(app->panels().sets_new_name, "Acme");
    h.tap(Key::Escape);
    frames(1);
    // The field was empty when the edit began, so that is what Escape restores. It also ends the
    // edit, which is why the next press reaches the window and closes it.
    EXPECT_EQ(app->panels().sets_new_name, "");
    EXPECT_TRUE(is_open());
    h.tap(Key::Escape);
    frames(1);
    EXPECT_FALSE(is_open());
}

TEST_F(SetsWindowFrames, NewSetPutsTheFocusInTheNameFieldOnce) {
    start();
    open(false);
    ASSERT_NE(field("set-new-name"), nullptr);
    EXPECT_FALSE(field("set-new-name")->focused) << "Manage sets… moves no focus";
    // Closed and drawn once, so the second open() is a real reopening and not a change of the flag
    // under an open window.
    close_sets_window(*app);
    frames(1);

    open(true);
    EXPECT_TRUE(field("set-new-name")->focused);
    // The window clears the flag once it has moved the focus. Left on, it would pull the focus
    // back to the name field while the user works elsewhere.
    EXPECT_FALSE(app->panels().sets_focus_new_name) << "asked once";
}

TEST_F(SetsWindowFrames, CreateWithABlankNameDoesNothingAndWithANameSwitchesAndCloses) {
    start();
    open();
    ASSERT_TRUE(h.click("Create"));
    frames(1);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(set_names().size(), 3u);

    // Spaces alone count as no name: the window stays open and there are still three sets.
    app->panels().sets_new_name = "   ";
    frames(1);
    ASSERT_TRUE(h.click("Create"));
    frames(1);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(set_names().size(), 3u);

    app->panels().sets_new_name = "Studio";
    frames(1);
    ASSERT_TRUE(h.click("Create"));
    frames(1);
    EXPECT_FALSE(is_open());
    EXPECT_EQ(active(), "Studio");
    // A set just created is blank, so the New scene window follows, as it does on switching to a
    // blank set.
    EXPECT_TRUE(app->panels().new_scene_open);
}

TEST_F(SetsWindowFrames, TheResultLineIsGreenWhenItWentThroughAndRedWhenNot) {
    start();
    const struct {
        bool error;
        std::size_t colour;
    } cases[] = {{false, 26}, {true, 23}};
    open();
    for (const auto& c : cases) {
        for (const int mode : {0, 1}) {
            // The theme is a global switch, so the expected colour is looked up after it is set;
            // the same index must match in both modes.
            theme::IS_LIGHT.store(mode);
            if (c.error)
                app->set_dialog_error("The result.");
            else
                app->set_dialog_done("The result.");
            frames(1);
            const std::optional<ui::PaintCall> line = painted("The result.");
            ASSERT_TRUE(line) << c.colour;
            EXPECT_EQ(line->fill, theme::active()[c.colour]) << "theme " << mode;
            EXPECT_FLOAT_EQ(line->font_size, 13.5f);
        }
    }
    // Put back by hand, since the global outlives this test and later ones would otherwise be
    // drawn in the other theme.
    theme::IS_LIGHT.store(0);
    ASSERT_TRUE(h.click("Done"));
    frames(1);
    EXPECT_FALSE(is_open());
    EXPECT_FALSE(said()) << "closing clears it";
}

TEST_F(SetsWindowFrames, TheWindowIs640WideAndItsListScrollsInTheRoomLeft) {
    h.window_state().inner_size = {1280, 360};
    // The names go into the order and, in the next loop, the sets themselves among the parked
    // ones. Together with the fixture's three that makes nine rows, too many for so low a screen.
    for (int k = 0; k < 6; ++k)
        config.scene_sets.order.push_back("Extra " + std::to_string(k));
    for (int k = 0; k < 6; ++k) {
        Preset extra;
        extra.name = "Extra " + std::to_string(k);
        extra.scenes = {Profile::make("One")};
        config.scene_sets.parked.push_back(extra);
    }
    start();
    open();
    const ui::TreeNode* close = nullptr;
    for (const ui::TreeNode& n : h.tree())
        if (n.path && n.path->ends_with("sets-close"))
            close = &n;
    ASSERT_NE(close, nullptr);
    const ui::TreeNode* done = h.find("Done", ui::WidgetRole::Button);
    const ui::TreeNode* import = h.find("Import a set…", ui::WidgetRole::Button);
    ASSERT_NE(done, nullptr);
    ASSERT_NE(import, nullptr);
    // The footer's buttons stand 20 points in from the window's edges, the
    // close button's centre 22 points from its right edge and its top.
    const float left = import->rect.min.x - 20;
    // No widget here stands for the window's frame, so its edges are worked out from the buttons
    // nearest to them: 20 points beyond the footer's outer buttons, 22 above the close button's
    // centre and 16 below "Done".
    const float right = done->rect.max.x + 20;
    EXPECT_FLOAT_EQ(right - left, 640);
    EXPECT_FLOAT_EQ(close->rect.center().x, right - 22);
    const float top = close->rect.center().y - 22;
    const float bottom = done->rect.max.y + 16;
    // The list's room is the window's 320 less 120; the header, the lines
    // and the footer take 111 of that 120.
    EXPECT_NEAR(bottom - top, 320 - 9, 0.5) << "a screen of 360 leaves the smallest window";
    // Found by name as long as a row is in view, so null means that the ninth row is cut off by
    // the scrolling list and has not pushed the window taller.
    EXPECT_EQ(h.find("Extra 5"), nullptr) << "the last rows are scrolled out of sight";
}

} // namespace sets_window_frames_tests
} // namespace zevo::sets_ui
