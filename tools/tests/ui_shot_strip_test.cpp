// zevo-ui-shot on the strip surface and the New scene window it opens.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zevo {
namespace ui_shot_strip_tests {

using namespace ui_shot_testing;

// Three clicks go down through the menu: the scene's own menu, its "Transition" entry, then "Wipe"
// in the list that opens. The surface shows the request as a label, which is what the test looks
// for.
TEST_F(UiShot, ATransitionPickedFromTheSceneMenuIsAskedForAndClosesTheMenu) {
    const Outcome out =
        shot({"--script", script("right-click Scene 3, shortcut 3\nclick Transition\nclick Wipe\n"), "--tree",
              "tree.json", "panel:strip-items"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    EXPECT_FALSE(nodes(t, "main", "transition 2 Wipe").empty()) << read_file(dir.file("tree.json"));
    // Rows of both the scene menu and the transition list must be gone. The search for "Wipe" has
    // to come back empty even though the label "transition 2 Wipe" was found above.
    for (const char* row : {"Scene settings…", "Transition", "Colour", "Delete scene…", "Wipe", "Cross fade"})
        EXPECT_TRUE(nodes(t, "main", row).empty()) << row << " is still shown";
}

// "Pills" changes the look and "Go live" the state, and a single tree taken after both clicks has
// to show the two together.
TEST_F(UiShot, TheGalleryButtonsShowPillsLiveWithTheCurrentSceneOnAir) {
    const Outcome out = shot({"--theme", "light", "--script", script("click Pills\nclick Go live\n"),
                              "--tree", "tree.json", "panel:strip-items"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    const auto current = nodes(t, "main", "Scene 1, on air, shortcut 1");
    ASSERT_EQ(current.size(), 1u) << read_file(dir.file("tree.json"));
    EXPECT_EQ(current.front()["selected"], json::JsonValue(true));
    // A node without a height gives an empty optional, which never equals 36, so it fails too.
    EXPECT_EQ(current.front()["rect"]["h"].as_f64(), 36.0) << "a pill";
    EXPECT_FALSE(nodes(t, "main", "Scene 11").empty());
    EXPECT_FALSE(nodes(t, "main", "New scene").empty());
}

// The smallest main window: the looks scroll, the buttons stay in the
// window, and Enter adds the chosen look as "Add scene" does.
TEST_F(UiShot, TheNewSceneWindowKeepsItsButtonsInASmallWindowAndEnterAddsTheLook) {
    // Two runs use the same settings: the first has no script and measures the open window, the
    // second presses Enter in it.
    std::ofstream(dir.file("expert.json")) << expert_settings;
    const Outcome open =
        shot({"--settings", "expert.json", "--size", "1010x656", "--tree", "open.json", "window:new-scene"});
    ASSERT_EQ(open.exit, 0) << open.output;
    const json::JsonValue t = tree("open.json");
    for (const std::string_view label : {"+  Add scene"}) {
        std::vector<json::JsonValue> found = nodes(t, "main", label);
        // Other nodes, such as painted text, can carry the button's label, so only those with the
        // button role are kept.
        std::erase_if(found, [](const json::JsonValue& n) { return n["role"] != json::JsonValue("button"); });
        ASSERT_EQ(found.size(), 1u) << label;
        const json::JsonValue& r = found.front()["rect"];
        // The bottom edge, y plus height, may not pass 656, the height given in --size. A missing
        // y counts as 1e9 and so fails instead of passing as 0.
        EXPECT_LE(r["y"].as_f64().value_or(1e9) + r["h"].as_f64().value_or(0), 656) << label;
    }
    const Outcome entered =
        shot({"--settings", "expert.json", "--size", "1010x656", "--script", script("key Enter\nframes 2\n"),
              "--tree", "entered.json", "window:new-scene"});
    ASSERT_EQ(entered.exit, 0) << entered.output;
    const json::JsonValue after = tree("entered.json");
    EXPECT_FALSE(has_label_starting(after, "+  Add scene")) << "the window closed";
    // The missing button alone would also fit a window closed without adding anything, so the
    // message about the made scene is needed as well.
    EXPECT_TRUE(has_label_starting(after, "Made \u201c")) << "and made the scene";
}

} // namespace ui_shot_strip_tests
} // namespace zevo
