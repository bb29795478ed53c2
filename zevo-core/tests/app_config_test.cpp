// The settings document: the values of a new document, the scene-on-air
// accessors, the drawing-room code, and save and backup through the real
// settings folder.
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/file.hpp"
#include "zevo-core/config/sketchpad.hpp"
#include "zevo-core/settings_folder.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

namespace zevo {
namespace {

namespace fs = std::filesystem;

TEST(AppConfig, NewDocument) {
    const AppConfig c;
    EXPECT_EQ(c.version, 3u);
    EXPECT_EQ(c.device_name, "Zevo.Studio");
    ASSERT_EQ(c.profiles.size(), 1u);
    // The constructor, Profile::make and default_profiles must agree on the starting scene, so a
    // change to one of them has to reach the other two.
    EXPECT_EQ(c.profiles[0], Profile::make("Default"));
    EXPECT_EQ(config::default_profiles(), c.profiles);
    EXPECT_EQ(c.active_profile, 0u);
    EXPECT_EQ(c.remote_port, 9000);
    EXPECT_TRUE(c.sources.sources.empty());
    EXPECT_EQ(c.sources.next_id, 0u);
    EXPECT_TRUE(c.lower_thirds.cards.empty());
    EXPECT_EQ(c.lower_thirds.next_id, 0u);
    EXPECT_EQ(c.scene_sets, SceneSets{});
    EXPECT_TRUE(c.scene_sets.active.empty() && c.scene_sets.parked.empty() && c.scene_sets.order.empty());
    EXPECT_EQ(c.sketchpad_base_url, config::default_sketchpad_base_url());
    EXPECT_EQ(c.server_url, config::default_server_url());
    EXPECT_TRUE(c.check_updates && c.stable_background_removal && c.switcher_show_keys &&
                c.web_annotation_control);
    EXPECT_EQ(c.web_view_cache, 3u);
    // The comparison is exact. It holds because both sides are the float nearest to 0.6; a value
    // reached by arithmetic could land one step beside it.
    EXPECT_EQ(c.background_threshold, 0.6f);
    EXPECT_EQ(c.background_edge_trim, 2u);
    EXPECT_TRUE(c.recording.microphone && c.recording.desktop && !c.recording.separate_tracks);
    EXPECT_TRUE(c.sketchpad_room.empty() && c.annotate_token.empty() && c.language.empty());

    ASSERT_EQ(c.streaming.destinations.size(), 3u);
    EXPECT_EQ(c.streaming.destinations[0].kind, StreamKind::Youtube);
    EXPECT_EQ(c.streaming.destinations[1].kind, StreamKind::Linkedin);
    EXPECT_EQ(c.streaming.destinations[2].kind, StreamKind::Custom);
    EXPECT_TRUE(c.streaming.destinations[0].enabled);
    EXPECT_FALSE(c.streaming.destinations[1].enabled || c.streaming.destinations[2].enabled);
    EXPECT_FALSE(c.streaming.destinations[0].url.empty());

    const Hotkeys& h = c.hotkeys;
    EXPECT_EQ(h.freeze.label(), "Ctrl+Alt+F");
    EXPECT_EQ(h.blank.label(), "Ctrl+Alt+B");
    EXPECT_EQ(h.mute.label(), "Ctrl+Alt+M");
    EXPECT_EQ(h.countdown.label(), "Ctrl+Alt+C");
    EXPECT_EQ(h.lower_third.label(), "Ctrl+Alt+L");
    EXPECT_TRUE(h.positional_profiles);
}

TEST(AppConfig, SceneOnAirWithNoScenes) {
    AppConfig c;
    c.profiles.clear();
    c.active_profile = 4;
    const AppConfig& reader = c;
    // The lookup goes through a const reference and changes nothing. With no scene to point at, it
    // hands back a default scene kept outside the document, so the list stays empty and the stale
    // index stays 4.
    const Profile& shared = reader.active_profile_ref();
    EXPECT_EQ(shared, Profile::make("Default"));
    EXPECT_TRUE(c.profiles.empty());
    EXPECT_EQ(c.active_profile, 4u);
    // The same shared scene every time.
    EXPECT_EQ(&reader.active_profile_ref(), &shared);

    // The changing accessor has to return a scene the document owns, so it adds the default one
    // and brings the index from 4 back to 0. The reference points into the vector, so growing the
    // list afterwards may leave it dangling.
    Profile& added = c.active_profile_mut();
    ASSERT_EQ(c.profiles.size(), 1u);
    EXPECT_EQ(&added, &c.profiles[0]);
    EXPECT_EQ(added, Profile::make("Default"));
    EXPECT_EQ(c.active_profile, 0u);
}

TEST(AppConfig, SceneOnAirIsClampedToTheLast) {
    AppConfig c;
    c.profiles = {Profile::make("a"), Profile::make("b"), Profile::make("c")};
    // Index 7 with three scenes: both accessors give the last scene, c. The reading one leaves the
    // 7 as stored, while the changing one writes the clamped 2 back. An index within range, such
    // as the 1 further down, is left as it is.
    c.active_profile = 7;
    EXPECT_EQ(std::as_const(c).active_profile_ref().name, "c");
    EXPECT_EQ(c.active_profile, 7u);
    EXPECT_EQ(c.active_profile_mut().name, "c");
    EXPECT_EQ(c.active_profile, 2u);
    c.active_profile = 1;
    EXPECT_EQ(std::as_const(c).active_profile_ref().name, "b");
    EXPECT_EQ(c.active_profile_mut().name, "b");
    EXPECT_EQ(c.active_profile, 1u);
}

TEST(AppConfig, ConcurrentFirstReadersShareOneDefaultScene) {
    const AppConfig empty = [] {
        AppConfig c;
        c.profiles.clear();
        return c;
    }();
    // The slots exist before the threads start and each thread writes only its own, so no lock is
    // needed and no growth can move them.
    std::vector<const Profile*> seen(8);
    {
        // A jthread joins in its destructor, so the end of this block waits for all eight readers
        // before the slots are compared.
        std::vector<std::jthread> readers;
        // The index is captured by value, since the loop goes on changing it while the threads
        // run.
        for (std::size_t i = 0; i < seen.size(); ++i)
            readers.emplace_back([&, i] { seen[i] = &empty.active_profile_ref(); });
    }
    for (const Profile* p : seen) {
        EXPECT_EQ(p, seen[0]);
        EXPECT_EQ(p->name, "Default");
    }
}

TEST(AppConfig, SketchpadRoomIsMadeOnceAndKept) {
    AppConfig c;
    const std::string code = c.ensure_sketchpad_room();
    EXPECT_EQ(code, c.sketchpad_room);
    // A newly made code is already in normal form, so normalising it must give back the same text.
    EXPECT_EQ(source::normalize_room_code(code), code);
    EXPECT_EQ(c.ensure_sketchpad_room(), code);
    // A code that is already set is returned as it stands, not replaced by a new one.
    c.sketchpad_room = "MYROOM";
    EXPECT_EQ(c.ensure_sketchpad_room(), "MYROOM");
}

class AppConfigFile : public ::testing::Test {
protected:
    // APPDATA names a temporary folder made anew for each test, so saves and backups land there
    // and not among the user's own settings. Members are destroyed in reverse order, so env_ goes
    // before the folder it names.
    AppConfigFile() { env_.set("APPDATA", appdata_.path().string()); }
    testing::TempDir appdata_;
    testing::ScopedEnv env_;
};

TEST_F(AppConfigFile, SaveReadsBackEqual) {
    AppConfig c;
    c.device_name = "Studio cam";
    c.active_profile = 1;
    c.profiles.push_back(Profile::make("Second"));
    c.profiles[1].layers.push_back(Layer::make_of_kind(NewLayerKind::Clock, 1));
    c.annotate_token = "abcdefghijklmnopqrstuvwxyz";
    c.ui.inspector_pos = std::pair{12.5f, 40.0f};
    ASSERT_TRUE(c.save());

    const fs::path file = appdata_.path() / "Zevox2" / "config.json";
    ASSERT_EQ(config::config_path(), file);
    const std::string text = testing::read_file(file);
    EXPECT_EQ(text, c.serialize());
    EXPECT_NE(text.back(), '\n');
    auto back = AppConfig::from_json_str(text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, c);
    // A save must not leave a temporary file behind, so no name in the folder may contain
    // config.json.tmp, whatever comes before or after it.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("config.json.tmp"), std::string::npos);
}

TEST_F(AppConfigFile, BackupWritesTheSameText) {
    AppConfig c;
    c.language = "de";
    auto path = config::backup_config(c);
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(path->parent_path(), config::backups_dir());
    EXPECT_EQ(testing::read_file(*path), c.serialize());
    EXPECT_EQ(config::list_backups(), std::vector<fs::path>{*path});
}

TEST_F(AppConfigFile, FailedSaveReportsTheErrorAndKeepsTheOldFile) {
    AppConfig c;
    ASSERT_TRUE(c.save());
    const std::string before = testing::read_file(config::config_path());
    // The settings folder becomes unreachable: its parent is a regular file.
    env_.set("APPDATA", (appdata_.path() / "Zevox2" / "config.json").string());
    // The changed name makes the new text differ from the old, so a write that still reached the
    // old file would show. That file is read back by its original path, because APPDATA now leads
    // elsewhere.
    c.device_name = "changed";
    EXPECT_FALSE(c.save());
    EXPECT_EQ(testing::read_file(appdata_.path() / "Zevox2" / "config.json"), before);
}

} // namespace
} // namespace zevo
