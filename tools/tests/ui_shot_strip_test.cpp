// zevo-ui-shot on the strip surface.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <string>

namespace zevo {
namespace ui_shot_strip_tests {

using namespace ui_shot_testing;

TEST_F(UiShot, ATransitionPickedFromTheSceneMenuIsAskedForAndClosesTheMenu) {
    const Outcome out =
        shot({"--script", script("right-click Scene 3, shortcut 3\nclick Transition\nclick Wipe\n"), "--tree",
              "tree.json", "panel:strip-items"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    EXPECT_FALSE(nodes(t, "main", "transition 2 Wipe").empty()) << read_file(dir.file("tree.json"));
    for (const char* row : {"Scene settings…", "Transition", "Colour", "Delete scene…", "Wipe", "Cross fade"})
        EXPECT_TRUE(nodes(t, "main", row).empty()) << row << " is still shown";
}

TEST_F(UiShot, TheGalleryButtonsShowPillsLiveWithTheCurrentSceneOnAir) {
    const Outcome out = shot({"--theme", "light", "--script", script("click Pills\nclick Go live\n"),
                              "--tree", "tree.json", "panel:strip-items"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    const auto current = nodes(t, "main", "Scene 1, on air, shortcut 1");
    ASSERT_EQ(current.size(), 1u) << read_file(dir.file("tree.json"));
    EXPECT_EQ(current.front()["selected"], json::JsonValue(true));
    EXPECT_EQ(current.front()["rect"]["h"].as_f64(), 36.0) << "a pill";
    EXPECT_FALSE(nodes(t, "main", "Scene 11").empty());
    EXPECT_FALSE(nodes(t, "main", "New scene").empty());
}

} // namespace ui_shot_strip_tests
} // namespace zevo
