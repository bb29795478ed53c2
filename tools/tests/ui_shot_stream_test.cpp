// zevo-ui-shot on the Live streaming window.
#include "tools/tests/ui_shot_fixture.hpp"

#include <fstream>

namespace zevo::ui_shot_testing {
namespace ui_shot_stream_tests {

// Settings whose only destination is a custom one, switched off.
constexpr std::string_view one_custom_destination =
    R"({"version":3,"device_name":"Zevo Studio","source_camera_index":0,"check_updates":false,)"
    R"("streaming":{"destinations":[{"kind":"Custom","enabled":false,"url":"",)"
    R"("key_enc":""}],"quality":"Hd720","microphone":false,"desktop":false}})";

// The node whose id path ends in `end`.
const json::JsonValue* node_with_id(const json::JsonValue& t, std::string_view end) {
    // The result points into `t`, so the tree must outlive it. The first match in node order wins.
    for (const json::JsonValue& n : *t["nodes"].as_array())
        if (const auto* id = n["id"].as_string(); id && id->ends_with(end))
            return &n;
    // No match gives null, which the caller must rule out before it dereferences.
    return nullptr;
}

} // namespace ui_shot_stream_tests
} // namespace zevo::ui_shot_testing

using namespace zevo::ui_shot_testing;

// The script clicks "Custom RTMP", which has to turn the destination from off to on, then clicks
// the key field so that the typed text lands there.
TEST_F(UiShot, StreamWindowSealsATypedKeyAndKeepsItOutOfEverything) {
    std::ofstream(dir.file("s.json")) << ui_shot_stream_tests::one_custom_destination;
    const Outcome out = shot({"--settings", "s.json", "--script",
                              script("click Custom RTMP\nclick-id stream-key\ntype live-abc-123\n"), "--tree",
                              "t.json", "window:stream"});
    ASSERT_EQ(out.exit, 0) << out.output;

    const std::string saved = read_file(dir.file("appdata/Zevox2/config.json"));
    auto config = zevo::json::value_from_str(saved);
    ASSERT_TRUE(config) << saved;
    const zevo::json::JsonValue& destination = (*config)["streaming"]["destinations"][std::size_t{0}];
    EXPECT_EQ(destination["kind"], zevo::json::JsonValue("Custom"));
    EXPECT_EQ(destination["enabled"], zevo::json::JsonValue(true));
    // Stops the test here if the field is no string, since the next line dereferences the pointer.
    ASSERT_NE(destination["key_enc"].as_string(), nullptr);
    EXPECT_FALSE(destination["key_enc"].as_string()->empty());
    // Searches the raw text of the whole file, so the plain key is caught under whatever field it
    // might be written.
    EXPECT_EQ(saved.find("live-abc-123"), std::string::npos);

    // Held in a named variable because `key` below points into it.
    const zevo::json::JsonValue t = tree("t.json");
    EXPECT_EQ(read_file(dir.file("t.json")).find("live-abc-123"), std::string::npos);
    const zevo::json::JsonValue* key = ui_shot_stream_tests::node_with_id(t, "/stream-key");
    ASSERT_NE(key, nullptr);
    // The field's node is still in the tree, but its value has to be null rather than the typed
    // text.
    EXPECT_TRUE((*key)["value"].is_null());
}
