// The tour preview's app tabs, measured with the fake measurer.
#include "zevo-app/settings/wizard/mock_tabs.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace zevo::wizard {
namespace mock_tabs_tests {

// Checks that mock_tab_widths gives each name the measurer's text width plus 24 points of padding,
// in the order of the names.
TEST(MockTabWidths, EachNameIsPadded12PointsOnEitherSide) {
    const ui::FakeTextMeasurer measurer;
    constexpr std::array<std::string_view, 4> names = {"Zoom", "Teams", "Meet", "OBS"};
    const std::vector<float> widths = mock_tab_widths(names, measurer);
    ASSERT_EQ(widths.size(), names.size());
    // For "Zoom" that is 0.55 × 13 × 4 = 28.6, plus 24, or 52.6 points.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_FLOAT_EQ(widths[i], 0.55f * 13 * names[i].size() + 24) << names[i];
    EXPECT_TRUE(mock_tab_widths({}, measurer).empty());
    // An empty name still gets a tab of bare padding, unlike an empty list.
    constexpr std::array<std::string_view, 1> blank = {""};
    EXPECT_EQ(mock_tab_widths(blank, measurer), std::vector<float>{24});
}

} // namespace mock_tabs_tests
} // namespace zevo::wizard
