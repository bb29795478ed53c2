/*
 * Pins the colour arithmetic and the theme tables to exact byte values. Two tests run small case
 * tables through from_unmultiplied_linear and scaled; a third looks role numbers up in both DARK
 * and LIGHT and compares them with colour literals. Rows share no state, and a failed row does not
 * stop the ones after it, so one run reports each mismatch by name.
 */
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/theme.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zevo::ui {
namespace {

struct UnmultipliedCase {
    std::string_view name;
    std::uint8_t r, g, b, a;
    Color32 expected;
};

// The weighting by alpha is done on linear light and the result is encoded back to sRGB. White at
// alpha 128 shows it: 128 / 255 is about 0.502 of full light, which encodes to about 0.737, or 188
// of 255, where multiplying the bytes directly would give 128. A colour channel can therefore be
// larger than its alpha.
TEST(ColorArithmetic, UnmultipliedColoursArePremultipliedInLinearLight) {
    // The last rows include both ends of the alpha range: 255 must give the input back without
    // rounding drift, and 0 must drop the colour, since a premultiplied white with no alpha would
    // still add light when blended.
    const UnmultipliedCase cases[] = {
        {"standard window shadow, light", 20, 24, 40, 55, {5, 6, 14, 55}},
        {"toolbar shadow, light", 20, 24, 40, 30, {3, 4, 8, 30}},
        {"opaque stays as it is", 124, 108, 255, 255, {124, 108, 255, 255}},
        {"transparent is black", 255, 255, 255, 0, {0, 0, 0, 0}},
        {"white at half alpha is lighter than half in sRGB", 255, 255, 255, 128, {188, 188, 188, 128}},
    };
    for (const UnmultipliedCase& c : cases)
        EXPECT_EQ(from_unmultiplied_linear(c.r, c.g, c.b, c.a), c.expected) << c.name;
}

struct ScaledCase {
    std::string_view name;
    Color32 colour;
    float factor;
    Color32 expected;
};

// One factor multiplies all four channels, alpha included, so the colour stays premultiplied. In
// the green tag outline 31 * 0.5 = 15.5 becomes 16 and 255 * 0.5 = 127.5 becomes 128, where
// cutting off the fraction would give 15 and 127.
TEST(ColorArithmetic, ScaledRoundsHalfUpOnAllFourChannels) {
    // Rows that read theme::DARK or theme::LIGHT take their input from the tables, so a new accent
    // or surface_alt means working out the expected bytes again. Clamping is per channel: at
    // factor 2, 200 would be 400 and stops at 255, while 100 becomes 200.
    const ScaledCase cases[] = {
        {"green tag fill", {31, 208, 138, 255}, 0.16f, {5, 33, 22, 41}},
        {"green tag outline", {31, 208, 138, 255}, 0.5f, {16, 104, 69, 128}},
        {"active tool tile fill, dark", theme::DARK.accent, 0.18f, {22, 19, 46, 46}},
        {"active tool tile fill, light", theme::LIGHT.accent, 0.18f, {16, 14, 44, 46}},
        {"card header hover, dark", theme::DARK.surface_alt, 0.5f, {14, 16, 21, 128}},
        {"card header hover, light", theme::LIGHT.surface_alt, 0.5f, {118, 119, 121, 128}},
        {"factor 1 keeps the colour", {19, 17, 41, 41}, 1.0f, {19, 17, 41, 41}},
        {"factor 0 is transparent", {255, 255, 255, 255}, 0.0f, {0, 0, 0, 0}},
        {"above 255 clamps", {200, 100, 0, 255}, 2.0f, {255, 200, 0, 255}},
        {"a negative factor clamps to 0", {200, 100, 0, 255}, -1.0f, {0, 0, 0, 0}},
    };
    for (const ScaledCase& c : cases)
        EXPECT_EQ(scaled(c.colour, c.factor), c.expected) << c.name;
}

// Widgets give many theme colours inline as a dark and a light value beside
// the role's number; each pair must be what the tables hold for that number.
struct InlinePair {
    std::string_view what;
    // The same index is used in both tables, and several rows may share it because different
    // widgets use one role.
    std::size_t role;
    Color32 dark;
    Color32 light;
};

TEST(ColorTables, InlineColourPairsEqualTheTables) {
    // These literals are compared with the tables only, so a changed theme colour has to be
    // carried both here and into the widgets that hold it inline. A role without a row, such as
    // 17, is not checked.
    const InlinePair pairs[] = {
        {"secondary button fill", 3, {28, 32, 41, 255}, {236, 238, 242, 255}},
        {"secondary button fill, hovered", 4, {37, 42, 53, 255}, {225, 228, 234, 255}},
        {"secondary button outline", 6, {23, 23, 23, 23}, {1, 1, 3, 26}},
        {"secondary button outline, hovered", 7, {38, 38, 38, 38}, {2, 3, 5, 43}},
        {"button label", 8, {237, 239, 244, 255}, {17, 20, 27, 255}},
        {"ghost button label", 9, {167, 173, 187, 255}, {77, 84, 100, 255}},
        {"disabled icon button", 11, {71, 77, 90, 255}, {179, 184, 195, 255}},
        {"primary button fill, hovered", 12, {124, 108, 255, 255}, {91, 75, 245, 255}},
        {"primary button fill, pressed", 14, {91, 75, 224, 255}, {74, 58, 216, 255}},
        {"primary button fill", 18, {106, 90, 240, 255}, {91, 75, 245, 255}},
        {"danger button fill", 19, {224, 36, 63, 255}, {200, 16, 46, 255}},
        {"button focus ring", 22, {169, 158, 255, 255}, {91, 75, 245, 255}},
        {"danger button fill, hovered", 23, {255, 77, 100, 255}, {200, 16, 46, 255}},
        {"gap ring around the selected swatch", 1, {15, 17, 22, 255}, {244, 245, 248, 255}},
        {"more-colours icon, idle", 10, {139, 146, 163, 255}, {95, 102, 118, 255}},
        {"more-colours icon, hovered", 8, {237, 239, 244, 255}, {17, 20, 27, 255}},
        {"selected swatch ring", 12, {124, 108, 255, 255}, {91, 75, 245, 255}},
        {"layout miniature, first box fill", 15, {19, 17, 41, 41}, {9, 8, 26, 28}},
        {"layout miniature, first box outline", 16, {68, 59, 140, 140}, {45, 37, 122, 128}},
        {"guide button icon, hovered", 13, {156, 144, 255, 255}, {110, 95, 255, 255}},
        {"guide button hover fill", 15, {19, 17, 41, 41}, {9, 8, 26, 28}},
        {"menu row hover fill", 3, {28, 32, 41, 255}, {236, 238, 242, 255}},
        {"key chip outline", 6, {23, 23, 23, 23}, {1, 1, 3, 26}},
        {"option card subtitle", 10, {139, 146, 163, 255}, {95, 102, 118, 255}},
        {"menu badge fill", 20, {31, 22, 8, 31}, {26, 16, 2, 31}},
        {"menu badge outline", 21, {115, 81, 32, 115}, {61, 36, 0, 102}},
        {"menu badge text", 29, {255, 181, 71, 255}, {154, 91, 0, 255}},
        {"readable text rule, panel fill", 1, {15, 17, 22, 255}, {244, 245, 248, 255}},
        {"icon without a tint of its own", 9, {167, 173, 187, 255}, {77, 84, 100, 255}},
        {"active tool tile stroke", 12, {124, 108, 255, 255}, {91, 75, 245, 255}},
        {"inactive tool tile fill", 3, {28, 32, 41, 255}, {236, 238, 242, 255}},
        {"palette style, text field background", 2, {21, 24, 33, 255}, {255, 255, 255, 255}},
        {"palette style, hovered control fill", 4, {37, 42, 53, 255}, {225, 228, 234, 255}},
        {"palette style, hovered control outline", 7, {38, 38, 38, 38}, {2, 3, 5, 43}},
        {"settings navigation icon, selected", 13, {156, 144, 255, 255}, {110, 95, 255, 255}},
        {"settings navigation focus ring", 22, {169, 158, 255, 255}, {91, 75, 245, 255}},
        {"card fill", 2, {21, 24, 33, 255}, {255, 255, 255, 255}},
        {"card outline", 5, {14, 14, 14, 14}, {0, 1, 1, 15}},
        {"card header focus ring", 22, {169, 158, 255, 255}, {91, 75, 245, 255}},
        {"field row separator", 5, {14, 14, 14, 14}, {0, 1, 1, 15}},
        {"field row label", 8, {237, 239, 244, 255}, {17, 20, 27, 255}},
        {"callout accent bar", 12, {124, 108, 255, 255}, {91, 75, 245, 255}},
        {"callout box fill", 3, {28, 32, 41, 255}, {236, 238, 242, 255}},
        {"section caption", 10, {139, 146, 163, 255}, {95, 102, 118, 255}},
        {"plain group fill", 1, {15, 17, 22, 255}, {244, 245, 248, 255}},
        {"card row hint line", 10, {139, 146, 163, 255}, {95, 102, 118, 255}},
        {"heading hint label", 9, {167, 173, 187, 255}, {77, 84, 100, 255}},
        {"help button icon, hovered", 12, {124, 108, 255, 255}, {91, 75, 245, 255}},
        {"segmented track fill", 0, {8, 9, 12, 255}, {220, 223, 230, 255}},
        {"segmented track outline", 6, {23, 23, 23, 23}, {1, 1, 3, 26}},
        {"selected segment fill", 3, {28, 32, 41, 255}, {236, 238, 242, 255}},
        {"selected segment outline", 7, {38, 38, 38, 38}, {2, 3, 5, 43}},
        {"hovered unselected segment fill", 2, {21, 24, 33, 255}, {255, 255, 255, 255}},
        {"unselected segment label", 9, {167, 173, 187, 255}, {77, 84, 100, 255}},
        {"guide topic link", 13, {156, 144, 255, 255}, {110, 95, 255, 255}},
        {"colour row swatch outline", 5, {14, 14, 14, 14}, {0, 1, 1, 15}},
        {"shortcut row muted text", 10, {139, 146, 163, 255}, {95, 102, 118, 255}},
    };
    for (const InlinePair& p : pairs) {
        // Checking both themes tells apart roles that share a colour in one of them: 12 and 18 are
        // both {91, 75, 245, 255} in light, but in dark they are {124, 108, 255, 255} and {106,
        // 90, 240, 255}.
        EXPECT_EQ(theme::DARK.role(p.role), p.dark) << p.what << " (dark)";
        EXPECT_EQ(theme::LIGHT.role(p.role), p.light) << p.what << " (light)";
    }
}

} // namespace
} // namespace zevo::ui
