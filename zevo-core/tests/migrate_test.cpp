// Settings of versions 1 and 2 turned into the current document: the
// fixtures under data/, the scene conversion's layers, the top-level key
// table and the copy of the old text.
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/legacy_v1.hpp"
#include "zevo-core/config/migrate.hpp"
#include "zevo-core/config/service_urls.hpp"
#include "zevo-core/settings_folder.hpp"

#include "testing/files.hpp"
#include "testing/scoped_env.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zevo {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Each test gets a new object of this class and with it a temporary folder of its own as APPDATA.
// The copies that migrate() keeps land below that folder, so one test never counts the copies of
// another.
class Migrate : public ::testing::Test {
protected:
    Migrate() { env_.set("APPDATA", appdata_.path().string()); }

    // The one file the migration kept, named after the version.
    fs::path only_copy(const std::string& prefix) const {
        // The loop runs on past the first hit, so two copies for one version fail as surely as
        // none. The check is not fatal: the caller goes on with the last match, or with an empty
        // path when nothing matched. If the folder was never created, the iterator throws and
        // gtest reports that as a failure of the test.
        fs::path found;
        int count = 0;
        for (const auto& entry : fs::directory_iterator(config::config_dir()))
            if (entry.path().filename().string().starts_with(prefix)) {
                found = entry.path();
                ++count;
            }
        EXPECT_EQ(count, 1) << prefix;
        return found;
    }

    testing::TempDir appdata_;
    // Members are destroyed in reverse order, so the environment override goes away before the
    // folder it points to.
    testing::ScopedEnv env_;
};

// The result refers into the scene, so the scene must outlive it.
const Layer& layer_named(const Profile& scene, const std::string& name) {
    for (const auto& layer : scene.layers)
        if (layer.name == name)
            return layer;
    ADD_FAILURE() << "no layer " << name;
    // A reference has to be returned even after a failure. The static empty layer outlives the
    // call, and the caller's own checks then run on default values instead of a dangling
    // reference.
    static const Layer none;
    return none;
}

TEST_F(Migrate, VersionOneFileBecomesTheExpectedDocument) {
    const std::string text = read_file("data/v1_config.json");
    ASSERT_FALSE(text.empty());
    auto [config, status] = config::migrate(text, 1);

    // The copy is looked up before the status is checked, because Migrated carries the full path
    // and the test knows no more of the file name than its prefix.
    const fs::path copy = only_copy("config.v1-");
    EXPECT_EQ(read_file(copy), text);
    EXPECT_EQ(status, LoadStatus(load_status::Migrated{copy.string(), 1}));

    EXPECT_EQ(config.version, 3u);
    EXPECT_EQ(config.device_name, "Studio Cam");
    EXPECT_EQ(config.source_camera_index, 2u);
    // Two fields are changed on top of the defaults and the whole struct is compared, so each
    // hotkey not named here must have kept its default.
    Hotkeys hotkeys;
    hotkeys.freeze = Hotkey{true, false, true, 71};
    hotkeys.positional_profiles = false;
    EXPECT_EQ(config.hotkeys, hotkeys);
    EXPECT_FALSE(config.camera_running);                        // "yes" is no boolean
    EXPECT_EQ(config.remote_port, 9000u);                       // 70000 is out of range
    EXPECT_EQ(config.server_url, config::default_server_url()); // empty text
    EXPECT_EQ(config.language, "de");
    EXPECT_EQ(config.sketchpad_room, "ROOM42");
    EXPECT_FALSE(config.remote_enabled);
    EXPECT_TRUE(config.setup_dismissed);

    // All early scenes showed the one camera.
    ASSERT_EQ(config.sources.sources.size(), 1u);
    EXPECT_EQ(config.sources.sources[0].id, 1u);
    EXPECT_EQ(config.sources.sources[0].name, "Camera");
    EXPECT_EQ(config.sources.sources[0].source, Source(CameraSource{}));
    // The next id is one above the highest in use. With the camera as 1 it has to be 2, or a
    // source added later would share an id.
    EXPECT_EQ(config.sources.next_id, 2u);

    ASSERT_EQ(config.profiles.size(), 3u);
    // Three scenes make 2 the last valid index.
    EXPECT_EQ(config.active_profile, 2u); // 5 clamped
    const Profile& talk = config.profiles[0];
    EXPECT_EQ(talk.name, "Talk");
    EXPECT_EQ(talk.source_id, 1u);
    ASSERT_EQ(talk.layers.size(), 4u);

    // The early records become layers in a fixed order, watermark, clock, elapsed time and
    // countdown, with ids counted from 1 in that order.
    const Layer& watermark = talk.layers[0];
    EXPECT_EQ(watermark.id, 1u);
    EXPECT_EQ(watermark.name, "Watermark");
    EXPECT_TRUE(watermark.enabled);
    EXPECT_EQ(watermark.visibility, (Visibility{true, false, false}));
    // Its own mirror flag and the scene's cancel out.
    EXPECT_EQ(watermark.placement, (Placement{Anchor::TopRight, 0.02f, 0.03f, false, false, 0}));
    // std::get throws when the variant holds another kind, so reading the image also proves that
    // the watermark became an image layer.
    const auto& image = std::get<ImageLayer>(watermark.kind);
    EXPECT_EQ(image.path, "/media/logo.png");
    EXPECT_EQ(image.media, (MediaStyle{0.3f, 0.9f, std::nullopt, Fit::Fill, Crop{}}));

    const Layer& clock = talk.layers[1];
    EXPECT_EQ(clock.id, 2u);
    EXPECT_EQ(clock.name, "Clock");
    EXPECT_TRUE(clock.enabled);
    EXPECT_EQ(clock.visibility, (Visibility{true, false, true}));
    EXPECT_EQ(clock.placement, (Placement{Anchor::TopLeft, 24.0f, 16.0f, true, false, 0}));
    const auto& clock_kind = std::get<ClockLayer>(clock.kind);
    EXPECT_EQ(clock_kind.format, "%H:%M");
    EXPECT_EQ(clock_kind.timezone, std::nullopt);
    // Anchor and offsets are held twice, in the layer's placement and in the text style, and both
    // must say top left, 24 and 16. The style fields not set here must equal the defaults of
    // TextStyle.
    TextStyle clock_style;
    clock_style.anchor = Anchor::TopLeft;
    clock_style.offset_x = 24.0f;
    clock_style.offset_y = 16.0f;
    clock_style.size_px = 40.0f;
    EXPECT_EQ(clock_kind.style, clock_style);

    const Layer& elapsed = talk.layers[2];
    EXPECT_EQ(elapsed.id, 3u);
    EXPECT_EQ(elapsed.name, "Elapsed time");
    EXPECT_TRUE(elapsed.enabled);
    EXPECT_EQ(elapsed.visibility, (Visibility{true, true, false}));
    EXPECT_EQ(std::get<ElapsedLayer>(elapsed.kind).format, "%M:%S");

    const Layer& countdown = talk.layers[3];
    EXPECT_EQ(countdown.id, 4u);
    EXPECT_EQ(countdown.name, "Countdown");
    EXPECT_TRUE(countdown.enabled);
    EXPECT_EQ(countdown.visibility, (Visibility{false, false, true}));
    EXPECT_EQ(std::get<CountdownLayer>(countdown.kind).format, "%S");

    EXPECT_EQ(talk.countdown.duration_secs, 120u);
    EXPECT_FALSE(talk.countdown.mute_mic);
    // The backdrop of the countdown and the blank screen are separate settings. Different colours
    // and pictures, wait.png here and away.png below, make a mix-up of the two visible.
    EXPECT_EQ(talk.countdown.backdrop, (Backdrop{BlankMode::Image, Rgb{1, 2, 3}, "/media/wait.png"}));
    EXPECT_EQ(talk.blank.mode, BlankMode::Image);
    EXPECT_EQ(talk.blank.color, (Rgb{10, 20, 30}));
    EXPECT_EQ(talk.blank.image_path, "/media/away.png");
    EXPECT_FALSE(talk.blank.unmute_on_stop);
    EXPECT_TRUE(talk.mute_with_blank);
    EXPECT_EQ(talk.transition, Transition{});

    // A scene with only a name: the default early records as layers.
    ProfileV1 old_break;
    old_break.name = "Break";
    // from_v1 is given one scene and no source library, so the id of the shared camera is filled
    // in by hand before the comparison.
    Profile expected_break = Profile::from_v1(old_break);
    expected_break.source_id = 1;
    EXPECT_EQ(config.profiles[1], expected_break);
    // The comparison above takes from_v1 as its yardstick and would miss a mistake made there.
    // These lines state the defaults outright: of the four layers, the countdown alone is switched
    // on.
    EXPECT_FALSE(layer_named(config.profiles[1], "Watermark").enabled);
    EXPECT_FALSE(layer_named(config.profiles[1], "Clock").enabled);
    EXPECT_FALSE(layer_named(config.profiles[1], "Elapsed time").enabled);
    EXPECT_TRUE(layer_named(config.profiles[1], "Countdown").enabled);

    // An element that is no scene: empty, without a picture.
    EXPECT_EQ(config.profiles[2], Profile::make("Recovered"));
}

// Four scenes end up with a library of two sources, because equal sources share one entry. The
// colour of the first scene gets id 1, and the other three scenes all refer to the camera with id
// 2.
TEST_F(Migrate, VersionTwoFileMovesEachScenesSourceIntoTheLibrary) {
    const std::string text = read_file("data/v2_config.json");
    ASSERT_FALSE(text.empty());
    auto [config, status] = config::migrate(text, 2);
    EXPECT_EQ(status, LoadStatus(load_status::Migrated{only_copy("config.v2-").string(), 2}));

    EXPECT_EQ(config.device_name, "");    // an empty text is taken; the load repairs it
    EXPECT_EQ(config.hotkeys, Hotkeys{}); // unreadable hotkeys: the defaults
    EXPECT_EQ(config.remote_port, 8080u);
    EXPECT_EQ(config.server_url, "https://example.org/zevo");
    EXPECT_TRUE(config.remote_enabled);
    EXPECT_EQ(config.active_profile, 1u);

    ASSERT_EQ(config.sources.sources.size(), 2u);
    const NamedSource& colour = config.sources.sources[0];
    EXPECT_EQ(colour.id, 1u);
    EXPECT_EQ(colour.source, Source(Rgb{1, 2, 3}));
    // The expected name is taken from describe() and not spelled out, so its wording can change
    // without touching this test.
    EXPECT_EQ(colour.name, source::describe(Source(Rgb{1, 2, 3})));
    const NamedSource& camera = config.sources.sources[1];
    EXPECT_EQ(camera.id, 2u);
    EXPECT_EQ(camera.source, Source(CameraSource{}));
    EXPECT_EQ(config.sources.next_id, 3u);

    ASSERT_EQ(config.profiles.size(), 4u);
    const Profile& slides = config.profiles[0];
    EXPECT_EQ(slides.name, "Slides");
    EXPECT_EQ(slides.source_id, 1u); // the stored 42 is replaced
    ASSERT_EQ(slides.layers.size(), 1u);
    // The scene has a single layer, yet its id is 5: version 2 layers keep their stored ids, where
    // those built from version 1 are numbered from 1.
    EXPECT_EQ(slides.layers[0].id, 5u);
    EXPECT_EQ(slides.layers[0].placement, (Placement{Anchor::TopLeft, 0.1f, 0.2f, false, false, 0}));
    EXPECT_EQ(std::get<ImageLayer>(slides.layers[0].kind).path, "/media/slide.png");

    Profile camera_only = Profile::make("Camera only");
    camera_only.source_id = 2;
    EXPECT_EQ(config.profiles[1], camera_only);
    // An unknown source kind falls back to the camera.
    EXPECT_EQ(config.profiles[2].name, "Odd");
    EXPECT_EQ(config.profiles[2].source_id, 2u);
    // Unreadable in version 2: empty, but with the default camera.
    Profile recovered = Profile::make("Recovered");
    recovered.source_id = 2;
    EXPECT_EQ(config.profiles[3], recovered);
}

// Each key is judged by itself. In the fourth text the port is refused while the device name
// beside it is taken.
TEST_F(Migrate, TopLevelKeysOfTheWrongTypeTakeTheirDefaults) {
    struct Case {
        std::string text;
        std::uint16_t port;
        std::uint32_t web_view_cache;
        std::string device;
    };
    // A port must be a whole number from 1 to 65535, so 0, -1 and 80.0 all give 9000. The cache
    // count keeps the low 32 bits: 4294967301 is 2^32 + 5 and becomes 5, while -2 is no unsigned
    // number and gives the default 3. The last two texts are valid JSON without any keys, so every
    // value is a default.
    const Case cases[] = {
        {R"({"remote_port":0})", 9000, 3, "Zevo.Studio"},
        {R"({"remote_port":65535,"web_view_cache":4294967301})", 65535, 5, "Zevo.Studio"},
        {R"({"remote_port":-1,"web_view_cache":-2,"device_name":7})", 9000, 3, "Zevo.Studio"},
        {R"({"remote_port":80.0,"device_name":"Cam"})", 9000, 3, "Cam"},
        {"null", 9000, 3, "Zevo.Studio"},
        {"[1,2]", 9000, 3, "Zevo.Studio"},
    };
    // These runs share one folder and one version prefix, so the number of copies is not checked
    // here.
    for (const auto& c : cases) {
        auto [config, status] = config::migrate(c.text, 1);
        // JSON of the wrong shape still counts as migrated. Unreadable is the status for text that
        // does not parse.
        EXPECT_TRUE(std::holds_alternative<load_status::Migrated>(status)) << c.text;
        EXPECT_EQ(config.remote_port, c.port) << c.text;
        EXPECT_EQ(config.web_view_cache, c.web_view_cache) << c.text;
        EXPECT_EQ(config.device_name, c.device) << c.text;
        // Without a list of scenes the document gets one scene called "Default". No scene brought
        // a camera along, so the library stays empty and its first id is still free.
        ASSERT_EQ(config.profiles.size(), 1u) << c.text;
        EXPECT_EQ(config.profiles[0], Profile::make("Default")) << c.text;
        EXPECT_TRUE(config.sources.sources.empty());
        EXPECT_EQ(config.sources.next_id, 1u);
        EXPECT_EQ(config.scene_sets, SceneSets{});
    }
}

TEST_F(Migrate, TextThatIsNoJsonGivesTheDefaultDocumentAndKeepsTheText) {
    auto [config, status] = config::migrate("hello", 1);
    EXPECT_EQ(config, AppConfig{});
    const fs::path copy = only_copy("config.v1-");
    EXPECT_EQ(read_file(copy), "hello");
    // get_if gives null for any other status, which the fatal check below catches before the
    // pointer is used.
    const auto* unreadable = std::get_if<load_status::Unreadable>(&status);
    ASSERT_NE(unreadable, nullptr);
    EXPECT_EQ(unreadable->backup, copy.string());
    // The expected message comes from the same parser, so what is pinned is that it is passed on
    // unchanged, not its wording.
    EXPECT_EQ(unreadable->error, json::value_from_str("hello").error().to_string());
}

// A plain file under the folder's name keeps the folder from being created. The stream is a
// temporary that closes at the end of its statement, so the obstacle is on disk before migrate()
// runs.
TEST_F(Migrate, ACopyThatCannotBeWrittenIsReportedAndTheConversionGoesOn) {
    // A file where the settings folder should be.
    std::ofstream(appdata_.path() / "Zevox2") << "in the way";
    auto [config, status] = config::migrate(R"({"profiles":[{"name":"A"}]})", 1);
    const auto* migrated = std::get_if<load_status::Migrated>(&status);
    ASSERT_NE(migrated, nullptr);
    // no_backup stands where the path would be, so code that wants to open or show the copy has to
    // compare with it first.
    EXPECT_EQ(migrated->backup, load_status::no_backup);
    ASSERT_EQ(config.profiles.size(), 1u);
    EXPECT_EQ(config.profiles[0].name, "A");
}

TEST_F(Migrate, MigrateTextReadsTheVersionFromTheText) {
    AppConfig v2 = config::migrate_text(R"({"version":2,"profiles":[{"name":"S","layers":[]}]})");
    ASSERT_EQ(v2.profiles.size(), 1u);
    EXPECT_TRUE(v2.profiles[0].layers.empty()); // read as a current scene
    AppConfig v1 = config::migrate_text(R"({"version":"2","profiles":[{"name":"S"}]})");
    // The same bare scene gets the four early layers here, while the version 2 text above got
    // none. The layer count thus tells which reader was used.
    EXPECT_EQ(v1.profiles[0].layers.size(), 4u); // a string version counts as 1
    // Finding exactly one copy under this prefix shows that the second text, with its version
    // given as a string, was not filed as version 2.
    only_copy("config.v2-");
}

} // namespace
} // namespace zevo
