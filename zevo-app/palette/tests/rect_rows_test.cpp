// The rectangle rows: which quick position a rectangle shows and where a
// choice puts it, and on a harness the X/Y and W/H fields with the shape
// link, typed values held to the range, and texts that are no number.
#include "zevo-app/palette/rect_rows.hpp"

#include "zevo-app/palette/tests/row_hands.hpp"
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/size_link.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace zevo::palette {
namespace {

TEST(QuickPosition, TheFirstTestThatHoldsWins) {
    struct Case {
        LayerRect rect;
        QuickPosition want;
    };
    const Case cases[] = {
        {{0.68f, 0.02f, 0.3f, 0.3f}, QuickPosition::TopRight},
        {{0.35f, 0.35f, 0.3f, 0.3f}, QuickPosition::Center},
        {{0.1f, 0.1f, 0.3f, 0.3f}, QuickPosition::Custom},
        {{0.02f, 0.68f, 0.3f, 0.3f}, QuickPosition::BottomLeft},
        {{0.684f, 0.676f, 0.3f, 0.3f}, QuickPosition::BottomRight}, // within 0.005
        {{0.686f, 0.68f, 0.3f, 0.3f}, QuickPosition::Custom},       // just outside
        // Both at the top-left margin and centred: Top Left comes first.
        {{0.02f, 0.02f, 0.96f, 0.96f}, QuickPosition::TopLeft},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quick_position_of(c.rect), c.want) << c.rect.x << "," << c.rect.y;
}

TEST(QuickPosition, AChoiceMovesAndKeepsTheSizeWithinTheLimits) {
    const LayerRect moved = moved_to({0.1f, 0.1f, 0.4f, 0.3f}, QuickPosition::BottomRight);
    EXPECT_FLOAT_EQ(moved.x, 0.58f);
    EXPECT_FLOAT_EQ(moved.y, 0.68f);
    EXPECT_FLOAT_EQ(moved.w, 0.4f);
    EXPECT_FLOAT_EQ(moved.h, 0.3f);
    EXPECT_EQ(quick_position_of(moved), QuickPosition::BottomRight);
    // A stored side beyond 200 % is held there, and the corner within ±100 %.
    const LayerRect wide = moved_to({0, 0, 3.5f, 0.5f}, QuickPosition::BottomRight);
    EXPECT_FLOAT_EQ(wide.w, 2.0f);
    EXPECT_FLOAT_EQ(wide.x, -1.0f);
}

class RectRowsTest : public ::testing::Test, public palette_testing::RowHands {
protected:
    RectRowsTest() : RowHands({900, 400}) {}
    void frame() override {
        h.frame([this](ui::Ui& ui) {
            ui.push_id(
                std::string_view("layer-rect"),
                [this](ui::Ui& scoped) {
                    owner = scoped.id();
                    changed = false;
                    rect_rows(scoped, rect, changed);
                    any_change = any_change || changed;
                });
        });
    }

    LayerRect rect{0.1f, 0.1f, 0.5f, 0.25f};
    bool changed = false;
    bool any_change = false;
    ui::Id owner;
};

TEST_F(RectRowsTest, TheShapeLinkKeepsItsFloorAndTheRange) {
    frame();
    ASSERT_TRUE(h.find("W", ui::WidgetRole::Slider));
    EXPECT_EQ(h.find("W", ui::WidgetRole::Slider)->value, ui::A11yValue{50.0});
    ui2_widgets::store_size_link(h.ctx(), owner, {true, 0.5f});

    drag_number("W", 60); // 50 % to 80 %
    EXPECT_NEAR(rect.w, 0.8f, 1e-5);
    EXPECT_NEAR(rect.h, 0.4f, 1e-5) << "the link keeps the shape";
    drag_number("H", -60); // 40 % to 10 %
    EXPECT_NEAR(rect.h, 0.1f, 1e-5);
    EXPECT_NEAR(rect.w, 0.2f, 1e-5);
    drag_number("W", -200); // held at 4 %
    EXPECT_NEAR(rect.w, 0.04f, 1e-5);
    EXPECT_NEAR(rect.h, 0.04f, 1e-5) << "never below 0.04, not 0.02";

    // X and Y never change the size.
    drag_number("X", -80);
    EXPECT_NEAR(rect.x, -0.3f, 1e-5);
    EXPECT_NEAR(rect.w, 0.04f, 1e-5);
    EXPECT_NEAR(rect.h, 0.04f, 1e-5);
    // W is held at 200 %; H follows at the linked shape's 0.5.
    drag_number("W", 800);
    EXPECT_NEAR(rect.w, 2.0f, 1e-5);
    EXPECT_NEAR(rect.h, 1.0f, 1e-5);
    drag_number("X", -800);
    EXPECT_NEAR(rect.x, -1.0f, 1e-5);
}

TEST_F(RectRowsTest, ThePercentFieldsAre70By26AndLineUpInColumns) {
    // Values of differing widths: the fields keep one size whatever they show.
    rect = {-0.5f, 0.015f, 1.255f, 0.04f};
    frame();
    frame();
    const ui::TreeNode* fields[4] = {h.find("X", ui::WidgetRole::Slider), h.find("Y", ui::WidgetRole::Slider),
                                     h.find("W", ui::WidgetRole::Slider),
                                     h.find("H", ui::WidgetRole::Slider)};
    for (const ui::TreeNode* f : fields) {
        ASSERT_NE(f, nullptr);
        EXPECT_FLOAT_EQ(f->rect.width(), 70);
        EXPECT_FLOAT_EQ(f->rect.height(), 26);
    }
    EXPECT_FLOAT_EQ(fields[0]->rect.min.x, fields[2]->rect.min.x) << "X over W";
    EXPECT_FLOAT_EQ(fields[1]->rect.min.x, fields[3]->rect.min.x) << "Y over H";
    // The box painted is the field's, with its number and unit inside it.
    bool painted = false;
    for (const ui::PaintCall& c : h.paint().calls())
        painted = painted || (c.kind == ui::PaintKind::Text && c.text == "125.5%" &&
                              fields[2]->rect.contains(c.rect.center()));
    EXPECT_TRUE(painted) << "W shows 125.5% inside its box";
}

TEST_F(RectRowsTest, ATypedValueIsHeldToTheRangeAndNoNumberChangesNothing) {
    const LayerRect start{0.1f, 0.1f, 0.5f, 0.25f};
    struct Case {
        std::string_view field;
        std::string_view text;
        // The rectangle after it; none: unchanged, and no change reported.
        std::optional<LayerRect> want;
    };
    const Case cases[] = {
        {"X", "30", LayerRect{0.3f, 0.1f, 0.5f, 0.25f}},
        {"W", "250", LayerRect{0.1f, 0.1f, 2.0f, 0.25f}},   // held at 200 %
        {"H", "1", LayerRect{0.1f, 0.1f, 0.5f, 0.04f}},     // held at 4 %
        {"W", "-20", LayerRect{0.1f, 0.1f, 0.04f, 0.25f}},  // held at 4 %
        {"X", "-150", LayerRect{-1.0f, 0.1f, 0.5f, 0.25f}}, // held at -100 %
        {"Y", "150", LayerRect{0.1f, 1.0f, 0.5f, 0.25f}},   // held at 100 %
        {"W", "nan", std::nullopt},
        {"W", "inf", std::nullopt},
        {"W", "-inf", std::nullopt},
        {"W", "", std::nullopt},
        {"W", "abc", std::nullopt},
        {"X", "1,5", std::nullopt}, // no locale: a comma is no decimal point
        {"X", "12%", std::nullopt},
    };
    for (const Case& c : cases) {
        rect = start;
        frame();
        any_change = false;
        type_number(c.field, std::string(c.text));
        const LayerRect want = c.want.value_or(start);
        const std::string what = std::string(c.field) + " \"" + std::string(c.text) + "\"";
        EXPECT_NEAR(rect.x, want.x, 1e-5) << what;
        EXPECT_NEAR(rect.y, want.y, 1e-5) << what;
        EXPECT_NEAR(rect.w, want.w, 1e-5) << what;
        EXPECT_NEAR(rect.h, want.h, 1e-5) << what;
        EXPECT_EQ(any_change, c.want.has_value()) << what;
    }
}

} // namespace
} // namespace zevo::palette
