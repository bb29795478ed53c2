// zevo-ui-shot on the settings window of a real App in Expert mode: Ctrl+F
// and a few words list the matching settings best first, and choosing one
// goes to its category with the hint of where to look; the halo card and
// the Blank screen card write what they change to the saved settings.
#include "tools/tests/ui_shot_fixture.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_settings_tests {

// The labels of the main window's buttons, in the tree's order.
std::vector<std::string> buttons(const json::JsonValue& t) {
    std::vector<std::string> out;
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["window"] == json::JsonValue("main") && n["role"] == json::JsonValue("button"))
            if (const auto* label = n["label"].as_string())
                out.push_back(*label);
    return out;
}

// The centre of the switch in the header of the card titled `title`, as a
// script's "X Y"; empty when the card or its switch is not in the tree.
std::string header_switch(const json::JsonValue& t, std::string_view title) {
    for (const json::JsonValue& header : *t["nodes"].as_array()) {
        if (header["window"] != json::JsonValue("main") || header["label"] != json::JsonValue(title) ||
            header["role"] != json::JsonValue("button"))
            continue;
        const json::JsonValue& r = header["rect"];
        const double top = r["y"].as_f64().value_or(0);
        const double bottom = top + r["h"].as_f64().value_or(0);
        for (const json::JsonValue& n : *t["nodes"].as_array()) {
            if (n["role"] != json::JsonValue("check-box"))
                continue;
            const double y = n["rect"]["y"].as_f64().value_or(-1) + n["rect"]["h"].as_f64().value_or(0) / 2;
            if (y > top && y < bottom)
                return centre_of(n);
        }
    }
    return {};
}

// The active scene's halo in the saved settings.
json::JsonValue saved_halo(const std::filesystem::path& file) {
    const auto saved = json::value_from_str(read_file(file));
    if (!saved)
        return {};
    return (*(*saved)["profiles"].as_array())[0]["halo"];
}

} // namespace ui_shot_settings_tests
} // namespace zevo::ui_shot_testing

using namespace zevo::ui_shot_testing;
using namespace zevo::ui_shot_testing::ui_shot_settings_tests;

TEST_F(UiShot, SettingsSearchListsTheBestMatchesAndAChosenOneGoesToItsPage) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    const std::string search = "key Ctrl+F\ntype lower third\n";
    Outcome out = shot(
        {"--settings", "expert.json", "--script", script(search), "--tree", "found.json", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const std::vector<std::string> all = buttons(tree("found.json"));
    const std::vector<std::string> results = {"Lower thirds", "How a lower third animates",
                                              "Play a lower third automatically"};
    const auto first = std::find(all.begin(), all.end(), results.front());
    ASSERT_NE(first, all.end()) << read_file(dir.file("found.json"));
    ASSERT_GE(static_cast<std::size_t>(all.end() - first), results.size());
    EXPECT_EQ(std::vector<std::string>(first, first + 3), results);

    out = shot({"--settings", "expert.json", "--script", script(search + "click Lower thirds\n"), "--tree",
                "chosen.json", "--png", "chosen.png", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const zevo::json::JsonValue t = tree("chosen.json");
    const std::vector<zevo::json::JsonValue> row = nodes(t, "main", "Name cards, People and card style");
    ASSERT_EQ(row.size(), 1u) << read_file(dir.file("chosen.json"));
    EXPECT_EQ(row.front()["selected"], zevo::json::JsonValue(true));
    EXPECT_FALSE(nodes(t, "main", "Look under \u201cYour lower thirds\u201d").empty());
    EXPECT_TRUE(nodes(t, "main", "Lower thirds").empty()) << "the query was emptied";
    EXPECT_TRUE(std::filesystem::exists(dir.file("chosen.png")));
}

TEST_F(UiShot, SettingsHaloSwitchAndResetWriteTheActiveScenesHalo) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    Outcome out = shot({"--settings", "expert.json", "--tree", "page.json", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const std::string at = header_switch(tree("page.json"), "Pointer halo");
    ASSERT_FALSE(at.empty()) << read_file(dir.file("page.json"));

    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    out = shot({"--settings", "expert.json", "--script", script("drag " + at + " " + at + "\nframes 2\n"),
                "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    EXPECT_EQ(saved_halo(saved)["enabled"], zevo::json::JsonValue(true)) << read_file(saved);

    std::filesystem::copy_file(saved, dir.file("on.json"));
    // The open card's Reset is below the page's fold: the body's scroll bar
    // at the window's right edge is dragged to its end.
    const std::string to_the_end = "drag 1175 200 1175 700\n";
    out = shot({"--settings", "on.json", "--script",
                script("click Pointer halo\nframes 2\n" + to_the_end + "frames 3\nclick Reset\nframes 2\n"),
                "--tree", "reset.json", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const zevo::json::JsonValue halo = saved_halo(saved);
    EXPECT_EQ(halo["enabled"], zevo::json::JsonValue(false)) << read_file(saved);
    EXPECT_NEAR(halo["radius"].as_f64().value_or(0), 0.05, 1e-6);
    EXPECT_FALSE(nodes(tree("reset.json"), "main", "Pointer halo reset.").empty());
}

TEST_F(UiShot, SettingsBlankScreenMuteSwitchWritesTheActiveScene) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    // The card's switches are below the page's fold once it is open: the
    // body's scroll bar is dragged to its end.
    const std::string steps =
        "click Break, Countdown screen, message\nframes 2\nclick Blank screen\nframes 2\n"
        "drag 1175 200 1175 700\nframes 3\nclick Mute microphone when blanking\nframes 2\n";
    Outcome out = shot(
        {"--settings", "expert.json", "--script", script(steps), "--png", "break.png", "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    EXPECT_TRUE(std::filesystem::exists(dir.file("break.png")));
    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    const auto settings = zevo::json::value_from_str(read_file(saved));
    ASSERT_TRUE(settings) << read_file(saved);
    const zevo::json::JsonValue& scene = (*(*settings)["profiles"].as_array())[0];
    EXPECT_EQ(scene["mute_with_blank"], zevo::json::JsonValue(true)) << read_file(saved);
}
