// JSON forms of scenes, their groups and members: what a stored scene may
// leave out, the exact error texts on the text and value paths, and the
// written form.
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/profile_json.hpp"

#include "testing/json_reads.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zevo {
namespace {

using testing::text_error;
using testing::value_error;

// Reads the text directly and again through a parsed JSON value, and expects equal results. The
// checks do not stop the test, so a failed read is reported and a default Profile is returned.
Profile read_profile(std::string_view text) {
    auto t = json::from_str<Profile>(text);
    EXPECT_TRUE(t) << text << ": " << t.error().to_string();
    auto v = testing::read_value<Profile>(text);
    EXPECT_TRUE(v) << text;
    // Both results must be present before they are dereferenced, since the EXPECT checks above let
    // execution go on.
    if (t && v)
        EXPECT_EQ(*t, *v) << text;
    return t ? *t : Profile{};
}

TEST(SceneJson, AScenePartlyStoredTakesTheValuesOfANewScene) {
    const Profile plain = Profile::make("A");
    // Left-out keys, explicit nulls for optional fields, unknown keys and a short positional array
    // must all give the same scene as Profile::make. In the array form, missing trailing elements
    // take their defaults.
    for (std::string_view text : {
             R"({"name":"A"})",
             R"(["A"])",
             R"({"name":"A","dual":null,"hotkey":null,"tab_color":null,"source_id":null})",
             R"({"watermark":{"old":[1,2]},"name":"A"})", // a key of an earlier version
             R"(["A",null,null])",
         })
        EXPECT_EQ(read_profile(text), plain) << text;

    // Writing the lists out as empty gives the same scene as leaving them out.
    const Profile empty_lists = read_profile(R"({"name":"B","layers":[],"groups":[],"notes":[]})");
    EXPECT_EQ(empty_lists, Profile::make("B"));
}

TEST(SceneJson, ErrorTexts) {
    struct Case {
        std::string_view text;
        std::string message;
    };
    // Only the name is required at the top level, so "[]" fails where ["A"] is accepted. A part
    // that may be left out must still be complete when present: a halo without a radius is an
    // error. Leaving out "layers" is fine, but null is not a sequence.
    const Case cases[] = {
        {"{}", "missing field `name`"},
        {"[]", "invalid length 0, expected struct Profile with 16 elements"},
        {R"("A")", "invalid type: string \"A\", expected struct Profile"},
        {R"({"name":"A","layers":null})", "invalid type: null, expected a sequence"},
        {R"({"name":"A","halo":{"enabled":true}})", "missing field `radius`"},
        {R"({"name":"A","layers":[{"id":1,"name":"x","enabled":true}]})", "missing field `kind`"},
        {R"({"name":"A","groups":[{"id":1,"name":"g"}]})", "missing field `members`"},
        {R"({"name":"A","groups":[[1,"g"]]})", "invalid length 2, expected struct Group with 3 elements"},
        {R"({"name":"A","groups":[{"id":-1,"name":"g","members":[]}]})",
         "invalid value: integer `-1`, expected u64"},
        {R"({"name":"A","tab_color":{"r":1,"g":2}})", "missing field `b`"},
        {R"({"name":"A","hotkey":{"ctrl":true}})", "missing field `alt`"},
        {R"({"name":"A","mute_with_blank":"yes"})", "invalid type: string \"yes\", expected a boolean"},
    };
    // Both paths must give the same wording for each of these rows, unlike some of the group
    // member errors further down.
    for (const auto& c : cases) {
        EXPECT_EQ(text_error<Profile>(c.text), c.message) << c.text;
        EXPECT_EQ(value_error<Profile>(c.text), c.message) << c.text;
    }
    // The text path points just after the repeated key.
    auto dup = json::from_str<Profile>(R"({"name":"A","name":"B"})");
    ASSERT_FALSE(dup);
    // The first key and value with their comma take up columns 2 to 12, and the second "name" with
    // its quotes takes 13 to 18, so column 18 is its closing quote.
    EXPECT_EQ(dup.error().to_string(), "duplicate field `name` at line 1 column 18");
}

TEST(SceneJson, GroupMemberForms) {
    // Like read_profile, this reads by both paths and expects them to agree, returning a default
    // member if the text read fails.
    auto member = [](std::string_view text) {
        auto t = json::from_str<GroupMember>(text);
        auto v = testing::read_value<GroupMember>(text);
        EXPECT_TRUE(t && v) << text;
        if (t && v)
            EXPECT_EQ(*t, *v);
        return t ? *t : GroupMember{};
    };
    EXPECT_EQ(member(R"({"Layer": 3})"), GroupMember(LayerMember{3}));
    EXPECT_EQ(member(R"( { "Slot" : 0 } )"), GroupMember(SlotMember{0}));
    // This is the largest 64-bit unsigned value. Reading the id through a signed integer or a
    // double would lose it.
    EXPECT_EQ(member(R"({"Layer":18446744073709551615})"), GroupMember(LayerMember{18446744073709551615u}));

    // Two messages are needed because the paths notice a wrong shape at different points: the text
    // reader stops at the first unexpected token, while the value reader already has the whole
    // parsed value and can describe it.
    struct Case {
        std::string_view text;
        std::string text_message;
        std::string value_message;
    };
    const std::string unit = "invalid type: unit variant, expected newtype variant";
    const std::string single = "invalid value: map, expected map with a single key";
    // A member is an object with exactly one key, and that key is matched by case. With two keys
    // the text path reads the 3, then meets a comma where the object should close; the value path
    // sees a map of two entries. The last row fails on the value path while the text is still
    // being parsed, so that message carries a position.
    const Case cases[] = {
        {R"("Layer")", unit, unit},
        {R"("Box")", "unknown variant `Box`, expected `Layer` or `Slot`",
         "unknown variant `Box`, expected `Layer` or `Slot`"},
        {R"({"Box": 1})", "unknown variant `Box`, expected `Layer` or `Slot`",
         "unknown variant `Box`, expected `Layer` or `Slot`"},
        {R"({"layer": 1})", "unknown variant `layer`, expected `Layer` or `Slot`",
         "unknown variant `layer`, expected `Layer` or `Slot`"},
        {R"({"Layer": 3, "Slot": 1})", "expected value", single},
        {"{}", "expected value", single},
        {"4", "expected value", "invalid type: integer `4`, expected string or map"},
        {"null", "expected value", "invalid type: null, expected string or map"},
        {R"({"Layer": -1})", "invalid value: integer `-1`, expected u64",
         "invalid value: integer `-1`, expected u64"},
        {R"({"Slot": 1.0})", "invalid type: floating point `1.0`, expected usize",
         "invalid type: floating point `1.0`, expected usize"},
        {R"({"Slot": "1"})", "invalid type: string \"1\", expected usize",
         "invalid type: string \"1\", expected usize"},
        {R"({1: 2})", "key must be a string", "unparsable: key must be a string at line 1 column 2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text_error<GroupMember>(c.text), c.text_message) << c.text;
        EXPECT_EQ(value_error<GroupMember>(c.text), c.value_message) << c.text;
    }
    // These inputs break off or go wrong as JSON, so only the text path is tried, and the message
    // is compared without its position.
    EXPECT_EQ(json::from_str<GroupMember>(R"({"Layer": 3)").error().message, "EOF while parsing an object");
    EXPECT_EQ(json::from_str<GroupMember>(R"({"Layer" 3})").error().message, "expected `:`");
    EXPECT_EQ(json::from_str<GroupMember>("").error().message, "EOF while parsing a value");
}

TEST(SceneJson, WrittenFormOfAScene) {
    Profile p = Profile::make("A");
    // One member of each kind, so that both written forms appear in the output.
    p.groups.push_back(Group{2, "g", {LayerMember{7}, SlotMember{0}}});
    const std::string text = json::pretty(p);
    // Fifteen keys: the legacy card is never written.
    const std::string_view keys[] = {
        "name",   "source_id", "dual",     "transition",     "layers",          "countdown",
        "blank",  "border",    "halo",     "lower_third_id", "mute_with_blank", "hotkey",
        "groups", "notes",     "tab_color"};
    // Each search starts where the last key was found, so the loop checks the order as well as the
    // presence of the keys. The newline and exactly two spaces in the pattern keep it to top-level
    // keys; the "name" inside a group is indented further and cannot match.
    std::size_t at = 0;
    for (auto key : keys) {
        auto found = text.find("\n  \"" + std::string(key) + "\": ", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_EQ(text.find("legacy_lower_third"), std::string::npos);
    // Empty optional fields are written as null and empty lists as [], rather than being left out.
    EXPECT_NE(text.find("\"dual\": null,\n  \"transition\""), std::string::npos);
    EXPECT_NE(text.find("\"layers\": [],"), std::string::npos);
    EXPECT_NE(text.find("\"hotkey\": null,"), std::string::npos);
    EXPECT_NE(text.find("\"members\": [\n        {\n          \"Layer\": 7\n        },\n        {\n"
                        "          \"Slot\": 0\n        }\n      ]"),
              std::string::npos)
        << text;
    // The output ends at the closing brace, with no newline after it.
    EXPECT_TRUE(text.ends_with("\"tab_color\": null\n}"));

    auto back = json::from_str<Profile>(text);
    ASSERT_TRUE(back);
    // The scene has no legacy card, so nothing is lost in writing and the round trip must be
    // exact.
    EXPECT_EQ(*back, p);
}

TEST(SceneJson, LegacyNameCardIsReadButNeverWritten) {
    auto p =
        json::from_str<Profile>(R"({"name":"A","legacy_lower_third":{"title":"Ann","subtitle":"Host"}})");
    ASSERT_TRUE(p) << p.error().to_string();
    // Stops the test here if the card is absent, because the next line dereferences it.
    ASSERT_TRUE(p->legacy_lower_third);
    EXPECT_EQ(p->legacy_lower_third->title, "Ann");
    // A scene that carries the card still writes no key for it, so saving such a scene drops the
    // card.
    EXPECT_EQ(json::pretty(*p).find("legacy_lower_third"), std::string::npos);
}

TEST(SceneJson, LegacyNameCardIsTheEleventhElementOfTheArrayForm) {
    const Profile d = Profile::make("A");
    // Fills the first ten places in field order, from the name to lower_third_id. The nested parts
    // are written out from a new scene because they have required fields of their own.
    const std::string head = "[\"A\",null,null," + json::compact(d.transition) + ",[]," +
                             json::compact(d.countdown) + "," + json::compact(d.blank) + "," +
                             json::compact(d.border) + "," + json::compact(d.halo) + ",null,";
    // null in the eleventh place, then mute_with_blank.
    auto p = json::from_str<Profile>(head + "null,true]");
    // Twelve of the sixteen elements are given, and the four after mute_with_blank may be missing.
    ASSERT_TRUE(p) << p.error().to_string();
    EXPECT_TRUE(p->mute_with_blank);
    // Without the null, true lands in the eleventh place and is read as the card. The place must
    // stay reserved when reading, although the card is never written; dropping it would shift
    // every later element of a stored array.
    EXPECT_EQ(text_error<Profile>(head + "true]"),
              "invalid type: boolean `true`, expected struct LowerThird");
}

} // namespace
} // namespace zevo
