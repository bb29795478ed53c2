// The text style editor and the value help through headless frames: which
// rows show for the box and advanced settings, the typed sizes, opacity and
// padding held to their limits, two editors on one page apart, the flags
// returned, and the help as hover text and as a visible line.
#include "zevo-app/ui/contrast.hpp"
#include "zevo-app/ui/style.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/tests/support.hpp"
#include "zevo-app/ui5/text_style_editor.hpp"
#include "zevo-app/ui5/toggles.hpp"
#include "zevo-core/overlay/style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevo::ui5 {
namespace text_style_editor_tests {

using ui::Key;
using ui::WidgetRole;
using ui::testing::Harness;
using ui5::testing::text_call;

// Rows that record what the editor asked of them; the font row picks
// "/fonts/b.ttf" on a click of its button, the toggle is the kit's switch.
struct Recorder {
    // Kept in call order, so the tests compare whole vectors and notice a missing, extra or
    // reordered row.
    std::vector<std::string> groups;
    std::vector<std::string> font_salts;
    std::vector<std::string> colour_salts;

    // The callbacks capture `this`, so the recorder has to stay in place while a frame draws with
    // them. The tests build the table afresh inside the frame body.
    TextStyleRows rows() {
        return {
            .font_combo =
                [this](ui::Ui& ui, std::string_view salt, std::optional<std::string>& path,
                       std::span<const InstalledFont> fonts) {
                    font_salts.emplace_back(salt);
                    // Takes the last font, which with FONTS is "/fonts/b.ttf". An empty list
                    // leaves `path` alone and reports no change.
                    if (ui::button(ui, "pick font").clicked && !fonts.empty()) {
                        path = fonts.back().second;
                        return true;
                    }
                    return false;
                },
            .group_box =
                [this](ui::Ui& ui, std::string_view label, float label_width, const ui::Ui::Body& content) {
                    // Runs for each group drawn, so a single group with another label width fails
                    // the test that drew it.
                    EXPECT_EQ(label_width, 148);
                    groups.emplace_back(label);
                    content(ui);
                },
            .colour_row =
                [this](ui::Ui&, std::string_view salt, Rgb&) {
                    // Draws nothing and reports no change, so in these tests the colour rows
                    // neither add a slider to the tree nor raise `changed`.
                    colour_salts.emplace_back(salt);
                    return false;
                },
            .toggle = [](ui::Ui& ui, bool& value,
                         std::string_view label) { return toggle(ui, value, label); },
        };
    }
    // Needed at the start of each frame body, because the harness runs the body again for later
    // frames. Without it the vectors would pile up the rows of several frames.
    void clear() {
        groups.clear();
        font_salts.clear();
        colour_salts.clear();
    }
};

const std::vector<InstalledFont> FONTS{{"A", "/fonts/a.ttf"}, {"B", "/fonts/b.ttf"}};

// The editor's value fields in drawing order (size, then opacity and padding).
std::vector<ui::Rect> value_fields(const Harness& h) {
    // Copies the rectangles out of the tree, so the result stays usable after later frames rebuild
    // it. With all rows shown, index 0 is size, 1 opacity and 2 padding.
    std::vector<ui::Rect> found;
    for (const ui::TreeNode& n : h.tree())
        if (n.info && n.info->role == WidgetRole::Slider)
            found.push_back(n.rect);
    return found;
}

// Double-clicks the drag field at `rect`, replaces its text and ends with
// Enter.
void type_into(Harness& h, const ui::Rect rect, const std::string& text) {
    // Two clicks at one point with no clock advance between them make the double-click that opens
    // the field for typing.
    h.click_at(rect.center());
    h.click_at(rect.center());
    h.frame();
    h.frame();
    // Selects the old text, so what is typed next replaces it instead of being added to it.
    h.tap(Key::A, {.ctrl = true});
    h.frame();
    h.type(text);
    h.frame();
    // The typed text is judged once Enter has ended the edit. The frames after it let the result
    // reach the caller's value before the test reads it.
    h.tap(Key::Enter);
    h.frame();
    h.frame();
}

TEST(TextStyleEditor, ShowsTheBoxRowsByBackgroundAndAdvanced) {
    struct Case {
        bool background;
        bool advanced;
        std::vector<std::string> groups;
        bool value_rows; // opacity and padding
    };
    // Opacity and padding need both flags. Background alone adds the box colour but leaves one
    // slider, while advanced alone adds nothing.
    const Case cases[] = {
        {false, false, {"Font", "Colour"}, false},
        {false, true, {"Font", "Colour"}, false},
        {true, false, {"Font", "Colour", "Box colour"}, false},
        {true, true, {"Font", "Colour", "Box colour"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "background " << c.background << ", advanced " << c.advanced);
        Harness h;
        Recorder rec;
        TextStyle style;
        style.background = c.background;
        style.background_color = {1, 2, 3};
        // Opacity 0.25 and padding 11 differ from the defaults of 0.5 and 8, so an editor that
        // reset them while drawing would fail the comparison with `before`.
        style.background_opacity = 0.25f;
        style.padding = 11;
        const TextStyle before = style;
        h.frame([&](ui::Ui& ui) {
            rec.clear();
            text_style_editor(ui, "cap-1-top", style, FONTS, c.advanced, rec.rows());
        });
        // Repeats the body given above. The checks below see this second frame alone, since the
        // body clears the recorder first.
        h.frame();
        EXPECT_EQ(rec.groups, c.groups);
        // Salts are the editor's own salt plus a suffix, so "cap-1-top" gives "cap-1-top_colour".
        // Two editors stay apart as long as their salts differ.
        std::vector<std::string> colour_salts{"cap-1-top_colour"};
        if (c.background)
            colour_salts.push_back("cap-1-top_box_colour");
        EXPECT_EQ(rec.colour_salts, colour_salts);
        EXPECT_EQ(rec.font_salts, std::vector<std::string>{"cap-1-top_font"});
        EXPECT_NE(text_call(h.paint(), "Size:"), nullptr);
        EXPECT_NE(h.find("Box behind the text"), nullptr);
        EXPECT_EQ(text_call(h.paint(), "Box opacity:") != nullptr, c.value_rows);
        EXPECT_EQ(text_call(h.paint(), "Box padding:") != nullptr, c.value_rows);
        // The size field is there in each case. The two box values bring the count from one to
        // three.
        EXPECT_EQ(value_fields(h).size(), c.value_rows ? 3u : 1u);
        EXPECT_EQ(style, before) << "drawing changes nothing";
    }
}

TEST(TextStyleEditor, TheBoxValuesWaitWhileTheBoxIsOff) {
    Harness h;
    Recorder rec;
    TextStyle style;
    style.background = true;
    style.background_color = {9, 8, 7};
    style.padding = 20;
    TextStyleEdit edit;
    h.frame([&](ui::Ui& ui) {
        rec.clear();
        // Overwritten on each frame, so `edit` holds the flags of the latest call and not a sum
        // over frames.
        edit = text_style_editor(ui, "cap", style, FONTS, true, rec.rows());
    });
    h.frame();
    // The checks come straight after the click with no frame between, so the flags read here are
    // those of the click's own frame.
    ASSERT_TRUE(h.click("Box behind the text"));
    EXPECT_FALSE(style.background);
    EXPECT_TRUE(edit.changed);
    EXPECT_FALSE(edit.font_changed);
    // A frame without input, which has to report no change even though the one before it did.
    h.frame();
    EXPECT_FALSE(edit.changed) << "flags start false on every call";
    ASSERT_TRUE(h.click("Box behind the text"));
    h.frame();
    EXPECT_TRUE(style.background);
    // Colour and padding were set before the box went off and on again, so equality here shows
    // that hiding their rows did not reset them.
    EXPECT_EQ(style.background_color, (Rgb{9, 8, 7}));
    EXPECT_EQ(style.padding, 20u);
    EXPECT_EQ(rec.groups.back(), "Box colour");
}

TEST(TextStyleEditor, TypedValuesKeepToTheirLimits) {
    struct Case {
        std::size_t field; // 0 size, 1 opacity, 2 padding
        const char* typed;
        float size;
        float opacity;
        std::uint32_t padding;
    };
    // Limits are 8 to 240 for size, 0 to 1 for opacity and 0 to 64 for padding. Padding is a whole
    // number, so "12.6" is rounded to 13, and "abc" is no number and leaves 8.
    const Case cases[] = {
        {0, "300", 240, 0.5f, 8},  {0, "4", 8, 0.5f, 8},    {0, "64", 64, 0.5f, 8},
        {1, "2", 32, 1, 8},        {1, "-1", 32, 0, 8},     {2, "100", 32, 0.5f, 64},
        {2, "12.6", 32, 0.5f, 13}, {2, "abc", 32, 0.5f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "field " << c.field << " typed " << c.typed);
        Harness h;
        Recorder rec;
        TextStyle style; // 32 px, opacity 0.5, padding 8, box on
        bool changed = false;
        h.frame([&](ui::Ui& ui) {
            rec.clear();
            // `type_into` runs several frames and the flag lasts for one, so it is accumulated.
            // The call stands left of `||` on purpose: the other way round, the editor would no
            // longer be drawn once `changed` was true.
            changed = text_style_editor(ui, "cap", style, FONTS, true, rec.rows()).changed || changed;
        });
        h.frame();
        const std::vector<ui::Rect> fields = value_fields(h);
        ASSERT_EQ(fields.size(), 3u);
        type_into(h, fields[c.field], c.typed);
        EXPECT_FLOAT_EQ(style.size_px, c.size);
        EXPECT_FLOAT_EQ(style.background_opacity, c.opacity);
        EXPECT_EQ(style.padding, c.padding);
        // Ties the flag to the outcome: of these cases only "abc" leaves the style at its
        // defaults, and it must not report a change.
        EXPECT_EQ(changed, !(style == TextStyle{}));
    }
}

TEST(TextStyleEditor, TwoEditorsOnOnePageKeepTheirOwnFields) {
    Harness h;
    Recorder rec;
    // Both start from the defaults, where the box is on. That is why each editor asks for a box
    // colour row below.
    TextStyle top, bottom;
    h.frame([&](ui::Ui& ui) {
        rec.clear();
        text_style_editor(ui, "cap-1-top", top, FONTS, false, rec.rows());
        text_style_editor(ui, "cap-1-bottom", bottom, FONTS, false, rec.rows());
    });
    h.frame();
    EXPECT_EQ(rec.font_salts, (std::vector<std::string>{"cap-1-top_font", "cap-1-bottom_font"}));
    EXPECT_EQ(rec.colour_salts, (std::vector<std::string>{"cap-1-top_colour", "cap-1-top_box_colour",
                                                          "cap-1-bottom_colour", "cap-1-bottom_box_colour"}));
    // With advanced off each editor has just its size field, so index 0 belongs to the top one and
    // index 1 to the bottom one.
    const std::vector<ui::Rect> fields = value_fields(h);
    ASSERT_EQ(fields.size(), 2u);
    type_into(h, fields[1], "50");
    EXPECT_FLOAT_EQ(bottom.size_px, 50);
    EXPECT_FLOAT_EQ(top.size_px, 32) << "the other editor's field is untouched";
}

// The counterpart to the box switch, which raises `changed` alone. A new font path has to raise
// `font_changed` as well.
TEST(TextStyleEditor, AFontPickRaisesBothFlags) {
    Harness h;
    Recorder rec;
    TextStyle style;
    TextStyleEdit edit;
    h.frame([&](ui::Ui& ui) {
        rec.clear();
        edit = text_style_editor(ui, "cap", style, FONTS, false, rec.rows());
    });
    h.frame();
    ASSERT_TRUE(h.click("pick font"));
    EXPECT_TRUE(edit.changed);
    EXPECT_TRUE(edit.font_changed);
    EXPECT_EQ(style.font_path, std::optional<std::string>{"/fonts/b.ttf"});
}

// A drag field with the help attached, and what the row returned.
struct HelpRow {
    Harness h;
    double value = 400;
    ui::Response given, returned;
    int changes = 0;

    explicit HelpRow(bool explain, bool enabled = true) {
        // The harness keeps this body for later frames and it captures `this`, so a HelpRow must
        // stay where it was built.
        h.frame([this, explain, enabled](ui::Ui& ui) {
            ui.disabled(!enabled, [&](ui::Ui& row) {
                given = ui::drag_value(row, row.id().with("length"), value, {100, 3000}, 1, " ms");
                returned = labelled_value_row(row, given, explain, "How long the switch takes.");
                // Counts the frames whose returned response reported a change, so a change lost or
                // reported twice by the row shows up as a number other than 1.
                changes += returned.changed ? 1 : 0;
            });
        });
        h.frame();
    }
    // Looked up again on each call, so it follows the field if the layout moves between frames.
    ui::Rect field() const { return h.find(" ms", WidgetRole::Slider)->rect; }
    void hover() {
        // The first frame lets the toolkit notice the pointer. The clock then moves on by one
        // second to outlast the tooltip delay, and the last frames paint the tip.
        h.move_to(field().center());
        h.frame();
        h.advance(1);
        h.frame();
        h.frame();
    }
};

TEST(LabelledValueRow, WithoutExplainTheHelpIsOnlyAHoverText) {
    HelpRow row(false);
    EXPECT_EQ(text_call(row.h.paint(), "How long the switch takes."), nullptr);
    row.hover();
    EXPECT_NE(text_call(row.h.paint(), "How long the switch takes."), nullptr);
}

TEST(LabelledValueRow, ExplainAddsTheHelpAsAReadableLine) {
    HelpRow row(true);
    const ui::PaintCall* line = text_call(row.h.paint(), "How long the switch takes.");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fill, contrast::readable_text_colour(row.h.ctx().style()));
    // y grows downwards, so the line starts at or below the field's lower edge.
    EXPECT_GE(line->rect.min.y, row.field().max.y) << "after the control";
}

TEST(LabelledValueRow, ADisabledControlShowsNoHoverText) {
    HelpRow row(false, false);
    // The same steps that bring up the text in the enabled test, so its absence here comes from
    // the disabled state and not from a short wait.
    row.hover();
    EXPECT_EQ(text_call(row.h.paint(), "How long the switch takes."), nullptr);
}

TEST(LabelledValueRow, ReturnsTheControlsResponseUnchanged) {
    HelpRow row(true);
    // 2500 lies inside the field's range of 100 to 3000, so it arrives unclamped.
    type_into(row.h, row.field(), "2500");
    EXPECT_EQ(row.value, 2500);
    EXPECT_EQ(row.changes, 1) << "the change reaches the caller through the returned response";
    EXPECT_EQ(row.returned.id, row.given.id);
    EXPECT_EQ(row.returned.rect, row.given.rect);
}

} // namespace text_style_editor_tests
} // namespace zevo::ui5
