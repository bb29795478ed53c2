// The combo arrow: the icon set's chevron on the slot's centre, pointing
// down while closed and up while the list shows, below or above the button.
#include "zevo-app/ui/combo.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/combo_chevron.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui5 {
namespace combo_chevron_tests {

using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::WidgetRole;
using ui::testing::Harness;

// Holds what must outlive a single frame: selected goes to the combo by name on each draw, so a
// local inside draw would start again at 0. The space is added before the combo and so sets how
// far down the window its button sits.
struct Page {
    std::vector<std::string> choices{"One", "Two", "Three", "Four", "Five"};
    std::size_t selected = 0;
    float space_above = 0;
    void draw(ui::Ui& ui) {
        ui.add_space(space_above);
        ui::ComboSetup setup;
        setup.label = "Pick";
        ui::combo(ui, ui::Id::root("pick"), selected, choices, chevron_combo(setup));
    }
};

// The name of every icon painted in the last frame.
std::vector<std::string> icons_of(Harness& h) {
    // Names keep the order of painting and repeats are kept, while a texture without info is
    // skipped. Comparing the result with a one-name list therefore also fails on a second named
    // image.
    std::vector<std::string> names;
    for (const ui::PaintCall& c : h.paint().of_kind(PaintKind::Image))
        if (const auto info = h.textures().info(c.texture))
            names.push_back(info->name);
    return names;
}

TEST(ComboChevron, DownWhileClosedUpWhileOpenOnEitherSide) {
    struct Case {
        const char* where;
        float space_above;
        bool opens_above;
    };
    // The window is 300 high. With 0 above, nearly all of it lies under the button; with 230, at
    // most 70 points remain below the button's top, and the five rows are expected above it.
    for (const Case& c : {Case{"below", 0, false}, Case{"above", 230, true}}) {
        SCOPED_TRACE(c.where);
        Harness h({400, 300});
        Page page;
        page.space_above = c.space_above;
        h.frame([&](ui::Ui& ui) { page.draw(ui); });
        h.frame();
        EXPECT_EQ(icons_of(h), std::vector<std::string>{"icon:chevdown@16"});
        ASSERT_TRUE(h.click("Pick"));
        // The click needs further frames to take effect before the tree and the paint calls show
        // the open list.
        for (int i = 0; i < 3; ++i)
            h.frame();
        const ui::TreeNode* button = h.find("Pick", WidgetRole::ComboBox);
        const ui::TreeNode* last = h.find("Five", WidgetRole::Selectable);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(last, nullptr) << "the list is open";
        // y grows downwards, so the last row's bottom edge at or above the button's top means the
        // list is above. Comparing with the flag makes the same line demand false in the other
        // case.
        EXPECT_EQ(last->rect.max.y <= button->rect.min.y, c.opens_above);
        EXPECT_EQ(icons_of(h), std::vector<std::string>{"icon:chevup@16"});
    }
}

TEST(ComboChevron, SixteenPointsOnTheSlotCentreInTheLooksTextColour) {
    Harness h;
    const ui::WidgetLook look = h.ctx().style().hovered;
    const Rect slot{{100, 40}, {140, 76}};
    h.frame([&](ui::Ui& ui) { combo_chevron(ui, slot, look, false, true); });
    h.frame();
    const auto images = h.paint().of_kind(PaintKind::Image);
    ASSERT_EQ(images.size(), 1u);
    // The slot is 40 by 36 from (100, 40), so its centre is (120, 58) and the icon covers 112 to
    // 128 across and 50 to 66 down.
    EXPECT_EQ(images[0].rect, Rect::from_center_size({120, 58}, {16, 16}));
    EXPECT_EQ(images[0].fill, look.text);
}

} // namespace combo_chevron_tests
} // namespace zevo::ui5
