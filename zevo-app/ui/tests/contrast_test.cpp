/*
 * Checks how a text colour is measured against its background and shifted until it can be read.
 * contrast_ratio is pinned first because the other tests use it as their yardstick.
 * readable_colour then gets explicit colours and a limit of 4.5, while readable_text_colour finds
 * its colours in a Style. The final check expects the same bytes from the light style as the
 * explicit weak text case gives.
 */
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/theme.hpp"

#include <gtest/gtest.h>

namespace {

using zevo::contrast::contrast_ratio;
using zevo::contrast::readable_colour;
using zevo::contrast::readable_text_colour;
using zevo::theme::Color32;

// Fixed copies, not read from the theme, so the expected blends below stay valid when the theme
// changes.
constexpr Color32 light_text{17, 20, 27, 255};
constexpr Color32 light_panel{244, 245, 248, 255};
constexpr Color32 dark_text{237, 239, 244, 255};
constexpr Color32 dark_panel{15, 17, 22, 255};

TEST(Contrast, RatioIsSymmetricAndSpansOneToTwentyOne) {
    const Color32 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    EXPECT_FLOAT_EQ(contrast_ratio(light_panel, light_panel), 1.0f);
    // Black has luminance 0 and white 1, and 0.05 is added to each, so the ratio is 1.05 / 0.05 =
    // 21.
    EXPECT_NEAR(contrast_ratio(black, white), 21.0f, 1e-4f);
    EXPECT_FLOAT_EQ(contrast_ratio(white, black), contrast_ratio(black, white));
    // Alpha is not read.
    EXPECT_FLOAT_EQ(contrast_ratio({214, 78, 78, 10}, light_panel),
                    contrast_ratio({214, 78, 78, 255}, light_panel));
    // Below the limit of 4.5, which is why this same red has to be blended in the next test.
    EXPECT_NEAR(contrast_ratio({214, 78, 78, 255}, light_panel), 3.81f, 0.01f);
}

// A colour that misses the limit moves toward the fallback, and the expected bytes fit steps of
// 1/32. For the red at step 4, 214 + (17 - 214) * 4 / 32 = 189.4, giving 189. A colour that
// already passes comes back untouched, alpha included.
TEST(Contrast, FaintColoursArePulledTowardTheFallback) {
    struct Case {
        const char* what;
        Color32 preferred, fallback, background, expected;
    };
    const Case cases[] = {
        {"red status on light panel, step 4",
         {214, 78, 78, 255},
         light_text,
         light_panel,
         {189, 71, 72, 255}},
        {"blue status, step 12", {120, 170, 235, 255}, light_text, light_panel, {81, 114, 157, 255}},
        {"amber status, step 14", {230, 170, 90, 255}, light_text, light_panel, {137, 104, 62, 255}},
        {"light weak text, step 6", {130, 132, 137, 255}, light_text, light_panel, {109, 111, 116, 255}},
        {"dark weak text already readable",
         {125, 127, 133, 255},
         dark_text,
         dark_panel,
         {125, 127, 133, 255}},
        {"readable colour keeps its alpha", {0, 0, 0, 90}, light_text, light_panel, {0, 0, 0, 90}},
        {"blend of a translucent colour is opaque",
         {214, 78, 78, 128},
         light_text,
         light_panel,
         {189, 71, 72, 255}},
        {"nothing reaches: the fallback itself",
         {200, 200, 200, 255},
         {240, 240, 240, 77},
         light_panel,
         {240, 240, 240, 77}},
    };
    for (const Case& c : cases) {
        const Color32 got = readable_colour(c.preferred, c.fallback, c.background, 4.5f);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << int(got.r) << "," << int(got.g) << ","
                                   << int(got.b) << "," << int(got.a);
    }
    EXPECT_GE(contrast_ratio({189, 71, 72, 255}, light_panel), 4.5f);
}

TEST(Contrast, SecondaryTextIsMadeReadableOnThePanelFill) {
    // The widget fill and the panel fill are set apart on purpose: weak text is mixed from the
    // text and the widget fill, but must be readable on the panel. White on 40 gives 127 + 20 =
    // 147.
    const auto with = [](const zevo::theme::Theme& base, Color32 text, Color32 widget_fill, Color32 panel) {
        zevo::ui::Style s = zevo::theme::style_for(base, false);
        s.noninteractive.text = text;
        s.noninteractive.fill = widget_fill;
        s.panel_fill = panel;
        return s;
    };
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* what;
        zevo::ui::Style style;
        Color32 weak;
        int direction; // 0 kept, -1 darker, +1 lighter
    };
    const Case cases[] = {
        {"dark look: readable as it is",
         zevo::theme::style_for(zevo::theme::DARK, false),
         {125, 127, 133, 255},
         0},
        {"light look: too faint",
         zevo::theme::style_for(zevo::theme::LIGHT, false),
         {130, 132, 137, 255},
         -1},
        {"light text on a mid-grey panel",
         with(zevo::theme::DARK, white, {40, 40, 40, 255}, {100, 100, 100, 255}),
         {147, 147, 147, 255},
         +1},
        {"dark text on a pale panel",
         with(zevo::theme::LIGHT, black, {250, 250, 250, 255}, {225, 225, 225, 255}),
         {125, 125, 125, 255},
         -1},
        {"dark look again after a change",
         zevo::theme::style_for(zevo::theme::DARK, false),
         {125, 127, 133, 255},
         0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.style.weak_text(), c.weak) << c.what;
        const Color32 got = readable_text_colour(c.style);
        if (c.direction == 0) {
            EXPECT_EQ(got, c.weak) << c.what;
            continue;
        }
        EXPECT_GE(contrast_ratio(got, c.style.panel_fill), 4.5f) << c.what;
        // Confirms that the case really starts out too faint; otherwise the check above would
        // prove nothing about the shift.
        EXPECT_LT(contrast_ratio(c.weak, c.style.panel_fill), 4.5f) << c.what;
        EXPECT_EQ(got.r > c.weak.r, c.direction > 0) << c.what;
        // Needed beside the direction check, which an unchanged red would pass in the darker
        // cases, as false equals false.
        EXPECT_NE(got.r, c.weak.r) << c.what;
    }
    EXPECT_EQ(readable_text_colour(zevo::theme::style_for(zevo::theme::LIGHT, false)),
              (Color32{109, 111, 116, 255}));
}

} // namespace
