// The Transition card on an application object: the rows each kind shows,
// picks that show their rows at once, the fade's colour, the bar colours,
// Reset and its undo step, saving and publishing without animating, "Play it
// now", the logo's file and the help texts.
#include "zevo-app/scenes/tabs.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/compositor/publisher_shared.hpp"
#include "zevo-app/scenes/transition_names.hpp"
#include "zevo-app/scenes/transition_rows.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zevo::tabs {
namespace transition_tab_tests {

using ui::TreeNode;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::text_call;

// Tests of the Transition card, drawn by the harness from a real App. A test sets the starting
// transition in the fixture's config, calls start() to build the app and draw the card, then
// clicks widgets found by role and label. Results are read in several places: the painted texts
// and widget tree, the app's live config, the settings file and the publisher's copy of the scene.
// Texts such as this one are repeated word for word because painted() looks them up in what was
// drawn.
constexpr std::string_view intro = "Played when you switch to this scene, so each scene owns its own way in. "
                                   "Editing the scene you are already on never animates.";
// Shown for the colour bars while advanced controls are off, where it takes the place of the
// colour list. The table of kinds also uses it to recognise that section.
constexpr std::string_view bars_hint =
    "Coloured bars sweep across and the switch happens behind them. Turn on "
    "advanced controls in Setup to change the colours.";
constexpr std::string_view length_help =
    "How long the switch takes. About 400 ms reads as brisk; a second is leisurely.";
constexpr std::string_view slats_help = "How many bands the picture is split into. Advanced controls only.";

bool painted(const Harness& h, std::string_view text) {
    // Looks through the paint calls of the last frame, which include plain captions and hints that
    // are not widgets and that nodes() would not find.
    return text_call(h.paint(), text) != nullptr;
}

std::vector<const TreeNode*> nodes(const Harness& h, WidgetRole role, std::string_view label) {
    // All matches are returned, so a test can require exactly one or none. The pointers lead into
    // the harness's tree and are meant to be used before the next frame.
    std::vector<const TreeNode*> out;
    for (const TreeNode& n : h.tree())
        if (n.info && n.info->role == role && n.info->label == label)
            out.push_back(&n);
    return out;
}

// The labels of the rows an open combo list shows, top to bottom.
std::vector<std::string> list_rows(const Harness& h) {
    std::vector<std::string> out;
    // Rows are recognised by their role alone, so a list must be open, and the order of the result
    // is the order in the tree.
    for (const TreeNode& n : h.tree())
        if (n.info && n.info->role == WidgetRole::Selectable)
            out.push_back(n.info->label);
    return out;
}

// Owns the harness and the app. The harness stays the same when a test starts a second app, so two
// settings can be compared within one test.
class TransitionTabTest : public testing::AppFixture {
protected:
    void start(AppParts parts) {
        // The app is built from the fixture's config as it stands, so changes through transition()
        // have to come before this call.
        app = make_app(std::move(parts));
        show();
    }
    void start() { start(fake_parts()); }

    // The card as the settings window draws it; two frames, so that sizes
    // are measured with baked glyphs.
    void show() {
        for (int i = 0; i < 2; ++i)
            frame();
    }
    void frame() {
        h.frame([this](ui::Ui& ui) {
            // The marker holds for as long as this object lives, so it has to be a named variable
            // that is still in scope while the card is drawn.
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            ui2_widgets::card(ui, [this](ui::Ui& body) { transition_tab(*app, body); });
        });
    }
    // The starting value, for use before start(). Once the app runs, tests read shown() and change
    // the app's own config.
    Transition& transition() { return config.profiles[0].transition; }
    const Transition& shown() const { return app->config().active_profile_ref().transition; }
    // Tests delete this file and look whether it comes back, which tells whether an action saved
    // anything, even when the stored values stay the same.
    std::filesystem::path settings_file() { return dir.file("Zevox2/config.json"); }

    void open_combo(std::string_view label) {
        const std::vector<const TreeNode*> found = nodes(h, WidgetRole::ComboBox, label);
        ASSERT_EQ(found.size(), 1u) << label;
        h.click_at(found[0]->rect.center());
        // The list is drawn after the click has been taken in, so one more frame puts its rows
        // into the tree. An ASSERT in here leaves only this helper; the test itself goes on with
        // the failure recorded.
        frame();
    }
    // Clicks the `index`-th button labelled `label`.
    void click_button(std::string_view label, std::size_t index = 0) {
        const std::vector<const TreeNode*> found = nodes(h, WidgetRole::Button, label);
        ASSERT_GT(found.size(), index) << label;
        // No extra frame follows, so the caller sees the card as the click itself left it. The
        // Reset test depends on that.
        h.click_at(found[index]->rect.center());
    }

    // The card's one switch ("Pass through a colour").
    void flip_switch() {
        std::vector<const TreeNode*> found;
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::CheckBox)
                found.push_back(&n);
        // Found by role alone, which works only while the card has a single check box; a second
        // one would fail here before anything is clicked.
        ASSERT_EQ(found.size(), 1u);
        h.click_at(found[0]->rect.center());
    }

    Harness h{{900, 1600}};
    std::unique_ptr<App> app;
};

// ---- The rows of each kind ----

TEST_F(TransitionTabTest, EachKindShowsLengthDirectionAndItsOwnSectionAsItsRuleSays) {
    struct Case {
        TransitionKind kind;
        bool length;
        bool direction;
        std::vector<std::string_view> own; // texts of its own section
    };
    const std::vector<Case> cases = {
        {TransitionKind::Cut, false, false, {}},
        {TransitionKind::Fade, true, false, {"Pass through a colour"}},
        {TransitionKind::Wipe, true, true, {}},
        {TransitionKind::Blinds, true, true, {"Slats"}},
        {TransitionKind::Bars, true, true, {bars_hint}},
        {TransitionKind::Zoom, true, false, {"Travel:", "Distance:"}},
        {TransitionKind::StingerSweep, true, true, {"Logo", "Panel", "Logo size:"}},
        {TransitionKind::StingerBurst, true, false, {"Logo", "Panel", "Logo size:"}},
    };
    // The section texts of all kinds together. Each kind is then checked against the whole list,
    // so it must show its own texts and none that belong solely to others: "Slats" is expected for
    // Blinds and has to be absent from Wipe.
    std::vector<std::string_view> every_own;
    for (const Case& c : cases)
        every_own.insert(every_own.end(), c.own.begin(), c.own.end());

    start();
    for (const Case& c : cases) {
        const std::string_view name = strip::transition_name(c.kind);
        // Set directly in the app's config, so this test covers what is drawn for a kind, apart
        // from what picking it in the list does.
        app->config_mut().active_profile_mut().transition.kind = c.kind;
        show();
        EXPECT_TRUE(painted(h, intro)) << name;
        EXPECT_EQ(nodes(h, WidgetRole::Button, "Reset").size(), 1u) << name;
        EXPECT_EQ(nodes(h, WidgetRole::ComboBox, "Style").size(), 1u) << name;
        EXPECT_EQ(nodes(h, WidgetRole::Button, "Play it now").size(), 1u) << name;
        EXPECT_EQ(painted(h, "Length"), c.length) << name;
        EXPECT_EQ(nodes(h, WidgetRole::ComboBox, "Direction").size(), c.direction ? 1u : 0u) << name;
        for (std::string_view text : every_own) {
            const bool own = std::ranges::find(c.own, text) != c.own.end();
            EXPECT_EQ(painted(h, text), own) << name << ": " << text;
        }
    }
}

TEST_F(TransitionTabTest, APickedKindShowsItsRowsInTheFrameOfThePickAndGoesToAirWithoutAnimating) {
    start();
    // Cut shows neither Length nor Direction, so finding those rows after the pick proves that the
    // pick brought them.
    ASSERT_EQ(shown().kind, TransitionKind::Cut);
    open_combo("Style");
    EXPECT_EQ(list_rows(h), (std::vector<std::string>{"Cut", "Cross fade", "Wipe", "Blinds", "Colour bars",
                                                      "Zoom", "Logo sweep", "Logo burst"}));
    ASSERT_TRUE(h.click("Wipe"));
    // The frame of the release is the frame of the pick.
    EXPECT_EQ(nodes(h, WidgetRole::ComboBox, "Direction").size(), 1u);
    EXPECT_TRUE(painted(h, "Length"));
    EXPECT_EQ(shown().kind, TransitionKind::Wipe);
    EXPECT_EQ(on_disk().profiles[0].transition.kind, TransitionKind::Wipe);
    // The edit has to reach the publisher's copy of the scene as well as the file, and it must
    // arrive there without starting a transition.
    EXPECT_EQ(app->publisher().scene_runtime()->profile.transition.kind, TransitionKind::Wipe);
    EXPECT_FALSE(app->publisher().transition_running()) << "an edit never animates";
    app->undo();
    EXPECT_EQ(shown().kind, TransitionKind::Wipe) << "not an undo step";

    // A frame without a change writes nothing; picking the stored kind again
    // is a change.
    std::filesystem::remove(settings_file());
    // With the file gone, an idle frame that saved would create it again. The same trick shows
    // next that picking Wipe a second time does save, although the value stays equal.
    frame();
    EXPECT_FALSE(std::filesystem::exists(settings_file()));
    open_combo("Style");
    ASSERT_TRUE(h.click("Wipe"));
    EXPECT_TRUE(std::filesystem::exists(settings_file()));
    EXPECT_EQ(on_disk().profiles[0].transition.kind, TransitionKind::Wipe);
}

TEST_F(TransitionTabTest, TheDirectionAndTravelListsKeepTheirOrderAndAPickIsStored) {
    // The Direction row exists only for kinds that move one way, so the kind is chosen before the
    // card is first drawn.
    transition().kind = TransitionKind::Blinds;
    start();
    open_combo("Direction");
    EXPECT_EQ(list_rows(h),
              (std::vector<std::string>{"Left to right", "Right to left", "Top to bottom", "Bottom to top"}));
    ASSERT_TRUE(h.click("Bottom to top"));
    EXPECT_EQ(shown().direction, Direction::Up);
    EXPECT_EQ(on_disk().profiles[0].transition.direction, Direction::Up);

    // The Travel list belongs to Zoom, so the kind is changed and the card drawn again before the
    // list can be opened.
    app->config_mut().active_profile_mut().transition.kind = TransitionKind::Zoom;
    show();
    open_combo("Travel:");
    EXPECT_EQ(list_rows(h), (std::vector<std::string>{"Push in", "Pull back"}));
    ASSERT_TRUE(h.click("Pull back"));
    EXPECT_EQ(on_disk().profiles[0].transition.zoom_mode, ZoomMode::Out);
}

// ---- The kinds' sections ----

TEST_F(TransitionTabTest, PassingThroughAColourStartsFromBlackEachTimeItIsSwitchedOn) {
    transition().kind = TransitionKind::Fade;
    // A colour other than black, so that switching off and on again shows whether the old one is
    // remembered. It is not: off stores no colour and on stores 0, 0, 0.
    transition().via = Rgb{200, 30, 30};
    start();
    EXPECT_TRUE(painted(h, "Through"));
    flip_switch();
    EXPECT_EQ(shown().via, std::nullopt);
    // The click's own frame may still show the old section, so the texts are read after another
    // one.
    frame();
    EXPECT_TRUE(painted(h, "The outgoing and incoming scenes are blended into each other over the Length set "
                           "above."));
    EXPECT_FALSE(painted(h, "Through"));

    flip_switch();
    EXPECT_EQ(shown().via, std::optional<Rgb>(Rgb{0, 0, 0}));
    EXPECT_EQ(on_disk().profiles[0].transition.via, std::optional<Rgb>(Rgb{0, 0, 0}));
    frame();
    EXPECT_TRUE(painted(h, "Black is the usual choice. The halfway point of the Length above is exactly this "
                           "colour."));
}

TEST_F(TransitionTabTest, WithoutAdvancedControlsSlatsIsGreyedAndColourBarsShowsOnlyItsHint) {
    struct Case {
        bool advanced;
        bool slats_enabled;
        std::size_t colour_buttons;
    };
    // The second value is what the Slats slider must be, and the third the number of remove
    // buttons: six with advanced controls on, one for each default bar colour.
    for (const Case c : {Case{false, false, 0}, Case{true, true, 6}}) {
        config.advanced = c.advanced;
        transition().kind = TransitionKind::Blinds;
        start();
        std::size_t enabled = 0;
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Slider && n.info->enabled)
                ++enabled;
        // The Length slider is always enabled; Slats follows the setting.
        EXPECT_EQ(enabled, c.slats_enabled ? 2u : 1u) << c.advanced;
        EXPECT_TRUE(painted(h, "Slats"));

        app->config_mut().active_profile_mut().transition.kind = TransitionKind::Bars;
        show();
        EXPECT_EQ(painted(h, bars_hint), !c.advanced);
        EXPECT_EQ(painted(h, "Bar colours, leading bar first:"), c.advanced);
        EXPECT_EQ(nodes(h, WidgetRole::Button, "×").size(), c.colour_buttons);
        EXPECT_EQ(nodes(h, WidgetRole::Button, "+").size(), c.advanced ? 1u : 0u);
        // The old app is destroyed before the next round builds one. Assigning straight over it
        // would construct the second App while the first is still alive.
        app.reset();
    }
}

TEST_F(TransitionTabTest, TheLastBarColourStaysAndPlusAppendsWhite) {
    // The colour list is drawn only with advanced controls on; without them there would be no "×"
    // or "+" to click.
    config.advanced = true;
    transition().kind = TransitionKind::Bars;
    transition().bars_colours = {Rgb{10, 20, 30}};
    start();
    click_button("×");
    frame();
    // With one colour left its "×" is still there, but clicking it changes nothing, so the bars
    // always have a colour to be drawn in.
    EXPECT_EQ(shown().bars_colours, (std::vector<Rgb>{{10, 20, 30}}));

    click_button("+");
    frame();
    EXPECT_EQ(shown().bars_colours, (std::vector<Rgb>{{10, 20, 30}, {255, 255, 255}}));
    EXPECT_EQ(on_disk().profiles[0].transition.bars_colours, shown().bars_colours);

    // The first "×" takes the first colour; the later one moves up.
    click_button("×", 0);
    frame();
    EXPECT_EQ(shown().bars_colours, (std::vector<Rgb>{{255, 255, 255}}));
    EXPECT_EQ(on_disk().profiles[0].transition.bars_colours, shown().bars_colours);
}

// A removal happens only when the index is inside the list and at least one colour would remain.
// From a, b, c, index 1 leaves a, c; from a alone, index 0 leaves a; index 5 of two is ignored,
// and so is an empty request.
TEST(TransitionRows, ApplyingARemoveRequestNeverLeavesTheBarsEmpty) {
    struct Case {
        std::vector<Rgb> colours;
        std::optional<std::size_t> remove;
        std::vector<Rgb> after;
        bool changed;
    };
    const Rgb a{1, 1, 1}, b{2, 2, 2}, c{3, 3, 3};
    const std::vector<Case> cases = {
        {{a, b, c}, 1, {a, c}, true}, {{a, b}, 1, {a}, true},      {{a}, 0, {a}, false},
        {{a, b}, 5, {a, b}, false},   {{a, b}, {}, {a, b}, false},
    };
    for (const Case& k : cases) {
        std::vector<Rgb> colours = k.colours;
        // Starts false, so a true afterwards can only come from a real removal; the refused ones
        // must leave it alone.
        bool changed = false;
        apply_bar_removal(colours, k.remove, changed);
        EXPECT_EQ(colours, k.after);
        EXPECT_EQ(changed, k.changed);
    }
}

// ---- Reset ----

TEST_F(TransitionTabTest, ResetRestoresTheNewSceneTransitionAsOneUndoStep) {
    // Each field checked in the defaults below gets a different value here, so a field that Reset
    // forgot would make the comparison with the defaults fail.
    Transition edited;
    edited.kind = TransitionKind::StingerSweep;
    edited.direction = Direction::Up;
    edited.duration_ms = 1200;
    edited.blinds = 20;
    edited.via = Rgb{9, 9, 9};
    edited.bars_colours = {Rgb{1, 2, 3}};
    edited.zoom_mode = ZoomMode::Out;
    edited.zoom_amount = 2.5f;
    edited.stinger_logo_path = "/pics/logo.png";
    edited.stinger_colour = Rgb{200, 0, 0};
    edited.stinger_logo_scale = 0.7f;
    transition() = edited;
    start();
    click_button("Reset");
    // Nothing more of the card is drawn in the frame of the reset.
    EXPECT_TRUE(nodes(h, WidgetRole::ComboBox, "Style").empty());
    EXPECT_TRUE(nodes(h, WidgetRole::Button, "Play it now").empty());

    // The defaults are spelled out one by one. Comparing the result with a default Transition
    // alone would still pass if one of the default values changed by accident.
    const Transition defaults;
    EXPECT_EQ(defaults.kind, TransitionKind::Cut);
    EXPECT_EQ(defaults.direction, Direction::Right);
    EXPECT_EQ(defaults.duration_ms, 400u);
    EXPECT_EQ(defaults.blinds, 8u);
    EXPECT_EQ(defaults.via, std::nullopt);
    EXPECT_EQ(
        defaults.bars_colours,
        (std::vector<Rgb>{
            {230, 57, 70}, {247, 127, 0}, {252, 191, 73}, {67, 170, 139}, {39, 125, 161}, {87, 63, 145}}));
    EXPECT_EQ(defaults.zoom_mode, ZoomMode::In);
    EXPECT_EQ(defaults.zoom_amount, 1.8f);
    EXPECT_EQ(defaults.stinger_logo_path, std::nullopt);
    EXPECT_EQ(defaults.stinger_colour, (Rgb{17, 20, 26}));
    EXPECT_EQ(defaults.stinger_logo_scale, 0.42f);
    EXPECT_EQ(shown(), defaults);
    EXPECT_EQ(on_disk().profiles[0].transition, defaults);
    // The publisher must have the reset transition too, or the next switch to this scene would
    // still play the old one.
    EXPECT_EQ(app->publisher().scene_runtime()->profile.transition, defaults);
    EXPECT_EQ(app->status(), "Transition reset.");
    frame();
    EXPECT_EQ(nodes(h, WidgetRole::ComboBox, "Style").size(), 1u) << "the rows come back";

    app->undo();
    EXPECT_EQ(shown(), edited);
    // A second undo has to find an empty stack. Had Reset left one step per field, this call would
    // take back another change instead of reporting that nothing is left.
    app->undo();
    EXPECT_EQ(app->status(), "Nothing to undo.") << "exactly one step";
    EXPECT_EQ(shown(), edited);
}

// ---- Play it now ----

TEST_F(TransitionTabTest, PlayItNowRunsTheTransitionAndIsDisabledUntilItEnds) {
    transition().kind = TransitionKind::Fade;
    transition().duration_ms = 5000; // stored beyond the slider's range
    start();
    // The transition starts from the picture on air.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!app->publisher().preview()->read() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(app->publisher().preview()->read());

    EXPECT_TRUE(nodes(h, WidgetRole::Button, "Play it now")[0]->info->enabled);
    click_button("Play it now");
    EXPECT_TRUE(app->publisher().transition_running());
    EXPECT_EQ(app->status(), "Playing the transition.");
    frame();
    // The button is still drawn but disabled, and that shows only in a frame drawn after the one
    // that took the click.
    EXPECT_FALSE(nodes(h, WidgetRole::Button, "Play it now")[0]->info->enabled);
    EXPECT_EQ(shown().duration_ms, 5000u) << "a value outside the slider's range stays until it is moved";

    {
        // Ending the transition by hand saves waiting out its 5 seconds. The shared state is
        // changed under its lock, and the block ends before the next frame, so the lock is no
        // longer held while the card finds out whether a transition runs.
        const std::shared_ptr<PublisherShared>& shared = app->publisher().shared();
        std::lock_guard lock(shared->transition_lock);
        shared->transition.reset();
    }
    frame();
    EXPECT_TRUE(nodes(h, WidgetRole::Button, "Play it now")[0]->info->enabled);
}

// ---- The logo ----

TEST(TransitionRows, TheLogoLabelIsTheFileNameOrNoneChosen) {
    struct Case {
        std::optional<std::string> path;
        std::string shown;
    };
    // The label is the last part of the path. A bare root has no file name and a final ".." names
    // no file, so both read the same as no path at all.
    const std::vector<Case> cases = {
        {std::nullopt, "none chosen"},
        {"/pics/brand/logo.png", "logo.png"},
        {"/", "none chosen"},
        {"/pics/..", "none chosen"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stinger_file_text(c.path), c.shown) << c.path.value_or("(none)");
}

// The label and the button follow different rules: "/" has no file name to show, but a path is
// stored all the same. Clear has to depend on the stored path, or such a value could not be
// removed from the card.
TEST_F(TransitionTabTest, APathWithoutAFileNameStillOffersClear) {
    transition().kind = TransitionKind::StingerBurst;
    transition().stinger_logo_path = "/";
    start();
    EXPECT_TRUE(painted(h, "none chosen"));
    ASSERT_EQ(nodes(h, WidgetRole::Button, "Clear").size(), 1u);
    click_button("Clear");
    EXPECT_EQ(shown().stinger_logo_path, std::nullopt);
    EXPECT_EQ(on_disk().profiles[0].transition.stinger_logo_path, std::nullopt);
    frame();
    EXPECT_TRUE(nodes(h, WidgetRole::Button, "Clear").empty());
}

TEST_F(TransitionTabTest, ChooseStoresThePickedPathAndCancelChangesNothing) {
    std::vector<platform::FileDialogRequest> asked;
    // Read again at each call of the dialog, so resetting it further down turns the second
    // "Choose…" into a cancel.
    std::optional<std::string> answer = "/pics/brand/logo.png";
    AppParts parts = fake_parts();
    parts.file_dialog = [&](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
        asked.push_back(request);
        return answer;
    };
    transition().kind = TransitionKind::StingerSweep;
    start(std::move(parts));

    click_button("Choose…");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, platform::FileDialogRequest::Mode::Open);
    EXPECT_EQ(asked[0].filter.name, "Image");
    // The list of extensions is compared in order, as the dialog receives it.
    EXPECT_EQ(asked[0].filter.extensions, (std::vector<std::string>{"png", "jpg", "jpeg", "bmp"}));
    EXPECT_EQ(shown().stinger_logo_path, std::optional<std::string>("/pics/brand/logo.png"));
    EXPECT_EQ(on_disk().profiles[0].transition.stinger_logo_path, shown().stinger_logo_path);
    frame();
    EXPECT_TRUE(painted(h, "logo.png"));

    answer.reset();
    // Removed so that its absence afterwards shows that the cancelled choice saved nothing; the
    // unchanged path alone would not tell.
    std::filesystem::remove(settings_file());
    click_button("Choose…");
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(shown().stinger_logo_path, std::optional<std::string>("/pics/brand/logo.png"));
    EXPECT_FALSE(std::filesystem::exists(settings_file())) << "a cancel saves nothing";
}

// ---- Formats and help ----

TEST_F(TransitionTabTest, TheSlidersReadInWholeMillisecondsOneDecimalTimesAndWholePercent) {
    // As a float, 0.42 is held a little below its value and must still read 42%, not 41%.
    EXPECT_EQ(logo_size_text(0.42f), "42%");
    EXPECT_EQ(logo_size_text(0.1f), "10%");
    EXPECT_EQ(logo_size_text(0.9f), "90%");

    transition().kind = TransitionKind::Zoom;
    start();
    const auto value_of = [&](std::string_view suffix) -> std::optional<std::string> {
        // A slider without a row name is found by the unit behind its number, "×" or "%". Asking
        // for sliders keeps the "×" buttons out, and anything but exactly one match gives no
        // value, which fails the comparison.
        const std::vector<const TreeNode*> found = nodes(h, WidgetRole::Slider, suffix);
        return found.size() == 1 ? found[0]->info->value : std::nullopt;
    };
    // The length's slider answers to its row.
    EXPECT_EQ(value_of("Length"), std::optional<std::string>("400"));
    EXPECT_EQ(value_of("×"), std::optional<std::string>("1.8"));

    app->config_mut().active_profile_mut().transition.kind = TransitionKind::StingerBurst;
    show();
    EXPECT_EQ(value_of("%"), std::optional<std::string>("42"));
}

TEST_F(TransitionTabTest, ShowHelpInstantlyPutsTheLengthAndSlatsHelpUnderTheirSliders) {
    for (const bool explain : {false, true}) {
        config.explain = explain;
        // Advanced controls are on in both rounds, so the Slats slider is enabled and the help
        // setting is the only difference between them.
        config.advanced = true;
        transition().kind = TransitionKind::Blinds;
        start();
        EXPECT_EQ(painted(h, length_help), explain);
        EXPECT_EQ(painted(h, slats_help), explain);
        // The help for the two combo lists stays out of the card even with the setting on; only
        // the sliders' help is written beneath them.
        EXPECT_FALSE(painted(h, "How the picture changes when you switch to this scene.")) << "hover only";
        EXPECT_FALSE(painted(h, "Which way the movement travels.")) << "hover only";
        app.reset();
    }
}

TEST(TransitionNames, DirectionsAndZoomMovesHaveOneNameEachInListOrder) {
    // Gathered into pairs so that one comparison covers the names, the order and the number of
    // entries. A direction is named by where the movement starts and ends: Right is "Left to
    // right".
    std::vector<std::pair<Direction, std::string_view>> directions;
    for (const strip::DirectionName& entry : strip::direction_names())
        directions.emplace_back(entry.direction, entry.name);
    EXPECT_EQ(directions, (std::vector<std::pair<Direction, std::string_view>>{
                              {Direction::Right, "Left to right"},
                              {Direction::Left, "Right to left"},
                              {Direction::Down, "Top to bottom"},
                              {Direction::Up, "Bottom to top"},
                          }));
    EXPECT_EQ(strip::direction_name(Direction::Up), "Bottom to top");
    EXPECT_EQ(strip::zoom_travel_name(ZoomMode::In), "Push in");
    EXPECT_EQ(strip::zoom_travel_name(ZoomMode::Out), "Pull back");
    // An ASSERT, because the next line reads the first entry and must not do so on an empty list.
    ASSERT_EQ(strip::zoom_travel_names().size(), 2u);
    EXPECT_EQ(strip::zoom_travel_names()[0].mode, ZoomMode::In);
}

} // namespace transition_tab_tests
} // namespace zevo::tabs
