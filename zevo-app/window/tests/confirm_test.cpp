// The confirmation dialog over an App: what each kind shows, which answer
// a pass's keys and buttons give, what each answer does, and the close
// guard's Quit dialog through the whole pass.
#include "zevo-app/window/confirm.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/panel_state.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-app/window/pass.hpp"
#include "zevo-app/window/tests/pass_fixture.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::window {
namespace {

using namespace std::chrono_literals;
using dialogs::ConfirmChoice;
using ui::PaintCall;
using ui::PaintKind;
using ui::WidgetRole;
using ui5::palette;
using ui5::testing::text_call;

// Runs on the bare decision, without an App or a window. Each key is tried alone, together with
// the other and against a button; Enter wins even over a click on Cancel in the same frame.
TEST(ConfirmAnswer, EnterBeatsEscapeWhichBeatsTheButtons) {
    struct Case {
        ConfirmInput input;
        std::optional<ConfirmChoice> answer;
    };
    const auto alt = ConfirmChoice::Alternative;
    for (const Case& c : {
             Case{{}, std::nullopt},
             Case{{.enter = true}, ConfirmChoice::Confirm},
             Case{{.escape = true}, ConfirmChoice::Cancel},
             Case{{.enter = true, .escape = true}, ConfirmChoice::Confirm},
             Case{{.button = ConfirmChoice::Cancel}, ConfirmChoice::Cancel},
             Case{{.button = alt}, alt},
             Case{{.escape = true, .button = alt}, ConfirmChoice::Cancel},
             Case{{.enter = true, .button = ConfirmChoice::Cancel}, ConfirmChoice::Confirm},
         }) {
        // The message writes booleans as words, so Enter with Escape and no button is traced as
        // "truetruefalse".
        SCOPED_TRACE(::testing::Message() << c.input.enter << c.input.escape << c.input.button.has_value());
        EXPECT_EQ(answer_of(c.input), c.answer);
    }
}

// An App with a test clock, whose installer and hotkey calls are recorded instead of carried out.
// Each test calls `start` itself, after it has adjusted `config`, because the App is made there.
// Tests then either draw the dialog alone, run the whole pass, or call `carry_out` directly with
// an answer.
class Confirm : public window_testing::PassFixture {
protected:
    void start() {
        AppParts parts = clocked_parts();
        parts.backend_registered = [] { return true; };
        // Only counts the lists handed over; the scene deletion test compares the count before and
        // after.
        parts.hotkey_bindings = [this](std::vector<HotkeyBinding>) { ++binding_lists; };
        parts.run_elevated = [this](std::string_view argument) -> Result<void> {
            // Recorded before the error is looked at, so a start that fails leaves its argument
            // here too.
            elevated.emplace_back(argument);
            if (elevation_error)
                return std::unexpected(*elevation_error);
            return {};
        };
        app = make_app(std::move(parts));
        h = std::make_unique<ui::testing::Harness>(ui::Vec2{1600, 1000});
    }
    // One frame of the dialog alone.
    void dialog_pass() {
        // The clock moves on with each frame, as the dialog's fade needs time to pass.
        clock += 16ms;
        h->frame([this](ui::Ui& ui) { confirmation_dialog(*app, ui.ctx()); });
    }
    // Frames of the dialog until its fade-in is over.
    void settle() {
        // Fifteen frames of 16 ms make 240 ms. Checks that compare exact fills need this, because
        // a half-faded colour would not match.
        for (int i = 0; i < 15; ++i)
            dialog_pass();
    }
    std::vector<std::string> buttons_right_to_left() const {
        std::vector<const ui::TreeNode*> found;
        for (const ui::TreeNode& n : h->tree())
            if (n.info && n.info->role == WidgetRole::Button)
                found.push_back(&n);
        // A descending left edge puts the rightmost button first, which is the confirming one in
        // the expected lists.
        std::ranges::sort(found, [](auto* a, auto* b) { return a->rect.min.x > b->rect.min.x; });
        std::vector<std::string> labels;
        for (const ui::TreeNode* n : found)
            labels.push_back(n->info->label);
        return labels;
    }
    bool danger_button(std::string_view label) const {
        const ui::TreeNode* node = h->find(label, WidgetRole::Button);
        if (!node)
            return false;
        // Looks for a painted rectangle that has exactly the button's bounds and the danger fill.
        // A label that is not found counts as no danger button.
        return std::ranges::any_of(h->paint().of_kind(PaintKind::Rect), [&](const PaintCall& c) {
            return c.rect == node->rect && c.fill == palette(19);
        });
    }
    // The tile's icon is recognised by its size alone, 20 by 20 points; the result is empty when
    // no such image was painted.
    std::string tile_icon() {
        for (const PaintCall& c : h->paint().of_kind(PaintKind::Image))
            if (c.rect.size() == ui::Vec2{20, 20})
                if (const auto info = h->textures().info(c.texture))
                    return info->name;
        return {};
    }
    // Appends straight to the current scene's layers, without going through an editing command.
    void add_layer(std::uint64_t id, bool enabled) {
        Layer layer = Layer::make_of_kind(NewLayerKind::Text, id);
        layer.enabled = enabled;
        app->config_mut().active_profile_mut().layers.push_back(layer);
    }
    void select(CanvasItem item) { app->editing().selected = item; }
    // Null when the current scene has no such layer, so tests assert it before they read a field.
    // The pointer goes into the scene's own list and should not be kept across a change to it.
    const Layer* layer(std::uint64_t id) const {
        for (const Layer& l : app->config().active_profile_ref().layers)
            if (l.id == id)
                return &l;
        return nullptr;
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on with its failure
    // recorded.
    void go_live() {
        app->go_live();
        ASSERT_TRUE(app->live()) << app->status();
    }

    int binding_lists = 0;
    std::vector<std::string> elevated;
    // While set, each start of the installer fails with this text.
    std::optional<std::string> elevation_error;
};

// Goes through the kinds with one App and clears the question after each, so that no case inherits
// the one before. Scene index 9 lies beyond the list and shows that a missing scene gives an empty
// name rather than a failure.
TEST_F(Confirm, EachKindShowsItsTextsTileAndButtons) {
    start();
    add_layer(7, true);
    struct Case {
        ConfirmKind kind;
        std::size_t scene;
        std::string title;
        std::string body_start;
        std::vector<std::string> buttons;
        bool danger;
    };
    // Built with the same label function the canvas has, so the test does not fix how a layer is
    // named.
    const std::string layer_title =
        "Delete “" + canvas::item_label(app->config(), {CanvasKind::Layer, 7}) + "”?";
    for (const Case& c : {
             Case{ConfirmKind::StopPublishing,
                  0,
                  "Stop publishing?",
                  "Other apps (Zoom",
                  {"Stop", "Cancel"},
                  true},
             Case{ConfirmKind::ReinstallBackend,
                  0,
                  "Reinstall the camera backend?",
                  "The installed backend is replaced",
                  {"Reinstall", "Cancel"},
                  false},
             Case{ConfirmKind::DeleteScene,
                  1,
                  "Delete “B”?",
                  "The scene and its layers",
                  {"Delete", "Cancel"},
                  true},
             Case{ConfirmKind::DeleteScene,
                  9,
                  "Delete “”?",
                  "The scene and its layers",
                  {"Delete", "Cancel"},
                  true},
             Case{ConfirmKind::DeleteElement,
                  0,
                  layer_title,
                  "It is removed from this scene",
                  {"Delete", "Cancel", "Hide instead"},
                  true},
             Case{ConfirmKind::Quit,
                  0,
                  "Quit Zevo Studio?",
                  "You are live. Quitting",
                  {"Quit", "Cancel", "Minimise instead"},
                  true},
         }) {
        SCOPED_TRACE(c.title);
        // Only the element question depends on the selection; the other kinds run with nothing
        // selected.
        select(c.kind == ConfirmKind::DeleteElement ? CanvasItem{CanvasKind::Layer, 7} : CanvasItem{});
        app->request_confirm(c.kind, c.scene);
        settle();
        EXPECT_TRUE(text_call(h->paint(), c.title));
        // The colour is compared as well as the text, which is why the fade has to be over.
        const bool body = std::ranges::any_of(h->paint().of_kind(PaintKind::Text), [&](const PaintCall& t) {
            return t.text.starts_with(c.body_start) && t.fill == theme::active()[9];
        });
        EXPECT_TRUE(body);
        EXPECT_EQ(tile_icon(), c.danger ? "icon:stop@20" : "icon:update@20");
        EXPECT_EQ(buttons_right_to_left(), c.buttons);
        // The first label is the rightmost button, the one that confirms; Cancel is never the one
        // checked.
        EXPECT_EQ(danger_button(c.buttons[0]), c.danger);
        // The buttons follow the header closely, 440 points of contents in.
        const ui::TreeNode* confirm = h->find(c.buttons[0], WidgetRole::Button);
        const PaintCall* shown_title = text_call(h->paint(), c.title);
        ASSERT_TRUE(confirm && shown_title);
        EXPECT_LT(confirm->rect.min.y - shown_title->rect.max.y, 160);
        // The title starts 56 points inside the contents, so taking these off its left edge gives
        // the contents' left edge. From there to the confirming button's right edge must be the
        // full 440.
        EXPECT_EQ(confirm->rect.max.x - (shown_title->rect.min.x - 56), 440);
        EXPECT_EQ(app->pending_confirm(), (PendingConfirm{c.kind, c.scene})) << "no input keeps it open";
        app->clear_confirm();
    }
}

// The offer depends on the selected item and not on the kind of question alone. Layer 99 does not
// exist, and the background and an empty selection get just the two usual buttons.
TEST_F(Confirm, HideInsteadIsOfferedForTheBorderAndAnExistingLayerOnly) {
    start();
    add_layer(7, true);
    struct Case {
        CanvasItem item;
        bool offered;
    };
    for (const Case& c :
         {Case{{CanvasKind::Layer, 7}, true}, Case{{CanvasKind::Border, 0}, true},
          Case{{CanvasKind::Layer, 99}, false}, Case{{CanvasKind::Background, 0}, false}, Case{{}, false}}) {
        SCOPED_TRACE(static_cast<int>(c.item.kind));
        select(c.item);
        app->request_confirm(ConfirmKind::DeleteElement);
        // One frame is enough here, since labels and roles are read but no colours.
        dialog_pass();
        EXPECT_EQ(h->find("Hide instead", WidgetRole::Button) != nullptr, c.offered);
        EXPECT_EQ(buttons_right_to_left().size(), c.offered ? 3u : 2u);
        app->clear_confirm();
    }
    // Without a selection there is no name to put in the title, so a general wording takes its
    // place.
    select({});
    app->request_confirm(ConfirmKind::DeleteElement);
    dialog_pass();
    EXPECT_TRUE(text_call(h->paint(), "Delete this element?")) << "nothing selected";
}

// Quit makes every answer visible: a close asked of the window, a
// minimise, or nothing but the dialog gone.
TEST_F(Confirm, TheKeysAndButtonsOfAPassAnswerOnce) {
    start();
    enum class Outcome { Closes, Minimises, Cancels, StaysOpen };
    struct Case {
        std::string name;
        std::function<void()> input;
        Outcome outcome;
    };
    const auto focus_cancel = [this] {
        // The second id belongs to Cancel. The frame after the request lets the focus arrive
        // before Enter is pressed; Enter then works the focused button instead of confirming.
        h->ctx().request_focus(dialogs::confirm_button_ids(confirm_dialog_id())[1]);
        dialog_pass();
        h->tap(ui::Key::Enter);
    };
    // Each case names its input and the one outcome expected. Enter together with Escape closes,
    // as in the bare decision, and a repeat from a held Enter does not count as an answer.
    for (const Case& c : {
             Case{"enter", [this] { h->tap(ui::Key::Enter); }, Outcome::Closes},
             Case{"escape", [this] { h->tap(ui::Key::Escape); }, Outcome::Cancels},
             Case{"enter and escape",
                  [this] {
                      h->tap(ui::Key::Escape);
                      h->tap(ui::Key::Enter);
                  },
                  Outcome::Closes},
             Case{"repeated enter", [this] { h->key(ui::Key::Enter, {}, true, true); }, Outcome::StaysOpen},
             Case{"nothing", [] {}, Outcome::StaysOpen},
             Case{"enter on a focused Cancel", focus_cancel, Outcome::Cancels},
         }) {
        SCOPED_TRACE(c.name);
        app->request_confirm(ConfirmKind::Quit);
        // Puts the dialog up before the input comes, so that the keys meet an open question.
        dialog_pass();
        c.input();
        dialog_pass();
        const ui::WindowRequests asked = h->window_requests();
        EXPECT_EQ(asked.close, c.outcome == Outcome::Closes);
        // The request is optional: comparing with true tells a minimise from no request at all.
        EXPECT_EQ(asked.minimized == true, c.outcome == Outcome::Minimises);
        EXPECT_EQ(app->pending_confirm().has_value(), c.outcome == Outcome::StaysOpen);
        // An answer takes both keys out of the frame's input, including the one that did not
        // decide it. Otherwise a window drawn later in the pass could act on the same press.
        if (c.outcome != Outcome::StaysOpen) {
            EXPECT_FALSE(h->ctx().input().key_pressed(ui::Key::Enter)) << "no later window sees it";
            EXPECT_FALSE(h->ctx().input().key_pressed(ui::Key::Escape));
        }
        app->clear_confirm();
        // A frame without a question in between, so that the next case opens its dialog afresh.
        dialog_pass();
    }

    struct Click {
        std::string label;
        Outcome outcome;
    };
    for (const Click& c : {Click{"Quit", Outcome::Closes}, Click{"Cancel", Outcome::Cancels},
                           Click{"Minimise instead", Outcome::Minimises}}) {
        SCOPED_TRACE(c.label);
        app->request_confirm(ConfirmKind::Quit);
        // The button has to be laid out by earlier frames before a click can find it.
        dialog_pass();
        dialog_pass();
        ui::WindowRequests asked;
        bool pending_after = true;
        // The click below runs this body again for its own frames. The window's requests are
        // therefore copied in the first frame that finds the question answered, before a later
        // frame can replace them.
        h->frame([&](ui::Ui& ui) {
            confirmation_dialog(*app, ui.ctx());
            if (!app->pending_confirm() && pending_after) {
                asked = ui.ctx().window().requests();
                pending_after = false;
            }
        });
        ASSERT_TRUE(h->click(c.label));
        // Shows that the body did see the answer; without it `asked` would still hold its defaults
        // and prove nothing.
        EXPECT_FALSE(pending_after);
        EXPECT_EQ(asked.close, c.outcome == Outcome::Closes);
        EXPECT_EQ(asked.minimized == true, c.outcome == Outcome::Minimises);
        // Takes the pointer off the place where the next dialog puts its buttons.
        h->move_away();
        dialog_pass();
    }
}

TEST_F(Confirm, StopPublishingStopsTheCameraAndSaysSo) {
    start();
    go_live();
    // A link of the test's own: `carry_out` gets the window as an argument, so no dialog or frame
    // is needed to see what an answer does.
    ui::WindowLink window;
    carry_out(*app, window, {ConfirmKind::StopPublishing}, ConfirmChoice::Confirm);
    EXPECT_FALSE(app->live());
    EXPECT_FALSE(app->live_camera_name());
    EXPECT_EQ(app->status(), "Camera stopped.");
    // The log has to tell a stop the user asked for, besides the message in the status line.
    EXPECT_NE(new_log().find("stopped by user"), std::string::npos);
    EXPECT_FALSE(app->pending_confirm());
}

// Follows three runs on one App: a start that succeeds, one that fails and a Cancel. The status
// line carries the reason of a failure, and Cancel must not reach the installer.
TEST_F(Confirm, ReinstallStartsTheInstallerOrSaysWhyItCouldNot) {
    start();
    ui::WindowLink window;
    carry_out(*app, window, {ConfirmKind::ReinstallBackend}, ConfirmChoice::Confirm);
    EXPECT_EQ(elevated, std::vector<std::string>{"--install"});
    EXPECT_EQ(app->status(), "Installing the camera…");
    EXPECT_TRUE(app->install_running()) << "the outcome is looked for on every pass";

    elevation_error = "no permission";
    carry_out(*app, window, {ConfirmKind::ReinstallBackend}, ConfirmChoice::Confirm);
    EXPECT_EQ(app->status(), "Could not start the installer: no permission");

    // Emptied because both runs above left an argument, the failed one included.
    elevated.clear();
    carry_out(*app, window, {ConfirmKind::ReinstallBackend}, ConfirmChoice::Cancel);
    EXPECT_TRUE(elevated.empty()) << "Cancel runs nothing";
}

// Checks which scene is current after a deletion by its name, since the index alone may shift.
// Requests that cannot be met, for the only scene or for an index past the end, must leave the
// list, the undo history and the hotkey bindings as they were.
TEST_F(Confirm, DeletingASceneKeepsTheLiveSceneWhereItCan) {
    struct Case {
        std::string name;
        std::size_t scenes;
        std::uint64_t active;
        std::size_t index;
        std::vector<std::string> left;
        std::string active_after;
    };
    // Scenes A, B, C (or just A).
    for (const Case& c : {
             // Deleting current B (index 1) lets C move into its place and become current;
             // deleting current C at the end falls back to B. Deleting A while C is current moves
             // C from index 2 to 1, and it has to stay current.
             Case{"one scene", 1, 0, 0, {"A"}, "A"},
             Case{"stale index", 3, 1, 3, {"A", "B", "C"}, "B"},
             Case{"the current scene", 3, 1, 1, {"A", "C"}, "C"},
             Case{"the last while current", 3, 2, 2, {"A", "B"}, "B"},
             Case{"one before the active", 3, 2, 0, {"B", "C"}, "C"},
             Case{"one after the active", 3, 0, 2, {"A", "B"}, "A"},
         }) {
        SCOPED_TRACE(c.name);
        // Keeps the first `scenes` entries: 1 leaves just A, 3 removes nothing.
        config.profiles.erase(config.profiles.begin() + static_cast<std::ptrdiff_t>(c.scenes),
                              config.profiles.end());
        // Has to be set before `start`, which makes the App.
        config.active_profile = c.active;
        start();
        // Counts are compared with their values from before the answer, because starting the App
        // may already have raised them.
        const std::size_t undo_before = app->undo_count();
        const int lists_before = binding_lists;
        ui::WindowLink window;
        carry_out(*app, window, {ConfirmKind::DeleteScene, c.index}, ConfirmChoice::Confirm);

        std::vector<std::string> left;
        for (const Profile& p : app->config().profiles)
            left.push_back(p.name);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(app->config().active_profile_ref().name, c.active_after);
        const bool deleted = left.size() < c.scenes;
        // A deletion is exactly one undo step; a refused one adds none.
        EXPECT_EQ(app->undo_count(), undo_before + (deleted ? 1 : 0));
        EXPECT_EQ(binding_lists > lists_before, deleted);
        if (deleted) {
            // Read back from the file, so a change held only in memory would fail here.
            EXPECT_EQ(on_disk().profiles.size(), left.size()) << "saved";
            // The fixture's own `config` still holds all the scenes, so the deleted name can be
            // looked up there by its old index.
            EXPECT_EQ(app->status(), "Deleted “" + config.profiles[c.index].name + "”.");
        }
        // The next round needs a new App and the full list again, since the erase above may have
        // cut it to one scene.
        app->on_exit();
        app.reset();
        config.profiles = {Profile::make("A"), Profile::make("B"), Profile::make("C")};
    }
}

// Thumbnails match scenes by position, so the entry has to go together with its scene or the later
// ones would show the wrong picture.
TEST_F(Confirm, DeletingASceneTakesItsThumbnailAndTheSelectionAndCanBeUndone) {
    start();
    add_layer(7, true);
    select({CanvasKind::Layer, 7});
    app->panels().scene_thumbnails = {11, std::nullopt, 13};
    // Completes the list to 11, 12, 13. Deleting index 1 must leave 11 and 13 and queue 12 for
    // release instead of simply dropping it.
    app->panels().scene_thumbnails[1] = 12;
    ui::WindowLink window;
    carry_out(*app, window, {ConfirmKind::DeleteScene, 1}, ConfirmChoice::Confirm);
    EXPECT_EQ(app->panels().scene_thumbnails, (std::vector<std::optional<std::uint64_t>>{11, 13}));
    EXPECT_EQ(app->panels().thumbnails_to_release, std::vector<std::uint64_t>{12});
    EXPECT_TRUE(app->editing().selected.is_none());

    app->undo();
    ASSERT_EQ(app->config().profiles.size(), 3u);
    // The scene returns to its old index, not to the end of the list.
    EXPECT_EQ(app->config().profiles[1].name, "B");
}

// The name contains a format placeholder. It has to reach the title and the status line as plain
// text, never as part of a pattern to be filled in.
TEST_F(Confirm, ANameHoldingBracesIsShownAndReportedAsTyped) {
    config.profiles[1].name = "Intro {} take 2";
    start();
    app->request_confirm(ConfirmKind::DeleteScene, 1);
    settle();
    EXPECT_TRUE(text_call(h->paint(), "Delete “Intro {} take 2”?"));
    // Answers through the dialog itself, so that the title and the message come from one run.
    h->tap(ui::Key::Enter);
    dialog_pass();
    EXPECT_EQ(app->status(), "Deleted “Intro {} take 2”.");
}

// Uses one visible and one hidden layer, because hiding acts only on the first. Confirming deletes
// whichever is selected and must leave the other alone.
TEST_F(Confirm, DeleteElementDeletesAndHideInsteadOnlyHidesAVisibleOne) {
    start();
    add_layer(7, true);
    add_layer(8, false);
    ui::WindowLink window;

    select({CanvasKind::Layer, 7});
    carry_out(*app, window, {ConfirmKind::DeleteElement}, ConfirmChoice::Alternative);
    ASSERT_TRUE(layer(7));
    EXPECT_FALSE(layer(7)->enabled) << "hidden, kept";

    select({CanvasKind::Layer, 8});
    // An unchanged count shows that hiding a hidden layer records no empty undo step.
    const std::size_t undo_before = app->undo_count();
    carry_out(*app, window, {ConfirmKind::DeleteElement}, ConfirmChoice::Alternative);
    EXPECT_EQ(app->undo_count(), undo_before) << "a hidden one: the dialog only closes";
    ASSERT_TRUE(layer(8));
    EXPECT_FALSE(layer(8)->enabled);

    // Layer 8 is still selected from above, so this deletes the hidden one.
    carry_out(*app, window, {ConfirmKind::DeleteElement}, ConfirmChoice::Confirm);
    EXPECT_FALSE(layer(8)) << "deleted through the canvas's own command";
    EXPECT_TRUE(layer(7));
}

// Minimising must not ask for a close, and confirming has to do two things: request the close and
// let the guard pass it while the camera is still live.
TEST_F(Confirm, QuitLetsTheNextCloseThroughAndMinimiseMinimises) {
    start();
    go_live();
    ui::WindowLink window;
    carry_out(*app, window, {ConfirmKind::Quit}, ConfirmChoice::Alternative);
    EXPECT_EQ(window.requests().minimized, true);
    EXPECT_FALSE(window.requests().close);

    carry_out(*app, window, {ConfirmKind::Quit}, ConfirmChoice::Confirm);
    EXPECT_TRUE(window.requests().close);
    // Plays the close that follows the request, as the pass would report it to the guard.
    app->guard_close(true, clock);
    EXPECT_TRUE(app->wants_close()) << "live, yet it closes without asking again";
    EXPECT_FALSE(app->pending_confirm());
}

// In the whole pass: nothing under the backdrop takes a click, Tab stays
// among the dialog's buttons, and the Escape the dialog answers clears no
// selection afterwards.
TEST_F(Confirm, OverThePassTheDialogKeepsThePointerTheFocusAndItsEscape) {
    start();
    add_layer(7, true);
    // The panels have to be laid out before the button's place can be looked up.
    pass();
    pass();
    const ui::TreeNode* go_live_button = h->find("Go live", WidgetRole::Button);
    ASSERT_TRUE(go_live_button);
    // The point is copied now, since the node belongs to the tree of the current frame.
    const ui::Vec2 go_live_at = go_live_button->rect.center();

    app->request_confirm(ConfirmKind::DeleteScene, 2);
    // Lets the dialog finish opening before the pointer is tried.
    for (int i = 0; i < 15; ++i)
        pass();
    // Pressed by position and not by label, so that whatever lies on top at this point takes the
    // click.
    h->move_to(go_live_at);
    pass();
    h->press();
    pass();
    h->release();
    pass();
    EXPECT_FALSE(app->live()) << "the title bar beneath took no click";
    EXPECT_TRUE(app->pending_confirm()) << "a click on the backdrop answers nothing";

    // Tab reaches the dialog's buttons, never the panels beneath.
    const auto buttons = dialogs::confirm_button_ids(confirm_dialog_id());
    // Four presses for a question with two buttons make the focus come round, so leaving the
    // dialog after its last button would show.
    for (int i = 0; i < 4; ++i) {
        h->tap(ui::Key::Tab);
        pass();
        pass();
        ASSERT_TRUE(h->ctx().focused());
        EXPECT_NE(std::ranges::find(buttons, *h->ctx().focused()), buttons.end()) << i;
    }
    // Escape is then pressed with no button focused.
    h->ctx().clear_focus();

    // Gives the window's own Escape something to clear: if the press went on past the dialog, this
    // selection would be gone.
    select({CanvasKind::Layer, 7});
    h->tap(ui::Key::Escape);
    pass();
    EXPECT_FALSE(app->pending_confirm());
    EXPECT_FALSE(app->editing().selected.is_none()) << "one press, one taker";
    // Escape counts as Cancel, so all three scenes are still there.
    EXPECT_EQ(app->config().profiles.size(), 3u);
}

// The close guard's sequence through the whole pass and the dialog.
TEST_F(Confirm, ClosingWhileLiveAsksOnceEveryFiveSeconds) {
    start();
    pass();
    h->window_state().close_requested = true;
    pass();
    EXPECT_FALSE(h->window_requests().cancel_close) << "nothing live: closes at once";
    EXPECT_FALSE(app->pending_confirm());

    // The close request is still set from above, so the next pass meets it with the camera live.
    go_live();
    pass();
    EXPECT_TRUE(h->window_requests().cancel_close);
    EXPECT_EQ(app->pending_confirm(), (PendingConfirm{ConfirmKind::Quit}));
    h->window_state().close_requested = false;
    // With the request withdrawn the question still stands, and this pass draws it.
    pass();
    EXPECT_TRUE(h->find("Quit Zevo Studio?")) << "the dialog is up";

    h->window_state().close_requested = true;
    pass(2s);
    EXPECT_FALSE(h->window_requests().cancel_close) << "a second close within 5 s passes";

    h->window_state().close_requested = false;
    app->clear_confirm();
    // Six seconds alone exceed the five, whichever of the two earlier closes the wait is counted
    // from.
    pass(6s);
    h->window_state().close_requested = true;
    pass();
    EXPECT_TRUE(h->window_requests().cancel_close) << "after 5 s the dialog comes back";
    h->window_state().close_requested = false;
    // Draws the dialog that came back, so that its Quit button can be found.
    pass();
    ASSERT_TRUE(h->click("Quit"));
    EXPECT_FALSE(app->pending_confirm());
    h->window_state().close_requested = true;
    pass(1s);
    EXPECT_FALSE(h->window_requests().cancel_close) << "confirmed: the close goes through";
}

} // namespace
} // namespace zevo::window
