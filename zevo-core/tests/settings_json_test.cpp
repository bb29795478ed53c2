// JSON forms of the small settings records: what a stored record may leave
// out, the exact error texts, the value path's array form and the written
// text of new records.
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/hotkey_json.hpp"
#include "zevo-core/config/prefs_json.hpp"
#include "zevo-core/config/recording_json.hpp"
#include "zevo-core/config/streaming_json.hpp"

#include "testing/json_reads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

// Reads a text that is expected to be valid. On failure it records the error and returns T{}, so a
// test comparing with defaults still fails through this check. The streamed v.error() is evaluated
// only when the check fails, so it is not called on a good result.
template <typename T> T read(std::string_view text) {
    auto v = json::from_str<T>(text);
    EXPECT_TRUE(v) << text << ": " << v.error().to_string();
    return v ? *v : T{};
}

// The fields stand in the order ctrl, alt, shift, vk, the same order the array form of a chord
// uses.
constexpr Hotkey ctrl_alt(std::uint32_t vk) {
    return Hotkey{true, true, false, vk};
}

TEST(SettingsJson, ErrorTexts) {
    struct Case {
        std::string_view text;
        std::string message;
        // Picks both the record type and the path: text_error reads straight from text,
        // value_error goes through a parsed value first. The rows can then share one table
        // although they read different types.
        std::string (*read)(std::string_view);
    };
    // Rows worth knowing: 4294967296 is one above the largest u32, and 70.0 is refused although it
    // is whole. Arrays that are too short report their length, while on the text path one element
    // too many gives "trailing characters". Variant names are case-sensitive, and the message
    // joins two choices with "or" but lists three after "one of". A repeated record field is an
    // error, even with equal values.
    const Case cases[] = {
        // A chord needs all four keys, also inside the hotkeys record.
        {R"({"mute":{"ctrl":true,"alt":true,"vk":77}})", "missing field `shift`", &text_error<Hotkeys>},
        {R"({"blank":null})", "invalid type: null, expected struct Hotkey", &text_error<Hotkeys>},
        {"[true,true,false]", "invalid length 3, expected struct Hotkey with 4 elements",
         &text_error<Hotkey>},
        {"[true,true,false,70,1]", "trailing characters", &text_error<Hotkey>},
        {R"({"ctrl":true,"alt":true,"shift":false,"vk":4294967296})",
         "invalid value: integer `4294967296`, expected u32", &text_error<Hotkey>},
        {R"({"ctrl":true,"alt":true,"shift":false,"vk":70.0})",
         "invalid type: floating point `70.0`, expected u32", &text_error<Hotkey>},
        {R"({"ctrl":true,"alt":true,"shift":false,"vk":-1})", "invalid value: integer `-1`, expected u32",
         &text_error<Hotkey>},
        {R"({"ctrl":1,"alt":true,"shift":false,"vk":70})", "invalid type: integer `1`, expected a boolean",
         &text_error<Hotkey>},
        {R"({"ctrl":true,"ctrl":true})", "duplicate field `ctrl`", &text_error<Hotkey>},
        {"\"Ctrl+Alt+F\"", "invalid type: string \"Ctrl+Alt+F\", expected struct Hotkey",
         &text_error<Hotkey>},
        {"null", "invalid type: null, expected struct Hotkeys", &text_error<Hotkeys>},
        {R"({"positional_profiles":1})", "invalid type: integer `1`, expected a boolean",
         &text_error<Hotkeys>},

        {"true", "invalid type: boolean `true`, expected struct UiPrefs", &text_error<UiPrefs>},
        {R"({"inspector_pos":[1]})", "invalid length 1, expected a tuple of size 2", &text_error<UiPrefs>},
        {R"({"inspector_pos":[1,2,3]})", "trailing characters", &text_error<UiPrefs>},
        {R"({"inspector_pos":{"x":1}})", "invalid type: map, expected a tuple of size 2",
         &text_error<UiPrefs>},
        {R"({"inspector_open":{"a":1}})", "invalid type: integer `1`, expected a boolean",
         &text_error<UiPrefs>},
        {R"({"theme":null})", "invalid type: null, expected a string", &text_error<UiPrefs>},
        {R"({"theme":"a","theme":"b"})", "duplicate field `theme`", &text_error<UiPrefs>},

        {R"({"destinations":[],"quality":"Hd720","microphone":true})", "missing field `desktop`",
         &text_error<StreamSettings>},
        {"{}", "missing field `destinations`", &text_error<StreamSettings>},
        {R"([[],"Hd720",true])", "invalid length 3, expected struct StreamSettings with 4 elements",
         &text_error<StreamSettings>},
        {R"({"destinations":{},"quality":"Hd720","microphone":true,"desktop":false})",
         "invalid type: map, expected a sequence", &text_error<StreamSettings>},
        {R"({"destinations":[],"quality":"HD720","microphone":true,"desktop":false})",
         "unknown variant `HD720`, expected `Hd720` or `Hd1080`", &text_error<StreamSettings>},
        {R"({"kind":"YouTube","enabled":true,"url":""})",
         "unknown variant `YouTube`, expected one of `Youtube`, `Linkedin`, `Custom`",
         &text_error<StreamDest>},
        {R"({"kind":"Custom","enabled":true})", "missing field `url`", &text_error<StreamDest>},
        {R"(["Custom",true])", "invalid length 2, expected struct StreamDest with 4 elements",
         &text_error<StreamDest>},
        {R"({"kind":0,"enabled":true,"url":""})", "expected value", &text_error<StreamDest>},
        {R"({"kind":{"Custom":{}},"enabled":true,"url":""})", "invalid type: map, expected unit",
         &text_error<StreamDest>},
        {R"("")", "unknown variant ``, expected one of `Youtube`, `Linkedin`, `Custom`",
         &text_error<StreamKind>},

        {"[true]", "invalid length 1, expected struct RecordingSettings with 3 elements",
         &text_error<RecordingSettings>},
        {R"({"desktop":true})", "missing field `microphone`", &text_error<RecordingSettings>},
        {"[true,true,false,true]", "trailing characters", &text_error<RecordingSettings>},

        // The parsed-value path: same keys and texts, its own word for extra elements.
        {"[true,true,false]", "invalid length 3, expected struct Hotkey with 4 elements",
         &value_error<Hotkey>},
        {"[true,true,false,70,1]", "invalid length 5, expected fewer elements in array",
         &value_error<Hotkey>},
        {R"({"mute":{"ctrl":true,"alt":true,"vk":77}})", "missing field `shift`", &value_error<Hotkeys>},
        {R"({"blank":null})", "invalid type: null, expected struct Hotkey", &value_error<Hotkeys>},
        {"[[true,true,false,80],1]", "invalid type: integer `1`, expected struct Hotkey",
         &value_error<Hotkeys>},
        {"[true]", "invalid length 1, expected struct RecordingSettings with 3 elements",
         &value_error<RecordingSettings>},
        {R"({"kind":{"Custom":{}},"enabled":true,"url":""})", "invalid type: map, expected unit",
         &value_error<StreamDest>},
        {R"({"inspector_pos":[1,2,3]})", "invalid length 3, expected fewer elements in array",
         &value_error<UiPrefs>},
    };
    // The checks do not stop at a mismatch, so one run reports every differing row, and the
    // streamed text tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

TEST(SettingsJson, ErrorsCarryTheirPosition) {
    // A missing field can only be known once the record ends, so the position is that of the
    // closing brace of "mute": second line, column 47 counted from 1, even though the outer record
    // goes on.
    auto v = json::from_str<Hotkeys>("{\n  \"mute\": {\"ctrl\": true, \"alt\": true, \"vk\": 77}\n}");
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().to_string(), "missing field `shift` at line 2 column 47");
}

TEST(SettingsJson, HotkeysKeepTheDefaultChordOfEveryKeyLeftOut) {
    // Starts from the defaults and changes one chord, so the comparison also proves that the keys
    // left out kept their default chords instead of becoming empty ones.
    Hotkeys freeze_changed;
    freeze_changed.freeze = Hotkey{false, true, true, 70};
    EXPECT_EQ(read<Hotkeys>(R"({"freeze":{"ctrl":false,"alt":true,"shift":true,"vk":70}})"), freeze_changed);

    Hotkeys freeze_p;
    freeze_p.freeze = ctrl_alt(80);
    // In array form the elements fill the fields by position. One element sets freeze and the rest
    // stay at their defaults; the chord itself may be a map or a nested array.
    EXPECT_EQ(read<Hotkeys>(R"([{"ctrl":true,"alt":true,"shift":false,"vk":80}])"), freeze_p);
    EXPECT_EQ(read<Hotkeys>("[[true,true,false,80]]"), freeze_p);

    // Unknown keys are skipped whatever they hold. "Freeze" with a capital is such a key, so its
    // null is no error, while a null under the real key would be refused.
    for (std::string_view text : {"{}", "[]", R"({"legacy":1,"Freeze":null})"})
        EXPECT_EQ(read<Hotkeys>(text), Hotkeys{}) << text;

    // The same empty array through the parsed-value path, which has to fill in the defaults just
    // as the text path does.
    auto from_value = json::from_value<Hotkeys>(*json::value_from_str("[]"));
    ASSERT_TRUE(from_value);
    EXPECT_EQ(*from_value, Hotkeys{});
    EXPECT_EQ(from_value->lower_third, ctrl_alt(76));

    // Every chord gets its own vk and the flag gets its non-default value, so two swapped
    // positions or a field that was never read would show up.
    Hotkeys all;
    all.freeze = ctrl_alt(1);
    all.blank = ctrl_alt(2);
    all.mute = ctrl_alt(3);
    all.countdown = ctrl_alt(4);
    all.lower_third = Hotkey{false, false, true, 0};
    all.positional_profiles = false;
    EXPECT_EQ(read<Hotkeys>("[[true,true,false,1],[true,true,false,2],[true,true,false,3],"
                            "[true,true,false,4],[false,false,true,0],false]"),
              all);
    // What is written in map form has to read back equal to what was read from the array form.
    EXPECT_EQ(read<Hotkeys>(json::pretty(all)), all);
}

TEST(SettingsJson, UiPrefsTakeEveryKeyAsOptional) {
    // null is accepted for inspector_pos because it is the written form of "no position". Other
    // fields do not share this: a null theme is an error.
    for (std::string_view text : {"{}", "[]", R"({"legacy":1})", R"({"inspector_pos":null})"})
        EXPECT_EQ(read<UiPrefs>(text), UiPrefs{}) << text;

    // A theme of any text is taken unchanged; a key given twice in the map keeps its later value.
    const auto ui = read<UiPrefs>(R"({"theme":"Sepia","inspector_open":{"b":true,"a":false,"b":false},)"
                                  R"("inspector_pos":[12.5,-3],"tour_done":true})");
    EXPECT_EQ(ui.theme, "Sepia");
    // "b" comes first as true and then as false. Keys of this map are data, so the later value
    // wins, unlike the fields of the record itself, where a repeated theme is refused.
    EXPECT_EQ(ui.inspector_open, (std::map<std::string, bool>{{"a", false}, {"b", false}}));
    ASSERT_TRUE(ui.inspector_pos);
    // The integer -3 is accepted for a float. Both numbers are exact in binary, so plain equality
    // is enough here.
    EXPECT_EQ(*ui.inspector_pos, (std::pair<float, float>{12.5f, -3.0f}));
    EXPECT_TRUE(ui.tour_done);

    // Elements go to the fields in the order they are written: theme, then mode. Whatever the
    // array does not reach keeps its default.
    const auto first_two = read<UiPrefs>(R"(["light","expert"])");
    EXPECT_EQ(first_two.theme, "light");
    EXPECT_EQ(first_two.mode, "expert");
    EXPECT_FALSE(first_two.strip_compact);
}

TEST(SettingsJson, StreamDestinationWithoutKeyAndRecordingWithoutSeparateTracks) {
    // Only key_enc may be left out, and it then becomes empty. The values given here equal a
    // default StreamDest: Custom, disabled, no address.
    EXPECT_EQ(read<StreamDest>(R"({"kind":"Custom","enabled":false,"url":""})"), StreamDest{});
    EXPECT_EQ(read<StreamDest>(R"(["Linkedin",true,"rtmp://x/app"])"),
              (StreamDest{StreamKind::Linkedin, true, "rtmp://x/app", ""}));
    // A kind may also be written as a map from the variant name to null. The value has to be null:
    // an empty map in its place gives the "expected unit" error.
    EXPECT_EQ(read<StreamDest>(R"({"kind":{"Youtube":null},"enabled":true,"url":"u","key_enc":"AAAA"})"),
              (StreamDest{StreamKind::Youtube, true, "u", "AAAA"}));

    // The two elements are microphone and desktop; separate_tracks is the one field of this record
    // that may be missing, and it becomes false.
    EXPECT_EQ(read<RecordingSettings>("[true,false]"), (RecordingSettings{true, false, false}));
    EXPECT_EQ(read<RecordingSettings>(R"({"microphone":false,"desktop":true,"separate_tracks":true})"),
              (RecordingSettings{false, true, true}));

    // No reader checks ranges: a destination list may be empty.
    const auto streaming =
        read<StreamSettings>(R"({"destinations":[],"quality":"Hd720","microphone":false,"desktop":true})");
    EXPECT_TRUE(streaming.destinations.empty());
    // Hd720 is not the default quality, so this shows that the value was really read.
    EXPECT_EQ(streaming.quality, StreamQuality::Hd720);
}

TEST(SettingsJson, NewStreamingIsWrittenInFullAndReadsBack) {
    const std::string text = json::pretty(StreamSettings{});
    // The whole text is compared, so key order, the two-space indent and the missing final newline
    // are all fixed. Lines inside the raw string have to stay flush left, because any added
    // indentation would become part of the expected text.
    EXPECT_EQ(text, R"({
  "destinations": [
    {
      "kind": "Youtube",
      "enabled": true,
      "url": "rtmps://a.rtmps.youtube.com:443/live2",
      "key_enc": ""
    },
    {
      "kind": "Linkedin",
      "enabled": false,
      "url": "",
      "key_enc": ""
    },
    {
      "kind": "Custom",
      "enabled": false,
      "url": "",
      "key_enc": ""
    }
  ],
  "quality": "Hd1080",
  "microphone": true,
  "desktop": false
})");
    EXPECT_EQ(read<StreamSettings>(text), StreamSettings{});

    // A new StreamSettings comes with three destinations, so they have to be cleared to reach the
    // empty list. Reading it back must not bring the three defaults in again, which is why the key
    // is written even when empty.
    StreamSettings empty;
    empty.destinations.clear();
    EXPECT_EQ(json::compact(empty),
              R"({"destinations":[],"quality":"Hd1080","microphone":true,"desktop":false})");
}

TEST(SettingsJson, HotkeysAndRecordingWrittenForms) {
    // Every chord is written out although all of them equal their defaults; leaving keys out is
    // allowed only when reading.
    EXPECT_EQ(json::compact(Hotkeys{}),
              R"({"freeze":{"ctrl":true,"alt":true,"shift":false,"vk":70},)"
              R"("blank":{"ctrl":true,"alt":true,"shift":false,"vk":66},)"
              R"("mute":{"ctrl":true,"alt":true,"shift":false,"vk":77},)"
              R"("countdown":{"ctrl":true,"alt":true,"shift":false,"vk":67},)"
              R"("lower_third":{"ctrl":true,"alt":true,"shift":false,"vk":76},"positional_profiles":true})");
    // The largest u32, which must be written as an unsigned number. One more is refused when
    // reading.
    EXPECT_EQ(json::pretty(Hotkey{false, true, true, 4294967295u}), R"({
  "ctrl": false,
  "alt": true,
  "shift": true,
  "vk": 4294967295
})");
    EXPECT_EQ(json::pretty(RecordingSettings{}), R"({
  "microphone": true,
  "desktop": true,
  "separate_tracks": false
})");
}

TEST(SettingsJson, UiPrefsWrittenForm) {
    // Nothing is skipped for being empty: the missing position is written as null, and the empty
    // map as {} without a line break.
    EXPECT_EQ(json::pretty(UiPrefs{}), R"({
  "theme": "",
  "mode": "",
  "strip_compact": false,
  "coach_first_run_done": false,
  "coach_after_add_done": false,
  "inspector_open": {},
  "inspector_left": false,
  "inspector_min": false,
  "inspector_pos": null,
  "suggested": false,
  "tour_done": false,
  "preview_open": false
})");

    UiPrefs ui;
    ui.mode = "expert";
    // Inserted before "alpha" on purpose. std::map keeps its keys sorted, so the written order
    // does not depend on the order of insertion.
    ui.inspector_open["zeta"] = true;
    ui.inspector_open["alpha"] = false;
    // 0.1 has no exact binary form. Written as a double, this float would come out as
    // 0.10000000149011612, so the writer has to use the shortest text that fits a float. The whole
    // number keeps its ".0".
    ui.inspector_pos = std::pair{0.1f, 640.0f};
    const std::string text = json::pretty(ui);
    // Only this fragment is searched for, with its indentation and trailing comma; the full layout
    // is fixed by the default record above.
    EXPECT_NE(text.find(R"(  "inspector_open": {
    "alpha": false,
    "zeta": true
  },)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"(  "inspector_pos": [
    0.1,
    640.0
  ],)"),
              std::string::npos)
        << text;
    // Exact equality holds only if the short text 0.1 reads back to the same float.
    EXPECT_EQ(read<UiPrefs>(text), ui);
}

} // namespace
} // namespace zevo
