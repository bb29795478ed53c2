// The dialog style and the percent slider through headless frames: the
// style's sizes and its scope, the slider's shown percentage and that it
// writes its fraction back only in a frame that changed it.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui2/small_widgets.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace small_widgets_tests {

using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Sizes and gaps are measured from the rectangles the buttons return, so the style is checked by
// its effect on layout as well as by its fields.
TEST(DialogStyle, ButtonsAreAtLeast26HighAndSpacedCloser) {
    Harness h;
    Rect first, second, below, outside;
    ui::Style styled;
    h.frame([&](ui::Ui& ui) {
        // The scope limits the style change to its own child. The button drawn after it in the
        // parent must therefore get the context's usual height again.
        ui.scope([&](ui::Ui& dialog) {
            apply_dialog_style(dialog);
            // Copied while the scope is open, since the styled Ui exists only inside it and the
            // fields are checked after the frame.
            styled = dialog.style();
            dialog.horizontal([&](ui::Ui& row) {
                first = ui::button(row, "Cancel").rect;
                second = ui::button(row, "Use").rect;
            });
            below = ui::button(dialog, "Pick").rect;
        });
        outside = ui::button(ui, "Close").rect;
    });
    EXPECT_FLOAT_EQ(first.height(), 26) << "the 13-point text and 4 + 4 of padding fall short of 26";
    EXPECT_FLOAT_EQ(second.min.x - first.max.x, 6);
    EXPECT_FLOAT_EQ(below.min.y - first.max.y, 5);
    EXPECT_FLOAT_EQ(outside.height(), h.ctx().style().interact_y) << "only the styled scope changes";
    // Keeps the check above meaningful: if the usual height were 26 as well, a style leaking out
    // of the scope would go unnoticed.
    EXPECT_GT(outside.height(), 26);

    EXPECT_FLOAT_EQ(styled.button_padding_x, 10);
    EXPECT_FLOAT_EQ(styled.button_padding_y, 4);
    EXPECT_FLOAT_EQ(styled.interact_x, 52);
    EXPECT_FLOAT_EQ(styled.interact_y, 26);
    for (const ui::TextStyle& text : styled.text_styles) {
        SCOPED_TRACE(std::string(text.name));
        // These three are set to 13-point proportional text. Every other style must still have a
        // match in name, size and family in the context's own style, which the scope does not
        // touch.
        const bool dialog_text = text.name == "Small" || text.name == "Body" || text.name == "Button";
        if (dialog_text) {
            EXPECT_EQ(text.family, ui::FontFamily::Proportional);
            EXPECT_FLOAT_EQ(text.size, 13);
        } else {
            EXPECT_TRUE(std::ranges::any_of(h.ctx().style().text_styles, [&](const ui::TextStyle& t) {
                return t.name == text.name && t.size == text.size && t.family == text.family;
            })) << "the other text styles stay";
        }
    }
}

// One slider with the state a caller would hold. Each draw overwrites the changed flag, so it
// describes the latest frame alone, while the value carries over from frame to frame.
struct SliderFrame {
    Harness h;
    float value = 0.5f;
    ui::Range range{0, 1};
    bool changed = false;
    ui::Response slider;

    void draw() {
        h.frame([this](ui::Ui& ui) {
            // A fixed width makes the rail's length known to the test, and it is set again in each
            // frame on that frame's Ui.
            ui.style_mut().slider_width = 104;
            changed = percent_slider(ui, value, range);
        });
    }
    // The slider and its value box share the label "%", so the role is what tells them apart. The
    // result is null when no such node was drawn.
    const ui::TreeNode* node() const { return h.find("%", ui::WidgetRole::Slider); }
};

TEST(PercentSlider, ShowsTheFractionAsAPercentageWithOneDecimal) {
    struct Case {
        float value;
        ui::Range range;
        const char* shown;
    };
    // The percentage is the fraction times 100, not the position in the range: 0.15 at the top of
    // 0 to 0.15 shows 15.0, not 100.0.
    const std::vector<Case> cases = {
        {0.5f, {0, 1}, "50.0"},
        {0.375f, {0, 1}, "37.5"},
        {-0.2f, {-0.2, 1}, "-20.0"},
        {0.15f, {0, 0.15}, "15.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A new harness for each row, so no widget state from the previous value or range carries
        // over.
        SliderFrame f;
        f.value = c.value;
        f.range = c.range;
        f.draw();
        f.draw();
        const ui::TreeNode* node = f.node();
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->info);
        EXPECT_EQ(node->info->value, c.shown);
        const std::string with_unit = std::string(c.shown) + "%";
        const ui::TreeNode* box = f.h.find("%", ui::WidgetRole::TextField);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->info);
        EXPECT_EQ(box->info->value, with_unit) << "the value box, its unit inside it";
        EXPECT_EQ(ui5::testing::text_call(f.h.paint(), "%"), nullptr) << "no unit floating beside the box";
        EXPECT_FALSE(f.changed);
    }
}

TEST(PercentSlider, WritesTheFractionBackOnlyWhenItChanged) {
    SliderFrame f;
    f.value = 0.123456f; // between two shown steps: rewriting it would round it
    f.draw();
    f.draw();
    // Compared exactly on purpose: the slider shows 12.3, and writing that back would leave 0.123.
    EXPECT_EQ(f.value, 0.123456f) << "untouched while nothing changes";
    EXPECT_FALSE(f.changed);

    const ui::TreeNode* node = f.node();
    ASSERT_NE(node, nullptr);
    // A copy, so the pointer positions below do not depend on the node once more frames are drawn.
    const Rect rail = node->rect;
    EXPECT_FLOAT_EQ(rail.width(), 104) << "the bar takes the style's slider width";

    // A press at three quarters of the rail: changed in that frame only.
    f.h.move_to({rail.min.x + rail.width() * 0.75f, rail.center().y});
    // A frame with the pointer already over the rail comes before the press. The press then lands
    // 78 points along the 104-point rail, which is 0.75 of the range 0 to 1.
    f.draw();
    f.h.press();
    f.draw();
    EXPECT_TRUE(f.changed);
    EXPECT_FLOAT_EQ(f.value, 0.75f);
    // After the release the value must stay where the press put it, while the flag drops because
    // nothing changes it any more.
    f.h.release();
    f.draw();
    f.draw();
    EXPECT_FALSE(f.changed);
    EXPECT_FLOAT_EQ(f.value, 0.75f);
}

} // namespace small_widgets_tests
} // namespace zevo::ui2_widgets
