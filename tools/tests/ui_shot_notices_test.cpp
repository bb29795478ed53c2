// zevo-ui-shot on the notices surface: a settings file whose active scene
// is split into three boxes with a source in one shows the partial-boxes
// notice with its button, as a banner that is not for over the preview.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>

namespace zevo {
namespace ui_shot_notices_tests {

using ui_shot_testing::Outcome;
using ui_shot_testing::UiShot;

// Three boxes side by side, the first showing the one source.
constexpr const char* split_screen = R"({"slots": [
    {"source_id": 1, "rect": {"x": 0.0, "y": 0.0, "w": 0.33, "h": 1.0}},
    {"source_id": null, "rect": {"x": 0.33, "y": 0.0, "w": 0.33, "h": 1.0}},
    {"source_id": null, "rect": {"x": 0.66, "y": 0.0, "w": 0.34, "h": 1.0}}]})";
constexpr const char* one_source = R"({"sources": [
    {"id": 1, "name": "Green", "source": {"type": "Colour", "r": 40, "g": 200, "b": 80}}], "next_id": 2})";

TEST_F(UiShot, NoticesShowThePartialBoxesNoticeOfASplitScene) {
    // The program's own settings first, then its one scene split.
    ASSERT_EQ(shot({"--script", script("frames 1\n"), "panel:notices"}).exit, 0);
    const std::filesystem::path config = dir.file("appdata") / "Zevox2" / "config.json";
    auto settings = json::value_from_str(read_file(config));
    ASSERT_TRUE(settings);
    auto profiles = (*settings)["profiles"];
    ASSERT_TRUE(profiles.as_array() && !profiles.as_array()->empty());
    json::JsonValue scene = (*profiles.as_array())[0];
    scene.set("dual", *json::value_from_str(split_screen));
    (*profiles.as_array())[0] = scene;
    settings->set("profiles", profiles);
    settings->set("active_profile", 0);
    settings->set("sources", *json::value_from_str(one_source));
    std::ofstream(dir.file("s.json")) << *json::to_pretty(*settings);
    std::filesystem::remove_all(dir.file("appdata"));

    const Outcome out = shot(
        {"--settings", "s.json", "--script", script("frames 2\n"), "--tree", "tree.json", "panel:notices"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue t = tree();
    EXPECT_EQ(
        nodes(t, "main", "2 of the 3 boxes in this scene are empty, so the backdrop shows through them.")
            .size(),
        1u);
    const auto button = nodes(t, "main", "Fill them");
    bool is_button = false;
    for (const json::JsonValue& n : button)
        is_button = is_button || n["role"] == json::JsonValue("button");
    EXPECT_TRUE(is_button) << "the fix button";
    EXPECT_FALSE(nodes(t, "main", "Not over the preview").empty()) << "the line beside the banner";
    EXPECT_FALSE(nodes(t, "main", "Dismiss").empty());
}

} // namespace ui_shot_notices_tests
} // namespace zevo
