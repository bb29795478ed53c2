// zevo-ui-shot on the real program: one Escape closes only the topmost
// window (support opened from the settings, then the settings), the
// "Load from template" window drawn in both themes for review, and the
// pickers of the scene windows reached by their labels.
#include "tools/tests/ui_shot_fixture.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_pass_windows_tests {

constexpr const char* expert = R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
    "check_updates": false, "web_annotation_control": false, "ui": {"tour_done": true, "mode": "expert"},
    "profiles": [{"name": "Talk"}, {"name": "Break"}], "active_profile": 0})";

// A library holding "Cam", which the one scene shows; the tour is done.
constexpr const char* one_camera = R"({"version": 3, "device_name": "Zevo Studio", "source_camera_index": 0,
    "check_updates": false, "web_annotation_control": false, "ui": {"tour_done": true},
    "sources": {"sources": [{"id": 1, "name": "Cam", "source": {"type": "Camera"}}], "next_id": 2},
    "profiles": [{"name": "Main", "source_id": 1}], "active_profile": 0})";

bool has_id_ending(const json::JsonValue& t, std::string_view end) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* id = n["id"].as_string(); id && id->ends_with(end))
            return true;
    return false;
}

TEST_F(UiShot, EachEscapeClosesOnlyTheTopmostWindow) {
    std::ofstream(dir.file("s.json")) << expert;
    // The General page runs past the window: a drag of its scroll bar to
    // the end brings the card, then its opened body, into view.
    const std::string to_the_end = "drag 1380 260 1380 900\nframes 3\n";
    const std::string open_support =
        "wait 1\nkey Ctrl+Comma\nframes 3\nclick General, Recordings, start-up, look\n"
        "frames 3\n" +
        to_the_end + "click Guide & support\nframes 3\n" + to_the_end + "click Report a problem…\nframes 3\n";
    const Outcome one = shot({"--settings", "s.json", "--size", "1600x1000", "--script",
                              script(open_support + "key Escape\nframes 3\n"), "--tree", "one.json", "app"});
    ASSERT_EQ(one.exit, 0) << one.output;
    const json::JsonValue after_one = tree("one.json");
    EXPECT_TRUE(has_id_ending(after_one, "settings-close"));
    EXPECT_FALSE(has_id_ending(after_one, "support-close"));

    const Outcome two = shot({"--settings", "s.json", "--size", "1600x1000", "--script",
                              script(open_support + "key Escape\nframes 3\nkey Escape\nframes 3\n"), "--tree",
                              "two.json", "app"});
    ASSERT_EQ(two.exit, 0) << two.output;
    const json::JsonValue after_two = tree("two.json");
    EXPECT_FALSE(has_id_ending(after_two, "settings-close"));
    EXPECT_FALSE(has_id_ending(after_two, "support-close"));
}

TEST_F(UiShot, LoadFromTemplateIsDrawnInBothThemes) {
    std::ofstream(dir.file("s.json")) << expert;
    for (const char* theme : {"dark", "light"}) {
        const Outcome out =
            shot({"--settings", "s.json", "--theme", theme, "--tree", "t.json", "window:template"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
        const json::JsonValue t = tree("t.json");
        EXPECT_FALSE(nodes(t, "main", "Load from template").empty());
        EXPECT_TRUE(has_id_ending(t, "template-close"));
    }
}

// The scene windows' pickers in the real program, each reached by the
// label it reports: the New scene window's starting looks (the card named by
// its title and description), and the Choose what fills window that a
// double-click on the canvas opens, whose "Colour" fills the background.
TEST_F(UiShot, TheSceneWindowsPickersAreReachedByTheirLabels) {
    std::ofstream(dir.file("s.json")) << one_camera;
    const Outcome look = shot({"--settings", "s.json", "--size", "1600x1000", "--script",
                               script("frames 2\nclick New scene\nframes 3\n"
                                      "click Screen share, What you are sharing, large, with your camera in "
                                      "a tall box beside it.\nframes 2\nclick +  Add scene\nframes 3\n"),
                               "--tree", "look.json", "app"});
    ASSERT_EQ(look.exit, 0) << look.output;
    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    ASSERT_EQ((*saved)["profiles"].as_array()->size(), 2u) << "the look added its scene";
    EXPECT_EQ((*saved)["active_profile"], json::JsonValue(1));

    std::filesystem::remove_all(dir.file("appdata"));
    const std::string canvas =
        "The scene canvas. Click an element to edit it in the panel on the right; drag "
        "to move or resize; double-click to choose what it shows. The same positions "
        "are available as numbers in the panel.";
    const Outcome filled =
        shot({"--settings", "s.json", "--size", "1600x1000", "--script",
              script("frames 2\ndouble-click " + canvas + "\nframes 3\nclick Colour\nframes 3\n"), "--tree",
              "filled.json", "app"});
    ASSERT_EQ(filled.exit, 0) << filled.output;
    saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& sources = (*saved)["sources"]["sources"];
    ASSERT_EQ(sources.as_array()->size(), 2u);
    EXPECT_EQ(sources[1]["source"]["type"], json::JsonValue("Colour"));
    EXPECT_EQ((*saved)["profiles"][0]["source_id"], sources[1]["id"]) << "the background shows it";
    EXPECT_TRUE(nodes(tree("filled.json"), "main", "Choose what fills \u201cBackground\u201d").empty())
        << "the pick closed the window";
}

// Starter mode, the camera not installed: the notice's "Install it" and Go
// live open the Camera & sound page, which Starter's sidebar does not
// list, instead of Scene with the Expert-mode toast.
TEST_F(UiShot, InStarterModeTheCameraButtonsOpenCameraAndSound) {
    std::ofstream(dir.file("s.json")) << one_camera;
    for (const char* button : {"Install it", "Go live"}) {
        const Outcome out = shot({"--settings", "s.json", "--size", "1600x1000", "--script",
                                  script(std::string("frames 2\nclick ") + button + "\nframes 3\n"), "--tree",
                                  "t.json", "app"});
        ASSERT_EQ(out.exit, 0) << button << ": " << out.output;
        const json::JsonValue t = tree("t.json");
        EXPECT_TRUE(has_id_ending(t, "settings-close")) << button;
        EXPECT_TRUE(has_id_ending(t, "device-name")) << button << ": the Camera & sound page";
        EXPECT_FALSE(has_label_starting(t, "That page is in Expert mode.")) << button;
        EXPECT_TRUE(nodes(t, "main", "Camera & sound, What other apps receive").empty())
            << button << ": the sidebar keeps its Starter rows";
    }
}

} // namespace ui_shot_pass_windows_tests
} // namespace zevo::ui_shot_testing
