// The segmented control "seg2" on headless frames: its track and segments
// in the compact and roomy forms (and with no options at all), its colours
// by state, picking by pointer and keyboard, a value that matches no option,
// and the focus ring.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/segmented.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace segmented_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Compact sets no marker at all; each of the other two sets exactly one. The tests expect the
// roomy layout under either marker, so both are run against the same numbers.
enum class Form { Compact, CompactPanel, FloatingPanel };

// One control in a room `width` wide at (20, 20), under the markers of
// `form`; its value and what it returned, over every frame the harness runs.
struct Control {
    // Shared pointers, because the harness keeps the frame's closure and runs it again after
    // show() has returned: the closure's copies and the returned Control must go on meaning the
    // same value and count.
    std::shared_ptr<std::uint8_t> value = std::make_shared<std::uint8_t>(0);
    std::shared_ptr<int> changes = std::make_shared<int>(0);
};

// Runs the control for two frames and hands back its live state. Later frames, clicks and key
// presses run the same closure, so a test reads value and changes again after each of them.
Control show(Harness& h, std::vector<SegmentOption> options, std::uint8_t value, float width,
             Form form = Form::Compact) {
    Control c;
    *c.value = value;
    // Captures by copy, since options, width, form and c are gone once show() returns while later
    // frames still call this closure.
    h.frame([=](ui::Ui& ui) {
        ui5::MarkerScope compact(ui5::COMPACT_PANEL, form == Form::CompactPanel);
        ui5::MarkerScope floating(palette::FLOATING_PANEL, form == Form::FloatingPanel);
        // The inner lambda may capture by reference, as the room is drawn while the outer closure
        // is still running. changes goes up by one for each frame in which segmented() returns
        // true.
        ui.child_at(Rect::from_min_size({20, 20}, {width, 300}), ui::Layout::top_down(),
                    [&](ui::Ui& room) { *c.changes += segmented(room, *c.value, options) ? 1 : 0; });
    });
    h.frame();
    return c;
}

// A missing segment is recorded as a failure without ending the test. The static empty node then
// stands in, so callers can read rect or selected without a null check.
const ui::TreeNode& segment(const Harness& h, std::string_view label) {
    const ui::TreeNode* node = h.find(label, ui::WidgetRole::RadioButton);
    EXPECT_NE(node, nullptr) << label;
    static const ui::TreeNode none;
    return node != nullptr ? *node : none;
}

// Tells the track from other rectangles by fill and radius together: the radius alone is not
// enough, because the focus ring has 9 as well.
std::optional<PaintCall> track_of(const Harness& h) {
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
        if (c.fill == ui5::palette(0) && c.radius == ui::CornerRadius(9))
            return c;
    return std::nullopt;
}

// Measures with the font and size the segments are painted in, so the expected widths follow the
// font instead of being fixed numbers.
float label_width(std::string_view label) {
    return ui::Painter::text_size(label, {"inter-semibold", 13}).x;
}

const std::vector<SegmentOption> two = {{0, "Dark"}, {1, "Light"}};
const std::vector<SegmentOption> three = {{0, "Same as Blank"}, {1, "Colour"}, {2, "Image"}};

TEST(Ui2Segmented, CompactSegmentsAreAsWideAsTheirLabels) {
    Harness h;
    show(h, two, 0, 500);
    const auto track = track_of(h);
    ASSERT_TRUE(track);
    // The 24 is 12 points on either side of the label, which sits centred in its segment.
    const float dark = label_width("Dark") + 24;
    const float light = label_width("Light") + 24;
    // The width is both segments, the gap of 2 between them and an inset of 2 at either end; the
    // height is 24 plus the same inset above and below, 28.
    EXPECT_EQ(track->rect, Rect::from_min_size({20, 20}, {dark + light + 2 + 4, 28}));
    EXPECT_EQ(track->stroke, (ui::Stroke{1, ui5::palette(6)}));
    EXPECT_EQ(segment(h, "Dark").rect, Rect::from_min_size({22, 22}, {dark, 24}));
    EXPECT_EQ(segment(h, "Light").rect, Rect::from_min_size({22 + dark + 2, 22}, {light, 24}));
    for (const char* label : {"Dark", "Light"}) {
        const PaintCall* text = ui5::testing::text_call(h.paint(), label);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(text->font_size, 13);
        EXPECT_NEAR(text->rect.center().x, segment(h, label).rect.center().x, 0.01f) << label;
        EXPECT_NEAR(text->rect.center().y, segment(h, label).rect.center().y, 0.01f) << label;
    }
}

TEST(Ui2Segmented, RoomySegmentsShareTheTrackUpTo324Points) {
    struct Case {
        Form form;
        std::vector<SegmentOption> options;
        float room;
        float track, each;
    };
    // Two segments in a room of 500 stop at 324: less 4 of insets and one gap of 2, 318 is left,
    // 159 each. Three in a room of 200 fill it: less 4 and two gaps, 192 is left, 64 each.
    const Case cases[] = {
        {Form::CompactPanel, two, 500, 324, 159},
        {Form::FloatingPanel, two, 500, 324, 159},
        {Form::CompactPanel, three, 200, 200, 64},
        {Form::FloatingPanel, three, 200, 200, 64},
    };
    for (const Case& c : cases) {
        Harness h;
        show(h, c.options, 0, c.room, c.form);
        const auto track = track_of(h);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->rect, Rect::from_min_size({20, 20}, {c.track, 36})) << c.room;
        // Starts inside the track's inset, 20 + 2. With two options the segments begin at 22 and
        // 183, and the last ends at 342, 2 short of the track's end at 344.
        float x = 22;
        for (const SegmentOption& option : c.options) {
            EXPECT_EQ(segment(h, option.label).rect, Rect::from_min_size({x, 22}, {c.each, 32}))
                << option.label << " whatever the label's length";
            x += c.each + 2;
        }
    }
}

TEST(Ui2Segmented, NoOptionsDrawOnlyTheEmptyTrack) {
    struct Case {
        Form form;
        Vec2 size;
    };
    // With nothing to hold, the compact track shrinks to its two insets, 2 + 2 = 4, while the
    // roomy one keeps its full 324. The value 3 must come through untouched.
    for (const Case c : {Case{Form::Compact, {4, 28}}, Case{Form::CompactPanel, {324, 36}}}) {
        Harness h;
        const Control control = show(h, {}, 3, 500, c.form);
        const auto track = track_of(h);
        ASSERT_TRUE(track);
        EXPECT_EQ(track->rect.size(), c.size);
        EXPECT_EQ(h.paint().size(), 1u) << "the track alone";
        h.click_at(track->rect.center());
        EXPECT_EQ(*control.changes, 0);
        EXPECT_EQ(*control.value, 3);
    }
}

TEST(Ui2Segmented, ColoursFollowSelectionAndHoverInBothLooks) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        // Installed before the first frame and kept to the end of the loop body, so the drawing
        // and the palette lookups both use this look.
        ui5::testing::InstalledLook installed(h.ctx(), *look);
        show(h, three, 1, 500);
        h.move_to(segment(h, "Image").rect.center());
        h.frame();
        // Matches the exact rectangle, so the track behind the segments is not taken for a
        // segment's fill.
        const auto fill_at = [&](const Rect& rect) -> std::optional<PaintCall> {
            for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
                if (c.rect == rect)
                    return c;
            return std::nullopt;
        };
        const auto selected = fill_at(segment(h, "Colour").rect);
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->fill, (*look)[3]);
        EXPECT_EQ(selected->stroke, (ui::Stroke{1, (*look)[7]}));
        EXPECT_EQ(selected->radius, ui::CornerRadius(7));
        const auto hovered = fill_at(segment(h, "Image").rect);
        ASSERT_TRUE(hovered);
        EXPECT_EQ(hovered->fill, (*look)[2]);
        EXPECT_TRUE(hovered->stroke.is_empty());
        EXPECT_FALSE(fill_at(segment(h, "Same as Blank").rect)) << "neither selected nor hovered: no fill";
        // Only selection changes the text colour: the hovered label keeps the same slot 9 as the
        // idle one.
        EXPECT_EQ(ui5::testing::text_call(h.paint(), "Colour")->fill, (*look)[8]);
        EXPECT_EQ(ui5::testing::text_call(h.paint(), "Image")->fill, (*look)[9]);
        EXPECT_EQ(ui5::testing::text_call(h.paint(), "Same as Blank")->fill, (*look)[9]);
        EXPECT_EQ(segment(h, "Colour").selected, true);
        EXPECT_EQ(segment(h, "Image").selected, false);
    }
}

TEST(Ui2Segmented, ClickingPicksAnotherSegmentButNotTheSelectedOne) {
    Harness h;
    const Control c = show(h, three, 1, 500);
    h.click_at(segment(h, "Colour").rect.center());
    EXPECT_EQ(*c.changes, 0) << "the selected segment changes nothing";
    EXPECT_EQ(*c.value, 1);

    h.click_at(segment(h, "Image").rect.center());
    EXPECT_EQ(*c.changes, 1);
    EXPECT_EQ(*c.value, 2);
    h.frame();
    EXPECT_EQ(segment(h, "Image").selected, true) << "selected from the next frame on";
    EXPECT_EQ(segment(h, "Colour").selected, false);
}

TEST(Ui2Segmented, AValueMatchingNoOptionSelectsNoneUntilAPick) {
    Harness h;
    const Control c = show(h, three, 9, 500);
    for (const SegmentOption& option : three)
        EXPECT_EQ(segment(h, option.label).selected, false) << option.label;
    // Slot 3 is the selected segment's fill, so no rectangle in that colour means that none is
    // painted as selected either.
    EXPECT_TRUE(ui5::testing::calls_in(h.paint(), PaintKind::Rect, ui5::palette(3)).empty());
    h.click_at(segment(h, "Same as Blank").rect.center());
    EXPECT_EQ(*c.changes, 1);
    EXPECT_EQ(*c.value, 0);
}

TEST(Ui2Segmented, TabFocusesASegmentWithItsRingAndEnterPicksIt) {
    Harness h;
    const Control c = show(h, two, 0, 500);
    // The two presses only move the focus. The single change counted at the end shows that the
    // value waits for Enter.
    h.tap(ui::Key::Tab);
    h.frame();
    h.tap(ui::Key::Tab);
    h.frame();
    h.frame();
    const ui::TreeNode& light = segment(h, "Light");
    ASSERT_TRUE(light.focused) << "the second segment after two presses of Tab";
    std::vector<PaintCall> rings;
    for (const PaintCall& call : h.paint().of_kind(PaintKind::Rect))
        if (call.stroke == ui::Stroke{2, ui5::palette(22)})
            rings.push_back(call);
    ASSERT_EQ(rings.size(), 1u);
    // The ring lies 2 points outside the segment on each side, and its radius of 9 is the
    // segment's 7 plus those 2, which keeps the corners parallel.
    EXPECT_EQ(rings[0].rect, light.rect.expand(2));
    EXPECT_EQ(rings[0].radius, ui::CornerRadius(9));
    EXPECT_EQ(rings[0].fill.a, 0) << "no fill";

    h.tap(ui::Key::Enter);
    h.frame();
    EXPECT_EQ(*c.changes, 1);
    EXPECT_EQ(*c.value, 1);
}

} // namespace segmented_tests
} // namespace zevo::ui2_widgets
