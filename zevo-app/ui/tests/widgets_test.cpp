// The plain widgets through headless frames: what they do when used and how
// they describe themselves.
#include "zevo-app/ui/a11y.hpp"
#include "zevo-app/ui/paint_log.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zevo::ui {
namespace {

using testing::Harness;

TEST(Widgets, ButtonsCheckBoxesAndLinksActWhenClicked) {
    Harness h;
    bool checked = false;
    int clicks = 0;
    // The body runs again on every frame, and the check box writes through to the local flag, so
    // clicks change state that the next pass draws.
    h.frame([&](Ui& ui) {
        if (button(ui, "Save").clicked)
            ++clicks;
        check_box(ui, checked, "Loop");
        hyperlink(ui, "Guide", "https://example.invalid/guide");
    });
    // click() gives false when it finds no such widget, and it runs the frames the click needs, so
    // the count can be read straight after it.
    ASSERT_TRUE(h.click("Save"));
    EXPECT_EQ(clicks, 1);
    const TreeNode* box = h.find("Loop", WidgetRole::CheckBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->info->checked, false);
    ASSERT_TRUE(h.click("Loop"));
    EXPECT_TRUE(checked);
    // One more pass lets the box describe the new value. The node is then looked up again, since a
    // frame rebuilds the tree and the pointer from before may be stale.
    h.frame();
    EXPECT_EQ(h.find("Loop")->info->checked, true);
    ASSERT_TRUE(h.click("Guide"));
    EXPECT_EQ(h.opened_urls(), (std::vector<std::string>{"https://example.invalid/guide"}));
    EXPECT_GE(h.find("Save", WidgetRole::Button)->rect.height(), 34.0f) << "at least the interact height";
}

TEST(Widgets, SelectableLabelsAndCollapsingSections) {
    Harness h;
    bool body_drawn = false;
    h.frame([&](Ui& ui) {
        selectable_label(ui, true, "Chosen");
        // Cleared on each pass, so the flag tells whether the latest pass drew the section and not
        // whether some earlier one did.
        body_drawn = false;
        collapsing(ui, Id::root("more"), "More", false, [&](Ui& inner) {
            body_drawn = true;
            label(inner, "Inside");
        });
    });
    EXPECT_EQ(h.find("Chosen", WidgetRole::Selectable)->info->selected, true);
    EXPECT_FALSE(body_drawn) << "closed at first";
    ASSERT_TRUE(h.click("More"));
    h.frame();
    EXPECT_TRUE(body_drawn);
    const TreeNode* inside = h.find("Inside", WidgetRole::Label);
    ASSERT_NE(inside, nullptr);
    EXPECT_GE(inside->rect.min.x, h.find("More")->rect.min.x + 20) << "the body is indented";
}

TEST(Widgets, LabelsEndInAnEllipsisWhereTheyDoNotFit) {
    // A window 120 points wide is too narrow for the text on one row.
    Harness h({120, 100});
    const std::string text = "A rather long label that cannot fit";
    h.frame([&](Ui& ui) { label(ui, text); });
    const TreeNode* one_row = h.find(text, WidgetRole::Label);
    ASSERT_NE(one_row, nullptr);
    EXPECT_LE(one_row->rect.width(), 120.0f);
    // One row is 14 points high, so the 28 asked for below means at least two rows.
    EXPECT_EQ(one_row->rect.height(), 14.0f) << "one row, cut with an ellipsis";
    // Because the description is not cut along with the painted text, find() can still look the
    // label up by its full wording.
    EXPECT_EQ(one_row->info->label, text) << "the description keeps the whole text";

    // The last argument turns wrapping on, so the same text now grows downwards instead of being
    // cut.
    h.frame([&](Ui& ui) { label(ui, text, true); });
    const TreeNode* wrapped = h.find(text, WidgetRole::Label);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->rect.width(), 120.0f);
    EXPECT_GE(wrapped->rect.height(), 28.0f) << "wrapped onto several rows";
}

TEST(Widgets, TypedValuesParseWithoutLocaleAndOnlyWhenFinite) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Spaces around the number and a leading plus are accepted. A comma, trailing letters and
    // empty text give no value, and neither does 1e999, which is beyond the range of a double and
    // would otherwise become infinity.
    for (const Case& c : {Case{"12.5", 12.5}, Case{" 7 ", 7.0}, Case{"+3", 3.0}, Case{"-0.25", -0.25},
                          Case{"", std::nullopt}, Case{"1,5", std::nullopt}, Case{"inf", std::nullopt},
                          Case{"nan", std::nullopt}, Case{"1e999", std::nullopt}, Case{"12px", std::nullopt}})
        EXPECT_EQ(parse_value(c.text), c.value) << c.text;
    // 0.666... is rounded up at the second decimal, and a million is written out in full, with no
    // exponent and no grouping.
    EXPECT_EQ(format_value(2.0 / 3.0, 2), "0.67");
    EXPECT_EQ(format_value(1e6, 0), "1000000");
}

TEST(Widgets, ATypedSliderValueClampsToItsRange) {
    Harness h;
    double value = 40;
    Response slide;
    h.frame([&](Ui& ui) {
        // Names the controls drawn while it is in scope, so it has to live until slider() returns.
        // The rail and the number box both go by "Volume" and are told apart by role.
        const ControlName name(ui.ctx(), "Volume");
        slide = slider(ui, Id::root("volume"), value, {0, 100}, "%");
    });
    h.frame();
    const TreeNode* box = h.find("Volume", WidgetRole::TextField);
    ASSERT_NE(box, nullptr);
    h.click_at(box->rect.center());
    h.frame();
    // Selects the old text so that the typed digits replace it; otherwise 120 could end up joined
    // to the 40 already there.
    h.tap(Key::A, {.ctrl = true});
    h.frame();
    h.type("120");
    h.frame();
    // Enter commits the text: 120 lies above the range of 0 to 100, so the value becomes 100. The
    // frames after it let the rail describe the new value.
    h.tap(Key::Enter);
    h.frame();
    h.frame();
    EXPECT_EQ(value, 100);
    EXPECT_EQ(h.find("Volume", WidgetRole::Slider)->info->value, "100");

    // Dragging along the rail sets the value from the pointer.
    const Rect rail = h.find("Volume", WidgetRole::Slider)->rect;
    // A quarter of the way along a rail from 0 to 100 stands for 25. The check allows 1 either way
    // for rounding to points.
    h.move_to({rail.min.x + rail.width() / 4, rail.center().y});
    h.frame();
    h.press();
    h.frame();
    h.release();
    h.frame();
    EXPECT_NEAR(value, 25, 1);
}

TEST(Widgets, ASliderShowsItsUnitInsideItsBoxAndTakesItTyped) {
    Harness h;
    double value = 37.5;
    h.frame([&](Ui& ui) { slider(ui, Id::root("opacity"), value, {0, 100}, "%", 1); });
    h.frame();
    // No ControlName is in scope here, so the box is found by its unit.
    const TreeNode* box = h.find("%", WidgetRole::TextField);
    ASSERT_NE(box, nullptr);
    // The box's text is the number with its unit: the field's editor draws
    // it inside the box, and nothing else is painted for the unit.
    EXPECT_EQ(box->value, A11yValue(std::string("37.5%")));
    // The box's own text does hold a percent sign, so any painted text with one would be a second
    // unit drawn beside it.
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Text))
        EXPECT_EQ(c.text.find('%'), std::string::npos) << "no unit of its own beside the box: " << c.text;
    EXPECT_GE(box->rect.width(), 64.0f);
    // The knob is the kits' one: white.
    bool white_knob = false;
    // Other circles may be painted as well, so one white one is enough.
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Circle))
        white_knob = white_knob || c.fill == white;
    EXPECT_TRUE(white_knob);

    // Typed with its unit or without, the number counts.
    for (const auto& [typed, want] :
         {std::pair{"50%", 50.0}, std::pair{"12.5 %", 12.5}, std::pair{"80", 80.0}}) {
        // The box is looked up anew in each round, because the frames in between rebuild the tree.
        // Each round also starts from the value the last one left, so a text that was refused
        // would leave the wrong number behind.
        h.click_at(h.find("%", WidgetRole::TextField)->rect.center());
        h.frame();
        h.tap(Key::A, {.ctrl = true});
        h.frame();
        h.type(typed);
        h.frame();
        h.tap(Key::Enter);
        h.frame();
        h.frame();
        EXPECT_EQ(value, want) << typed;
    }
}

TEST(Widgets, ACollapsingSectionsArrowIsAClosedTriangle) {
    Harness h;
    h.frame([&](Ui& ui) { collapsing(ui, Id::root("more"), "More", false, [](Ui&) {}); });
    // The triangle's corners: it starts and ends at one point, and the
    // corner apart from the other two points the way the section goes.
    const auto arrow = [&] {
        // The log is that of the latest frame, and the arrow has to be its only line. With none,
        // an empty list goes back, so the size check in the caller stops the test before any point
        // is read.
        const std::vector<PaintCall> lines = h.paint().of_kind(PaintKind::Line);
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? std::vector<Vec2>{} : lines[0].points;
    };
    std::vector<Vec2> closed = arrow();
    // A triangle closed by repeating its first corner has four points.
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed.front(), closed.back()) << "the outline is closed";
    // Point 1 is the tip. Points 0 and 2 share an x and make the upright left side.
    EXPECT_GT(closed[1].x, closed[0].x) << "pointing right";
    EXPECT_EQ(closed[0].x, closed[2].x);

    ASSERT_TRUE(h.click("More"));
    h.frame();
    std::vector<Vec2> open = arrow();
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open.front(), open.back());
    // Opened, the order of the corners differs: points 0 and 1 make the top side and point 2 is
    // the tip, centred below them.
    EXPECT_EQ(open[0].y, open[1].y) << "a flat top";
    EXPECT_GT(open[2].y, open[0].y) << "pointing down";
    EXPECT_EQ(open[2].x, (open[0].x + open[1].x) / 2);
}

TEST(Widgets, ADraggedValueMovesBySpeedPerPoint) {
    Harness h;
    double value = 10;
    h.frame([&](Ui& ui) { drag_value(ui, Id::root("size"), value, {0, 100}, 0.5, " pt"); });
    // Copied out of the tree, so it stays good through the frames that follow.
    const Rect r = h.find(" pt", WidgetRole::Slider)->rect;
    h.move_to(r.center());
    h.frame();
    h.press();
    h.frame();
    // The value starts at 10 and gains 10 points times 0.5, which gives 15. The pointer leaves
    // from the place it was pressed at, so the whole move counts.
    h.move_to(r.center() + Vec2{10, 0});
    h.frame();
    h.release();
    h.frame();
    EXPECT_DOUBLE_EQ(value, 15) << "a 10-point drag at speed 0.5 adds 5";

    h.move_to(r.center() + Vec2{-1000, 0});
    h.press();
    h.frame();
    h.move_to(r.center() + Vec2{7, 0});
    h.frame();
    h.move_to(r.center() + Vec2{-1000, 0});
    h.frame();
    h.release();
    h.frame();
    EXPECT_GE(value, 0) << "clamped to the range";
}

TEST(Widgets, ASpinnerAsksForFrames) {
    Harness h;
    h.frame([](Ui& ui) { spinner(ui); });
    // Zero seconds asks for the next frame at once, where a waiting tooltip asks for one when its
    // delay ends.
    EXPECT_EQ(h.ctx().repaint_after(), 0.0);
}

} // namespace
} // namespace zevo::ui
