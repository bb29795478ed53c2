// The Camera & sound page's pure parts: the web-page hint, the count of
// distinct web pages over the scenes and the stepper values' conversion.
#include "zevo-app/settings/settings_pages/camera_sound.hpp"

#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zevo::settings_pages {
namespace camera_sound_tests {

// The defaults let a case spell out only the property in which its pages differ.
Layer web_layer(std::string url, Orientation orientation = Orientation::Landscape, bool transparent = false) {
    WebLayer web;
    web.url = std::move(url);
    web.orientation = orientation;
    web.transparent = transparent;
    Layer layer;
    layer.kind = web;
    return layer;
}

// The layers replace whatever Profile::make put in, so a scene holds exactly the pages its case
// names.
Profile scene_with(std::vector<Layer> layers) {
    Profile scene = Profile::make("S");
    scene.layers = std::move(layers);
    return scene;
}

// The first argument is the number running, the second the number of distinct pages. With 1 and 3
// the sentence about later pages is added with 3 - 1 = 2; with equal numbers it is left out.
TEST(CameraSoundParts, TheWebPageHintAddsTheLaterPagesOnlyWhileFewerRun) {
    EXPECT_EQ(web_pages_hint(0, 0), "0 headless browser(s) running right now.");
    EXPECT_EQ(web_pages_hint(1, 3),
              "1 headless browser(s) running right now. 2 more web page(s) exist across "
              "your other scenes and will start when first shown.");
    EXPECT_EQ(web_pages_hint(2, 2), "2 headless browser(s) running right now.");
    // The current scene's overlay pages run too, so more can run than the
    // layers name; nothing is appended then.
    EXPECT_EQ(web_pages_hint(3, 1), "3 headless browser(s) running right now.");
}

TEST(CameraSoundParts, DistinctPagesAreOnePerAddressSizeAndTransparency) {
    struct Case {
        const char* what;
        std::vector<Profile> scenes;
        std::size_t pages;
    };
    // Has a proper address, so only `enabled` can keep it out of the count.
    Layer off = web_layer("https://off.example");
    off.enabled = false;
    const std::vector<Case> cases = {
        {"no scenes", {}, 0},
        {"no web layers", {scene_with({}), scene_with({Layer{}})}, 0},
        {"one address at two sizes",
         {scene_with(
             {web_layer("https://a.example"), web_layer("https://a.example", Orientation::Portrait)})},
         2},
        {"the same page in two scenes",
         {scene_with({web_layer("https://a.example")}), scene_with({web_layer(" https://a.example ")})},
         1},
        {"transparent and opaque",
         {scene_with(
             {web_layer("https://a.example"), web_layer("https://a.example", Orientation::Landscape, true)})},
         2},
        {"a blank address and a hidden layer start nothing", {scene_with({web_layer("  "), off})}, 0},
        {"three pages",
         {scene_with({web_layer("https://a.example"), web_layer("https://b.example")}),
          scene_with({web_layer("https://c.example"), web_layer("https://a.example")})},
         3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(distinct_web_pages(c.scenes), c.pages) << c.what;
}

// Fractions go to the nearest whole number, 0.4 to 0 and 2.6 to 3, and negatives become 0. NaN
// compares false with everything, so a plain range check can let it through; here it has to become
// 0. The edge trim takes the same result and raises 0 to 1.
TEST(CameraSoundParts, StepperValuesBecomeWholeNumbersAndTheEdgeTrimNeverFallsBelowOne) {
    struct Case {
        double typed;
        std::uint32_t whole;
        std::uint32_t trim;
    };
    for (const Case& c : {Case{-3, 0, 1}, Case{0, 0, 1}, Case{0.4, 0, 1}, Case{1, 1, 1}, Case{2.6, 3, 3},
                          Case{5, 5, 5}, Case{std::numeric_limits<double>::quiet_NaN(), 0, 1}}) {
        EXPECT_EQ(whole_count(c.typed), c.whole) << c.typed;
        EXPECT_EQ(edge_trim_from(c.typed), c.trim) << c.typed;
    }
}

} // namespace camera_sound_tests
} // namespace zevo::settings_pages
