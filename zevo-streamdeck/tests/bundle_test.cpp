/*
 * Writes the plugin bundle into a temporary directory, reads the manifest back and checks it
 * against the icon files and the built-in icon table. Each action is followed from its identifier
 * to its short name, and from there to its icon and controller type.
 */
#include "zevo-base/json/json.hpp"
#include "zevo-streamdeck/bundle.hpp"
#include "zevo-streamdeck/key_image.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>

#include <set>

namespace zevo::plugin {
namespace {

TEST(Bundle, ManifestListsEveryActionWithItsIcon) {
    zevo::testing::TempDir dir;
    ASSERT_TRUE(write_bundle(dir.path(), "1.2.3.0"));
    auto manifest = json::value_from_str(zevo::testing::read_file(dir.file("manifest.json")));
    ASSERT_TRUE(manifest);
    EXPECT_EQ((*manifest)["Version"], json::JsonValue("1.2.3.0"));
    EXPECT_EQ((*manifest)["CodePath"], json::JsonValue("zevo-streamdeck"));
    const auto* actions = (*manifest)["Actions"].as_array();
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions->size(), 23u);
    std::set<std::string> uuids;
    for (const json::JsonValue& a : *actions) {
        const std::string uuid = *a["UUID"].as_string();
        uuids.insert(uuid);
        ASSERT_TRUE(uuid.starts_with("com.meridune.zevo."));
        // 18 is the length of the prefix asserted just above, so the rest is the short name.
        const std::string name = uuid.substr(18);
        EXPECT_TRUE(key_image::icon_svg(name)) << name;
        const std::string icon = zevo::testing::read_file(dir.file("icons/" + name + ".svg"));
        EXPECT_TRUE(icon.starts_with("<svg")) << name;
        // The built-in icons draw in currentColor; the written files must carry a fixed colour
        // instead.
        EXPECT_EQ(icon.find("currentColor"), std::string::npos) << name;
        EXPECT_EQ(a["Controllers"][0], json::JsonValue(name == "scenedial" ? "Encoder" : "Keypad")) << name;
    }
    // A set drops duplicates, so 23 here means that no identifier occurs twice.
    EXPECT_EQ(uuids.size(), 23u);
}

} // namespace
} // namespace zevo::plugin
