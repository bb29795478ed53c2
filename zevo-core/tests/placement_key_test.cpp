// The key identifier of placements, and that every reading path goes
// through it.
#include "read_outcomes.hpp"

#include "zevo-core/config/layer_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zevo {
namespace {

// The identifier answers with the field's position, 0 to 5, and 6 for a key it doesn't know. The
// match is exact: case, a trailing space, a prefix such as "offset" and the empty string each lead
// to 6. The seven-byte "anchor" with a NUL at its end must miss too, so the comparison has to use
// the length and not stop at the NUL.
TEST(PlacementKey, OnlyTheSixExactKeysNameAField) {
    struct Case {
        std::string key;
        int field;
    };
    const Case cases[] = {
        {"anchor", 0},
        {"offset_x", 1},
        {"offset_y", 2},
        {"flip_h", 3},
        {"flip_v", 4},
        {"rotate", 5},
        {"Anchor", 6},
        {"ROTATE", 6},
        {"offset_x ", 6},
        {"offset", 6},
        {"flip", 6},
        {"offset_z", 6},
        {"", 6},
        {"scale", 6},
        {"opacity", 6},
        {"anchoR", 6},
        {"flip_H", 6},
        {"\xc3\xa4nchor", 6},
        {std::string("anchor\0", 7), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Placement::field_from_str(c.key), c.field) << c.key;
}

TEST(PlacementKey, TheIdentifierAgreesWithTheStoredKeys) {
    const auto& keys = json::Codec<Placement>::keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Placement::field_from_str(keys[i]), i) << keys[i];
}

TEST(PlacementKey, KeysItDoesNotNameAreSkipped) {
    using testing_json::text_outcome;
    using testing_json::value_outcome;
    // Left without its closing brace and without `rotate`, so that each check can append more
    // keys.
    const std::string full =
        R"({"anchor":"TopLeft","offset_x":0.5,"offset_y":0,"flip_h":true,"flip_v":false)";
    const std::string read =
        R"({"anchor":"TopLeft","offset_x":0.5,"offset_y":0.0,"flip_h":true,"flip_v":false,"rotate":0})";
    for (auto outcome : {&text_outcome<Placement>, &value_outcome<Placement>}) {
        // A misspelt anchor counts as a missing one, whatever it holds.
        EXPECT_EQ(outcome(R"({"Anchor":5,"offset_x":0,"offset_y":0,"flip_h":true,"flip_v":false})"),
                  "missing field `anchor`");
        // The nested value has to be skipped whole, and "Rotate" must not set the angle, which
        // reads as 0.
        EXPECT_EQ(outcome(full + R"(,"scale":[1,{}],"Rotate":"x"})"), read);
        EXPECT_EQ(outcome(full + "}"), read);
    }
}

} // namespace
} // namespace zevo
