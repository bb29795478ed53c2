// zevo-ui-shot on the source picker and the icon grid: "Colour" in the
// picker makes a black colour entry that the active scene shows, saved, and
// closes the picker; the icon grid lays the set's icons out eight to a row,
// from the first name to the last.
#include "tools/tests/ui_shot_fixture.hpp"

#include "testing/scoped_env.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

namespace zevo::ui_shot_testing {
namespace ui_shot_source_picker_tests {

// A library holding "Cam" (id 1), which the active scene shows.
constexpr std::string_view one_camera = R"({
  "version": 3,
  "device_name": "Zevo Studio",
  "source_camera_index": 0,
  "check_updates": false,
  "web_annotation_control": false,
  "sources": {"sources": [{"id": 1, "name": "Cam", "source": {"type": "Camera"}}], "next_id": 2},
  "profiles": [{"name": "Main", "source_id": 1}],
  "active_profile": 0
})";

constexpr std::string_view picker_title = "Choose what fills \u201cBackground\u201d";

bool has_label(const json::JsonValue& t, std::string_view label) {
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (n["label"] == json::JsonValue(label))
            return true;
    return false;
}

bool has_window_titled(const json::JsonValue& t, std::string_view title) {
    for (const json::JsonValue& w : *t["windows"].as_array())
        if (w["title"] == json::JsonValue(title))
            return true;
    return false;
}

TEST_F(UiShot, ColourInThePickerMakesABlackEntryThatTheSceneShows) {
    std::ofstream(dir.file("cam.json")) << one_camera;
    const Outcome open = shot({"--settings", "cam.json", "--script", script("frames 2\n"), "--tree",
                               "open.json", "window:source-picker"});
    ASSERT_EQ(open.exit, 0) << open.output;
    const json::JsonValue before = tree("open.json");
    EXPECT_TRUE(has_label(before, picker_title));
    EXPECT_TRUE(has_label(before, "Cam \u2014 Camera"));

    std::filesystem::remove_all(dir.file("appdata"));
    const Outcome out =
        shot({"--settings", "cam.json", "--script", script("frames 2\nclick Colour\nframes 2\n"), "--tree",
              "t.json", "window:source-picker"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue& sources = (*saved)["sources"]["sources"];
    ASSERT_EQ(sources.as_array()->size(), 2u);
    EXPECT_EQ(sources[1]["name"], json::JsonValue("Colour"));
    EXPECT_EQ(sources[1]["source"]["type"], json::JsonValue("Colour"));
    for (const char* c : {"r", "g", "b"})
        EXPECT_EQ(sources[1]["source"][c], json::JsonValue(0)) << c;
    EXPECT_EQ((*saved)["profiles"][0]["source_id"], sources[1]["id"]);

    const json::JsonValue t = tree("t.json");
    EXPECT_FALSE(has_window_titled(t, picker_title));
    EXPECT_FALSE(has_label(t, picker_title)) << "the picker closed";
    EXPECT_FALSE(has_label(t, "Or something new"));
}

// The painted names of the grid, by row top.
std::map<double, std::vector<std::string>> grid_rows(const json::JsonValue& t) {
    std::map<double, std::vector<std::string>> rows;
    for (const json::JsonValue& n : *t["nodes"].as_array()) {
        const std::string* label = n["label"].as_string();
        if (n["role"] != json::JsonValue("text") || label == nullptr || *label == "Icon grid")
            continue;
        rows[n["rect"]["y"].as_f64().value_or(0)].push_back(*label);
    }
    return rows;
}

TEST_F(UiShot, TheIconGridShowsTheSetEightToARow) {
    testing::ScopedEnv env;
    env.set("ZEVO_ICON_GRID", "1");
    const Outcome out = shot({"--script", script("frames 2\n"), "--tree", "g.json", "window:icon-grid"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue g = tree("g.json");
    EXPECT_TRUE(has_label(g, "Icon grid"));
    const auto rows = grid_rows(g);
    ASSERT_GE(rows.size(), 10u);
    EXPECT_EQ(rows.begin()->second.front(), "_logo");
    // Every row the window shows in full holds eight.
    for (auto row = rows.begin(); std::next(row) != rows.end(); ++row)
        EXPECT_EQ(row->second.size(), 8u) << row->first;

    // The grid scrolled to its end: the last row holds the last four.
    const Outcome end = shot({"--script", script("frames 2\ndrag 1006 120 1006 940\nframes 2\n"), "--tree",
                              "end.json", "window:icon-grid"});
    ASSERT_EQ(end.exit, 0) << end.output;
    const auto last = grid_rows(tree("end.json"));
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.rbegin()->second, (std::vector<std::string>{"web", "wifi", "window", "zevo"}));
}

} // namespace ui_shot_source_picker_tests
} // namespace zevo::ui_shot_testing
