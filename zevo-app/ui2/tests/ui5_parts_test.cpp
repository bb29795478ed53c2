// The ui2 rows handed to the ui5 kit's editors: the text style editor draws
// the program's real font combo and colour rows, and the network block's card
// context gives its rows their own span and count and puts the page's back.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/ui5_parts.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace zevo::ui2_widgets {
namespace ui5_parts_tests {

using ui::testing::Harness;

TEST(Ui5Parts, TheTextStyleEditorDrawsTheRealFontComboAndColourRows) {
    Harness h;
    TextStyle style;
    style.background = true;
    const std::array<ui5::InstalledFont, 1> fonts = {
        ui5::InstalledFont{"dejavu sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}};
    const ui5::TextStyleRows rows = text_style_rows();
    for (int frame = 0; frame < 2; ++frame)
        h.frame([&](ui::Ui& ui) { ui5::text_style_editor(ui, "caption", style, fonts, true, rows); });
    const auto* combo = h.find("Font", ui::WidgetRole::ComboBox);
    ASSERT_NE(combo, nullptr) << "the font combo";
    ASSERT_TRUE(combo->info.has_value());
    EXPECT_EQ(combo->info->value, std::optional<std::string>("(system default)"));
    int swatches = 0;
    for (const auto& node : h.tree())
        swatches += node.info && node.info->label.starts_with("Choose a colour") ? 1 : 0;
    EXPECT_EQ(swatches, 2) << "the text's and the box's colour rows";
}

TEST(Ui5Parts, TheCardContextSetsTheRowsSpanAndCountAndPutsThePagesBack) {
    const ui::Rect page{{0, 0}, {500, 900}};
    const ui::Rect card{{10, 20}, {310, 220}};
    ROW_SPAN = page;
    ROW_COUNTER = 5;
    std::optional<ui::Rect> inside_span;
    std::uint32_t inside_count = 99;
    network_row_parts().card_context(card, [&] {
        inside_span = ROW_SPAN;
        inside_count = ROW_COUNTER;
        ROW_COUNTER = 3; // rows drawn inside count up
    });
    EXPECT_EQ(inside_span, std::optional<ui::Rect>(card));
    EXPECT_EQ(inside_count, 0u);
    EXPECT_EQ(ROW_SPAN, std::optional<ui::Rect>(page));
    EXPECT_EQ(ROW_COUNTER, 5u);
    ROW_SPAN.reset();
    ROW_COUNTER = 0;
}

} // namespace ui5_parts_tests
} // namespace zevo::ui2_widgets
