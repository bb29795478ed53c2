// The Backups card: restoring a snapshot's scenes under names of their own,
// the snapshots it lists, and its buttons on an application object: import
// and export through the file dialog, the settings folder, loading a
// snapshot (in one save), and a save that fails after scenes were added.
#include "zevo-app/settings/backups_card.hpp"

#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/settings/tests/save_counter.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/scene_files.hpp"
#include "zevo-core/settings_folder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zevo::settings_pages {
namespace backups_card_tests {

using ui::TreeNode;
using ui::WidgetRole;
using zevo::testing::read_file;
using zevo::testing::TempDir;

constexpr std::string_view no_scenes = "That snapshot held no readable scenes.";

std::vector<std::string> names(const AppConfig& config) {
    std::vector<std::string> out;
    for (const Profile& p : config.profiles)
        out.push_back(p.name);
    return out;
}

AppConfig with_scenes(std::vector<std::string> scene_names) {
    AppConfig config;
    config.profiles.clear();
    for (std::string& name : scene_names)
        config.profiles.push_back(Profile::make(std::move(name)));
    return config;
}

void write(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RestoreSnapshotScenes, AppendsUnderTheStripsNamesAgainAndAgain) {
    TempDir dir;
    const std::filesystem::path snapshot = dir.file("config-1700000000.json");
    write(snapshot, with_scenes({"Intro", "Talk"}).serialize());
    AppConfig config = with_scenes({"Intro", "Outro"});

    ASSERT_EQ(restore_snapshot_scenes(config, snapshot), 2u);
    EXPECT_EQ(names(config), (std::vector<std::string>{"Intro", "Outro", "Intro 2", "Talk"}));
    ASSERT_EQ(restore_snapshot_scenes(config, snapshot), 2u);
    EXPECT_EQ(names(config),
              (std::vector<std::string>{"Intro", "Outro", "Intro 2", "Talk", "Intro 3", "Talk 2"}));
}

TEST(RestoreSnapshotScenes, TwoScenesOfOneSnapshotAreNamedApartToo) {
    TempDir dir;
    write(dir.file("s.json"), with_scenes({"Talk", "Talk"}).serialize());
    AppConfig config = with_scenes({});
    ASSERT_EQ(restore_snapshot_scenes(config, dir.file("s.json")), 2u);
    EXPECT_EQ(names(config), (std::vector<std::string>{"Talk", "Talk 2"}));
}

TEST(RestoreSnapshotScenes, AWholeSettingsDocumentGivesOnlyItsScenes) {
    TempDir dir;
    AppConfig other = with_scenes({"Keynote"});
    other.remote_port = 9123;
    other.device_name = "Another camera";
    other.language = "de";
    other.sources.add(Source{}, "Their source");
    write(dir.file("s.json"), other.serialize());

    AppConfig config = with_scenes({"Intro"});
    const AppConfig before = config;
    ASSERT_EQ(restore_snapshot_scenes(config, dir.file("s.json")), 1u);
    EXPECT_EQ(names(config), (std::vector<std::string>{"Intro", "Keynote"}));
    AppConfig rest = config;
    rest.profiles = before.profiles;
    EXPECT_EQ(rest.serialize(), before.serialize()) << "nothing but the scenes came along";
}

TEST(RestoreSnapshotScenes, WithoutReadableScenesNothingChanges) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("a-folder.json"));
    const struct {
        std::string_view name;
        std::optional<std::string> text; // none: no file of that name
    } cases[] = {
        {"an empty array", R"({"profiles": []})"},
        {"no profiles member", R"({"version": 3, "device_name": ""})"},
        {"profiles that are no array", R"({"profiles": {"name": "Intro"}})"},
        {"a scene that cannot be read", R"({"profiles": [{"name": 5}]})"},
        {"a bare array of scenes", R"([{"name": "Intro"}])"},
        {"no JSON", "profiles: [Intro]"},
        {"a file cut short", R"({"profiles": [{"name": "In)"},
        {"a missing file", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = dir.file(std::string(c.name) + ".json");
        if (c.text)
            write(path, *c.text);
        AppConfig config = with_scenes({"Intro"});
        const std::string before = config.serialize();
        const Result<std::size_t> restored = restore_snapshot_scenes(config, path);
        ASSERT_FALSE(restored) << c.name;
        EXPECT_EQ(restored.error(), no_scenes) << c.name;
        EXPECT_EQ(config.serialize(), before) << c.name;
    }
    AppConfig config = with_scenes({"Intro"});
    EXPECT_FALSE(restore_snapshot_scenes(config, dir.file("a-folder.json"))) << "a folder is no file to read";
}

TEST(SnapshotLabel, IsTheBareFileName) {
    EXPECT_EQ(snapshot_label("/home/u/.config/Zevox2/backups/config-1700000000.json"),
              "config-1700000000.json");
    EXPECT_EQ(snapshot_label(std::filesystem::path("/b/config-\xff.json")), "config-\xef\xbf\xbd.json");
    EXPECT_EQ(snapshot_label({}), "");
}

class BackupsCard : public zevo::testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        config.profiles = {Profile::make("Intro"), Profile::make("Talk"), Profile::make("Outro")};
        parts = fake_parts();
        parts.file_dialog = [this](const platform::FileDialogRequest& request) -> platform::FileDialogAnswer {
            requests.push_back(request);
            return answer;
        };
        parts.open_with_shell = [this](std::string_view target) -> Result<void> {
            opened.emplace_back(target);
            return {};
        };
        parts.hotkey_bindings = [this](std::vector<HotkeyBinding> list) {
            bindings.push_back(std::move(list));
        };
    }
    void TearDown() override {
        if (app)
            app->on_exit();
    }

    // The App, its start's snapshot removed: the tests lay out their own.
    void start() {
        app = make_app(std::move(parts));
        std::filesystem::remove_all(config::backups_dir());
        show();
    }
    // Two frames, so that sizes are measured with baked glyphs.
    void show() {
        frame();
        frame();
    }
    void frame() {
        h.frame([this](ui::Ui& ui) {
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, true);
            ui2_widgets::card(ui, [this](ui::Ui& body) { backups_card(body, *app); });
        });
    }
    // Whether a painted text holds `text` (a row's label and hint are one
    // text).
    bool painted(std::string_view text) const {
        return std::ranges::any_of(h.paint().calls(), [&](const ui::PaintCall& c) {
            return c.kind == ui::PaintKind::Text && c.text.find(text) != std::string::npos;
        });
    }

    std::filesystem::path snapshot(std::string_view name, const AppConfig& content) {
        std::filesystem::create_directories(config::backups_dir());
        const std::filesystem::path path = config::backups_dir() / name;
        write(path, content.serialize());
        return path;
    }
    std::vector<const TreeNode*> load_buttons() const {
        std::vector<const TreeNode*> out;
        for (const TreeNode& n : h.tree())
            if (n.info && n.info->role == WidgetRole::Button && n.info->label == "Load scenes")
                out.push_back(&n);
        return out;
    }
    // The "Load scenes" button of snapshot row `row`, by its id.
    bool click_load(std::size_t row) {
        const std::string salt = "snapshot-" + std::to_string(row);
        const ui::Id id = ui::Id::root(salt).with("snapshot-load-" + std::to_string(row));
        for (const TreeNode& n : h.tree())
            if (n.id == id && n.info) {
                h.click_at(n.rect.center());
                return true;
            }
        return false;
    }
    // Scenes in a file of the kind Export writes.
    std::filesystem::path scenes_file(std::vector<std::string> scene_names) {
        AppConfig content = with_scenes(std::move(scene_names));
        Hotkey key;
        key.ctrl = key.shift = true;
        key.vk = 'K';
        content.profiles.back().hotkey = key;
        const std::filesystem::path path = dir.file("scenes.json");
        EXPECT_TRUE(config::export_scenes(content, path));
        return path;
    }
    // Makes every save fail: a folder where config.json goes.
    void break_saving() {
        const std::filesystem::path file = config::config_path();
        std::filesystem::remove(file);
        std::filesystem::create_directories(file / "x");
    }

    AppParts parts;
    platform::FileDialogAnswer answer = std::optional<std::string>{};
    std::vector<platform::FileDialogRequest> requests;
    std::vector<std::string> opened;
    std::vector<std::vector<HotkeyBinding>> bindings;
    ui::testing::Harness h{{900, 900}};
    std::unique_ptr<App> app;
};

TEST_F(BackupsCard, TheSnapshotsHintSaysWhetherThereAreAny) {
    start();
    EXPECT_TRUE(painted("Taken each time the app starts. None yet."));
    EXPECT_TRUE(load_buttons().empty());

    snapshot("config-1700000000.json", config);
    show();
    EXPECT_TRUE(painted("Taken each time the app starts. Loading one adds its scenes to yours."));
    EXPECT_TRUE(painted("config-1700000000.json"));
    EXPECT_EQ(load_buttons().size(), 1u);
}

TEST_F(BackupsCard, ListsTheTenNewestSnapshotsByTheirFileNames) {
    start();
    for (int i = 0; i < 12; ++i)
        snapshot("config-17000000" + std::to_string(10 + i) + ".json", config);
    show();
    EXPECT_EQ(load_buttons().size(), 10u);
    EXPECT_TRUE(painted("config-1700000021.json")) << "the newest first";
    EXPECT_TRUE(painted("config-1700000012.json"));
    EXPECT_FALSE(painted("config-1700000011.json"));
    EXPECT_FALSE(painted("config-1700000010.json"));
    const std::vector<const TreeNode*> buttons = load_buttons();
    EXPECT_LT(buttons[0]->rect.min.y, buttons[1]->rect.min.y) << "rows run down in list order";
}

TEST_F(BackupsCard, ImportAddsTheFilesScenesSavesAndRegistersTheirKeys) {
    start();
    answer = std::optional(scenes_file({"Intro", "Guest"}).string());
    ASSERT_TRUE(h.click("Import…"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, platform::FileDialogRequest::Mode::Open);
    EXPECT_EQ(requests[0].filter.name, "Scenes");
    EXPECT_EQ(requests[0].filter.extensions, (std::vector<std::string>{"json"}));

    EXPECT_EQ(app->status(), "Imported 2 scene(s).");
    EXPECT_EQ(names(on_disk()), (std::vector<std::string>{"Intro", "Talk", "Outro", "Intro (2)", "Guest"}));
    ASSERT_FALSE(bindings.empty());
    bool guest_key = false;
    for (const HotkeyBinding& b : bindings.back())
        guest_key = guest_key || b.id == 204;
    EXPECT_TRUE(guest_key) << "the imported scene's own key is registered";
}

TEST_F(BackupsCard, ImportCancelledOrFailed) {
    start();
    app->set_status("Before.");
    ASSERT_TRUE(h.click("Import…"));
    EXPECT_EQ(app->status(), "Before.") << "a cancelled dialog changes nothing";

    write(dir.file("not-scenes.json"), "[1, 2");
    answer = std::optional(dir.file("not-scenes.json").string());
    ASSERT_TRUE(h.click("Import…"));
    EXPECT_TRUE(app->status().starts_with("Import failed: not a scene file: ")) << app->status();
    EXPECT_EQ(app->config().profiles.size(), 3u);

    answer = std::unexpected(std::string("no chooser"));
    ASSERT_TRUE(h.click("Import…"));
    EXPECT_EQ(app->status(), "Could not open the file dialog: no chooser");
}

TEST_F(BackupsCard, ExportWritesEveryScenePrettyAndSavesNothing) {
    start();
    app->config_mut().profiles[0].name = "Renamed in memory";
    const std::string settings_before = read_file(config::config_path());
    const std::filesystem::path target = dir.file("out.json");
    answer = std::optional(target.string());
    ASSERT_TRUE(h.click("Export…"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mode, platform::FileDialogRequest::Mode::Save);
    EXPECT_EQ(requests[0].suggested, "zevo-scenes.json");
    EXPECT_EQ(requests[0].filter.name, "Scenes");

    EXPECT_EQ(app->status(), "Exported 3 scenes.");
    AppConfig read_back;
    read_back.profiles.clear();
    ASSERT_TRUE(config::import_scenes_file(read_back, target));
    EXPECT_EQ(names(read_back), (std::vector<std::string>{"Renamed in memory", "Talk", "Outro"}));
    EXPECT_EQ(read_file(config::config_path()), settings_before);

    answer = std::optional(dir.file("no-folder/out.json").string());
    ASSERT_TRUE(h.click("Export…"));
    EXPECT_TRUE(app->status().starts_with("Export failed: ")) << app->status();
}

TEST_F(BackupsCard, OpenShowsTheSettingsFolder) {
    start();
    ASSERT_TRUE(h.click("Open"));
    EXPECT_EQ(opened, (std::vector<std::string>{config::config_dir().string()}));
}

TEST_F(BackupsCard, LoadScenesAddsTheSnapshotsScenesAndSaves) {
    start();
    snapshot("config-1700000001.json", with_scenes({"Intro", "Panel"}));
    snapshot("config-1700000000.json", with_scenes({"Old"}));
    show();
    zevo::testing::SaveCounter saves(config::config_dir());
    ASSERT_TRUE(saves.works());
    const std::size_t lists_before = bindings.size();
    ASSERT_TRUE(click_load(0));
    EXPECT_EQ(app->status(), "Restored 2 scene(s).");
    const std::vector<std::string> expected{"Intro", "Talk", "Outro", "Intro 2", "Panel"};
    EXPECT_EQ(names(app->config()), expected);
    EXPECT_EQ(names(on_disk()), expected);
    EXPECT_EQ(saves.take(), 1) << "both scenes in one save";
    EXPECT_EQ(bindings.size(), lists_before + 1) << "the keys registered once more";
}

TEST_F(BackupsCard, AnUnreadableSnapshotSaysSoAndChangesNothing) {
    start();
    std::filesystem::create_directories(config::backups_dir());
    write(config::backups_dir() / "config-1700000000.json", R"({"profiles": []})");
    show();
    const std::string settings_before = read_file(config::config_path());
    ASSERT_TRUE(click_load(0));
    EXPECT_EQ(app->status(), no_scenes);
    EXPECT_EQ(app->config().profiles.size(), 3u);
    EXPECT_EQ(read_file(config::config_path()), settings_before);
}

TEST_F(BackupsCard, AFailedSaveAfterAddingScenesKeepsItsError) {
    start();
    snapshot("config-1700000000.json", with_scenes({"Panel"}));
    show();
    break_saving();
    ASSERT_TRUE(click_load(0));
    EXPECT_TRUE(app->status().starts_with("Could not save settings: ")) << app->status();
    EXPECT_EQ(app->config().profiles.size(), 4u) << "the scenes stay in memory";

    answer = std::optional(scenes_file({"Guest"}).string());
    ASSERT_TRUE(h.click("Import…"));
    EXPECT_TRUE(app->status().starts_with("Could not save settings: ")) << app->status();
    EXPECT_EQ(app->config().profiles.size(), 5u);
}

} // namespace backups_card_tests
} // namespace zevo::settings_pages
