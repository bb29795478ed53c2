// zevo-ui-shot on the Transition card: a kind picked in the Style combo
// reaches the settings file and shows its Direction row.
#include "tools/tests/ui_shot_fixture.hpp"

namespace zevo::ui_shot_testing {
namespace ui_shot_transition_tests {

// One scene that switches in with a plain cut.
constexpr std::string_view cut_settings = R"({
  "version": 3,
  "device_name": "",
  "source_camera_index": 0,
  "profiles": [{
    "name": "Talk",
    "transition": {"kind": "Cut", "direction": "Right", "duration_ms": 400, "blinds": 8}
  }]
})";

TEST_F(UiShot, PickingWipeSavesItAndShowsTheDirectionRow) {
    std::ofstream(dir.file("s.json")) << cut_settings;
    const Outcome out = shot({"--settings", "s.json", "--script",
                              script("click-id tr_kind\nframes 2\nclick Wipe\nframes 2\n"), "--tree",
                              "t.json", "card:transition"});
    ASSERT_EQ(out.exit, 0) << out.output;

    bool direction_combo = false;
    for (const json::JsonValue& n : nodes(tree("t.json"), "main", "Direction"))
        direction_combo = direction_combo || n["role"] == json::JsonValue("combo-box");
    EXPECT_TRUE(direction_combo);

    auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["profiles"][0]["transition"]["kind"], json::JsonValue("Wipe"));
}

} // namespace ui_shot_transition_tests
} // namespace zevo::ui_shot_testing
