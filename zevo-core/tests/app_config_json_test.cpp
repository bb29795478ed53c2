// JSON forms of the settings document, the scene sets and presets: the
// golden text of a new document, a full round trip of a document holding
// every kind of layer, source, split arrangement and name-card trigger,
// and the error texts.
#include "zevo-base/json/hash.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/config/app_config_json.hpp"
#include "zevo-core/config/preset_json.hpp"
#include "zevo-core/config/scene_sets_json.hpp"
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

// Sets the two fields a document cannot leave out and keeps the values of a new document for the
// rest.
AppConfig with_device(std::string name, std::uint32_t camera = 0) {
    AppConfig c;
    c.device_name = std::move(name);
    c.source_camera_index = camera;
    return c;
}

TEST(AppConfigJson, NewDocumentMatchesTheGoldenFile) {
    const std::string golden = testing::read_file("data/new_config.json");
    // Stops on an empty golden text, which would otherwise look like a difference in the
    // serializer.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(AppConfig{}.serialize(), golden);
    // The other direction: reading the golden text must give the defaults, so the two checks
    // together tie the file to AppConfig{}.
    auto back = AppConfig::from_json_str(golden);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, AppConfig{});
}

// Every layer kind, every source kind, every built-in split arrangement
// and every name-card trigger, with groups, notes and a parked set.
AppConfig everything() {
    AppConfig c = with_device("Everything cam", 2);
    // Removes the scenes a new document starts with, so that index 0 is the scene with the layers
    // and the split made from arrangement a sits at index 1 + a. The round trip and the table of
    // edits below count on these positions.
    c.profiles.clear();
    // The reference may be left dangling once profiles grows in the loop over the arrangements, so
    // edits to this scene have to come before that loop.
    Profile& scene = c.profiles.emplace_back(Profile::make("All layers"));
    // This order fixes the layer indices: 0 is the image, 1 the video, 2 the text, 3 the clock, 6
    // the temperature and 8 the source. The std::get calls here and in the table of edits throw if
    // a kind moves to another index.
    const NewLayerKind kinds[] = {NewLayerKind::Image,       NewLayerKind::Video,     NewLayerKind::Text,
                                  NewLayerKind::Clock,       NewLayerKind::Countdown, NewLayerKind::Elapsed,
                                  NewLayerKind::Temperature, NewLayerKind::Web,       NewLayerKind::Source};
    // next_layer_id is asked again for each layer, after the one before it has been added to the
    // scene.
    for (NewLayerKind kind : kinds)
        scene.layers.push_back(Layer::make_of_kind(kind, scene.next_layer_id()));
    std::get<ImageLayer>(scene.layers[0].kind).path = "/pictures/logo.png";
    // Gives the optional rect a value, which the "LayerRect" edit below needs because it writes
    // through media.rect without testing it.
    std::get<VideoLayer>(scene.layers[1].kind).media.rect = LayerRect{0.1f, 0.2f, 0.3f, 0.4f};
    std::get<ClockLayer>(scene.layers[3].kind).timezone = "Europe/Berlin";
    scene.layers[2].placement.rotate = 3;
    scene.layers[2].visibility.blanked = false;
    scene.source_id = 1;
    scene.lower_third_id = 2;
    scene.hotkey = Hotkey{true, false, true, 0x70};
    // Has to be set here, because the "Profile" edit below resets it and expects the document to
    // change.
    scene.tab_color = Rgb{1, 2, 3};
    scene.mute_with_blank = true;
    scene.groups.push_back(Group{1, "pair", {LayerMember{1}, SlotMember{0}}});
    Note note;
    note.id = 1;
    // A character outside ASCII, so the text holds a multi-byte sequence as well.
    note.text = "Smile \u263A";
    note.rect = LayerRect{0.5f, 0.5f, 0.25f, 0.1f};
    note.font_size = 0.03f;
    note.font_path = "/fonts/a.ttf";
    scene.notes.push_back(note);
    scene.transition.kind = TransitionKind::StingerBurst;
    scene.transition.via = Rgb{9, 9, 9};

    // Makes one split scene per arrangement number. The round trip later asks detect_arrangement
    // of the parsed scene for that same number.
    for (SplitArrangement a = 0; a < arrangement_count; ++a) {
        Profile& split = c.profiles.emplace_back(Profile::make("Split " + std::to_string(a)));
        split.dual = SplitScreen::from_arrangement(a);
        split.dual->slots[0].source_id = a + 1;
        split.dual->slots[0].above.text = "Guest";
    }
    c.active_profile = 3;

    // The position in this array becomes the index in c.sources.sources, which the "Source ..."
    // edits rely on, for example 3 for the web page and 6 for the slides. A bare Rgb is the colour
    // source and is written with the type "Colour".
    const Source sources[] = {CameraSource{},
                              ScreenTarget{"HDMI-1", true},
                              WindowTarget{"Slides", "soffice"},
                              WebSource{"https://example.org", Orientation::Portrait},
                              Rgb{10, 20, 30},
                              ImageSource{"/pictures/a.jpg"},
                              PowerPointSource{"/decks/talk.pptx", 4}};
    for (const Source& s : sources)
        c.sources.add(s, source::describe(s));

    // The edits take AtTime, InSequence and ScreenCue from cards 1, 2 and 3 with std::get, so the
    // order of choices() matters to them.
    const auto triggers = auto_trigger::choices();
    for (const AutoTrigger& t : triggers) {
        LowerThird card;
        card.title = "Card " + std::to_string(t.index());
        auto id = c.lower_thirds.add(card, card.title);
        // add takes just the card and its name, so the trigger is set afterwards on the entry
        // whose id it returned.
        for (auto& named : c.lower_thirds.cards)
            if (named.id == id)
                named.auto_trigger = t;
    }

    c.scene_sets.active = "Show";
    // The order names both sets, while parked holds the one that is not active.
    c.scene_sets.order = {"Show", "Other"};
    Preset parked;
    parked.name = "Other";
    parked.saved_at = 1700000000;
    parked.app_version = "0.3.1";
    parked.scenes.push_back(Profile::make("Parked scene"));
    parked.device_name = "Old cam";
    parked.active_scene = 0;
    c.scene_sets.parked.push_back(parked);

    // The keys are given as b, a; the text lists keys in ascending order, which ValueForms checks.
    c.ui.inspector_open = {{"b", true}, {"a", false}};
    c.ui.inspector_pos = std::pair{1.5f, -2.25f};
    c.ui.theme = "light";
    // Index 2 relies on a new document having at least three destinations.
    c.streaming.destinations[2].url = "rtmp://127.0.0.1/live";
    c.streaming.destinations[2].key_enc = "c2VjcmV0";
    c.background_threshold = 0.1f + 0.2f; // no short decimal form
    // The largest value a u16 can hold; ErrorTexts shows 65536 being refused.
    c.remote_port = 65535;
    c.sketchpad_room = "ABC234";
    c.annotate_token = "abcdefghijklmnopqrstuvwxyz";
    // The quotes and the line feed must be escaped in the text and restored on reading.
    c.instance_name = "Booth \"A\"\n";
    return c;
}

TEST(AppConfigJson, EveryKindRoundTripsByteForByte) {
    const AppConfig c = everything();
    // Settles the counts first, since the index-based checks here and in the table of edits depend
    // on them. A new source kind, trigger or arrangement has to be added to everything() and to
    // these numbers together.
    ASSERT_EQ(c.profiles.size(), 1 + arrangement_count);
    ASSERT_EQ(c.sources.sources.size(), 7u);
    ASSERT_EQ(c.lower_thirds.cards.size(), 4u);
    const std::string first = c.serialize();
    auto back = AppConfig::from_json_str(first);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, c);
    // Comparing the text again catches what operator== cannot see, such as 0.0 turning into -0.0.
    EXPECT_EQ(back->serialize(), first);
    // The arrangement number is not compared as a stored value but worked out again from the
    // parsed split, so the slots must come back closely enough to be recognised.
    for (SplitArrangement a = 0; a < arrangement_count; ++a)
        EXPECT_EQ(back->profiles[1 + a].dual->detect_arrangement(), a);

    // The parsed-value path reads the same document.
    auto parsed = json::value_from_str(first);
    ASSERT_TRUE(parsed);
    // The parsed value is moved from here and must not be read afterwards.
    auto from_value = json::from_value<AppConfig>(std::move(*parsed));
    ASSERT_TRUE(from_value) << from_value.error().to_string();
    EXPECT_EQ(*from_value, c);
}

TEST(AppConfigJson, NonFiniteFloatsNeverReachTheText) {
    AppConfig c;
    c.background_threshold = std::numeric_limits<float>::quiet_NaN();
    c.profiles[0].halo.radius = std::numeric_limits<float>::infinity();
    const std::string text = c.serialize();
    // Looks for null as the value written just before background_edge_trim, with the line break
    // and two-space indent of the pretty layout. A change of layout or key order would make this
    // search miss, which is why the text is also read back below.
    EXPECT_EQ(text.find("null,\n  \"background_edge_trim\""), std::string::npos);
    auto back = AppConfig::from_json_str(text);
    ASSERT_TRUE(back) << back.error().to_string();
    // 0.6 is the threshold of a new document, so NaN was replaced by the default of its field. For
    // the radius it is enough that the infinity is gone.
    EXPECT_EQ(back->background_threshold, 0.6f);
    EXPECT_TRUE(std::isfinite(back->profiles[0].halo.radius));
}

TEST(AppConfigJson, ShortDocumentsTakeTheNewDocumentValues) {
    struct Case {
        std::string_view text;
        AppConfig expected;
    };
    // An empty list that is present stays empty; only an absent key brings in the scenes of a new
    // document.
    AppConfig no_scenes = with_device("x");
    no_scenes.profiles.clear();
    AppConfig threshold = with_device("x");
    threshold.background_threshold = 1.0f;
    // The array form is read by position: the second element is the device name, the third the
    // camera index, and elements missing at the end are filled in like absent keys. The threshold
    // row shows that the integer 1 is accepted for a float, while ErrorTexts shows 9000.0 being
    // refused for an integer.
    const Case cases[] = {
        {R"({"device_name":"Cam","source_camera_index":0})", with_device("Cam")},
        {R"([3,"Cam",2])", with_device("Cam", 2)},
        {R"({"device_name":"x","source_camera_index":0,"profiles":[]})", no_scenes},
        {R"({"device_name":"x","source_camera_index":0,"background_threshold":1})", threshold},
        // Keys of another spelling or another record are skipped.
        {R"({"Version":1,"device_name":"x","source_camera_index":0,"freeze":{"a":[1]}})", with_device("x")},
        {" \n{\"device_name\":\"x\",\"source_camera_index\":0}\n ", with_device("x")},
    };
    // Each text goes through two readers, and both have to arrive at the same document, so a rule
    // added to one must be added to the other.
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
    // The number is the index of the first required element that is absent. The element at index 0
    // may be left out but the device name at index 1 may not, so both "[]" and "[3]" report 1, and
    // [3,"x"] reports 2 for the camera index. The 35 is part of the message and changes when
    // AppConfig gains or loses a member.
    const std::string length1 = "invalid length 1, expected struct AppConfig with 35 elements";
    struct Case {
        std::string_view text;
        std::string message;
    };
    // With both required fields absent, the device name is the one reported. The range rows sit
    // just outside their types: 65536 is one above the largest u16 and 4294967296 one above the
    // largest u32. A null is refused for a string, a record and a list alike, so it does not count
    // as an absent key.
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
    // The expected messages hold no position, which lets one string serve for both readers; the
    // position is checked separately below.
    for (const auto& c : cases) {
        EXPECT_EQ(text_error<AppConfig>(c.text), c.message) << c.text;
        EXPECT_EQ(value_error<AppConfig>(c.text), c.message) << c.text;
    }
    // Text-path specifics: repeated keys (a parsed value keeps the last),
    // positions, a null element, what may follow.
    auto dup = AppConfig::from_json_str(
        R"({"device_name":"x","source_camera_index":0,"advanced":true,"advanced":false})");
    ASSERT_FALSE(dup);
    // Column 69 is the closing quote of the second "advanced": the first 59 characters end with
    // the comma before it, and the key with its quotes takes 10. The repeat is therefore reported
    // before its value is read.
    EXPECT_EQ(dup.error().to_string(), "duplicate field `advanced` at line 1 column 69");
    // The fourth element is the Hotkeys record, and a null in its place is an error rather than a
    // request for the defaults.
    EXPECT_EQ(AppConfig::from_json_str(R"([3,"x",0,null])").error().message,
              "invalid type: null, expected struct Hotkeys");
    // White space may follow the document, as ShortDocumentsTakeTheNewDocumentValues shows, but
    // nothing else may.
    EXPECT_EQ(AppConfig::from_json_str(R"({"device_name":"x","source_camera_index":0} x)").error().message,
              "trailing characters");
    EXPECT_EQ(AppConfig::from_json_str("").error().message, "EOF while parsing a value");
}

TEST(PresetJson, FormsAndErrors) {
    Preset named;
    named.name = "p";
    // An object, an array read by position, and an object with a key that Preset does not have.
    // The unknown key is skipped together with its value, whatever that holds.
    for (std::string_view text : {R"({"name":"p"})", R"(["p"])", R"({"name":"p","profiles":[1,2]})"}) {
        auto t = json::from_str<Preset>(text);
        ASSERT_TRUE(t) << text << ": " << t.error().to_string();
        EXPECT_EQ(*t, named) << text;
    }
    // The loop has shown the parsed presets equal to this one, so these values also hold for keys
    // absent from the text.
    EXPECT_EQ(named.hotkeys, Hotkeys{});
    EXPECT_EQ(named.sources.next_id, 0u);

    struct Case {
        std::string_view text;
        std::string message;
    };
    // Here "[]" reports length 0, because the name comes first and is required, unlike the first
    // element of AppConfig. A key with other capitals counts as unknown, so "Name" leaves the name
    // missing. The halo row shows that a nested record, once present, must bring its own required
    // fields.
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
    // Checked on the text reader alone, since a parsed value has already dropped the earlier of
    // two equal keys.
    EXPECT_EQ(text_error<Preset>(R"({"name":"p","scenes":[],"scenes":[]})"), "duplicate field `scenes`");
}

TEST(PresetJson, WrittenFormHasAllNineKeysAtTwoSpaces) {
    Preset p;
    p.name = "Show";
    p.scenes.push_back(Profile::make("One"));
    const std::string text = json::pretty(p);
    // Pins the order of the first four keys and the indent, which grows by two spaces per level:
    // two for the preset, four for an entry of its list and six for the members of that entry.
    EXPECT_TRUE(text.starts_with("{\n  \"name\": \"Show\",\n  \"saved_at\": 0,\n  \"app_version\": \"\",\n"
                                 "  \"scenes\": [\n    {\n      \"name\": \"One\",\n"))
        << text;
    // Ending at the brace also means that no line break follows it.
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
    // No field is required here, so "{}" and "[]" are both complete documents rather than length
    // or missing-field errors. The single array element is the active set's name, as that field
    // comes first.
    const Case cases[] = {
        {"{}", {}}, {"[]", {}}, {R"(["Show"])", show}, {R"({"active":"Show","x":[]})", show}};
    for (const auto& c : cases) {
        EXPECT_EQ(testing::read_text<SceneSets>(c.text), c.expected) << c.text;
        EXPECT_EQ(testing::read_value<SceneSets>(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(text_error<SceneSets>("3"), "invalid type: integer `3`, expected struct SceneSets");
    EXPECT_EQ(text_error<SceneSets>(R"({"order":[],"order":[]})"), "duplicate field `order`");
    EXPECT_EQ(text_error<SceneSets>(R"({"order":[1]})"), "invalid type: integer `1`, expected a string");
    // A parked entry is read as a Preset and so needs a name even though SceneSets itself requires
    // nothing.
    EXPECT_EQ(text_error<SceneSets>(R"({"parked":[{}]})"), "missing field `name`");
    // Empty lists stay on one line in the pretty form, and the keys are written as active, parked,
    // order.
    EXPECT_EQ(json::pretty(SceneSets{}), "{\n  \"active\": \"\",\n  \"parked\": [],\n  \"order\": []\n}");
}

} // namespace
} // namespace zevo

namespace zevo {
namespace {

// ---- the compact text used to tell whether the settings changed

std::string compact_of(const AppConfig& c) {
    std::string out;
    c.serialize_compact(out);
    return out;
}

// The pretty text without the whitespace of its layout: everything outside
// string literals that is a space or a line break.
std::string without_layout(std::string_view pretty) {
    std::string out;
    // Spaces inside a string literal belong to the value and must survive, so the scan tracks
    // whether it is inside one.
    bool in_string = false;
    for (std::size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        if (in_string) {
            out.push_back(c);
            // Copies an escaped character together with its backslash, so an escaped quote does
            // not end the string. In "q\" x" the scan is still inside the string after the second
            // quote and keeps the space. The bound covers a text that ends in a backslash.
            if (c == '\\' && i + 1 < pretty.size())
                out.push_back(pretty[++i]);
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
            out.push_back(c);
        } else if (c != ' ' && c != '\n') {
            // Only spaces and line feeds are dropped. A tab or carriage return outside a string
            // would stay and make the comparison fail.
            out.push_back(c);
        }
    }
    return out;
}

TEST(CompactSettingsText, IsThePrettyTextWithoutItsLayout) {
    const std::string golden = testing::read_file("data/new_config.json");
    ASSERT_FALSE(golden.empty());
    // Compares with the stored file rather than with serialize(), so this holds even if both
    // writers were to change in the same way.
    EXPECT_EQ(compact_of(AppConfig{}), without_layout(golden));
    const AppConfig full = everything();
    EXPECT_EQ(compact_of(full), without_layout(full.serialize()));
    // The member function and the general compact writer must agree byte for byte.
    EXPECT_EQ(compact_of(full), json::compact(full));
}

TEST(CompactSettingsText, SameBytesEveryTimeAndTheDocumentStaysAsItWas) {
    const AppConfig full = everything();
    const AppConfig before = full;
    const std::string first = compact_of(full);
    EXPECT_EQ(compact_of(full), first);
    // A document built a second time gives the same bytes, so the text depends on the settings
    // alone and can stand for them in a comparison.
    EXPECT_EQ(compact_of(everything()), first);
    EXPECT_EQ(full, before);

    // Appends to what the buffer holds.
    std::string out = "held";
    // A caller that reuses a buffer therefore has to clear it first, or the old text stays in
    // front.
    full.serialize_compact(out);
    EXPECT_EQ(out, "held" + first);
}

// The hash written straight from the settings is the hash of their compact
// text, also for settings whose text spans many of the writer's pieces.
TEST(CompactSettingsText, ItsHashNeedsNoCopyOfTheText) {
    AppConfig many = everything();
    // Copies the scene with the layers 40 times to make the text long. The quotes in the names add
    // escapes along the way.
    for (int i = 0; i < 40; ++i) {
        Profile scene = many.profiles.front();
        scene.name = "Scene \"" + std::to_string(i) + "\"";
        many.profiles.push_back(scene);
    }
    for (const AppConfig& c : {AppConfig{}, everything(), many}) {
        const std::string text = compact_of(c);
        // Hashing the settings directly must match hashing their finished text, so a hash from
        // either route can be compared with one from the other.
        EXPECT_EQ(c.compact_hash(), json::settings_hash(text)) << text.size() << " bytes";
    }
    // Makes sure the third document really is long; if scenes were written more briefly one day,
    // the loop above could pass without covering long text.
    EXPECT_GT(compact_of(many).size(), 40'000u);
}

TEST(CompactSettingsText, HasNoWhiteSpaceOutsideStrings) {
    const std::string text = compact_of(everything());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    // Equal only if there was no space or line feed outside a string to remove. Tabs need their
    // own search, as without_layout keeps them; one inside a string would be written as an escape,
    // so the whole text can be searched.
    EXPECT_EQ(without_layout(text), text);
    EXPECT_EQ(text.find('\t'), std::string::npos);
}

TEST(CompactSettingsText, ValueForms) {
    AppConfig c = with_device("cam");
    c.profiles.clear();
    // Holds a quote, a backslash followed by the letter n, a line feed, a tab, a control
    // character, a slash, the byte 0x7f and a letter outside ASCII.
    c.instance_name = "q\"b\\n\nt\t\x01/\x7f\u00e9";
    std::string text = compact_of(c);
    EXPECT_NE(text.find(R"("profiles":[],)"), std::string::npos);
    EXPECT_NE(text.find(R"("inspector_open":{},)"), std::string::npos);
    EXPECT_NE(text.find(R"("inspector_pos":null,)"), std::string::npos);
    EXPECT_NE(text.find("\"instance_name\":\"q\\\"b\\\\n\\nt\\t\\u0001/\x7f\u00e9\","), std::string::npos);
    EXPECT_NE(text.find(R"("remote_port":9000,)"), std::string::npos);
    // The float is written as 0.6, not with the digits it would show when widened to a double,
    // 0.60000002 and so on.
    EXPECT_NE(text.find(R"("background_threshold":0.6,)"), std::string::npos);

    c.profiles.push_back(Profile::make("Bare"));
    c.ui.inspector_open = {{"z", true}, {"a", false}, {"m", true}};
    text = compact_of(c);
    // Optional members without a value are written as null, not left out, so the keys of a scene
    // stay the same.
    EXPECT_NE(text.find(R"("name":"Bare","source_id":null,"dual":null,)"), std::string::npos);
    EXPECT_NE(text.find(R"("lower_third_id":null,"mute_with_blank":false,"hotkey":null,)"),
              std::string::npos);
    EXPECT_NE(text.find(R"("tab_color":null})"), std::string::npos);
    // Added as z, a, m and written as a, m, z: the order of insertion cannot change the text.
    EXPECT_NE(text.find(R"("inspector_open":{"a":false,"m":true,"z":true},)"), std::string::npos);

    const std::string full = compact_of(everything());
    EXPECT_NE(full.find(R"({"type":"Colour","r":10,"g":20,"b":30})"), std::string::npos);
    EXPECT_NE(full.find(R"("auto":{"type":"Manual"})"), std::string::npos);
    // A group member is wrapped in an object whose single key is its kind, unlike sources and
    // triggers, which carry a "type" key beside their members.
    EXPECT_NE(full.find(R"("members":[{"Layer":1},{"Slot":0}])"), std::string::npos);
    EXPECT_NE(full.find(R"("inspector_pos":[1.5,-2.25],)"), std::string::npos);
}

// One edit per nested record type (and per tagged variant's payload) of a
// full document; each must show in the text.
TEST(CompactSettingsText, ChangesAfterAnEditOfAnyWrittenMember) {
    struct Edit {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and reach
        // the document through their argument alone.
        void (*apply)(AppConfig&);
    };
    // The indices refer to what everything() builds: scene 0 has the layers, group and note, and
    // scene 1 is the first split. The float row moves the threshold by one representable step, so
    // a writer that rounds to too few digits fails there. A new written record type needs a row
    // here, or a missing member could go unnoticed.
    static const Edit edits[] = {
        {"AppConfig", [](AppConfig& c) { c.web_view_cache += 1; }},
        {"AppConfig float",
         [](AppConfig& c) { c.background_threshold = std::nextafter(c.background_threshold, 1.0f); }},
        {"Hotkeys", [](AppConfig& c) { c.hotkeys.positional_profiles = !c.hotkeys.positional_profiles; }},
        {"Hotkey", [](AppConfig& c) { c.hotkeys.lower_third.vk += 1; }},
        {"RecordingSettings",
         [](AppConfig& c) { c.recording.separate_tracks = !c.recording.separate_tracks; }},
        {"StreamSettings", [](AppConfig& c) { c.streaming.quality = StreamQuality::Hd720; }},
        {"StreamDest", [](AppConfig& c) { c.streaming.destinations[2].key_enc += "x"; }},
        {"SceneSets", [](AppConfig& c) { c.scene_sets.order.push_back("Third"); }},
        {"Preset", [](AppConfig& c) { c.scene_sets.parked[0].saved_at += 1; }},
        {"Preset scene", [](AppConfig& c) { c.scene_sets.parked[0].scenes[0].name += "!"; }},
        {"LowerThirdLibrary", [](AppConfig& c) { c.lower_thirds.next_id += 1; }},
        {"NamedLowerThird", [](AppConfig& c) { c.lower_thirds.cards[0].name += "!"; }},
        {"LowerThird", [](AppConfig& c) { c.lower_thirds.cards[0].card.accent_colour.b ^= 1; }},
        {"AutoTrigger AtTime",
         [](AppConfig& c) {
             // std::get throws if this card holds another trigger, so a changed order ends the
             // test instead of editing the wrong kind.
             std::get<auto_trigger::AtTime>(c.lower_thirds.cards[1].auto_trigger).minute += 1;
         }},
        {"AutoTrigger InSequence",
         [](AppConfig& c) {
             std::get<auto_trigger::InSequence>(c.lower_thirds.cards[2].auto_trigger).after_ms += 1;
         }},
        {"AutoTrigger OnScreen",
         [](AppConfig& c) { std::get<ScreenCue>(c.lower_thirds.cards[3].auto_trigger).hash = 7; }},
        {"AutoTrigger kind",
         [](AppConfig& c) { c.lower_thirds.cards[0].auto_trigger = auto_trigger::InSequence{500}; }},
        {"SourceLibrary", [](AppConfig& c) { c.sources.next_id += 1; }},
        {"NamedSource", [](AppConfig& c) { c.sources.sources[0].rotate = 1; }},
        {"Crop", [](AppConfig& c) { c.sources.sources[0].crop.bottom = 0.25f; }},
        {"Source Camera",
         [](AppConfig& c) { std::get<CameraSource>(c.sources.sources[0].source).smart_zoom = true; }},
        {"BackgroundEffect",
         [](AppConfig& c) {
             std::get<CameraSource>(c.sources.sources[0].source).blur.image_path = "/b.png";
         }},
        {"Source Screen",
         [](AppConfig& c) { std::get<ScreenTarget>(c.sources.sources[1].source).device.reset(); }},
        {"Source Window",
         [](AppConfig& c) { std::get<WindowTarget>(c.sources.sources[2].source).exe = "x"; }},
        {"Source Web",
         [](AppConfig& c) {
             // everything() sets Portrait for this source, so Landscape is a real change.
             std::get<WebSource>(c.sources.sources[3].source).orientation = Orientation::Landscape;
         }},
        {"Source Colour", [](AppConfig& c) { std::get<Rgb>(c.sources.sources[4].source).g = 21; }},
        {"Source Image",
         [](AppConfig& c) { std::get<ImageSource>(c.sources.sources[5].source).path.reset(); }},
        {"Source PowerPoint",
         [](AppConfig& c) { std::get<PowerPointSource>(c.sources.sources[6].source).slide = 5; }},
        {"UiPrefs map", [](AppConfig& c) { c.ui.inspector_open["a"] = true; }},
        {"UiPrefs pos", [](AppConfig& c) { c.ui.inspector_pos->second = 0.0f; }},
        {"Profile", [](AppConfig& c) { c.profiles[0].tab_color.reset(); }},
        {"Profile order", [](AppConfig& c) { std::swap(c.profiles[1], c.profiles[2]); }},
        {"SplitScreen", [](AppConfig& c) { c.profiles[1].dual->backdrop.r = 1; }},
        {"Slot", [](AppConfig& c) { c.profiles[1].dual->slots[0].fit = Fit::Contain; }},
        {"Caption", [](AppConfig& c) { c.profiles[1].dual->slots[0].above.gap = 0.0f; }},
        {"Caption style",
         [](AppConfig& c) { c.profiles[1].dual->slots[0].below.style.align = TextAlign::Right; }},
        {"Transition", [](AppConfig& c) { c.profiles[0].transition.bars_colours[5].r ^= 1; }},
        {"BorderSettings", [](AppConfig& c) { c.profiles[0].border.image_path = "/i.png"; }},
        {"PointerHalo", [](AppConfig& c) { c.profiles[0].halo.radius = 0.06f; }},
        {"CountdownBehaviour", [](AppConfig& c) { c.profiles[0].countdown.duration_secs += 1; }},
        {"Backdrop", [](AppConfig& c) { c.profiles[0].countdown.backdrop.image_path = "/k.png"; }},
        {"BlankSettings",
         [](AppConfig& c) { c.profiles[0].blank.unmute_on_stop = !c.profiles[0].blank.unmute_on_stop; }},
        {"MusicSettings", [](AppConfig& c) { c.profiles[0].blank.music.device = "out"; }},
        {"Group", [](AppConfig& c) { c.profiles[0].groups[0].name += "!"; }},
        {"GroupMember", [](AppConfig& c) { c.profiles[0].groups[0].members[1] = LayerMember{0}; }},
        {"Layer", [](AppConfig& c) { c.profiles[0].layers[0].name += "!"; }},
        {"Layer order", [](AppConfig& c) { std::swap(c.profiles[0].layers[0], c.profiles[0].layers[1]); }},
        {"Visibility",
         [](AppConfig& c) {
             // Flips the flag instead of setting it, so the edit changes something whatever the
             // default is.
             c.profiles[0].layers[0].visibility.counting = !c.profiles[0].layers[0].visibility.counting;
         }},
        {"Placement", [](AppConfig& c) { c.profiles[0].layers[0].placement.rotate = 2; }},
        {"MediaStyle",
         [](AppConfig& c) { std::get<ImageLayer>(c.profiles[0].layers[0].kind).media.fit = Fit::Stretch; }},
        {"LayerRect",
         [](AppConfig& c) { std::get<VideoLayer>(c.profiles[0].layers[1].kind).media.rect->h = 0.5f; }},
        {"TextStyle",
         [](AppConfig& c) { std::get<TextLayer>(c.profiles[0].layers[2].kind).style.line_height = 1.2f; }},
        {"LayerKind Temperature",
         [](AppConfig& c) { std::get<TemperatureLayer>(c.profiles[0].layers[6].kind).longitude = 2.0; }},
        {"LayerKind Source",
         [](AppConfig& c) { std::get<SourceLayer>(c.profiles[0].layers[8].kind).source_id = 4; }},
        {"Note", [](AppConfig& c) { c.profiles[0].notes[0].align = NoteAlign::Center; }},
        {"zero to negative zero", [](AppConfig& c) { c.profiles[0].layers[0].placement.offset_x = -0.0f; }},
    };
    const AppConfig base = everything();
    const std::string base_text = compact_of(base);
    for (const Edit& e : edits) {
        // Starts from a fresh copy each time; if edits piled up, an earlier one would keep the
        // text different and hide a later one that does not show.
        AppConfig edited = base;
        e.apply(edited);
        // -0.0f compares equal to 0.0f, yet it is written differently.
        if (e.what != std::string_view("zero to negative zero"))
            ASSERT_NE(edited, base) << e.what << ": the edit changed nothing";
        // Compared with the text of the unedited document, so a member left out of the writer
        // fails here under the name of its row.
        EXPECT_NE(compact_of(edited), base_text) << e.what;
    }
}

TEST(CompactSettingsText, MembersThatAreNeverWrittenDoNotShow) {
    const AppConfig base = everything();
    const std::string base_text = compact_of(base);
    AppConfig c = base;
    // Neither this member nor the first and second slots below reach the text; the slots that are
    // written live in dual->slots. Since the compact hash follows the text, a change to these
    // three alone does not count as a changed setting.
    c.profiles[0].legacy_lower_third = LowerThird{};
    c.profiles[1].dual->first = Slot{};
    c.profiles[1].dual->second = Slot{};
    EXPECT_EQ(compact_of(c), base_text);
}

TEST(CompactSettingsText, NonFiniteNumbersShowAsTheFieldsDefault) {
    // The settings file never holds a non-finite number (it could not be
    // read back); the compact text follows it, so NaN and infinity look the
    // same while any other finite value shows.
    AppConfig c = with_device("x");
    c.background_threshold = std::numeric_limits<float>::quiet_NaN();
    const std::string nan_text = compact_of(c);
    c.background_threshold = std::numeric_limits<float>::infinity();
    EXPECT_EQ(compact_of(c), nan_text);
    c.background_threshold = 0.5f;
    // 0.5 is finite and not the default of 0.6, so it has to show.
    EXPECT_NE(compact_of(c), nan_text);
}

} // namespace
} // namespace zevo
