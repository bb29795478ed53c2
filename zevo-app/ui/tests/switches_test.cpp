/*
 * Checks how the texts for a switch and for the interface scale are read: a switch is on for "1"
 * alone, a scale must lie between 0.2 and 5 with both bounds excluded, and null, empty or padded
 * text is refused.
 */
#include "zevo-app/ui/switches.hpp"

#include <gtest/gtest.h>

using namespace zevo::ui;

TEST(Switches, SwitchesAreOnOnlyForExactlyOne) {
    EXPECT_TRUE(switch_is_on("1"));
    for (const char* value : {"true", "01", "1 ", " 1", "0", "", "11"})
        EXPECT_FALSE(switch_is_on(value)) << value;
    EXPECT_FALSE(switch_is_on(nullptr));
}

TEST(Switches, UiScaleIsValidStrictlyBetweenTheBounds) {
    const struct {
        const char* value;
        bool valid;
        float scale;
    } cases[] = {{"1.5", true, 1.5f},  {"0.25", true, 0.25f}, {"4.99", true, 4.99f},
                 {"0.2", false, 0.2f}, {"5", false, 5.0f},    {"-1", false, -1.0f}};
    for (const auto& c : cases) {
        // A number out of range is still returned in scale, so callers must look at valid.
        const UiScale scale = parse_ui_scale(c.value);
        EXPECT_EQ(scale.valid, c.valid) << c.value;
        EXPECT_FLOAT_EQ(scale.scale, c.scale) << c.value;
    }
    for (const char* value : {"abc", "", "1.5x", " 1.5"})
        EXPECT_FALSE(parse_ui_scale(value).valid) << value;
    EXPECT_FALSE(parse_ui_scale(nullptr).valid);
}
