// zevo-ui-shot on the settings window of a real App in Expert mode: Ctrl+F
// and a few words list the matching settings best first, and choosing one
// goes to its category with the hint of where to look; the halo card and
// the Blank screen card write what they change to the saved settings, and
// so does the Shortcuts page's "Reset all to defaults"; every category and
// the Set shortcut window are drawn in both themes for review.
#include "tools/tests/ui_shot_fixture.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_settings_tests {

constexpr std::array<const char*, 2> themes = {"dark", "light"};

// The sidebar's rows in Expert mode, and the name each page's files go by.
struct Category {
    const char* row;
    const char* picture;
};
constexpr std::array<Category, 6> categories = {{
    {"Scene, Source, layers, look", "scene"},
    {"Break, Countdown screen, message", "break"},
    {"Name cards, People and card style", "name-cards"},
    {"Camera & sound, What other apps receive", "camera-sound"},
    {"Shortcuts, Keys for every action", "shortcuts"},
    {"General, Recordings, start-up, look", "general"},
}};

// The labels of the main window's nodes of that role left of `right` (all
// of them when it is not given), in the tree's order.
std::vector<std::string> labels_of(const json::JsonValue& t, std::string_view role,
                                   double right = std::numeric_limits<double>::infinity()) {
    std::vector<std::string> out;
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["window"] == json::JsonValue("main") && n["role"] == json::JsonValue(role))
            if (const auto* label = n["label"].as_string())
                if (n["rect"]["x"].as_f64().value_or(0) + n["rect"]["w"].as_f64().value_or(0) <= right)
                    out.push_back(*label);
    return out;
}

// The sidebar's rows: the selectable rows no further right than the first,
// the page body lying to their right.
std::vector<std::string> sidebar_rows(const json::JsonValue& t) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["window"] == json::JsonValue("main") && n["role"] == json::JsonValue("selectable")) {
            const json::JsonValue& r = n["rect"];
            return labels_of(t, "selectable", r["x"].as_f64().value_or(0) + r["w"].as_f64().value_or(0));
        }
    return {};
}

// The labels of the main window's buttons, in the tree's order.
std::vector<std::string> buttons(const json::JsonValue& t) {
    return labels_of(t, "button");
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
    // The other word for name cards finds them too.
    const std::vector<std::string> results = {"How a name card animates", "Name cards",
                                              "Play a name card automatically"};
    const auto first = std::find(all.begin(), all.end(), results.front());
    ASSERT_NE(first, all.end()) << read_file(dir.file("found.json"));
    ASSERT_GE(static_cast<std::size_t>(all.end() - first), results.size());
    EXPECT_EQ(std::vector<std::string>(first, first + 3), results);

    out = shot({"--settings", "expert.json", "--script",
                script(search + "click Play a name card automatically\n"), "--tree", "chosen.json",
                "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const zevo::json::JsonValue t = tree("chosen.json");
    const std::vector<zevo::json::JsonValue> row = nodes(t, "main", "Name cards, People and card style");
    ASSERT_EQ(row.size(), 1u) << read_file(dir.file("chosen.json"));
    EXPECT_EQ(row.front()["selected"], zevo::json::JsonValue(true));
    EXPECT_FALSE(nodes(t, "main", "Look under \u201cWhen it plays\u201d").empty());
    EXPECT_TRUE(nodes(t, "main", "Play a name card automatically").empty()) << "the query was emptied";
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
    // Blank screen is opened first: once "More break options" is open above
    // it, its header is below the page's fold.
    const std::string open_both =
        "click Break, Countdown screen, message\nframes 2\nclick Blank screen\nframes 2\n"
        "click More break options\nframes 2\n";
    // The card's switches are below the fold: the body's scroll bar is
    // dragged to its end.
    const std::string mute =
        "drag 1175 200 1175 700\nframes 3\nclick Mute microphone when blanking\nframes 2\n";
    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    // Both cards open, at the page's top and at its end, in both themes.
    for (const char* theme : themes) {
        Outcome out = shot({"--settings", "expert.json", "--theme", theme, "--script", script(open_both),
                            "window:settings"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;

        std::filesystem::remove_all(dir.file("appdata"));
        out = shot({"--settings", "expert.json", "--theme", theme, "--script", script(open_both + mute),
                    "window:settings"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
        const auto settings = zevo::json::value_from_str(read_file(saved));
        ASSERT_TRUE(settings) << read_file(saved);
        const zevo::json::JsonValue& scene = (*(*settings)["profiles"].as_array())[0];
        EXPECT_EQ(scene["mute_with_blank"], zevo::json::JsonValue(true)) << theme << ": " << read_file(saved);
    }
}

TEST_F(UiShot, SettingsEveryCategoryIsDrawnInBothThemes) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    for (const char* theme : themes)
        for (const Category& category : categories) {
            const std::string tree_file = std::string(category.picture) + "-" + theme + ".json";
            const Outcome out = shot({"--settings", "expert.json", "--theme", theme, "--script",
                                      script("click " + std::string(category.row) + "\nframes 2\n"), "--tree",
                                      tree_file, "window:settings"});
            ASSERT_EQ(out.exit, 0) << tree_file << ": " << out.output;
            const zevo::json::JsonValue t = tree(tree_file);
            const std::vector<zevo::json::JsonValue> row = nodes(t, "main", category.row);
            ASSERT_EQ(row.size(), 1u) << tree_file;
            EXPECT_EQ(row.front()["selected"], zevo::json::JsonValue(true)) << tree_file;
        }
    // A category the sidebar gains is drawn here too: the table is the
    // sidebar's rows, in its order.
    std::vector<std::string> table;
    for (const Category& c : categories)
        table.push_back(c.row);
    EXPECT_EQ(sidebar_rows(tree("scene-dark.json")), table);
}

TEST_F(UiShot, SettingsResetAllPutsEveryGlobalKeyBackAndDropsTheScenesOwnKeys) {
    // Freeze on Ctrl+Alt+G and a key of the first scene's own.
    std::ofstream(dir.file("keys.json")) << R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "hotkeys": {"freeze": {"ctrl": true, "alt": true, "shift": false, "vk": 71}},
  "profiles": [{"name": "Intro", "hotkey": {"ctrl": true, "alt": true, "shift": false, "vk": 81}},
               {"name": "Talk"}],
  "active_profile": 0,
  "ui": {"mode": "expert", "tour_done": true}
})";
    // The button is at the page's end: the body's scroll bar is dragged
    // to its end first.
    const std::string reset =
        "click Shortcuts, Keys for every action\nframes 2\ndrag 1175 200 1175 700\nframes 3\n"
        "click Reset all to defaults\nframes 2\n";
    const Outcome out = shot({"--settings", "keys.json", "--script", script(reset), "window:settings"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const std::filesystem::path saved = dir.file("appdata") / "Zevox2" / "config.json";
    const auto settings = zevo::json::value_from_str(read_file(saved));
    ASSERT_TRUE(settings) << read_file(saved);
    const auto freeze =
        zevo::json::value_from_str(R"({"ctrl": true, "alt": true, "shift": false, "vk": 70})");
    ASSERT_TRUE(freeze);
    EXPECT_EQ((*settings)["hotkeys"]["freeze"], *freeze) << read_file(saved);
    for (const zevo::json::JsonValue& scene : *(*settings)["profiles"].as_array())
        EXPECT_TRUE(scene["hotkey"].is_null()) << read_file(saved);
}

TEST_F(UiShot, SetShortcutWindowIsDrawnInBothThemesAndItsCancelEndsTheCapture) {
    std::ofstream(dir.file("expert.json")) << expert_settings;
    for (const char* theme : themes) {
        const std::string tree_file = std::string("rebind-") + theme + ".json";
        const Outcome out =
            shot({"--settings", "expert.json", "--theme", theme, "--tree", tree_file, "window:rebind"});
        ASSERT_EQ(out.exit, 0) << theme << ": " << out.output;
        const zevo::json::JsonValue t = tree(tree_file);
        EXPECT_FALSE(nodes(t, "main", "Cancel").empty()) << read_file(dir.file(tree_file));
    }
    const Outcome out = shot({"--settings", "expert.json", "--script", script("click Cancel\nframes 2\n"),
                              "--tree", "cancelled.json", "window:rebind"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const zevo::json::JsonValue t = tree("cancelled.json");
    EXPECT_FALSE(nodes(t, "main", "Rebinding cancelled.").empty()) << read_file(dir.file("cancelled.json"));
    EXPECT_TRUE(nodes(t, "main", "Cancel").empty());
}
