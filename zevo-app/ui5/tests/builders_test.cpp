// The segment labels, laid out with the fake measurer.
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui5/builders.hpp"
#include "zevo-app/ui5/buttons.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui5 {
namespace builders_tests {

// The layouts come back in option order, even though the value 1 is used twice and the last label
// is empty. The fake measurer makes widths predictable: at size 13 "Starter" has 7 characters and
// measures 0.55 * 13 * 7 = 50.05, while the empty label is 0 wide and still 13 high.
TEST(SegmentLabelLayouts, OneSemiboldLayoutPerOptionInOrder) {
    const ui::FakeTextMeasurer measurer;
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        theme::IS_LIGHT.store(look->dark ? 0 : 1);
        const std::vector<SegmentOption> options = {{0, "Starter"}, {1, "Expert"}, {1, ""}};
        const std::vector<ui::LaidOutText> laid = segment_label_layouts(options, measurer);
        ASSERT_EQ(laid.size(), options.size());
        for (std::size_t i = 0; i < options.size(); ++i) {
            EXPECT_EQ(laid[i].text, options[i].label);
            ASSERT_EQ(laid[i].formats.size(), 1u);
            EXPECT_EQ(laid[i].formats[0].family, "inter-semibold");
            EXPECT_EQ(laid[i].formats[0].size, 13);
            EXPECT_EQ(laid[i].formats[0].color, palette(8));
            EXPECT_FLOAT_EQ(laid[i].size.x, 0.55f * 13 * options[i].label.size()) << options[i].label;
            EXPECT_FLOAT_EQ(laid[i].size.y, 13);
        }
    }
    // The loop ends with the shared look flag at light, and the flag outlives this test, so it is
    // put back to dark.
    theme::IS_LIGHT.store(0);
    EXPECT_TRUE(segment_label_layouts({}, measurer).empty());
}

} // namespace builders_tests
} // namespace zevo::ui5
