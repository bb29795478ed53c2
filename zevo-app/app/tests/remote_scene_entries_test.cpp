// The remote state document's scene list, built from a part of the scene
// list with the keys that switch to each scene.
#include "zevo-app/app/app.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo {
namespace remote_scene_entries_tests {

// The default list is cleared first, so that index i holds exactly "Scene i + 1" whatever a new
// config starts with.
AppConfig with_scenes(std::size_t count) {
    AppConfig config;
    config.profiles.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Profile p;
        p.name = "Scene " + std::to_string(i + 1);
        config.profiles.push_back(std::move(p));
    }
    return config;
}

TEST(RemoteSceneEntries, NamesKeysAndTheOneActiveScene) {
    AppConfig config = with_scenes(11);
    // Expected below as Ctrl+Shift+K. As positional keys end at the ninth scene, the eleventh can
    // only get its key from here.
    config.profiles[10].hotkey = Hotkey{true, false, true, 'K'};
    const std::span<const Profile> all = config.profiles;

    // Scenes 8 to 11: the ninth has its positional key, the tenth none, the
    // eleventh its own chord.
    const std::vector<RemoteSceneEntry> entries = App::remote_scene_entries(config, all.subspan(8), 8, 9);
    const std::vector<RemoteSceneEntry> expected = {
        {"Scene 9", "Ctrl+Alt+9", false},
        {"Scene 10", std::nullopt, true},
        {"Scene 11", "Ctrl+Shift+K", false},
    };
    // Stops the test on a length mismatch, before the loop indexes both lists.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].key, expected[i].key) << expected[i].name;
        EXPECT_EQ(entries[i].active, expected[i].active) << expected[i].name;
    }

    // Scenes 1 and 2 would have positional keys, so an empty key here comes from this switch
    // alone.
    config.hotkeys.positional_profiles = false;
    const std::vector<RemoteSceneEntry> first = App::remote_scene_entries(config, all.first(2), 0, 0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].key, std::nullopt) << "no positional keys";
    EXPECT_TRUE(first[0].active);
    EXPECT_FALSE(first[1].active);
}

TEST(RemoteSceneEntries, AnActiveIndexOutsideTheSliceMarksNone) {
    const AppConfig config = with_scenes(3);
    const std::span<const Profile> all = config.profiles;
    // The slice holds indexes 1 and 2: 0 lies before it, 3 is the first past the whole list and 99
    // far beyond. The active index counts in the whole list, so 0 must not mark the slice's first
    // scene.
    for (const std::uint64_t active : {0u, 3u, 99u})
        for (const RemoteSceneEntry& e : App::remote_scene_entries(config, all.subspan(1), 1, active))
            EXPECT_FALSE(e.active) << active << " " << e.name;
    EXPECT_TRUE(App::remote_scene_entries(config, {}, 0, 0).empty());
}

} // namespace remote_scene_entries_tests
} // namespace zevo
