// The scene list of a parsed settings snapshot: all elements or none.
#include "zevo-base/json/json.hpp"
#include "zevo-core/config/profile.hpp"
#include "zevo-core/config/profile_json.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo {
namespace {

// Feeds JSON arrays of scenes to Profile::vec_from_value_app and checks that one bad element gives
// an error in place of the whole list. `elements` turns a text into the array's values, which the
// tests pass on before comparing names, error messages or whole records. The text must be a JSON
// array, because the check in `elements` does not stop the copy after it.
std::vector<json::JsonValue> elements(const std::string& array_text) {
    auto value = json::value_from_str(array_text);
    EXPECT_TRUE(value && value->is_array()) << array_text;
    return *value->as_array();
}

TEST(ProfileList, EveryElementReadsOrNothingComesBack) {
    struct Case {
        std::string text;
        std::vector<std::string> names; // read, when error is empty
        // When set, the exact message expected; `names` is then ignored.
        std::string error;
    };
    // An element may be an object or an array of fields in order. The first bad element decides
    // the message: with a nameless object before the 5, the missing name is reported. Keys are
    // case-sensitive, so "Anchor" leaves `anchor` missing.
    const Case cases[] = {
        {"[]", {}, ""},
        {R"([{"name":"A"},{"name":"A","unknown":[1]}])", {"A", "A"}, ""},
        {R"([["Arr"],["Two", 7]])", {"Arr", "Two"}, ""},
        {R"([{"name":"A"},{"name":"B"},null])", {}, "invalid type: null, expected struct Profile"},
        {R"([{"name":"A"},{"layers":[]},5])", {}, "missing field `name`"},
        {R"([[]])", {}, "invalid length 0, expected struct Profile with 16 elements"},
        {R"([{"name":"A","layers":[{"id":1,"name":"L","enabled":true,)"
         R"("placement":{"Anchor":"TopLeft","offset_x":0,"offset_y":0,"flip_h":false,"flip_v":false},)"
         R"("kind":{"type":"Source","media":{"scale":1,"opacity":1}}}]}])",
         {},
         "missing field `anchor`"},
    };
    for (const auto& c : cases) {
        auto read = Profile::vec_from_value_app(elements(c.text));
        if (!c.error.empty()) {
            ASSERT_FALSE(read) << c.text;
            EXPECT_EQ(read.error().message, c.error) << c.text;
            // The values were parsed beforehand, so the error carries no place in the text.
            EXPECT_FALSE(read.error().has_position());
            continue;
        }
        ASSERT_TRUE(read) << c.text << ": " << read.error().to_string();
        std::vector<std::string> names;
        for (const auto& p : *read)
            names.push_back(p.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

TEST(ProfileList, RecordsComeBackAsRead) {
    Profile scene = Profile::make("Full");
    scene.source_id = 4;
    scene.layers.push_back(Layer::make_of_kind(NewLayerKind::Clock, 1));
    // The same scene twice, so a field lost in writing or reading shows in either element.
    auto value = json::value_from_str(json::pretty(std::vector<Profile>{scene, scene}));
    ASSERT_TRUE(value);
    auto read = Profile::vec_from_value_app(*value->as_array());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<Profile>{scene, scene}));
}

} // namespace
} // namespace zevo
