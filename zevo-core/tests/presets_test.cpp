// Presets: file names, age labels, save, list, read, delete, packaging a
// scene, and the merge with its renumbering and report.
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/presets.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zevo {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Reduces scenes to their names in order, so one comparison covers count, order and renaming.
Names scene_names(const std::vector<Profile>& scenes) {
    Names out;
    for (const auto& s : scenes)
        out.push_back(s.name);
    return out;
}

class Presets : public ::testing::Test {
protected:
    // The preset functions find their folder through APPDATA, so it must point to the temporary
    // folder before a test calls them. Otherwise the tests would write among the user's own
    // presets.
    Presets() { env_.set("APPDATA", appdata_.path().string()); }

    static Preset named(std::string name, std::uint64_t saved_at) {
        Preset p;
        p.name = std::move(name);
        p.saved_at = saved_at;
        // One scene is the least a preset file needs: a file without scenes is refused on reading.
        p.scenes = {Profile::make("S")};
        return p;
    }

    testing::TempDir appdata_;
    // Declared after the folder, so it is destroyed first, while the folder still exists.
    testing::ScopedEnv env_;
};

TEST(PresetNames, FileStems) {
    struct Case {
        std::string name, stem;
    };
    // Letters become lower case, and another character turns into one dash, even one of two bytes:
    // the accented letter and the space give the two dashes in "caf--night". Dashes at the ends
    // are cut but inner ones stay. If nothing is left the stem is "preset", and a stem ends after
    // 60 characters. "Show 1" and "show-1" share a stem and so a file.
    const Case cases[] = {
        {"  Caf\xc3\xa9 Night!  ", "caf--night"},
        {"?!*", "preset"},
        {"", "preset"},
        {std::string(100, 'A'), std::string(60, 'a')},
        {"Show 1", "show-1"},
        {"show-1", "show-1"},
        {"--a--b--", "a--b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presets::file_stem(c.name), c.stem) << c.name;
}

TEST(PresetNames, DefaultNameIsTodaysDate) {
    const std::string name = presets::default_preset_name();
    // The date changes daily, so the shape is checked: 6 characters of "Setup " and 10 of year,
    // month and day, with dashes at 10 and 13.
    ASSERT_EQ(name.size(), 16u) << name;
    EXPECT_TRUE(name.starts_with("Setup "));
    EXPECT_EQ(name[10], '-');
    EXPECT_EQ(name[13], '-');
}

TEST(PresetNames, AgeLabels) {
    const std::uint64_t now = 1'700'000'000;
    struct Case {
        std::uint64_t saved_at;
        std::string label;
    };
    // The cases sit on the edges between units. Up to 90 seconds is "just now", and 91 / 60
    // already gives 1 minute. Division cuts: 86399 / 3600 is 23 hours. A month is 30 days, so 90
    // days are 3 months. A stamp of 0 or in the future also reads "just now", which needs a check
    // before subtracting, as the unsigned difference would wrap.
    const Case cases[] = {
        {0, "just now"},
        {now - 90, "just now"},
        {now + 100, "just now"},
        {now - 91, "1 min ago"},
        {now - 3599, "59 min ago"},
        {now - 3600, "1h ago"},
        {now - 86399, "23h ago"},
        {now - 86400, "1 days ago"},
        {now - 30 * 86400, "1 months ago"},
        {now - 90 * 86400, "3 months ago"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(presets::age_label(c.saved_at, now), c.label) << now - c.saved_at;
}

TEST_F(Presets, SaveListLoadAndDelete) {
    // A missing folder is an empty list, not an error.
    EXPECT_TRUE(presets::list_presets().empty()); // no folder yet
    auto first = presets::save_preset(named("Show 1", 100));
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, presets::presets_dir() / "show-1.json");
    // The name differs but the file stem is the same, so this replaces the first preset instead of
    // adding one.
    auto replaced = presets::save_preset(named("show-1", 300));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(*replaced, *first);
    ASSERT_TRUE(presets::save_preset(named("Older", 200)));
    ASSERT_TRUE(presets::save_preset(named("Same age", 200)));
    const std::string text = testing::read_file(*first);
    // The file holds exactly the serialized text of the newer preset, with nothing left of the
    // older one.
    EXPECT_EQ(text, named("show-1", 300).serialize());
    EXPECT_FALSE(text.ends_with("\n"));

    // Files that are not presets are left out.
    std::ofstream(presets::presets_dir() / "notes.txt") << "x";
    std::ofstream(presets::presets_dir() / "broken.json") << "{";
    // The content is a valid preset, so its upper-case extension alone keeps it out of the list.
    std::ofstream(presets::presets_dir() / "Show.JSON") << named("Caps", 900).serialize();
    // A bare list of scenes does count as a preset. It has no name or stamp of its own, so it is
    // listed as "Imported" with the time of reading.
    std::ofstream(presets::presets_dir() / "bare.json") << R"([{"name":"Loose"}])";

    auto list = presets::list_presets();
    Names names;
    for (const auto& [path, preset] : list)
        names.push_back(preset.name);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "Imported"); // read now: newest
    EXPECT_EQ(names[1], "show-1");
    // Equal stamps keep the folder's order.
    Names same_age = {names[2], names[3]};
    // Sorted because a directory iterator has no fixed order, so the two presets with stamp 200
    // may come either way round.
    std::sort(same_age.begin(), same_age.end());
    EXPECT_EQ(same_age, (Names{"Older", "Same age"}));

    ASSERT_TRUE(presets::delete_preset(*first));
    EXPECT_FALSE(fs::exists(*first));
    // Deleting a file that is already gone is reported as a failure.
    EXPECT_FALSE(presets::delete_preset(*first));
}

TEST_F(Presets, ReadingFallsBackToSceneLists) {
    // A preset with an empty scene list gets its own message instead of loading as an empty
    // preset.
    auto empty_preset = presets::parse_scene_file(R"({"name":"P","scenes":[]})");
    EXPECT_EQ(empty_preset.error(), "no scenes found in that file");
    auto bare = presets::parse_scene_file(R"([{"name":"Loose"}])");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->name, "Imported");
    EXPECT_EQ(bare->app_version, "");
    EXPECT_EQ(bare->hotkeys, Hotkeys{});
    EXPECT_EQ(scene_names(bare->scenes), Names{"Loose"});
    // A whole settings text: its scenes, without their sources.
    AppConfig settings;
    settings.profiles = {Profile::make("X")};
    settings.sources.add(CameraSource{}, "Cam");
    // Points to the camera just added, which has id 1, so the settings really have a source to
    // leave behind.
    settings.profiles[0].source_id = 1;
    auto whole = presets::parse_scene_file(settings.serialize());
    ASSERT_TRUE(whole);
    EXPECT_EQ(scene_names(whole->scenes), Names{"X"});
    EXPECT_TRUE(whole->sources.sources.empty());
    // rfind with position 0 tests for a prefix. The parser's own words follow it and are left
    // unchecked.
    EXPECT_EQ(presets::parse_scene_file("").error().rfind("not a scene file: ", 0), 0u);
    EXPECT_FALSE(presets::read_scene_file(appdata_.path() / "absent.json"));
}

// A setup with two sources and a card, and a scene using each.
AppConfig setup() {
    // The ids are crossed on purpose: Talk shows source 2 as its main picture and source 1 in a
    // layer, so packaging has to swap them and a plain copy of the ids would be noticed. The layer
    // is disabled to show that its source still counts as used.
    AppConfig c;
    c.profiles = {Profile::make("Intro"), Profile::make("Talk")};
    c.sources.add(CameraSource{}, "Cam");   // 1
    c.sources.add(Rgb{1, 2, 3}, "Red-ish"); // 2
    c.sources.sources[1].letterbox = Rgb{9, 9, 9};
    LowerThird card;
    card.title = "Ada";
    c.lower_thirds.add(card, "Ada"); // 1
    c.profiles[1].source_id = 2;
    Layer layer = Layer::make_of_kind(NewLayerKind::Source, 1);
    std::get<SourceLayer>(layer.kind).source_id = 1;
    layer.enabled = false;
    c.profiles[1].layers.push_back(layer);
    c.profiles[1].lower_third_id = 1;
    return c;
}

TEST_F(Presets, ASceneIsPackagedWithWhatItUses) {
    AppConfig c = setup();
    // Scenes are chosen by index. With two scenes, 2 is past the end and gives nothing.
    EXPECT_FALSE(presets::scene_to_preset(c, 2));
    auto package = presets::scene_to_preset(c, 1);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->name, "Talk");
    ASSERT_EQ(package->scenes.size(), 1u);
    // Renumbered in order: the main picture first, then the layer's source.
    ASSERT_EQ(package->sources.sources.size(), 2u);
    EXPECT_EQ(package->sources.sources[0].source, Source(Rgb{1, 2, 3}));
    EXPECT_EQ(package->sources.sources[0].letterbox, (Rgb{9, 9, 9}));
    // Old id 2 became 1 and old id 1 became 2, and the references in the scene follow.
    EXPECT_EQ(package->scenes[0].source_id, 1u);
    EXPECT_EQ(std::get<SourceLayer>(package->scenes[0].layers[0].kind).source_id, 2u);
    ASSERT_EQ(package->lower_thirds.cards.size(), 1u);
    EXPECT_EQ(package->scenes[0].lower_third_id, package->lower_thirds.cards[0].id);

    // An id the library lacks is kept in the package, dropped on loading it.
    c.profiles[0].source_id = 55;
    auto dangling = presets::scene_to_preset(c, 0);
    // The missing source can't be renumbered, so 55 stays as it is. On merging, the id matches no
    // source in the package and is cleared, so that it can't point to an unrelated source of the
    // receiving setup.
    EXPECT_EQ(dangling->scenes[0].source_id, 55u);
    AppConfig other;
    presets::merge_into_config(*dangling, other, true, false, false);
    EXPECT_EQ(other.profiles.back().source_id, std::nullopt);
}

TEST_F(Presets, AppendingTwiceAddsScenesButMatchesSourcesAndCards) {
    // The name is trimmed at both ends.
    const Preset preset = presets::config_to_preset(setup(), "  Mine ");
    EXPECT_EQ(preset.name, "Mine");
    AppConfig c;
    c.profiles = {Profile::make("Intro")};
    auto first = presets::merge_into_config(preset, c, true, false, false);
    EXPECT_EQ(first.scenes_added, 2u);
    EXPECT_EQ(first.sources_added, 2u);
    EXPECT_EQ(first.lower_thirds_added, 1u);
    auto second = presets::merge_into_config(preset, c, true, false, false);
    EXPECT_EQ(second.scenes_added, 2u);
    // The second merge finds equal sources and cards already there and points the new scenes to
    // them. Scenes are not matched this way and are added again.
    EXPECT_EQ(second.sources_added, 0u);
    EXPECT_EQ(second.lower_thirds_added, 0u);
    // A taken name gets the first free number from 2 up: Intro was there before, so its copies are
    // (2) and (3), while Talk was new and first needs a number in the second round.
    EXPECT_EQ(scene_names(c.profiles), (Names{"Intro", "Intro (2)", "Talk", "Intro (3)", "Talk (2)"}));
    // Both copies of Talk show the same source, so matching also redirected the ids of the second
    // copy.
    EXPECT_EQ(c.profiles[2].source_id, c.profiles[4].source_id);
    // Appending leaves the user on the scene that was active.
    EXPECT_EQ(c.active_profile, 0u);
    // Two sources took ids 1 and 2, and the matched ones used up no further ids.
    EXPECT_EQ(c.sources.next_id, 3u);
}

TEST_F(Presets, ReplacingTakesThePresetsActiveScene) {
    Preset preset = presets::config_to_preset(setup(), "P");
    preset.scenes.push_back(Profile::make("Third"));
    // Past the end of three scenes, so replacing falls back to the last one, index 2.
    preset.active_scene = 9;
    preset.device_name = "  ";
    preset.hotkeys.positional_profiles = false;
    AppConfig c;
    c.device_name = "Mine";
    presets::merge_into_config(preset, c, false, true, true);
    EXPECT_EQ(scene_names(c.profiles), (Names{"Intro", "Talk", "Third"}));
    EXPECT_EQ(c.active_profile, 2u);
    EXPECT_EQ(c.device_name, "Mine"); // a blank name is not taken
    EXPECT_FALSE(c.hotkeys.positional_profiles);

    Preset empty = preset;
    empty.scenes.clear();
    empty.device_name = "Other";
    // With the last flag alone set, the device name is still taken over.
    presets::merge_into_config(empty, c, false, false, true);
    // A setup is never left without a scene: replacing with none creates one called "Default".
    EXPECT_EQ(scene_names(c.profiles), Names{"Default"});
    EXPECT_EQ(c.device_name, "Other");
    EXPECT_TRUE(c.sources.sources.empty());     // only sources that scenes use come along
    EXPECT_EQ(c.lower_thirds.cards.size(), 1u); // unused cards come along
}

TEST_F(Presets, MissingFilesAreListedOnce) {
    const fs::path present = appdata_.path() / "there.png";
    std::ofstream(present) << "x";
    Preset preset;
    Profile scene = Profile::make("S");
    Layer image = Layer::make_of_kind(NewLayerKind::Image, 1);
    // The spaces are trimmed before the path is looked up and compared, so this is the same file
    // as the image source below and is listed once.
    std::get<ImageLayer>(image.kind).path = " /nowhere/b.png ";
    scene.layers.push_back(image);
    Layer text = Layer::make_of_kind(NewLayerKind::Text, 2);
    // Fonts of disabled layers are reported too, as the layer can be switched on later.
    text.enabled = false;
    std::get<TextLayer>(text.kind).style.font_path = "/nowhere/font.ttf";
    scene.layers.push_back(text);
    scene.transition.stinger_logo_path = "/nowhere/a.png"; // whatever the kind
    // This file exists, so it must not appear in the result. The blank path after it means no
    // image and is skipped.
    scene.blank.image_path = present.string();
    scene.countdown.backdrop.image_path = "  ";
    // The same scene twice, so each of its paths is met at least twice.
    preset.scenes = {scene, scene};
    NamedLowerThird card;
    card.card.subtitle_font_path = "/nowhere/sub.ttf";
    preset.lower_thirds.cards = {card};
    preset.sources.add(ImageSource{"/nowhere/b.png"}, "Picture");
    // The order is alphabetical and not the order in which the paths were met.
    EXPECT_EQ(presets::missing_files(preset),
              (Names{"/nowhere/a.png", "/nowhere/b.png", "/nowhere/font.ttf", "/nowhere/sub.ttf"}));
}

} // namespace
} // namespace zevo
