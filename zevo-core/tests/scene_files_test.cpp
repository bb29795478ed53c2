// Scene export and import: the written array, the accepted documents, the
// per-element fallbacks and the numbering of imported names.
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/legacy_v1.hpp"
#include "zevo-core/config/profile_json.hpp"
#include "zevo-core/config/scene_files.hpp"

#include "testing/files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zevo {
namespace {

using Names = std::vector<std::string>;

// Keeps list order, so one comparison checks both the names and where an import placed them.
Names scene_names(const std::vector<Profile>& scenes) {
    Names out;
    for (const auto& s : scenes)
        out.push_back(s.name);
    return out;
}

// A default AppConfig already holds a scene named "Default", so the list is cleared first. The
// names come in by value so that each string can be moved into its scene.
AppConfig with_scenes(Names names) {
    AppConfig c;
    c.profiles.clear();
    for (auto& n : names)
        c.profiles.push_back(Profile::make(std::move(n)));
    return c;
}

TEST(SceneFiles, ExportThenImportIntoAnotherDocument) {
    testing::TempDir dir;
    AppConfig from = with_scenes({"Intro", "Talk"});
    from.profiles[1].source_id = 3;
    // The source id and the layer make this scene differ from a bare Profile::make("Talk"), so the
    // whole-scene comparison after the import would notice lost content.
    from.profiles[1].layers.push_back(Layer::make_of_kind(NewLayerKind::Clock, 1));
    const auto path = dir.file("scenes.json");
    ASSERT_TRUE(config::export_scenes(from, path));
    // The file is the bare array of scenes, with no wrapping object and nothing else from the
    // config.
    EXPECT_EQ(testing::read_file(path), json::pretty(from.profiles));

    // Both "Intro" and "Intro (2)" are taken here, so the incoming "Intro" has to go on to the
    // first free number and becomes "Intro (3)". "Talk" is free and stays as it is.
    AppConfig to = with_scenes({"Intro", "Intro (2)"});
    // A non-zero index shows that the import neither resets the selection nor moves it to an added
    // scene. Appending at the end keeps the index pointing at the same scene.
    to.active_profile = 1;
    const auto sources = to.sources;
    auto added = config::import_scenes_file(to, path);
    ASSERT_TRUE(added) << added.error();
    EXPECT_EQ(*added, 2u);
    EXPECT_EQ(scene_names(to.profiles), (Names{"Intro", "Intro (2)", "Intro (3)", "Talk"}));
    Profile talk = from.profiles[1];
    EXPECT_EQ(to.profiles[3], talk); // ids are kept as they are
    EXPECT_EQ(to.active_profile, 1u);
    EXPECT_EQ(to.sources, sources);

    // Back into the same set: every scene again, numbered.
    ASSERT_TRUE(config::export_scenes(to, path));
    AppConfig again = to;
    ASSERT_TRUE(config::import_scenes_file(again, path));
    // A number already in a name is not parsed or raised. "Intro (2)" counts as a whole name and
    // gets its own suffix, "Intro (2) (2)", while plain "Intro" finds 2 and 3 taken and gets 4.
    EXPECT_EQ(scene_names(again.profiles), (Names{"Intro", "Intro (2)", "Intro (3)", "Talk", "Intro (4)",
                                                  "Intro (2) (2)", "Intro (3) (2)", "Talk (2)"}));
}

TEST(SceneFiles, AnEmptySetExportsAnEmptyArray) {
    testing::TempDir dir;
    const auto path = dir.file("none.json");
    ASSERT_TRUE(config::export_scenes(with_scenes({}), path));
    EXPECT_EQ(testing::read_file(path), "[]");
    AppConfig c;
    // An empty array is a successful import of zero scenes, unlike a document in which no scene
    // list is found.
    EXPECT_EQ(config::import_scenes_file(c, path).value(), 0u);
    EXPECT_EQ(c, AppConfig{});
    // Export fails when the parent folder does not exist; it does not create it.
    EXPECT_FALSE(config::export_scenes(c, dir.file("no/such/folder.json")));
}

TEST(SceneFiles, ScenesOfOneFileAreNotComparedWithEachOther) {
    testing::TempDir dir;
    const auto path = dir.file("talks.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the import opens it.
    std::ofstream(path) << R"([{"name":"Talk","layers":[]},{"name":"Talk","layers":[]}])";
    AppConfig c;
    ASSERT_TRUE(config::import_scenes_file(c, path));
    // Neither "Talk" was in the document before the import, so both keep the name. Only scenes
    // already there cause numbering, and duplicates inside one file survive.
    EXPECT_EQ(scene_names(c.profiles), (Names{"Default", "Talk", "Talk"}));
}

TEST(SceneFiles, AcceptedDocumentsAndErrors) {
    struct Case {
        std::string text;
        Names scenes; // empty with an error
        std::string error;
    };
    // Scenes are taken from a bare array or from an array under "profiles", with or without a
    // version. Inside the array no element is refused: one without a name becomes "Imported", and
    // one with a broken field keeps its name.
    const Case cases[] = {
        {"[]", {}, ""},
        {R"({"version":3,"profiles":[{"name":"A","layers":[]}]})", {"A"}, ""},
        {R"({"profiles":[{"name":"Old"}]})", {"Old"}, ""},
        {R"([5, "text", {}])", {"Imported", "Imported", "Imported"}, ""},
        {R"([{"name":"Bad","layers":7}, {"name":"Worse","clock":5}])", {"Bad", "Worse"}, ""},
        {R"({"name":"Single","layers":[]})", {}, "no scenes found in that file"},
        {R"({"profiles":{"name":"A"}})", {}, "no scenes found in that file"},
        {"7", {}, "no scenes found in that file"},
        {"", {}, "not a scene file: " + json::value_from_str("").error().to_string()},
        {"[1,", {}, "not a scene file: " + json::value_from_str("[1,").error().to_string()},
    };
    for (const auto& c : cases) {
        auto scenes = presets::parse_scenes_json(c.text);
        // An empty error text marks a row that must succeed, which is how "[]" with no scenes
        // differs from a failure. A failed result holds no scenes, so the loop moves on before
        // reading them.
        if (!c.error.empty()) {
            ASSERT_FALSE(scenes) << c.text;
            EXPECT_EQ(scenes.error(), c.error) << c.text;
            continue;
        }
        ASSERT_TRUE(scenes) << c.text << ": " << scenes.error();
        EXPECT_EQ(scene_names(*scenes), c.scenes) << c.text;
    }
}

TEST(SceneFiles, CurrentAndEarlyScenesSideBySide) {
    // The two elements differ in shape only by the "layers" key. The one without it is read as an
    // early scene and converted through Profile::from_v1, so one array may mix both forms.
    auto scenes = presets::parse_scenes_json(R"([{"name":"Now","layers":[]},{"name":"Then"}])");
    ASSERT_TRUE(scenes);
    ASSERT_EQ(scenes->size(), 2u);
    EXPECT_EQ((*scenes)[0], Profile::make("Now"));
    ProfileV1 old;
    old.name = "Then";
    Profile then = Profile::from_v1(old);
    EXPECT_EQ((*scenes)[1], then);
    EXPECT_EQ((*scenes)[1].source_id, std::nullopt); // no camera attached
    // An unreadable element becomes an empty scene, not an error.
    EXPECT_EQ(presets::scene_from_import_value(json::value_from_str(R"({"name":"X","layers":1})").value()),
              Profile::make("X"));
}

TEST(SceneFiles, ImportErrorsLeaveTheDocumentAlone) {
    testing::TempDir dir;
    AppConfig c;
    EXPECT_FALSE(config::import_scenes_file(c, dir.file("absent.json")));
    std::ofstream(dir.file("bad.json")) << "{";
    auto bad = config::import_scenes_file(c, dir.file("bad.json"));
    ASSERT_FALSE(bad);
    // Only the prefix is checked, because the rest is the JSON parser's own message.
    EXPECT_TRUE(bad.error().starts_with("not a scene file: ")) << bad.error();
    // The missing file and the unparsable one were both tried on this same config, so one
    // comparison covers both failures.
    EXPECT_EQ(c, AppConfig{});
}

} // namespace
} // namespace zevo
