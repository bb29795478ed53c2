// JSON forms of the settings document, the scene sets and presets: the
// golden text of a new document, a full round trip of a document holding
// every kind of layer, source, split arrangement and name-card trigger,
// and the error texts.
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/app_config_json.hpp"
#include "zevo-core/config/preset_json.hpp"
#include "zevo-core/config/scene_sets_json.hpp"
#include "zevo-core/json/json.hpp"
#include "zevo-core/lower_third/library_json.hpp"

#include "testing/files.hpp"
#include "testing/json_reads.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

AppConfig with_device(std::string name, std::uint32_t camera = 0) {
    AppConfig c;
    c.device_name = std::move(name);
    c.source_camera_index = camera;
    return c;
}

TEST(AppConfigJson, NewDocumentMatchesTheGoldenFile) {
    const std::string golden = testing::read_file("data/new_config.json");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(AppConfig{}.serialize(), golden);
    auto back = AppConfig::from_json_str(golden);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, AppConfig{});
}

// Every layer kind, every source kind, every built-in split arrangement
// and every name-card trigger, with groups, notes and a parked set.
AppConfig everything() {
    AppConfig c = with_device("Everything cam", 2);
    c.profiles.clear();
    Profile& scene = c.profiles.emplace_back(Profile::make("All layers"));
    const NewLayerKind kinds[] = {NewLayerKind::Image,       NewLayerKind::Video,     NewLayerKind::Text,
                                  NewLayerKind::Clock,       NewLayerKind::Countdown, NewLayerKind::Elapsed,
                                  NewLayerKind::Temperature, NewLayerKind::Web,       NewLayerKind::Source};
    for (NewLayerKind kind : kinds)
        scene.layers.push_back(Layer::make_of_kind(kind, scene.next_layer_id()));
    std::get<ImageLayer>(scene.layers[0].kind).path = "/pictures/logo.png";
    std::get<VideoLayer>(scene.layers[1].kind).media.rect = LayerRect{0.1f, 0.2f, 0.3f, 0.4f};
    std::get<ClockLayer>(scene.layers[3].kind).timezone = "Europe/Berlin";
    scene.layers[2].placement.rotate = 3;
    scene.layers[2].visibility.blanked = false;
    scene.source_id = 1;
    scene.lower_third_id = 2;
    scene.hotkey = Hotkey{true, false, true, 0x70};
    scene.tab_color = Rgb{1, 2, 3};
    scene.mute_with_blank = true;
    scene.groups.push_back(Group{1, "pair", {LayerMember{1}, SlotMember{0}}});
    Note note;
    note.id = 1;
    note.text = "Smile \u263A";
    note.rect = LayerRect{0.5f, 0.5f, 0.25f, 0.1f};
    note.font_size = 0.03f;
    note.font_path = "/fonts/a.ttf";
    scene.notes.push_back(note);
    scene.transition.kind = TransitionKind::StingerBurst;
    scene.transition.via = Rgb{9, 9, 9};

    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        Profile& split = c.profiles.emplace_back(Profile::make("Split " + std::to_string(a)));
        split.dual = SplitScreen::from_arrangement(a);
        split.dual->slots[0].source_id = a + 1;
        split.dual->slots[0].above.text = "Guest";
    }
    c.active_profile = 3;

    const Source sources[] = {CameraSource{},
                              ScreenTarget{"HDMI-1", true},
                              WindowTarget{"Slides", "soffice"},
                              WebSource{"https://example.org", Orientation::Portrait},
                              Rgb{10, 20, 30},
                              ImageSource{"/pictures/a.jpg"},
                              PowerPointSource{"/decks/talk.pptx", 4}};
    for (const Source& s : sources)
        c.sources.add(s, source::describe(s));

    const auto triggers = auto_trigger::choices();
    for (const AutoTrigger& t : triggers) {
        LowerThird card;
        card.title = "Card " + std::to_string(t.index());
        auto id = c.lower_thirds.add(card, card.title);
        for (auto& named : c.lower_thirds.cards)
            if (named.id == id)
                named.auto_trigger = t;
    }

    c.scene_sets.active = "Show";
    c.scene_sets.order = {"Show", "Other"};
    Preset parked;
    parked.name = "Other";
    parked.saved_at = 1700000000;
    parked.app_version = "0.3.1";
    parked.scenes.push_back(Profile::make("Parked scene"));
    parked.device_name = "Old cam";
    parked.active_scene = 0;
    c.scene_sets.parked.push_back(parked);

    c.ui.inspector_open = {{"b", true}, {"a", false}};
    c.ui.inspector_pos = std::pair{1.5f, -2.25f};
    c.ui.theme = "light";
    c.streaming.destinations[2].url = "rtmp://127.0.0.1/live";
    c.streaming.destinations[2].key_enc = "c2VjcmV0";
    c.background_threshold = 0.1f + 0.2f; // no short decimal form
    c.remote_port = 65535;
    c.sketchpad_room = "ABC234";
    c.annotate_token = "abcdefghijklmnopqrstuvwxyz";
    c.instance_name = "Booth \"A\"\n";
    return c;
}

TEST(AppConfigJson, EveryKindRoundTripsByteForByte) {
    const AppConfig c = everything();
    ASSERT_EQ(c.profiles.size(), 1 + arrangement_count);
    ASSERT_EQ(c.sources.sources.size(), 7u);
    ASSERT_EQ(c.lower_thirds.cards.size(), 4u);
    const std::string first = c.serialize();
    auto back = AppConfig::from_json_str(first);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, c);
    EXPECT_EQ(back->serialize(), first);
    for (SplitArrangement a = 0; a < arrangement_count; ++a)
        EXPECT_EQ(back->profiles[1 + a].dual->detect_arrangement(), a);

    // The parsed-value path reads the same document.
    auto parsed = json::value_from_str(first);
    ASSERT_TRUE(parsed);
    auto from_value = json::from_value<AppConfig>(std::move(*parsed));
    ASSERT_TRUE(from_value) << from_value.error().to_string();
    EXPECT_EQ(*from_value, c);
}

TEST(AppConfigJson, NonFiniteFloatsNeverReachTheText) {
    AppConfig c;
    c.background_threshold = std::numeric_limits<float>::quiet_NaN();
    c.profiles[0].halo.radius = std::numeric_limits<float>::infinity();
    const std::string text = c.serialize();
    EXPECT_EQ(text.find("null,\n  \"background_edge_trim\""), std::string::npos);
    auto back = AppConfig::from_json_str(text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(back->background_threshold, 0.6f);
    EXPECT_TRUE(std::isfinite(back->profiles[0].halo.radius));
}

TEST(AppConfigJson, ShortDocumentsTakeTheNewDocumentValues) {
    struct Case {
        std::string_view text;
        AppConfig expected;
    };
    AppConfig no_scenes = with_device("x");
    no_scenes.profiles.clear();
    AppConfig threshold = with_device("x");
    threshold.background_threshold = 1.0f;
    const Case cases[] = {
        {R"({"device_name":"Cam","source_camera_index":0})", with_device("Cam")},
        {R"([3,"Cam",2])", with_device("Cam", 2)},
        {R"({"device_name":"x","source_camera_index":0,"profiles":[]})", no_scenes},
        {R"({"device_name":"x","source_camera_index":0,"background_threshold":1})", threshold},
        // Keys of another spelling or another record are skipped.
        {R"({"Version":1,"device_name":"x","source_camera_index":0,"freeze":{"a":[1]}})", with_device("x")},
        {" \n{\"device_name\":\"x\",\"source_camera_index\":0}\n ", with_device("x")},
    };
    for (const auto& c : cases) {
        auto t = AppConfig::from_json_str(c.text);
        ASSERT_TRUE(t) << c.text << ": " << t.error().to_string();
        EXPECT_EQ(*t, c.expected) << c.text;
        auto v = testing::read_value<AppConfig>(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.expected) << c.text;
    }
    // Any version is taken; the load decides what to do with it.
    auto old = AppConfig::from_json_str(R"({"version":1,"device_name":"x","source_camera_index":0})");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->version, 1u);
}

TEST(AppConfigJson, ErrorTexts) {
    const std::string length1 = "invalid length 1, expected struct AppConfig with 35 elements";
    struct Case {
        std::string_view text;
        std::string message;
    };
    const Case cases[] = {
        {"{}", "missing field `device_name`"},
        {R"({"device_name":"x"})", "missing field `source_camera_index`"},
        {R"({"source_camera_index":0})", "missing field `device_name`"},
        {R"({"device_name":"x","source_camera_index":0,"remote_port":65536})",
         "invalid value: integer `65536`, expected u16"},
        {R"({"device_name":"x","source_camera_index":0,"remote_port":9000.0})",
         "invalid type: floating point `9000.0`, expected u16"},
        {R"({"device_name":"x","source_camera_index":0,"active_profile":-1})",
         "invalid value: integer `-1`, expected usize"},
        {R"({"device_name":"x","source_camera_index":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"device_name":null,"source_camera_index":0})", "invalid type: null, expected a string"},
        {R"({"device_name":"x","source_camera_index":0,"ui":null})",
         "invalid type: null, expected struct UiPrefs"},
        {R"({"device_name":"x","source_camera_index":0,"profiles":null})",
         "invalid type: null, expected a sequence"},
        {R"({"device_name":"x","source_camera_index":0,"profiles":[{}]})", "missing field `name`"},
        {R"({"device_name":"x","source_camera_index":0,"scene_sets":{"parked":[{"scenes":[]}]}})",
         "missing field `name`"},
        {"[]", length1},
        {"[3]", length1},
        {R"([3,"x"])", "invalid length 2, expected struct AppConfig with 35 elements"},
        {R"("x")", "invalid type: string \"x\", expected struct AppConfig"},
        {"7", "invalid type: integer `7`, expected struct AppConfig"},
        {"true", "invalid type: boolean `true`, expected struct AppConfig"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_error<AppConfig>(c.text), c.message) << c.text;
        EXPECT_EQ(value_error<AppConfig>(c.text), c.message) << c.text;
    }
    // Text-path specifics: repeated keys (a parsed value keeps the last),
    // positions, a null element, what may follow.
    auto dup = AppConfig::from_json_str(
        R"({"device_name":"x","source_camera_index":0,"advanced":true,"advanced":false})");
    ASSERT_FALSE(dup);
    EXPECT_EQ(dup.error().to_string(), "duplicate field `advanced` at line 1 column 69");
    EXPECT_EQ(AppConfig::from_json_str(R"([3,"x",0,null])").error().message,
              "invalid type: null, expected struct Hotkeys");
    EXPECT_EQ(AppConfig::from_json_str(R"({"device_name":"x","source_camera_index":0} x)").error().message,
              "trailing characters");
    EXPECT_EQ(AppConfig::from_json_str("").error().message, "EOF while parsing a value");
}

TEST(PresetJson, FormsAndErrors) {
    Preset named;
    named.name = "p";
    for (std::string_view text : {R"({"name":"p"})", R"(["p"])", R"({"name":"p","profiles":[1,2]})"}) {
        auto t = json::from_str<Preset>(text);
        ASSERT_TRUE(t) << text << ": " << t.error().to_string();
        EXPECT_EQ(*t, named) << text;
    }
    EXPECT_EQ(named.hotkeys, Hotkeys{});
    EXPECT_EQ(named.sources.next_id, 0u);

    struct Case {
        std::string_view text;
        std::string message;
    };
    const Case cases[] = {
        {"{}", "missing field `name`"},
        {R"({"Name":"p"})", "missing field `name`"},
        {"[]", "invalid length 0, expected struct Preset with 9 elements"},
        {R"({"name":"p","saved_at":-1})", "invalid value: integer `-1`, expected u64"},
        {R"({"name":"p","saved_at":"1"})", "invalid type: string \"1\", expected u64"},
        {R"({"name":"p","active_scene":1.5})", "invalid type: floating point `1.5`, expected usize"},
        {R"({"name":"p","scenes":[{"name":"s","halo":{}}]})", "missing field `enabled`"},
        {R"("p")", "invalid type: string \"p\", expected struct Preset"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_error<Preset>(c.text), c.message) << c.text;
        EXPECT_EQ(value_error<Preset>(c.text), c.message) << c.text;
    }
    EXPECT_EQ(text_error<Preset>(R"({"name":"p","scenes":[],"scenes":[]})"), "duplicate field `scenes`");
}

TEST(PresetJson, WrittenFormHasAllNineKeysAtTwoSpaces) {
    Preset p;
    p.name = "Show";
    p.scenes.push_back(Profile::make("One"));
    const std::string text = json::pretty(p);
    EXPECT_TRUE(text.starts_with("{\n  \"name\": \"Show\",\n  \"saved_at\": 0,\n  \"app_version\": \"\",\n"
                                 "  \"scenes\": [\n    {\n      \"name\": \"One\",\n"))
        << text;
    EXPECT_TRUE(text.ends_with("  \"device_name\": \"\",\n  \"active_scene\": 0\n}")) << text;
    EXPECT_EQ(*json::from_str<Preset>(text), p);
}

TEST(SceneSetsJson, FormsAndErrors) {
    SceneSets show;
    show.active = "Show";
    struct Case {
        std::string_view text;
        SceneSets expected;
    };
    const Case cases[] = {
        {"{}", {}}, {"[]", {}}, {R"(["Show"])", show}, {R"({"active":"Show","x":[]})", show}};
    for (const auto& c : cases) {
        EXPECT_EQ(testing::read_text<SceneSets>(c.text), c.expected) << c.text;
        EXPECT_EQ(testing::read_value<SceneSets>(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(text_error<SceneSets>("3"), "invalid type: integer `3`, expected struct SceneSets");
    EXPECT_EQ(text_error<SceneSets>(R"({"order":[],"order":[]})"), "duplicate field `order`");
    EXPECT_EQ(text_error<SceneSets>(R"({"order":[1]})"), "invalid type: integer `1`, expected a string");
    EXPECT_EQ(text_error<SceneSets>(R"({"parked":[{}]})"), "missing field `name`");
    EXPECT_EQ(json::pretty(SceneSets{}), "{\n  \"active\": \"\",\n  \"parked\": [],\n  \"order\": []\n}");
}

} // namespace
} // namespace zevo
