// The window keys: the decisions over a frame's key presses, and the keys
// carried out on an application object in the main window's context and in
// a pop-out's.
#include "zevo-app/live/shortcuts.hpp"

#include "zevo-app/app/confirm.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/live/tests/live_toolbar_fixture.hpp"
#include "zevo-app/net/guide.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/escape.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/text_field.hpp"
#include "zevo-app/ui/viewport.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::shortcuts {
namespace shortcuts_tests {

using ui::Key;
using ui::Modifiers;
using W = WindowKey;

// Tests window keys first as pure decisions, then through their effects. `decide` turns one
// frame's input and a `KeyView` into a list of `KeyDecision`, which the tables compare in full,
// order included. The fixture tests go through `handle_window_keys` and look at the App, the
// publisher's shared state and the saved config. The last tests cover who gets a press when a text
// field, a confirmation, another window or a pop-out is also there.
constexpr Modifiers none{};
constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers shift{.shift = true};
constexpr Modifiers ctrl_shift{.ctrl = true, .shift = true};

struct Press {
    Key key;
    Modifiers mods = {};
};

// Puts all presses into a single frame, each followed by its release. `held` is the modifier state
// of the frame as a whole and is separate from the modifiers stored with each press, so the two
// can disagree, as when Shift is let go before the frame ends.
std::vector<KeyDecision> decide_on(const std::vector<Press>& presses, const KeyView& view,
                                   Modifiers held = {}) {
    std::vector<ui::InputEvent> events;
    for (const Press& p : presses) {
        events.push_back(ui::InputEvent::key_event(p.key, p.mods, true));
        events.push_back(ui::InputEvent::key_event(p.key, p.mods, false));
    }
    ui::InputState input;
    input.begin(std::move(events), held);
    return decide(input, view);
}

std::vector<KeyDecision> only(W key, std::size_t scene = 0) {
    return {KeyDecision{key, scene}};
}

TEST(WindowKeyDecisions, TheTableOfKeys) {
    KeyView starter{.scene_count = 5};
    KeyView expert{.expert = true, .scene_count = 5};
    // Decisions come out in a fixed order, not in the order pressed: 2 then 1 gives scenes 0 and
    // 1. Digits count from one and scenes from zero, so 3 means scene 2, and 9 would be scene 8,
    // which five scenes do not have. A plain key is refused if its own press had a modifier or if
    // one is held in the frame, while a Ctrl chord still works with Ctrl down.
    const struct {
        const char* name;
        std::vector<Press> presses;
        KeyView view;
        Modifiers held;
        std::vector<KeyDecision> want;
    } cases[] = {
        {"Ctrl+Comma", {{Key::Comma, ctrl}}, starter, none, only(W::ToggleSettings)},
        {"Ctrl+Shift+Comma", {{Key::Comma, ctrl_shift}}, starter, none, only(W::ToggleSettings)},
        {"Comma alone", {{Key::Comma}}, starter, none, {}},
        {"F1", {{Key::F1}}, starter, none, only(W::OpenGuide)},
        {"Ctrl+Shift+P in Expert", {{Key::P, ctrl_shift}}, expert, none, only(W::OpenSwitcher)},
        {"Ctrl+Shift+P in Starter", {{Key::P, ctrl_shift}}, starter, none, {}},
        {"Ctrl+P", {{Key::P, ctrl}}, expert, none, {}},
        {"digit 3", {{Key::Num3}}, starter, none, only(W::SwitchScene, 2)},
        {"9 with five scenes", {{Key::Num9}}, starter, none, {}},
        {"two digits switch twice",
         {{Key::Num2}, {Key::Num1}},
         starter,
         none,
         {{W::SwitchScene, 0}, {W::SwitchScene, 1}}},
        {"F B R A O X",
         {{Key::F}, {Key::B}, {Key::R}, {Key::A}, {Key::O}, {Key::X}},
         starter,
         none,
         {{W::Freeze}, {W::Blank}, {W::Record}, {W::OpenCapture}, {W::ToggleOutlines}, {W::FlipOutput}}},
        {"M N C G in Starter", {{Key::M}, {Key::N}, {Key::C}, {Key::G}}, starter, none, {}},
        {"M N C G in Expert",
         {{Key::M}, {Key::N}, {Key::C}, {Key::G}},
         expert,
         none,
         {{W::Mute}, {W::NameCard}, {W::Countdown}, {W::ToggleGrid}}},
        {"Shift+F", {{Key::F, shift}}, starter, shift, {}},
        {"Shift+F with Shift let go by the frame's end", {{Key::F, shift}}, starter, none, {}},
        {"Alt+1", {{Key::Num1, Modifiers{.alt = true}}}, starter, none, {}},
        {"a modifier held stops the digits", {{Key::Num1}}, starter, Modifiers{.alt = true}, {}},
        {"a chord with a modifier still held",
         {{Key::Comma, ctrl}, {Key::F}},
         starter,
         ctrl,
         only(W::ToggleSettings)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide_on(c.presses, c.view, c.held), c.want) << c.name;
}

TEST(WindowKeyDecisions, EscapeFocusAndConfirmationGateTheKeys) {
    // Escape and a plain key arrive together, so each row shows both what Escape closes and
    // whether F still gets through. A category goes before a selection, and only one of them per
    // press. Focus elsewhere stops F but not Escape, and a waiting confirmation stops both.
    const std::vector<Press> esc_f = {{Key::Escape}, {Key::F}};
    const struct {
        const char* name;
        KeyView view;
        std::vector<KeyDecision> want;
    } cases[] = {
        {"a category open",
         {.category_open = true, .has_selection = true},
         {{W::CloseCategory}, {W::Freeze}}},
        {"a selection", {.has_selection = true}, {{W::ClearSelection}, {W::Freeze}}},
        {"nothing to close", {}, {{W::Freeze}}},
        {"Escape taken by a window", {.escape_taken = true, .category_open = true}, {{W::Freeze}}},
        {"another widget focused", {.category_open = true, .other_focus = true}, {{W::CloseCategory}}},
        {"a confirmation waits", {.confirm_pending = true, .category_open = true}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decide_on(esc_f, c.view), c.want) << c.name;

    // The press the keys act on is consumed; one left alone stays for others.
    ui::InputState input;
    input.begin({ui::InputEvent::key_event(Key::Escape, {}, true)}, {});
    (void)decide(input, KeyView{.escape_taken = true, .category_open = true});
    // Both calls use the same input. The first must leave the press in place, or the second would
    // have nothing to act on and the next check would prove nothing.
    EXPECT_TRUE(input.key_pressed(Key::Escape));
    (void)decide(input, KeyView{.category_open = true});
    EXPECT_FALSE(input.key_pressed(Key::Escape));
}

class WindowKeys : public testing::RailFixture {};

TEST_F(WindowKeys, KeysActOnTheAppAndSaveWhatTheySave) {
    // Set before the App is made, so that X has a known state to flip and the saved value must
    // become true.
    config.flip_output = false;
    start(true);
    frame();
    PublisherShared& shared = *app->publisher().shared();
    key(Key::Comma, ctrl);
    EXPECT_TRUE(app->panels().settings_open);
    key(Key::Comma, ctrl_shift);
    EXPECT_FALSE(app->panels().settings_open);

    key(Key::F);
    EXPECT_TRUE(shared.frozen.load());
    key(Key::F);
    EXPECT_FALSE(shared.frozen.load());
    key(Key::X);
    EXPECT_TRUE(app->config().flip_output);
    EXPECT_TRUE(on_disk().flip_output);
    EXPECT_EQ(shared.mirror.load(), mirror_mirrored);
    // Read before the press, so the test holds whatever the outlines start as.
    const bool outlines = app->editing().show_outlines;
    key(Key::O);
    EXPECT_NE(app->editing().show_outlines, outlines);
    key(Key::G);
    EXPECT_TRUE(app->editing().show_grid);
    key(Key::A);
    EXPECT_EQ(app->panels().palette_category, 0);

    key(Key::Num3);
    EXPECT_EQ(app->config().active_profile, 2u);
    key(Key::Num9);
    EXPECT_EQ(app->config().active_profile, 2u) << "three scenes";
    // Two taps before one frame put both digits in the same input. Scene 0 is switched to first
    // and scene 1 after it, so 1 remains although the 1 key was pressed last.
    h.tap(Key::Num2);
    h.tap(Key::Num1);
    frame();
    EXPECT_EQ(app->config().active_profile, 1u) << "both digits, the later one winning";

    // The freeze is off after the two presses above, so a Shift+F that got through would turn it
    // on.
    key(Key::F, shift);
    EXPECT_FALSE(shared.frozen.load()) << "a modifier is held";

    key(Key::P, ctrl_shift);
    EXPECT_TRUE(app->config().switcher_open);
    EXPECT_TRUE(on_disk().switcher_open);
    EXPECT_EQ(h.window_requests().minimized, std::optional<bool>(true));

    key(Key::F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("#start"), std::string::npos) << opened[0];
    (void)help_doc::take_failure();
    refuse_opening = true;
    key(Key::F1);
    // Kept in a variable because taking the failure removes it. The call before the refused F1
    // clears anything left over, so this text can only come from that press.
    const std::optional<std::string> failure = help_doc::take_failure();
    ASSERT_TRUE(failure) << "for the status line of the next frame";
    EXPECT_NE(failure->find("no browser"), std::string::npos) << *failure;
}

TEST_F(WindowKeys, StarterIgnoresTheExpertKeys) {
    start(false);
    frame();
    key(Key::G);
    key(Key::C);
    key(Key::M);
    key(Key::P, ctrl_shift);
    // One check for each key pressed: G, C, M and the switcher chord.
    EXPECT_FALSE(app->editing().show_grid);
    EXPECT_FALSE(app->publisher().shared()->countdown_running.load());
    EXPECT_FALSE(app->mic_muted());
    EXPECT_FALSE(app->config().switcher_open);
}

TEST_F(WindowKeys, AFocusedFieldBlocksTheDigitsAndTheFocusedCanvasDoesNot) {
    start(false);
    std::string text;
    // The field is drawn before the keys are handled, as a window's widgets would be, so its focus
    // is known when the digits are decided.
    const auto with_field = [&] {
        h.frame([&](ui::Ui& ui) {
            ui::text_field(ui, ui::Id::root("name"), text, {.label = "Name", .width = 200});
            shortcuts::handle_window_keys(*app, ui.ctx());
        });
    };
    with_field();
    const ui::TreeNode* field = h.find("Name", ui::WidgetRole::TextField);
    ASSERT_NE(field, nullptr);
    h.click_at(field->rect.center());
    ASSERT_TRUE(h.ctx().focused());
    // A digit typed on a keyboard gives both a key press and a text event. The test sends both, so
    // the press is there for the scene keys to take by mistake.
    h.tap(Key::Num2);
    h.type("2");
    with_field();
    EXPECT_EQ(app->config().active_profile, 0u) << "typed into the field";

    // The stage holds the focus: the digits switch again.
    app->editing().canvas_active = true;
    // Nothing has taken the focus from the field on purpose here. `canvas_active` alone makes the
    // difference between this tap and the one before.
    h.tap(Key::Num2);
    with_field();
    EXPECT_EQ(app->config().active_profile, 1u);
}

TEST_F(WindowKeys, APendingConfirmationBlocksEverythingEscapeIncluded) {
    start(true);
    app->panels().palette_category = 1;
    app->request_confirm(ConfirmKind::Quit);
    frame();
    // Escape, a plain key and a Ctrl chord are each tried, since they pass different gates when no
    // confirmation waits. The category, the freeze and the settings must all stay as they were.
    key(Key::Escape);
    key(Key::F);
    key(Key::Comma, ctrl);
    EXPECT_EQ(app->panels().palette_category, 1);
    EXPECT_FALSE(app->publisher().shared()->frozen.load());
    EXPECT_FALSE(app->panels().settings_open);
}

TEST_F(WindowKeys, EscapeClosesTheCategoryThenClearsTheSelectionButNotWhenAWindowTookIt) {
    start(true);
    app->panels().palette_category = 3;
    app->editing().selected = CanvasItem{CanvasKind::Layer, 7};
    frame();
    key(Key::Escape);
    EXPECT_EQ(app->panels().palette_category, 6);
    // The selection must outlast the first press. If one Escape did both, the user would lose the
    // selection just by closing the category.
    EXPECT_FALSE(app->editing().selected.is_none()) << "one thing per press";
    key(Key::Escape);
    EXPECT_TRUE(app->editing().selected.is_none());

    // A window over the rail takes the press: category and selection stay.
    app->panels().palette_category = 3;
    app->editing().selected = CanvasItem{CanvasKind::Layer, 7};
    const ui::EscapeOffer window{ui::EscapeTaker::Area, ui::Id::root("some-window")};
    bool closed = false;
    const auto with_window = [&] {
        // The window makes its offer and tries to take the press before the window keys run, so
        // they find Escape already spoken for.
        h.frame([&](ui::Ui& ui) {
            ui::offer_escape(ui.ctx(), window);
            if (ui::take_escape_press(ui.ctx(), window))
                closed = true;
            shortcuts::handle_window_keys(*app, ui.ctx());
        });
    };
    // This pass has no press and only puts the offer in place. The press comes with the next one.
    with_window();
    h.tap(Key::Escape);
    with_window();
    EXPECT_TRUE(closed);
    EXPECT_EQ(app->panels().palette_category, 3);
    EXPECT_FALSE(app->editing().selected.is_none());
}

// The pop-out runs inside the main window's frame, with its own context;
// what it asks of the main window is carried out after that frame.
TEST_F(WindowKeys, APressInAPopOutActsOnceAndNeverInTheMainWindow) {
    start(true);
    PublisherShared& shared = *app->publisher().shared();
    // Both windows handle keys in the same pass, the pop-out first. It reads presses from its own
    // context and gets the main window's as a third argument, for requests that concern that
    // window.
    const auto pass = [&] {
        h.frame([&](ui::Ui& ui) {
            ui::ViewportSetup setup;
            setup.title = "Preview";
            ui::show_viewport(ui.ctx(), "preview", setup, [&](ui::Ctx& ctx, bool) {
                ui::central_panel(ctx, "preview", {}, [](ui::Ui&) {});
                shortcuts::handle_window_keys(*app, ctx, h.ctx());
            });
            shortcuts::handle_window_keys(*app, ui.ctx());
        });
    };
    pass();
    ui::testing::HeadlessViewport* popout = h.viewport("preview");
    // The pop-out can be looked up only after a pass has shown it, so the first `pass` has to come
    // before this.
    ASSERT_NE(popout, nullptr);
    popout->tap(Key::F);
    pass();
    EXPECT_TRUE(shared.frozen.load()) << "flipped once, not again by the main window";
    // A pass without a new press. A press left in either input would flip the freeze back here.
    pass();
    EXPECT_TRUE(shared.frozen.load());

    h.tap(Key::F);
    pass();
    EXPECT_FALSE(shared.frozen.load()) << "the main window's own press";

    // The switcher chord from the pop-out minimises the main window.
    popout->tap(Key::P, ctrl_shift);
    pass();
    EXPECT_TRUE(app->config().switcher_open);
    // The request must not land on the window where the chord was pressed, or the preview would be
    // minimised in place of the main window.
    EXPECT_FALSE(popout->requests().minimized.has_value());
    EXPECT_EQ(h.window_requests().minimized, std::optional<bool>(true));
}

} // namespace shortcuts_tests
} // namespace zevo::shortcuts
