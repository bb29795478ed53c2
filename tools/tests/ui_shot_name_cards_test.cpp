// zevo-ui-shot on the name cards surface.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>

namespace zevo {
namespace ui_shot_name_cards_tests {

using namespace ui_shot_testing;

// The settings hold one scene and no lower_thirds entry, so the single card counted below can only
// come from the click on New.
TEST_F(UiShot, NewOnTheNameCardTabMakesTheScenesCard) {
    std::ofstream(dir.file("s.json")) << R"({"version": 3, "device_name": "Cam", "source_camera_index": 0,
        "check_updates": false, "web_annotation_control": false, "profiles": [{"name": "Morning"}]})";
    const Outcome out = shot({"--settings", "s.json", "--script", script("frames 2\nclick New\nframes 2\n"),
                              "--tree", "t.json", "card:name-cards"});
    ASSERT_EQ(out.exit, 0) << out.output;
    // The new card is selected: its editor shows.
    EXPECT_FALSE(nodes(tree("t.json"), "main", "Top line:").empty());

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& cards = (*saved)["lower_thirds"]["cards"];
    // The sizes are asserted first because the lines after them index element 0.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]["name"], json::JsonValue("Name card"));
    ASSERT_EQ((*saved)["profiles"].size(), 1u);
    // The scene's link is compared with the card's own saved id, not a fixed number, so the test
    // holds whatever id the program hands out.
    EXPECT_EQ((*saved)["profiles"][0]["lower_third_id"], cards[0]["id"]);
}

} // namespace ui_shot_name_cards_tests
} // namespace zevo
