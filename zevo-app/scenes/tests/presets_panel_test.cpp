// The presets card on an application object, frame by frame: the save
// form, the rows and their buttons, renames, the import, the missing-files
// list and the look of the delete button.
#include "zevo-app/scenes/presets_ui.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/scenes/tests/scene_app_fixture.hpp"
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/input.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/preset.hpp"
#include "zevo-core/config/presets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::presets_ui {
namespace presets_panel_tests {

using ui::Key;
using ui::WidgetRole;

// Drives the presets card through a headless harness, with preset files on disk and a recorded
// file dialog in place of the real one. A click or key goes into a frame of `presets_panel`, and
// the tests then check the tree, the panel state, the status line and the folder's files. Where a
// row could not offer the case, such as a file that is already gone, the request goes straight to
// `carry_out`. The last test draws the missing-files list alone. Colours come from the paint log,
// since the tree holds only widgets.
constexpr std::string_view trash = "\xEF\x87\xB8";

class PresetsPanel : public testing::SceneAppFixture {
protected:
    // One scene with one source and one name card. The counts in the save messages, and the setup
    // that loading adds to or replaces, rest on exactly this.
    void SetUp() override {
        SceneAppFixture::SetUp();
        config.profiles = {Profile::make("Morning")};
        config.profiles[0].source_id = config.sources.find_or_add(CameraSource{}, "Camera");
        config.profiles[0].lower_third_id = config.lower_thirds.add(LowerThird{}, "Host");
    }

    void adjust(AppParts& parts) override {
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            dialogs.push_back(request);
            return answer;
        };
    }

    // Besides drawing the card, a frame keeps the style for the colour checks and looks at what
    // the card left of the keyboard input.
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            h.frame([this](ui::Ui& ui) {
                presets_panel(*app, ui, cache);
                style = ui.style();
                // Asked after the card is drawn, so it is true only when the card did not take
                // Escape itself. Every frame overwrites it, so check it straight after the key
                // press.
                escape_left = ui.ctx().input().consume_key(Key::Escape, {});
            });
    }
    bool click(std::string_view label) {
        const bool found = h.click(label);
        frames(1);
        return found;
    }
    // The harness's key press is followed by one frame, in which the card reacts and `escape_left`
    // is set.
    void tap(Key key, ui::Modifiers modifiers = {}) {
        h.tap(key, modifiers);
        frames(1);
    }
    // Clicks into the field unless it has the keys, selects its text and
    // types over it, as a presenter would.
    void retype(const std::string& text) {
        // A field that already has the keyboard is not clicked, so tests that check for automatic
        // focus go on with the focus the card gave.
        if (!field_focused()) {
            const ui::TreeNode* f = field();
            ASSERT_NE(f, nullptr) << "no name field";
            h.click_at(f->rect.center());
            frames(1);
        }
        // Selecting everything first makes the typed text replace the old name. Typing an empty
        // string would leave the selection standing, so that case presses Backspace.
        h.tap(Key::A, {.ctrl = true});
        if (text.empty())
            h.tap(Key::Backspace);
        else
            h.type(text);
        frames(1);
    }

    std::filesystem::path folder() const { return presets::presets_dir(); }
    // Saves straight to the presets folder without the application, as if the file had come from
    // elsewhere. The scenes are named “Scene 1”, “Scene 2” and so on, and a failed save is
    // recorded and gives an empty path.
    std::filesystem::path put(const std::string& name, std::size_t scenes = 2) {
        Preset p;
        p.name = name;
        for (std::size_t i = 0; i < scenes; ++i)
            p.scenes.push_back(Profile::make("Scene " + std::to_string(i + 1)));
        const Result<std::filesystem::path> path = presets::save_preset(p);
        EXPECT_TRUE(path);
        return path.value_or(std::filesystem::path{});
    }
    std::vector<std::filesystem::path> files() const { return config::list_json_files(folder()); }

    // Returns the first text field in the tree, whichever form drew it: the save form's name or a
    // row's rename. The pointer is good for the current tree only.
    const ui::TreeNode* field() const {
        for (const ui::TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::TextField)
                return &n;
        return nullptr;
    }
    // The placeholder text makes a comparison fail with a readable message when no field is drawn,
    // instead of reading through a null pointer.
    std::string field_text() const {
        const ui::TreeNode* f = field();
        return f && f->info->value ? *f->info->value : std::string("(no field)");
    }
    bool field_focused() const {
        const ui::TreeNode* f = field();
        return f && f->focused;
    }

    ui::testing::Harness h{{900, 900}};
    // Kept across the frames of a test, so files written or removed behind the card's back show
    // whether its list is brought up to date.
    PresetCache cache;
    ui::Style style;
    bool escape_left = false;
    std::vector<platform::FileDialogRequest> dialogs;
    // An empty optional is the answer of a cancelled dialog, so a test that expects a file must
    // set a path first.
    platform::FileDialogAnswer answer = std::optional<std::string>{};
};

TEST_F(PresetsPanel, AnEmptyFolderShowsTheNoticeAndNoLoadingOptions) {
    start();
    frames();
    EXPECT_NE(h.find("Presets"), nullptr);
    EXPECT_NE(h.find("Learn more"), nullptr);
    EXPECT_NE(h.find("No presets saved yet. Press “Save current setup” to keep this one."), nullptr);
    EXPECT_EQ(h.find("When loading:"), nullptr);
    EXPECT_EQ(field(), nullptr);

    put("Talk day", 1);
    // One frame is enough for the new file to replace the notice and bring up the loading options.
    frames(1);
    EXPECT_EQ(h.find("No presets saved yet. Press “Save current setup” to keep this one."), nullptr);
    EXPECT_NE(h.find("When loading:"), nullptr);
    EXPECT_NE(h.find("just now • 1 scene"), nullptr);

    // A plain list of scenes in the folder is a preset too.
    std::ofstream(folder() / "list.json") << R"([{"name": "Solo"}, {"name": "Duo"}])";
    frames(1);
    // A bare list carries no preset name, so the row falls back to this title; the two entries
    // still count as two scenes.
    EXPECT_NE(h.find("Imported"), nullptr);
    EXPECT_NE(h.find("just now • 2 scenes"), nullptr);
}

TEST_F(PresetsPanel, SavingNeedsANameAndTheNewPresetIsListedNextFrame) {
    start();
    frames();
    ASSERT_TRUE(click("Save current setup..."));
    EXPECT_TRUE(app->panels().preset_save_open);
    EXPECT_EQ(field_text(), presets::default_preset_name());
    EXPECT_NE(h.find("Saving over a preset of the same name replaces it."), nullptr);

    // Nothing typed and only spaces are both refused: the form stays open for another try and no
    // file is written.
    for (const std::string blank : {"", "   "}) {
        retype(blank);
        ASSERT_TRUE(click("Save"));
        EXPECT_EQ(app->status(), "Give the preset a name first.");
        EXPECT_TRUE(app->panels().preset_save_open);
        EXPECT_TRUE(files().empty());
    }

    // The spaces at the ends are dropped, so the preset is called “Talk day”, and its file name is
    // that name in lower case with a hyphen for the space.
    retype("  Talk day ");
    ASSERT_TRUE(click("Save"));
    // The plural nouns, also for counts of one.
    EXPECT_EQ(app->status(), "Saved “Talk day” — 1 scenes, 1 sources, 1 name cards.");
    EXPECT_FALSE(app->panels().preset_save_open);
    ASSERT_EQ(files(), std::vector<std::filesystem::path>{folder() / "talk-day.json"});
    frames(1);
    EXPECT_EQ(field(), nullptr);
    EXPECT_NE(h.find("Talk day"), nullptr);
    EXPECT_NE(h.find("just now • 1 scene"), nullptr);

    // Saving under a name that makes the same file replaces it, unasked.
    app->config_mut().profiles.push_back(Profile::make("Evening"));
    ASSERT_TRUE(click("Save current setup..."));
    // “Talk-day” also becomes talk-day.json, so there is still one file, now with the new spelling
    // and the second scene.
    retype("Talk-day");
    ASSERT_TRUE(click("Save"));
    EXPECT_EQ(files().size(), 1u);
    EXPECT_NE(h.find("just now • 2 scenes"), nullptr);
    EXPECT_NE(h.find("Talk-day"), nullptr);
}

// Pressing the button while the form is open starts the name over and does not close the form.
// Cancel closes it but leaves the typed text in the panel state, where it is read because the
// field is no longer drawn.
TEST_F(PresetsPanel, TheSaveButtonAgainPutsTheDefaultNameBackAndCancelKeepsTheText) {
    start();
    frames();
    ASSERT_TRUE(click("Save current setup..."));
    retype("Changed");
    ASSERT_TRUE(click("Save current setup..."));
    EXPECT_EQ(field_text(), presets::default_preset_name());

    retype("Kept");
    ASSERT_TRUE(click("Cancel"));
    EXPECT_FALSE(app->panels().preset_save_open);
    EXPECT_EQ(app->panels().preset_name_text, "Kept");
    EXPECT_TRUE(files().empty());
}

TEST_F(PresetsPanel, TheNameFieldTakesTheKeyboardEnterSavesAndEscapeClosesTheFormAlone) {
    start();
    frames();
    ASSERT_TRUE(click("Save current setup..."));
    // The click's frame opens the form; the focus is checked a frame later, once the field has
    // been drawn and could take the keyboard.
    frames(1);
    ASSERT_TRUE(field_focused());
    retype("Workshop");
    tap(Key::Enter);
    EXPECT_EQ(app->status(), "Saved “Workshop” — 1 scenes, 1 sources, 1 name cards.");
    EXPECT_FALSE(app->panels().preset_save_open);

    // A marker text, so that any message set on the way out would show. Escape must close the form
    // without a word.
    app->set_status("Before.");
    ASSERT_TRUE(click("Save current setup..."));
    frames(1);
    ASSERT_TRUE(field_focused());
    tap(Key::Escape);
    EXPECT_FALSE(app->panels().preset_save_open);
    // The field took the press: a window around the card would stay open.
    EXPECT_FALSE(escape_left);
    EXPECT_EQ(app->status(), "Before.");
    EXPECT_EQ(files().size(), 1u);
}

// The file name follows from the preset name, so a rename has two paths: the same file name
// rewrites the file, a different one writes a new file and removes the old. The first must not end
// in a removal, or it would delete what it just wrote.
TEST_F(PresetsPanel, RenamingRewritesTheFileUnderTheNewNameOrInPlace) {
    start();
    const std::filesystem::path talk = put("Talk day");
    frames();
    ASSERT_TRUE(click("Rename"));
    frames(1);
    EXPECT_EQ(app->panels().preset_renaming, talk);
    EXPECT_EQ(field_text(), "Talk day");
    ASSERT_TRUE(field_focused());

    // A name that makes the same file: rewritten in place, nothing deleted.
    retype("  talk-day ");
    tap(Key::Enter);
    EXPECT_EQ(app->status(), "Renamed to “talk-day”.");
    EXPECT_EQ(app->panels().preset_renaming, std::nullopt);
    ASSERT_EQ(files(), std::vector<std::filesystem::path>{talk});
    // Read back from the file, because the unchanged path says nothing about the name stored
    // inside.
    EXPECT_EQ(presets::read_scene_file(talk)->name, "talk-day");

    // Another file name: written there, the old file goes.
    ASSERT_TRUE(click("Rename"));
    frames(1);
    ASSERT_TRUE(field_focused()) << field_text();
    // The editor takes a field it edited before up again a frame later.
    frames(1);
    retype("Workshop");
    tap(Key::Enter);
    EXPECT_EQ(app->status(), "Renamed to “Workshop”.");
    // The list holds exactly one path, which shows both that the new file was written and that the
    // old one is gone.
    ASSERT_EQ(files(), std::vector<std::filesystem::path>{folder() / "workshop.json"});
    const Result<Preset> renamed = presets::read_scene_file(folder() / "workshop.json");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "Workshop");
    EXPECT_EQ(renamed->scenes.size(), 2u);
    frames(1);
    EXPECT_NE(h.find("Workshop"), nullptr);
}

// A blank name here is a cancel and not an error: the editor closes and the status stays, whereas
// the save form stays open and asks for a name.
TEST_F(PresetsPanel, AnEmptiedRenameOrEscapeChangesNothing) {
    start();
    const std::filesystem::path talk = put("Talk day");
    // The whole text is compared later, so even a rewrite that kept the name but changed other
    // content would be caught.
    const std::string before = testing::read_file(talk);
    frames();
    app->set_status("Before.");
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "emptied");
        ASSERT_TRUE(click("Rename"));
        // Two frames, so that on the second round the editor has taken up the field it edited
        // before.
        frames(2);
        ASSERT_TRUE(field_focused()) << field_text();
        if (escape) {
            retype("Something else");
            tap(Key::Escape);
            EXPECT_FALSE(escape_left);
        } else {
            retype("   ");
            tap(Key::Enter);
        }
        frames(1);
        EXPECT_EQ(app->panels().preset_renaming, std::nullopt);
        EXPECT_EQ(field(), nullptr);
        EXPECT_EQ(app->status(), "Before.");
        EXPECT_EQ(testing::read_file(talk), before);
    }
}

// No question is asked: one press removes the file, and the next frame shows the notice for an
// empty folder again.
TEST_F(PresetsPanel, DeleteActsOnTheFirstClick) {
    start();
    put("Talk day");
    frames();
    ASSERT_TRUE(click("Delete"));
    EXPECT_EQ(app->status(), "Preset deleted.");
    EXPECT_TRUE(files().empty());
    frames(1);
    EXPECT_EQ(h.find("Talk day"), nullptr);
    EXPECT_NE(h.find("No presets saved yet. Press “Save current setup” to keep this one."), nullptr);
}

TEST_F(PresetsPanel, FileErrorsAreToldAndLeaveTheCardUsable) {
    start();
    const std::filesystem::path gone = folder() / "gone.json";
    // Each request names a file that was never written, which a listed row could not do. Only the
    // start of the message is compared, since the rest depends on the reason for the failure.
    const struct {
        PresetRequests requests;
        std::string status_start;
    } cases[] = {
        {{.rename = RenameRequest{gone, "New name"}}, "Could not rename: "},
        {{.remove = gone}, "Could not delete: "},
        {{.load = LoadRequest{gone, false}}, "Could not read that preset: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status_start);
        carry_out(*app, c.requests);
        EXPECT_TRUE(app->status().starts_with(c.status_start)) << app->status();
        // The failed rename must not leave a file under the new name either.
        EXPECT_TRUE(files().empty());
    }

    // A file where the presets folder should be: the save fails, the form stays.
    std::filesystem::create_directories(folder().parent_path());
    // The parent folder has to exist first; without it this file would not be created, and nothing
    // would stand in the way of the save.
    std::ofstream(folder()) << "in the way";
    frames();
    ASSERT_TRUE(click("Save current setup..."));
    ASSERT_TRUE(click("Save"));
    EXPECT_TRUE(app->status().starts_with("Could not save: ")) << app->status();
    EXPECT_TRUE(app->panels().preset_save_open);
}

// Add keeps the existing scene, so 1 + 2 gives three. Load replaces the setup, leaving the
// preset's two scenes.
TEST_F(PresetsPanel, LoadAndAddFromARow) {
    start();
    put("Talk day");
    frames();
    ASSERT_TRUE(click("Add"));
    EXPECT_EQ(app->config().profiles.size(), 3u);
    EXPECT_EQ(app->status(), "Loaded “Talk day”: 2 scenes. A backup of your previous setup was taken.");
    ASSERT_TRUE(click("Load"));
    ASSERT_EQ(app->config().profiles.size(), 2u);
    EXPECT_EQ(app->config().profiles[0].name, "Scene 1");
    // The starting setup had a camera source and the preset has none, so an empty list shows that
    // the sources were replaced along with the scenes.
    EXPECT_TRUE(app->config().sources.sources.empty());
}

TEST_F(PresetsPanel, ExportFromARowWritesTheFileTheUserPicks) {
    start();
    const std::filesystem::path talk = put("Talk day");
    frames();
    const std::filesystem::path target = dir.file("sent.json");
    answer = std::optional<std::string>{target.string()};
    ASSERT_TRUE(click("Export..."));
    EXPECT_EQ(app->status(), "Exported “Talk day”.");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(dialogs[0].filter.name, "Preset");
    // The suggestion is built from the preset's name, with its space and capital, and not from
    // talk-day.json on disk.
    EXPECT_EQ(dialogs[0].suggested, "Talk day.json");
    EXPECT_EQ(testing::read_file(target), testing::read_file(talk));

    // Gone between the frame's list and its requests: said so, and no dialog.
    dialogs.clear();
    std::filesystem::remove(talk);
    // The list of dialogs was cleared just before, so finding it empty shows that the file is
    // checked before the user is asked for a target.
    carry_out(*app, PresetRequests{.export_file = talk});
    EXPECT_TRUE(app->status().starts_with("Could not export: ")) << app->status();
    EXPECT_TRUE(dialogs.empty());
}

// The loading options are drawn only when a preset is listed, but an import obeys their stored
// values all the same.
TEST_F(PresetsPanel, ImportAddsTheFileWithTheLoadingOptionsEvenWithNoPresetListed) {
    start();
    Preset sent;
    sent.name = "From a colleague";
    sent.scenes = {Profile::make("Guest")};
    sent.device_name = "Guest camera";
    sent.hotkeys.positional_profiles = false;
    const std::filesystem::path path = dir.file("sent.json");
    ASSERT_TRUE(sent.write_file(path));
    // Set in the panel state directly, because with an empty folder there is no check box to
    // press.
    app->panels().preset_load_keys = true;
    app->panels().preset_load_camera_name = true;
    frames();
    ASSERT_EQ(h.find("When loading:"), nullptr);

    answer = std::optional<std::string>{path.string()};
    ASSERT_TRUE(click("Import a preset file..."));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].mode, platform::FileDialogRequest::Mode::Open);
    EXPECT_EQ(dialogs[0].filter.name, "Preset");
    EXPECT_EQ(dialogs[0].filter.extensions, std::vector<std::string>{"json"});
    // The one scene from the file joins the one already there, so an import adds as the row's Add
    // button does and does not replace.
    ASSERT_EQ(app->config().profiles.size(), 2u);
    EXPECT_EQ(app->config().profiles[1].name, "Guest");
    EXPECT_EQ(app->config().device_name, "Guest camera");
    EXPECT_FALSE(app->config().hotkeys.positional_profiles);

    // A cancelled dialog does nothing.
    answer = std::optional<std::string>{};
    ASSERT_TRUE(click("Import a preset file..."));
    EXPECT_EQ(app->config().profiles.size(), 2u);
}

// Taking over shortcuts or the camera name overwrites settings outside the scenes, so both stay
// off until the user ticks them.
TEST_F(PresetsPanel, TheOptionsFlipAndStayOffAtStart) {
    start();
    put("Talk day");
    frames();
    EXPECT_FALSE(app->panels().preset_load_keys);
    EXPECT_FALSE(app->panels().preset_load_camera_name);
    ASSERT_TRUE(click("keyboard shortcuts"));
    ASSERT_TRUE(click("camera name"));
    EXPECT_TRUE(app->panels().preset_load_keys);
    EXPECT_TRUE(app->panels().preset_load_camera_name);
}

TEST_F(PresetsPanel, TheDeleteGlyphIsDimmedAtRestAndRedWhenHovered) {
    start();
    put("Talk day");
    frames();
    // The glyph's colour is found only in the paint log. A copy is returned, so the idle call can
    // still be read after later frames.
    const auto glyph = [this]() -> std::optional<ui::PaintCall> {
        for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Text))
            if (call.text == trash)
                return call;
        return std::nullopt;
    };
    const std::optional<ui::PaintCall> idle = glyph();
    ASSERT_TRUE(idle);
    EXPECT_EQ(idle->font_family, "fa");
    // The glyph is sized as a share of the 22-wide button, which gives 13.64.
    EXPECT_FLOAT_EQ(idle->font_size, 0.62f * 22);
    const theme::Color32 text = style.noninteractive.text;
    // Every channel, alpha included, is scaled to three quarters and rounded: 200 becomes 150 and
    // 255 becomes 191.
    const auto quarter_off = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * 0.75)); };
    EXPECT_EQ(idle->fill, (theme::Color32{quarter_off(text.r), quarter_off(text.g), quarter_off(text.b),
                                          quarter_off(text.a)}));

    const ui::TreeNode* button = h.find("Delete", WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    // Copied out of the tree, since the rectangle is compared again after the hover frame has been
    // drawn.
    const ui::Rect area = button->rect;
    EXPECT_FLOAT_EQ(area.width(), 22);
    h.move_to(area.center());
    frames(1);
    const std::optional<ui::PaintCall> hovered = glyph();
    ASSERT_TRUE(hovered);
    // The expected red is worked out as a colour readable on the hovered fill, so it follows the
    // theme. The ratio is then also measured on the painted colour itself.
    const theme::Color32 red = contrast::readable_colour({214, 78, 78, 255}, style.noninteractive.text,
                                                         style.hovered.fill, contrast::minimum_ratio);
    EXPECT_EQ(hovered->fill, red);
    EXPECT_GE(contrast::contrast_ratio(hovered->fill, style.hovered.fill), contrast::minimum_ratio);
    // The contrast holds only against the hovered fill, so a rectangle of that colour must really
    // be painted over exactly the button's area.
    bool backed = false;
    for (const ui::PaintCall& call : h.paint().of_kind(ui::PaintKind::Rect))
        backed = backed || (call.rect == area && call.fill == style.hovered.fill);
    EXPECT_TRUE(backed) << "the hovered fill under the glyph";
}

// The missing files

class MissingFiles : public PresetsPanel {
protected:
    // Draws the list without the presets card around it, so what is found in the tree comes from
    // the list alone.
    void list_frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            h.frame([this](ui::Ui& ui) { missing_files_list(*app, ui); });
    }
};

TEST_F(MissingFiles, TheCountLineAndDismiss) {
    EXPECT_EQ(missing_files_line(1), "1 file this preset uses is not on this machine:");
    EXPECT_EQ(missing_files_line(2), "2 files this preset uses are not on this machine:");

    start();
    app->panels().missing_files = {"/a/logo.png", "/b/intro.mp4"};
    list_frames();
    EXPECT_NE(h.find("2 files this preset uses are not on this machine:"), nullptr);
    EXPECT_NE(h.find("/a/logo.png"), nullptr);
    EXPECT_NE(h.find("/b/intro.mp4"), nullptr);
    EXPECT_NE(h.find("Everything else loaded. Re-point these on the source or layer that uses them."),
              nullptr);
    // The harness is clicked directly: the fixture's own `click` would follow up with a frame of
    // the presets card.
    ASSERT_TRUE(h.click("Dismiss"));
    EXPECT_TRUE(app->panels().missing_files.empty());
}

} // namespace presets_panel_tests
} // namespace zevo::presets_ui
