// zevo-ui-shot on the switcher: on a settings file with the scenes Red and
// Blue, Red on air, a click on Blue's button switches to it and saves.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace zevo {
namespace ui_shot_switcher_tests {

using ui_shot_testing::Outcome;
using ui_shot_testing::read_file;
using ui_shot_testing::UiShot;

TEST_F(UiShot, SwitcherSwitchesToTheSceneWhoseButtonIsClicked) {
    // The program's own settings first, then its scene as Red and Blue.
    ASSERT_EQ(shot({"--script", script("frames 1\n"), "window:switcher"}).exit, 0);
    const std::filesystem::path config = dir.file("appdata") / "Zevox2" / "config.json";
    auto settings = json::value_from_str(read_file(config));
    ASSERT_TRUE(settings);
    auto profiles = (*settings)["profiles"];
    ASSERT_TRUE(profiles.as_array() && !profiles.as_array()->empty());
    json::JsonValue red = (*profiles.as_array())[0];
    json::JsonValue blue = red;
    red.set("name", "Red");
    blue.set("name", "Blue");
    settings->set("profiles", json::JsonValue(json::JsonValue::Array{red, blue}));
    settings->set("active_profile", 0);
    std::ofstream(dir.file("s.json")) << *json::to_pretty(*settings);
    std::filesystem::remove_all(dir.file("appdata"));

    const Outcome out = shot({"--settings", "s.json", "--script", script("frames 2\nclick Blue\nframes 1\n"),
                              "--tree", "tree.json", "window:switcher"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const auto saved = json::value_from_str(read_file(config));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["active_profile"].as_u64(), 1u);
    const json::JsonValue t = tree();
    EXPECT_EQ(nodes(t, "main", "Blue").size(), 2u) << "the button and its painted name";
    EXPECT_FALSE(nodes(t, "main", "OFF AIR").empty());
}

} // namespace ui_shot_switcher_tests
} // namespace zevo
