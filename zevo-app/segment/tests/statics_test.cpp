/*
 * Checks the parsing of two kinds of setting text, on/off switches and the interface scale, and
 * the two tables that convert colours between sRGB and linear light. Null is tried as input for
 * both parsers and must count as off or invalid.
 */
#include "zevo-app/segment/statics.hpp"

#include <gtest/gtest.h>

using namespace zevo::statics;

TEST(Statics, SwitchesAreOnOnlyForExactlyOne) {
    EXPECT_TRUE(switch_is_on("1"));
    // The whole text must match: spaces are not trimmed, and "11" is not accepted for its first
    // character.
    for (const char* value : {"true", "1 ", " 1", "0", "", "11"}) {
        EXPECT_FALSE(switch_is_on(value)) << value;
    }
    EXPECT_FALSE(switch_is_on(nullptr));
}

TEST(Statics, UiScaleIsValidStrictlyBetweenTheBounds) {
    const struct {
        const char* value;
        bool valid;
        float scale;
    } cases[] = {{"1.5", true, 1.5f},  {"0.25", true, 0.25f}, {"4.99", true, 4.99f},
                 {"0.2", false, 0.2f}, {"5", false, 5.0f},    {"-1", false, -1.0f}};
    // A number out of bounds is still returned in scale, so "5" gives 5.0 with valid false;
    // callers have to look at valid.
    for (const auto& c : cases) {
        const UiScale scale = parse_ui_scale(c.value);
        EXPECT_EQ(scale.valid, c.valid) << c.value;
        EXPECT_FLOAT_EQ(scale.scale, c.scale) << c.value;
    }
    for (const char* value : {"abc", "", "1.5x", " 1.5"}) {
        EXPECT_FALSE(parse_ui_scale(value).valid) << value;
    }
    EXPECT_FALSE(parse_ui_scale(nullptr).valid);
}

TEST(Statics, ColourTablesFollowTheSrgbCurve) {
    const auto& to_linear = srgb_to_linear();
    EXPECT_FLOAT_EQ(to_linear[0], 0.0f);
    EXPECT_FLOAT_EQ(to_linear[255], 1.0f);
    // 10 / 255 is about 0.039, below the curve's bend at about 0.040, so a plain division by 12.92
    // applies.
    EXPECT_NEAR(to_linear[10], 10.0f / 255.0f / 12.92f, 1e-7); // the linear segment
    EXPECT_NEAR(to_linear[128], 0.2158605f, 1e-6);

    const auto& to_srgb = linear_to_srgb();
    EXPECT_EQ(to_srgb[0], 0);
    EXPECT_EQ(to_srgb[4095], 255);
    // Round trip through both tables stays within one code.
    for (int c = 0; c < 256; ++c) {
        // Adding 0.5 rounds to the nearest of the 4096 entries. For 1.0 the sum 4095.5 is cut to
        // 4095, the last index.
        const int back = to_srgb[static_cast<std::size_t>(to_linear[c] * 4095.0f + 0.5f)];
        EXPECT_NEAR(back, c, 1) << c;
    }
}
