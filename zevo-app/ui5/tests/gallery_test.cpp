// The kit's gallery as zevo-ui-shot shows it: it fits a 1920 x 1080 window,
// every widget a script may click has a label of its own (but the pieces
// two colour popups or two steppers share), and with its
// blinks held still it asks for no more frames.
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/tests/gallery/gallery.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zevo::ui5 {
namespace gallery_tests {

using ui::testing::Harness;

TEST(Ui5Gallery, FitsTheWindowWithUniqueLabelsAndGoesIdle) {
    Harness h({1920, 1080});
    h.ctx().freeze_cycles(true);
    for (int i = 0; i < 4; ++i)
        h.frame([](ui::Ui& ui) { gallery::draw(ui); });
    EXPECT_FALSE(h.ctx().repaint_after()) << "nothing asks for another frame";
    EXPECT_FALSE(h.ctx().animating());

    std::map<std::string, int> clickable;
    for (const ui::TreeNode& node : h.tree()) {
        EXPECT_LE(node.rect.max.y, 1080) << (node.info ? node.info->label : "?");
        EXPECT_LE(node.rect.max.x, 1920) << (node.info ? node.info->label : "?");
        if (!node.info)
            continue;
        const ui::WidgetRole role = node.info->role;
        if (role == ui::WidgetRole::Button || role == ui::WidgetRole::RadioButton ||
            role == ui::WidgetRole::CheckBox || role == ui::WidgetRole::ComboBox)
            ++clickable[node.info->label];
    }
    // The two colour popups show the same swatches and button, and the two
    // steppers the same chevrons.
    const auto repeats = [](const std::string& label) {
        return label.starts_with("#") || label == "More colours…" || label == "More" || label == "Less";
    };
    for (const auto& [label, count] : clickable)
        if (!label.empty() && !repeats(label))
            EXPECT_EQ(count, 1) << "\"" << label << "\" is shown " << count << " times";
}

} // namespace gallery_tests
} // namespace zevo::ui5
