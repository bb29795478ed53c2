// The settings pages on an App and the harness, counting the writes of the
// settings file: a card header's switch, the halo's Reset and its undo, the
// scene-name field, the source-count switch, the add-layer popup, the
// camera banners and how often the page asks for the backend's state.
#include "zevo-app/settings/settings_pages.hpp"
#include "zevo-app/settings/settings_window.hpp"
#include "zevo-app/settings/tests/settings_page_fixture.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/backend_cache.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/compositor/publisher.hpp"
#include "zevo-app/ui/popup.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::settings {
namespace settings_pages_tests {

// Drives the settings window with clicks and keys, then compares the edited scene, the published
// one, the file on disk and the number of writes. A test sets up `config` or its parts first,
// because start() builds the app from them; open() then shows a page and clears the write count.
// Each saves->take() counts only the writes since the one before, so the order of these calls is
// part of what a test checks. Positions are read from the latest frame's tree and have to be
// looked up again after scrolling.
class SettingsPages : public testing::SettingsPageFixture {
protected:
    // The banner's button where the Camera backend section below it has
    // one of the same name.
    void click_banner(std::string_view label) {
        // Labels alone are not unique here, so the search keeps the matching button with the
        // smallest y, the one highest on the page.
        const ui::TreeNode* top = nullptr;
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == ui::WidgetRole::Button && n.info->label == label &&
                (top == nullptr || n.rect.min.y < top->rect.min.y))
                top = &n;
        // A failing ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_NE(top, nullptr) << label;
        h.click_at(top->rect.center());
        frames(2);
    }
    void press(ui::Key key) {
        h.tap(key);
        frames(2);
    }

    // A node counts as inside when its centre is, so one that sticks out a little at the edge is
    // still found. The first match in tree order wins.
    const ui::TreeNode* node(ui::WidgetRole role, const ui::Rect& within) {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == role && within.contains(n.rect.center()))
                return &n;
        return nullptr;
    }
    // The switch in the header of the card titled `title`.
    std::optional<ui::Vec2> header_switch(std::string_view title) {
        // The whole header is a button and the switch lies on top of it, so the check box is
        // searched for within the header's rectangle.
        const ui::TreeNode* header = h.find(title, ui::WidgetRole::Button);
        if (header == nullptr)
            return std::nullopt;
        const ui::TreeNode* toggle = node(ui::WidgetRole::CheckBox, header->rect);
        return toggle ? std::optional(toggle->rect.center()) : std::nullopt;
    }
    bool popup_open() { return ui::is_popup_open(h.ctx(), add_layer_popup_id()); }
};

TEST_F(SettingsPages, AHeaderSwitchPublishesTheSceneAndWritesTheFileOnce) {
    start();
    open();
    const std::optional<ui::Vec2> at = header_switch("Pointer halo");
    ASSERT_TRUE(at);
    h.click_at(*at);
    EXPECT_TRUE(scene().halo.enabled);
    EXPECT_TRUE(published().halo.enabled) << "the output shows it at once";
    EXPECT_TRUE(on_disk().profiles[0].halo.enabled);
    // Publishing already writes the file, so a second save by the page itself would show up here
    // as 2.
    EXPECT_EQ(saves->take(), 1) << "publishing saved; nothing wrote it again";
    frames(3);
    EXPECT_EQ(saves->take(), 0);
    // The header's `selected` tells whether its card is open. The press on the switch must not
    // also reach the header beneath it.
    EXPECT_EQ(h.find("Pointer halo", ui::WidgetRole::Button)->info->selected, false)
        << "the switch leaves the card closed";

    // Border is further down the page, so the page is scrolled first and the switch looked up
    // afterwards, at its new place.
    scroll_down(10);
    const std::optional<ui::Vec2> border = header_switch("Border");
    ASSERT_TRUE(border);
    h.click_at(*border);
    EXPECT_TRUE(on_disk().profiles[0].border.enabled);
    EXPECT_EQ(saves->take(), 1);
}

TEST_F(SettingsPages, ResetPutsTheHaloBackAsOneUndoStep) {
    PointerHalo before;
    before.enabled = true;
    before.radius = 0.2f;
    before.color = {255, 77, 100};
    before.opacity = 0.9f;
    // Set before the app starts, so this halo is the loaded state and not an edit that undo could
    // step back to.
    config.profiles[0].halo = before;
    start();
    open();
    EXPECT_NE(h.find("On · red, large"), nullptr) << "the summary under the title";
    click("Pointer halo");
    scroll_down(10);
    click("Reset");
    EXPECT_EQ(scene().halo, PointerHalo{});
    EXPECT_EQ(published().halo, PointerHalo{});
    EXPECT_EQ(on_disk().profiles[0].halo, PointerHalo{});
    EXPECT_EQ(app->status(), "Pointer halo reset.");
    // Counted since open(), so opening the card and scrolling wrote nothing and the reset wrote
    // once.
    EXPECT_EQ(saves->take(), 1);
    EXPECT_NE(h.find("Off"), nullptr);

    // A single undo has to bring back all four changed fields; a reset stored field by field would
    // need several.
    app->undo();
    EXPECT_EQ(scene().halo, before) << "the switch comes back with the rest";
}

TEST_F(SettingsPages, TheHaloSlidersStoreTheirEndsAsShares) {
    start();
    open();
    click("Pointer halo");
    scroll_down(10);
    std::vector<const ui::TreeNode*> sliders;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == ui::WidgetRole::Slider)
            sliders.push_back(&n);
    ASSERT_GE(sliders.size(), 2u);
    // The rectangles are copied because each click below draws again and may replace the tree that
    // `sliders` points into.
    const ui::Rect size = sliders[0]->rect;
    const ui::Rect opacity = sliders[1]->rect;
    saves->take();
    // One point inside the edge, so that the press surely lands on the slider, yet it must store
    // the exact end of the range and not a value just short of it.
    h.click_at({size.min.x + 1, size.center().y});
    EXPECT_NEAR(scene().halo.radius, 0.005f, 1e-5f);
    h.click_at({size.max.x - 1, size.center().y});
    EXPECT_NEAR(scene().halo.radius, 0.35f, 1e-5f);
    h.click_at({opacity.min.x + 1, opacity.center().y});
    EXPECT_NEAR(published().halo.opacity, 0.0f, 1e-5f);
    EXPECT_EQ(saves->take(), 3) << "one write per change";
    EXPECT_FALSE(scene().halo.enabled) << "edited while off, it stays off";
}

TEST_F(SettingsPages, TheSceneNameSavesEveryKeystrokeAndEscapePutsItBack) {
    config.ui.mode = "starter";
    start();
    open();
    const ui::TreeNode* field = name_field();
    ASSERT_NE(field, nullptr);
    h.click_at(field->rect.center());
    // Moves the caret behind the "A", wherever the click put it, so the typed characters are
    // appended and give "A!?".
    h.tap(ui::Key::End);
    frames(2);
    saves->take();
    for (const char* key : {"!", "?"}) {
        h.type(key);
        frames(1);
        EXPECT_EQ(saves->take(), 1) << key;
    }
    EXPECT_EQ(scene().name, "A!?");
    EXPECT_EQ(on_disk().profiles[0].name, "A!?");
    EXPECT_EQ(published().name, "A") << "a name edit is not published";

    // Escape goes back to the name the field had when editing began, not just one keystroke back.
    press(ui::Key::Escape);
    EXPECT_EQ(scene().name, "A");
    EXPECT_EQ(on_disk().profiles[0].name, "A") << "the restored name is saved";
    EXPECT_TRUE(app->panels().settings_open) << "the field took the press";
    press(ui::Key::Escape);
    EXPECT_FALSE(app->panels().settings_open) << "the next one closes the window";
}

TEST_F(SettingsPages, TheSourceSwitchConvertsAndPublishesTheScene) {
    config.profiles[0].source_id = config.sources.add(Source{Rgb{10, 20, 30}}, "Plain");
    start();
    open();
    click("Two sources");
    ASSERT_TRUE(scene().dual);
    // The scene's single source becomes the first of the two slots, so the conversion loses
    // nothing that was on screen.
    EXPECT_EQ(scene().dual->slots.front().source_id, scene().source_id);
    EXPECT_TRUE(published().dual);
    EXPECT_EQ(saves->take(), 1);
    click("One source");
    EXPECT_FALSE(scene().dual);
    EXPECT_FALSE(published().dual);
    EXPECT_EQ(saves->take(), 1);
    // The scene already has one source, so this press must neither convert nor write.
    click("One source");
    EXPECT_EQ(saves->take(), 0) << "the matching option changes nothing";
}

TEST_F(SettingsPages, TheAddLayerPopupOpensClosesAndAddsTheChosenSource) {
    const std::uint64_t slides = config.sources.add(Source{Rgb{10, 20, 30}}, "Slides");
    start();
    open();
    click("Add layer…");
    ASSERT_TRUE(popup_open());
    // The button lies outside the popup, so this press could close it as an outside press and open
    // it again as a button press; it must end closed.
    click("Add layer…");
    EXPECT_FALSE(popup_open()) << "the button closes it again";

    click("Add layer…");
    press(ui::Key::Escape);
    EXPECT_FALSE(popup_open());
    EXPECT_TRUE(app->panels().settings_open) << "Escape closed only the popup";

    click("Add layer…");
    h.click_at({300, 120});
    frames(1);
    EXPECT_FALSE(popup_open()) << "a press outside closes it";

    click("Add layer…");
    // Clears the count after the popup has opened, so the single write below belongs to choosing
    // the source.
    saves->take();
    click("Slides");
    EXPECT_FALSE(popup_open());
    ASSERT_EQ(scene().layers.size(), 1u);
    // std::get throws if the new layer is of another kind, so this line checks the kind along with
    // the source.
    EXPECT_EQ(std::get<SourceLayer>(scene().layers[0].kind).source_id, slides);
    EXPECT_EQ(scene().layers[0].name, "Slides");
    EXPECT_EQ(published().layers.size(), 1u);
    EXPECT_EQ(saves->take(), 1);
    // This flag asks for the coach tip after an addition; the next test shows that it stays off
    // once the tip has been dismissed.
    EXPECT_TRUE(app->panels().just_added);
}

TEST_F(SettingsPages, AnAdditionAfterTheCoachTipWasDismissedAsksForNoTip) {
    config.sources.add(Source{Rgb{10, 20, 30}}, "Slides");
    // Set before start(), as if the tip had been dismissed in an earlier session.
    config.ui.coach_after_add_done = true;
    start();
    open();
    click("Add layer…");
    click("Slides");
    EXPECT_EQ(scene().layers.size(), 1u);
    EXPECT_FALSE(app->panels().just_added);
}

TEST_F(SettingsPages, TheCameraPageAsksForTheBackendStateOncePerFrameAndOnlyAgainForAChangedLibrary) {
    const std::filesystem::path library = dir.file("camera.so");
    std::ofstream(library) << "one";
    int compared = 0;
    AppParts parts = fake_parts();
    parts.backend_registered = [] { return true; };
    parts.backend_libraries = [library] { return std::vector<std::filesystem::path>{library}; };
    // Counts the calls and always answers Stale, which is what makes the page offer Reinstall
    // instead of Install.
    parts.backend_state = [&compared] {
        ++compared;
        return backend::BackendState::Stale;
    };
    start(std::move(parts));
    open(SettingsPage::Setup);
    // Opening the page may compare the library once; only the calls made by the frames after it
    // matter here.
    compared = 0;
    frames(5);
    EXPECT_LE(compared, 0) << "an untouched library is not compared again";
    EXPECT_NE(h.find("Reinstall", ui::WidgetRole::Button), nullptr);
    EXPECT_EQ(h.find("Install", ui::WidgetRole::Button), nullptr);

    // Appending changes the file's size, so the change can be noticed even if its time stamp stays
    // the same.
    std::ofstream(library, std::ios::app) << " and two";
    frames(3);
    // Three frames were drawn after the change, so a count of 1 shows that the new answer is kept
    // for the later two.
    EXPECT_EQ(compared, 1) << "the replaced library is compared once";

    click_banner("Reinstall");
    // The press only asks for confirmation; the reinstallation waits for the answer.
    ASSERT_TRUE(app->pending_confirm());
    EXPECT_EQ(app->pending_confirm()->kind, ConfirmKind::ReinstallBackend);
}

TEST_F(SettingsPages, InstallStartsTheInstallerAndFinishingReadsTheRegistrationAgain) {
    bool registered = false;
    std::vector<std::string> started;
    const std::filesystem::path error_file = dir.file("install-error.txt");
    AppParts parts = fake_parts();
    parts.backend_registered = [&registered] { return registered; };
    parts.run_elevated = [&started](std::string_view argument) -> Result<void> {
        started.emplace_back(argument);
        return {};
    };
    parts.install_error_path = [error_file] { return error_file; };
    start(std::move(parts));
    open(SettingsPage::Setup);
    EXPECT_EQ(h.find("Reinstall", ui::WidgetRole::Button), nullptr) << "Install wins";
    click_banner("Install");
    EXPECT_EQ(started, std::vector<std::string>{"--install"});
    EXPECT_EQ(app->status(), "Installing the camera…");

    // Called directly, in place of the end of an installer that the fake never runs. Each call
    // asks for the registration again, so the three outcomes follow one another in one app.
    app->finish_install();
    EXPECT_EQ(app->status(), "Still not installed.");
    // The spaces and the line break around the message must be trimmed before it goes into the
    // status.
    std::ofstream(error_file) << "  access denied \n";
    app->finish_install();
    EXPECT_EQ(app->status(), "Install failed: access denied");
    // The error file from the round before may still be there; a successful registration has to
    // win over it.
    registered = true;
    app->finish_install();
    EXPECT_EQ(app->status(), "Installed. Press Go Live to publish it.");
    EXPECT_TRUE(app->backend_installed());
    // The old message is gone after a success, so it cannot be taken for the result of a later
    // install.
    EXPECT_FALSE(std::filesystem::exists(error_file));
    frames(2);
    EXPECT_EQ(h.find("Install", ui::WidgetRole::Button), nullptr);
}

TEST_F(SettingsPages, OnlyExpertModeShowsTheExportButtonTheLayersAndTheLook) {
    config.ui.mode = "starter";
    start();
    open();
    for (std::string_view absent :
         {"Export this scene…", "Add layer…", "Pointer halo", "Transition", "Border"})
        EXPECT_EQ(h.find(absent, ui::WidgetRole::Button), nullptr) << absent;
    // The source switch is offered in starter mode too, which shows that the page was drawn and
    // the absences above mean something.
    EXPECT_NE(h.find("Two sources"), nullptr);
    // Switches the running app to expert mode; the frames after it redraw the page with the
    // additional controls.
    app->set_ui_mode(true);
    frames(3);
    for (std::string_view shown : {"Export this scene…", "Add layer…", "Pointer halo"})
        EXPECT_NE(h.find(shown, ui::WidgetRole::Button), nullptr) << shown;
}

TEST_F(SettingsPages, ExportThisSceneWritesThePickedFile) {
    const std::filesystem::path target = dir.file("intro.zevoscene");
    AppParts parts = fake_parts();
    // The fake dialog answers at once with a path, so the export has finished by the time click()
    // returns.
    parts.file_dialog = [target](const platform::FileDialogRequest&) -> platform::FileDialogAnswer {
        return std::optional<std::string>{target.string()};
    };
    start(std::move(parts));
    open();
    click("Export this scene…");
    EXPECT_TRUE(std::filesystem::exists(target)) << app->status();
    EXPECT_TRUE(app->status().starts_with("Exported \u201cA\u201d")) << app->status();
}

TEST_F(SettingsPages, TheAddLayerPopupHangsFromTheButtonsRightEdge) {
    config.sources.add(Source{Rgb{10, 20, 30}}, "Slides");
    start();
    open();
    // Copied before the popup opens, since the frames drawn by click() may replace the node.
    const ui::Rect button = h.find("Add layer…", ui::WidgetRole::Button)->rect;
    click("Add layer…");
    const ui::TreeNode* row = h.find("Slides");
    ASSERT_NE(row, nullptr);
    EXPECT_LE(row->rect.max.x, button.max.x + 0.5f);
    // The popup is 248 points wide and ends at the button's right edge. With that edge at 900, the
    // row must lie between 651.5 and 900.5, half a point being left for rounding.
    EXPECT_GE(row->rect.min.x, button.max.x - 248 - 0.5f);
    EXPECT_GT(row->rect.min.y, button.max.y + 6);
}

} // namespace settings_pages_tests
} // namespace zevo::settings
