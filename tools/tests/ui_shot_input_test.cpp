// zevo-ui-shot on the real program, typing and clicking as a user does: a
// scene name typed between clicks into its field is saved whole, with no
// key reaching the window's shortcuts, and a click on the title bar, the
// strip or the rail under the settings does nothing; the strip's and the
// title bar's menu rows take their clicks over the canvas's notice and
// toolbar.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::ui_shot_testing {
namespace ui_shot_input_tests {

constexpr const char* two_scenes = R"({"version": 3, "device_name": "Zevo Camera", "source_camera_index": 0,
    "check_updates": false, "web_annotation_control": false, "ui": {"tour_done": true, "mode": "expert"},
    "profiles": [{"name": "Talk"}, {"name": "Break"}], "active_profile": 0})";

class UiShotInput : public UiShot {
protected:
    json::JsonValue saved_config() {
        const auto file = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
        EXPECT_TRUE(file);
        return file ? *file : json::JsonValue();
    }
    // The "checked" of the node of that label and role in the main window.
    static std::optional<bool> checked(const json::JsonValue& t, std::string_view label,
                                       std::string_view role) {
        for (const json::JsonValue& n : nodes(t, "main", label))
            if (n["role"] == json::JsonValue(role))
                if (const std::optional<bool> b = n["checked"].as_bool())
                    return b;
        return std::nullopt;
    }
};

TEST_F(UiShotInput, ANameTypedBetweenClicksIsWholeAndNothingBehindTheSettingsActs) {
    std::ofstream(dir.file("s.json")) << two_scenes;
    // A click on the Scene page's name field, found by its label; the
    // short name ends left of the field's middle, so each click puts the
    // cursor at its end. The clicks are apart in time, so that no two make
    // a double click.
    const std::string field = "click Scene name\n";
    const std::string pause = "wait 0.5\n";
    const std::string steps =
        "wait 1\nkey Ctrl+Comma\nframes 3\n" + field + "key End\ntype X\n" + pause + field + "type Y\n" +
        pause + field + "type bf\nkey Enter\nframes 3\n" +
        // Under the settings: the mode switch, a scene card, Blank.
        "click Starter\nframes 2\nclick Break, shortcut 2\nframes 2\nclick Blank\nframes 3\n";
    const Outcome out = shot({"--settings", "s.json", "--size", "1600x1000", "--script", script(steps),
                              "--tree", "t.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue config = saved_config();
    EXPECT_EQ(config["profiles"][0]["name"], json::JsonValue("TalkXYbf"));
    EXPECT_NE(config["flip_output"], json::JsonValue(true)) << "no F reached the window";
    EXPECT_EQ(config["ui"]["mode"], json::JsonValue("expert"));
    EXPECT_EQ(config["active_profile"], json::JsonValue(0));
    const json::JsonValue t = tree("t.json");
    EXPECT_EQ(checked(t, "Blank", "check-box"), std::optional<bool>(false))
        << "neither B nor the click blanked";
    EXPECT_FALSE(nodes(t, "main", "Scene name").empty()) << "the settings stay open";
}

TEST_F(UiShotInput, MenuRowsTakeTheirClicksOverTheNoticeAndTheToolbar) {
    std::ofstream(dir.file("s.json")) << two_scenes;
    // The pointer crosses the canvas first, so that its toolbar shows.
    const std::string canvas = "move 800 300\nframes 2\n";
    const std::string steps = "wait 1\n" + canvas +
                              "right-click Break, shortcut 2\nframes 2\nclick Duplicate scene\n" +
                              "frames 3\n" + canvas + "click Help · F1\nframes 2\n" +
                              "click Report a problem, Send us a note and the diagnostics\nframes 3\n";
    const Outcome out = shot({"--settings", "s.json", "--size", "1600x1000", "--script", script(steps),
                              "--tree", "t.json", "app"});
    ASSERT_EQ(out.exit, 0) << out.output;
    EXPECT_EQ(saved_config()["profiles"].as_array()->size(), 3u);
    EXPECT_FALSE(nodes(tree("t.json"), "main", "Report a problem").empty()) << "the report window";
}

} // namespace ui_shot_input_tests
} // namespace zevo::ui_shot_testing
