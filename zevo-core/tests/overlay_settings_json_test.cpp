// The blank screen, the countdown, its backdrop and their music: new-scene
// values, JSON forms on the text and value paths, and the error texts.
#include "testing/json_reads.hpp"
#include "zevo-base/json/json.hpp"
#include "zevo-core/overlay/settings_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

// The default music record as compact JSON, spliced in as the sixth element of the countdown
// arrays in ErrorTexts that carry one element too many.
constexpr const char* kMusic = R"({"enabled":false,"path":null,"device":null,"volume":0.6,)"
                               R"("fade_in_ms":1500,"fade_out_ms":1500,"loop_music":true})";

// Used for the plain record and for the two settings that hold one, so a holder that overrides a
// music default fails too. Volume is compared with a small tolerance, since 0.6 has no exact
// binary form.
void expect_default_music(const MusicSettings& m) {
    EXPECT_FALSE(m.enabled);
    EXPECT_FALSE(m.path);
    EXPECT_FALSE(m.device);
    EXPECT_FLOAT_EQ(m.volume, 0.6f);
    EXPECT_EQ(m.fade_in_ms, 1500u);
    EXPECT_EQ(m.fade_out_ms, 1500u);
    EXPECT_TRUE(m.loop_music);
}

TEST(OverlaySettings, NewSceneValues) {
    expect_default_music(MusicSettings{});

    const BlankSettings blank;
    EXPECT_EQ(blank.mode, BlankMode::Color);
    EXPECT_EQ(blank.color, (Rgb{0, 0, 0}));
    EXPECT_FALSE(blank.image_path);
    expect_default_music(blank.music);
    EXPECT_TRUE(blank.unmute_on_stop);

    const CountdownBehaviour countdown;
    EXPECT_EQ(countdown.duration_secs, 300u);
    EXPECT_EQ(countdown.backdrop.mode, BlankMode::Color);
    EXPECT_EQ(countdown.backdrop.color, (Rgb{0, 0, 0}));
    EXPECT_FALSE(countdown.backdrop.image_path);
    EXPECT_FALSE(countdown.use_blank_backdrop);
    EXPECT_TRUE(countdown.mute_mic);
    EXPECT_TRUE(countdown.unmute_on_stop);
    expect_default_music(countdown.music);
}

// Compares the whole text, so key order, two-space indentation, nulls for unset options and the
// short form 0.6 for a float are fixed here. A new or moved key has to be matched in the expected
// text.
TEST(OverlaySettingsJson, CountdownIsWrittenWithEveryKeyInOrder) {
    const std::string expected = R"({
  "duration_secs": 300,
  "backdrop": {
    "mode": "Color",
    "color": {
      "r": 0,
      "g": 0,
      "b": 0
    },
    "image_path": null
  },
  "use_blank_backdrop": false,
  "mute_mic": true,
  "unmute_on_stop": true,
  "music": {
    "enabled": false,
    "path": null,
    "device": null,
    "volume": 0.6,
    "fade_in_ms": 1500,
    "fade_out_ms": 1500,
    "loop_music": true
  }
})";
    EXPECT_EQ(json::pretty(CountdownBehaviour{}), expected);
}

// Sets fields away from their defaults, since a reader that dropped a key would otherwise return
// the default and still compare equal.
TEST(OverlaySettingsJson, WrittenFormsReadBackOnBothPaths) {
    BlankSettings blank;
    blank.mode = BlankMode::Image;
    blank.image_path = "away.png";
    blank.music.enabled = true;
    blank.music.path = "calm.mp3";
    blank.music.device = "Speakers";
    blank.music.volume = 0.25f;
    blank.unmute_on_stop = false;
    const std::string text = json::pretty(blank);
    // Checks the enum's written name apart from the round trip, which would also pass if writer
    // and reader agreed on another spelling.
    EXPECT_NE(text.find(R"("mode": "Image")"), std::string::npos) << text;
    // The readers return an optional; an empty one is unequal to any value, so a failed read fails
    // here as well.
    EXPECT_EQ(testing::read_text<BlankSettings>(text), blank);
    EXPECT_EQ(testing::read_value<BlankSettings>(text), blank);

    CountdownBehaviour countdown;
    countdown.duration_secs = 90;
    countdown.backdrop = {BlankMode::Image, {1, 2, 3}, "clock.jpg"};
    countdown.use_blank_backdrop = true;
    countdown.music.loop_music = false;
    const std::string written = json::pretty(countdown);
    EXPECT_EQ(testing::read_text<CountdownBehaviour>(written), countdown);
    EXPECT_EQ(testing::read_value<CountdownBehaviour>(written), countdown);
}

// Mode and color must be given; image_path, music and unmute_on_stop may be missing as keys. In
// the array form the tail may be left off after image_path: three elements pass here, while
// ErrorTexts shows two being refused with "invalid length 2".
TEST(OverlaySettingsJson, BlankScreenTakesDefaultsForMissingKeys) {
    // Keys of older record shapes are skipped, whatever they hold.
    for (const char* text : {R"({"mode":"Color","color":[0,0,0],"show_watermark":{"x":[1]}})",
                             R"(["Color",{"r":0,"g":0,"b":0},null])"}) {
        auto text_read = testing::read_text<BlankSettings>(text);
        // On failure this prints the reader's own message and stops before the optional is
        // dereferenced.
        ASSERT_TRUE(text_read) << text_error<BlankSettings>(text);
        EXPECT_EQ(*text_read, BlankSettings{}) << text;
        EXPECT_EQ(testing::read_value<BlankSettings>(text), BlankSettings{}) << text;
    }
    // A present music record must be complete; only a missing one is the
    // default.
    const std::string partial_music = R"({"mode":"Color","color":[0,0,0],"music":{"enabled":true,)"
                                      R"("fade_in_ms":1,"fade_out_ms":1,"loop_music":true}})";
    // The partial record also lacks path and device, yet volume is the key named, because the two
    // optional ones read as unset when missing.
    EXPECT_EQ(text_error<BlankSettings>(partial_music), "missing field `volume`");
    EXPECT_EQ(value_error<BlankSettings>(partial_music), "missing field `volume`");
}

// Leaving out the key image_path is allowed in the object form, but an array finds its fields by
// position, so an unset path still needs its null. Without it the array has two elements and is
// refused.
TEST(OverlaySettingsJson, OptionalPathsAreStillElementsOfTheArrayForm) {
    auto backdrop = testing::read_text<Backdrop>(R"(["Image",[9,9,9],null])");
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(backdrop->mode, BlankMode::Image);
    EXPECT_FALSE(backdrop->image_path);
    EXPECT_TRUE(testing::read_text<Backdrop>(R"({"mode":"Image","color":[9,9,9]})"));

    // The volume is given as the integer 3, which the float field accepts; the reverse does not
    // hold, as ErrorTexts has a u32 field refusing 8.0.
    auto music = testing::read_value<MusicSettings>(R"([true,"a.mp3",null,3,0,0,false])");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->path, "a.mp3");
    EXPECT_FALSE(music->device);
    EXPECT_EQ(music->volume, 3.0f); // out of the editor's range, read unchanged
}

TEST(OverlaySettingsJson, ErrorTexts) {
    struct Case {
        std::string text;
        // Each case picks its record type and its path by naming a reader instantiation;
        // text_error and value_error share this signature, so one table serves both.
        std::string (*read)(std::string_view);
        std::string message;
    };
    const std::string music(kMusic);
    // The first error in reading order wins, and missing keys are reported after the keys present
    // have been read: {"fade_in_ms":-1} fails on the number, not on the absent volume. Keys match
    // by exact case, so Color is skipped as unknown and color is then missing. With one element
    // too many the paths differ: the value path counts 7 elements where 6 are expected, while the
    // text path stops after the sixth and meets the rest as trailing characters.
    const Case cases[] = {
        {"{}", text_error<Backdrop>, "missing field `mode`"},
        {R"({"mode":"Color","Color":[1,2,3]})", text_error<Backdrop>, "missing field `color`"},
        {R"({"mode":"Color","Color":[1,2,3]})", value_error<Backdrop>, "missing field `color`"},
        {R"(["Color",[0,0,0]])", text_error<Backdrop>,
         "invalid length 2, expected struct Backdrop with 3 elements"},
        {R"(["Color",[0,0,0]])", value_error<Backdrop>,
         "invalid length 2, expected struct Backdrop with 3 elements"},
        {R"("Color")", text_error<Backdrop>, "invalid type: string \"Color\", expected struct Backdrop"},
        {"5", value_error<Backdrop>, "invalid type: integer `5`, expected struct Backdrop"},
        {R"({"mode":"Colour","color":[0,0,0]})", text_error<Backdrop>,
         "unknown variant `Colour`, expected `Color` or `Image`"},
        {R"({"mode":"Colour","color":[0,0,0]})", value_error<Backdrop>,
         "unknown variant `Colour`, expected `Color` or `Image`"},
        {R"({"enabled":true})", text_error<MusicSettings>, "missing field `volume`"},
        {R"([true,null,null,0.5,1,1])", text_error<MusicSettings>,
         "invalid length 6, expected struct MusicSettings with 7 elements"},
        {R"({"enabled":1})", text_error<MusicSettings>, "invalid type: integer `1`, expected a boolean"},
        {R"({"enabled":true,"enabled":true})", text_error<MusicSettings>, "duplicate field `enabled`"},
        {R"({"fade_in_ms":-1})", value_error<MusicSettings>, "invalid value: integer `-1`, expected u32"},
        {R"({"fade_in_ms":8.0})", value_error<MusicSettings>,
         "invalid type: floating point `8.0`, expected u32"},
        {R"({"color":[0,0,0]})", text_error<BlankSettings>, "missing field `mode`"},
        {R"(["Color",[0,0,0]])", text_error<BlankSettings>,
         "invalid length 2, expected struct BlankSettings with 5 elements"},
        {"null", text_error<BlankSettings>, "invalid type: null, expected struct BlankSettings"},
        // The value path takes keys in ascending order, so `color` is read
        // before `mode`.
        {R"({"mode":"Nope","color":7})", text_error<BlankSettings>,
         "unknown variant `Nope`, expected `Color` or `Image`"},
        {R"({"mode":"Nope","color":7})", value_error<BlankSettings>,
         "invalid type: integer `7`, expected struct Rgb"},
        {R"({"duration_secs":1,"backdrop":{"mode":"Color","color":[0,0,0]},"use_blank_backdrop":false,)"
         R"("mute_mic":true,"unmute_on_stop":true})",
         text_error<CountdownBehaviour>, "missing field `music`"},
        {R"({"duration_secs":1,"backdrop":null})", text_error<CountdownBehaviour>,
         "invalid type: null, expected struct Backdrop"},
        {R"([1,["Color",[0,0,0],null],false,true,true])", text_error<CountdownBehaviour>,
         "invalid length 5, expected struct CountdownBehaviour with 6 elements"},
        {"[1,[\"Color\",[0,0,0],null],false,true,true," + music + ",0]", value_error<CountdownBehaviour>,
         "invalid length 7, expected fewer elements in array"},
        {"[1,[\"Color\",[0,0,0],null],false,true,true," + music + ",0]", text_error<CountdownBehaviour>,
         "trailing characters"},
        {R"({"mode":{"Image":{}},"color":[0,0,0]})", value_error<Backdrop>,
         "invalid type: map, expected unit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.text), c.message) << c.text;
}

} // namespace
} // namespace zevo
