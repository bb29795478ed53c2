// The inspector rows in their two forms: where a row's control starts, the
// slider width it sets, the caption and its spacing, the name its control
// answers to, and the hint's indent.
#include "zevo-app/palette/rows.hpp"

#include "zevo-app/palette/sections.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace zevo::palette {
namespace {

// Checks where an inspector row puts its control, how wide its slider gets and which name the
// control answers to, in the row form and in the stacked form. The first test calls the width
// function directly. The others draw real frames in a harness, inside a room 324 points wide with
// its corner at the origin, and read either the cursor position noted by the row's body or the
// widget tree. A SectionFilterScope alive while the row is drawn selects the stacked form, so the
// tests hold one in an optional and fill it just for that case.
TEST(InspectorRows, SliderWidthByForm) {
    EXPECT_EQ(row_slider_width(300, true), 204);
    EXPECT_EQ(row_slider_width(150, true), 80);
    EXPECT_EQ(row_slider_width(300, false), 230);
    EXPECT_EQ(row_slider_width(100, false), 80);
}

// Draws one row per call and compares what its body saw: short label, overlong label, no label and
// a caption above. Each draw is a frame of its own, so tree lookups must come before the next
// draw.
TEST(InspectorRows, WhereTheControlStartsInBothForms) {
    ui::testing::Harness h{{600, 400}};
    struct Seen {
        float control_x = 0;
        float control_y = 0;
        float slider_width = 0;
    };
    // The row in the room's top left corner; the body runs it in the row
    // form, or in the stacked form inside a section of the inspector.
    const auto draw = [&](bool stacked, std::string_view label) {
        // Filled from inside the row's body while the frame runs and returned afterwards. Were the
        // body not run, the zeros would remain and the slider width checks would fail.
        Seen seen;
        const auto row = [&](ui::Ui& ui) {
            // The origin is read before field_row moves the cursor, so the positions below are
            // offsets within the row and not places in the window.
            const float left = ui.available_rect().min.x;
            const float top = ui.available_rect().min.y;
            return field_row(ui, label, [&](ui::Ui& in) {
                seen.control_x = in.cursor().x - left;
                seen.control_y = in.cursor().y - top;
                seen.slider_width = in.style().slider_width;
                return false;
            });
        };
        h.frame([&](ui::Ui& ui) {
            ui.child_at(ui::Rect{{0, 0}, {324, 400}}, ui::Layout::top_down(), [&](ui::Ui& room) {
                // Declared outside the if so that the scope lasts until the row is drawn; a scope
                // local to the branch would end first and leave the row in its row form.
                std::optional<SectionFilterScope> section;
                if (stacked)
                    section.emplace(Target::Basics);
                row(room);
            });
        });
        return seen;
    };

    const Seen row_form = draw(false, "X");
    EXPECT_NEAR(row_form.control_x, label_column, 0.5f) << "a short label is padded to 72";
    // The label column comes off the room before the width is worked out: 324 - 72 leaves 252 for
    // the control and what stands beside its slider.
    EXPECT_EQ(row_form.slider_width, row_slider_width(324 - label_column, false));
    // A label wider than the column pushes the control to its own end.
    const std::string wide = "A label much wider than the column";
    const Seen pushed = draw(false, wide);
    // Looks the label up in the frame just drawn, whose measured text width is where the control
    // has to start.
    const ui::TreeNode* text = h.find(wide);
    ASSERT_TRUE(text);
    EXPECT_GT(text->rect.width(), label_column);
    EXPECT_NEAR(pushed.control_x, text->rect.width(), 0.5f);
    EXPECT_NEAR(row_form.control_y, 0, 0.5f);
    const Seen no_label = draw(true, "");
    EXPECT_NEAR(no_label.control_x, 0, 0.5f);
    EXPECT_NEAR(no_label.control_y, 0, 0.5f) << "no caption, no space above";
    // In the stacked form nothing is taken off for a label, so the full 324 points go into the
    // width calculation.
    EXPECT_EQ(no_label.slider_width, row_slider_width(324, true));
    const Seen captioned = draw(true, "Opacity");
    EXPECT_GT(captioned.control_y, 13 + 4 + 2 - 0.5f) << "the caption stands above the control";
    EXPECT_TRUE(h.find("Opacity"));
}

// A slider is given its unit as text, yet has to be found by the caption of its row. Both forms
// run on the same value, which no input changes.
TEST(InspectorRows, TheControlAnswersToItsRowsLabelInBothForms) {
    ui::testing::Harness h{{600, 400}};
    float opacity = 0.5f;
    for (const bool stacked : {false, true}) {
        h.frame([&](ui::Ui& ui) {
            ui.child_at(ui::Rect{{0, 0}, {324, 400}}, ui::Layout::top_down(), [&](ui::Ui& room) {
                std::optional<SectionFilterScope> section;
                if (stacked)
                    section.emplace(Target::Basics);
                field_row(room, "Opacity",
                          [&](ui::Ui& row) { return slider(row, opacity, 0, 1, "×", 2).changed; });
                field_row(room, "", [&](ui::Ui& row) { return ui::button(row, "Reset").clicked; });
            });
        });
        const ui::TreeNode* control = h.find("Opacity", ui::WidgetRole::Slider);
        ASSERT_TRUE(control) << stacked;
        // 0.5 is exact as a float and as a double, so plain equality holds here without a
        // tolerance.
        EXPECT_EQ(control->value, ui::A11yValue{0.5}) << stacked;
        // The unit must not become the slider's name, neither bare nor with the space in front of
        // it.
        EXPECT_FALSE(h.find("×", ui::WidgetRole::Slider)) << stacked;
        EXPECT_FALSE(h.find(" ×", ui::WidgetRole::Slider)) << stacked;
        EXPECT_TRUE(h.find("Reset", ui::WidgetRole::Button)) << "an unlabelled row names nothing";
    }
}

// Keeps the response of the latest frame in `seen`, so each input needs a frame before its effect
// can be asserted.
TEST(InspectorRows, TheStackedSliderAnswersForItsWholeRowSoAHoverTextHasSomethingToHangOn) {
    ui::testing::Harness h{{600, 400}};
    float value = 0.5f;
    ui::Response seen;
    const auto frame = [&] {
        h.frame([&](ui::Ui& ui) {
            ui.child_at(ui::Rect{{0, 0}, {324, 400}}, ui::Layout::top_down(), [&](ui::Ui& room) {
                const SectionFilterScope section(Target::Basics);
                seen = slider(room, value, 0, 1, "%", 0);
            });
        });
    };
    frame();
    EXPECT_GT(seen.rect.width(), 200) << "rail and value box, not an empty spot";
    EXPECT_GT(seen.rect.height(), 30);
    EXPECT_FALSE(seen.changed);
    // Twelve points in from the left edge at mid height lands near the low end of the rail, so the
    // click there must bring the value from 0.5 to below 0.1.
    const ui::Vec2 rail_start{seen.rect.min.x + 12, seen.rect.center().y};
    h.move_to(rail_start);
    frame();
    EXPECT_TRUE(seen.hovered);
    h.click_at(rail_start);
    frame();
    frame();
    EXPECT_LT(value, 0.1f);
    h.move_away();
    frame();
    EXPECT_FALSE(seen.hovered);
}

// The room starts at x = 0, so the hint's left edge is its indent: hint_indent in the row form, 0
// in the stacked form.
TEST(InspectorRows, AHintLinesUpWithTheControlsInTheRowFormOnly) {
    ui::testing::Harness h{{600, 400}};
    for (const bool stacked : {false, true}) {
        h.frame([&](ui::Ui& ui) {
            ui.child_at(ui::Rect{{0, 0}, {324, 400}}, ui::Layout::top_down(), [&](ui::Ui& room) {
                std::optional<SectionFilterScope> section;
                if (stacked)
                    section.emplace(Target::Basics);
                hint_row(room, "Shown only while live.");
            });
        });
        const ui::TreeNode* hint = h.find("Shown only while live.");
        ASSERT_TRUE(hint);
        EXPECT_NEAR(hint->rect.min.x, stacked ? 0.0f : hint_indent, 0.5f) << stacked;
    }
}

} // namespace
} // namespace zevo::palette
