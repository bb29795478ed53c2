// zevo-ui-shot on the confirmation dialogs: the element dialog about a
// shown text layer offers Cancel, Hide instead and Delete, and Hide
// instead keeps the layer, hidden, as the program saves it; every dialog
// surface draws in both themes.
#include "tools/tests/ui_shot_fixture.hpp"

#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/layer.hpp"

#include <fstream>

namespace zevo::ui_shot_testing {
namespace ui_shot_dialogs_tests {

// One scene holding one shown text layer (id 1).
void write_one_text_layer(const TempDir& dir) {
    AppConfig config;
    config.check_updates = false;
    config.web_annotation_control = false;
    Profile scene = Profile::make("Main");
    Layer text = Layer::make_of_kind(NewLayerKind::Text, 1);
    text.enabled = true;
    scene.layers = {text};
    config.profiles = {scene};
    config.active_profile = 0;
    std::ofstream(dir.file("one-text.json")) << config.serialize();
}

TEST_F(UiShot, HideInsteadKeepsTheTextLayerHidden) {
    write_one_text_layer(dir);
    const Outcome out = shot({"--settings", "one-text.json", "--script", script("frames 2\n"), "--tree",
                              "before.json", "dialog:delete-element"});
    ASSERT_EQ(out.exit, 0) << out.output;
    const json::JsonValue before = tree("before.json");
    for (const std::string_view label : {"Cancel", "Hide instead", "Delete"}) {
        std::vector<json::JsonValue> buttons;
        for (const json::JsonValue& n : nodes(before, "main", label))
            if (n["role"] == json::JsonValue("button"))
                buttons.push_back(n);
        EXPECT_EQ(buttons.size(), 1u) << label;
    }

    const Outcome hidden =
        shot({"--settings", "one-text.json", "--script", script("frames 2\nclick Hide instead\nframes 2\n"),
              "dialog:delete-element"});
    ASSERT_EQ(hidden.exit, 0) << hidden.output;
    const auto saved = json::value_from_str(read_file(dir.file("appdata") / "Zevox2" / "config.json"));
    ASSERT_TRUE(saved);
    const json::JsonValue layers = (*saved)["profiles"][0]["layers"];
    ASSERT_EQ(layers.as_array()->size(), 1u) << "still there";
    EXPECT_EQ(layers[0]["id"], json::JsonValue(1));
    EXPECT_EQ(layers[0]["enabled"], json::JsonValue(false));
}

TEST_F(UiShot, EveryDialogDrawsInBothThemes) {
    for (const char* surface :
         {"dialog:stop-publishing", "dialog:reinstall", "dialog:delete-scene", "dialog:delete-element",
          "dialog:quit", "dialog:update-ready", "dialog:update-required", "dialog:update-progress"})
        for (const char* theme : {"dark", "light"}) {
            SCOPED_TRACE(std::string(surface) + " " + theme);
            const Outcome out = shot({"--theme", theme, surface});
            ASSERT_EQ(out.exit, 0) << out.output;
        }
}

} // namespace ui_shot_dialogs_tests
} // namespace zevo::ui_shot_testing
