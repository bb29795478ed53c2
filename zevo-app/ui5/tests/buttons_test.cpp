// The kit's buttons on headless frames: their widths and label sizes, the
// fills and label colours of every kind in each state and look, the focus
// ring after Tab, and the icon button's enabled and disabled behaviour.
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace zevo::ui5 {
namespace buttons_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

using Widget = std::function<ui::Response(ui::Ui&)>;

// What a frame of one widget gave.
struct Drawn {
    // Overwritten each time the kept body runs, so it belongs to the latest frame.
    ui::Response response;
};

// Draws one widget at the top left of the harness and keeps its response;
// the harness keeps the body for the frames its clicks run, so the body
// owns what it calls.
Drawn draw(Harness& h, Widget widget) {
    // Shared between this call and the body, because the body can run again after draw has
    // returned; a reference to a local would dangle by then.
    auto kept = std::make_shared<Drawn>();
    h.frame([kept, widget = std::move(widget)](ui::Ui& ui) { kept->response = widget(ui); });
    // A copy: frames that run later, such as those of a click, update the kept value but not the
    // one returned here.
    return *kept;
}

// The widget with its clicks counted in `clicks`, over every frame the
// harness runs.
Widget counting(Widget widget, std::shared_ptr<int> clicks) {
    // The counter is captured as a shared pointer by value, so the body that the harness keeps and
    // the test look at the same number.
    return [widget = std::move(widget), clicks](ui::Ui& ui) {
        const ui::Response r = widget(ui);
        *clicks += r.clicked ? 1 : 0;
        return r;
    };
}

// A first frame meets the label's glyphs, which are baked before the next:
// measured sizes hold from the second frame on.
Drawn settled(Harness& h, const Widget& widget) {
    draw(h, widget);
    return draw(h, widget);
}

// Tab moves the focus on; the item shows it from the next frame on.
void tab_to(Harness& h, const Widget& widget) {
    h.tap(ui::Key::Tab);
    draw(h, widget);
}

// The body's rectangle: the first rectangle with the widget's own bounds.
std::optional<PaintCall> body(const Harness& h, const Rect& rect) {
    // Matching on exact bounds passes over a focus ring, which lies outside the widget. The result
    // is empty when the widget painted no such rectangle, as with an icon button at rest.
    for (const PaintCall& c : h.paint().calls())
        if (c.kind == PaintKind::Rect && c.rect == rect)
            return c;
    return std::nullopt;
}

// With an empty label the width is padding alone. A plain button gives 28, which is 14 on both
// sides. With an icon, 24 more is added, so a height of 33.9 gives 2 * 12 + 24 = 48 and a height
// of 34 gives 2 * 14 + 24 = 52.
TEST(Ui5Buttons, WidthsFollowTheLabelAndTheHeightPicksTheCompactLook) {
    Harness h;
    const auto width_of = [&](const Widget& w) { return settled(h, w).response.rect.width(); };
    EXPECT_FLOAT_EQ(width_of([](ui::Ui& ui) { return button(ui, "", ButtonKind::Primary, 32); }), 28);
    const float ok = ui::Painter::text_size("Save", {"inter-semibold", 14}).x;
    EXPECT_FLOAT_EQ(width_of([](ui::Ui& ui) { return button(ui, "Save", ButtonKind::Secondary, 36); }),
                    ok + 28);
    EXPECT_FLOAT_EQ(
        width_of([](ui::Ui& ui) { return icon_text_button(ui, "plus", "", ButtonKind::Primary, 33.9f); }),
        48);
    EXPECT_FLOAT_EQ(
        width_of([](ui::Ui& ui) { return icon_text_button(ui, "plus", "", ButtonKind::Primary, 34); }), 52);

    struct Case {
        float height;
        float label_size, margin;
    };
    // The two heights sit on either side of the switch at 34, which itself already belongs to the
    // roomy look.
    for (const Case c : {Case{33.9f, 13, 12}, Case{34, 14, 14}}) {
        const Drawn d = settled(h, [&](ui::Ui& ui) {
            return icon_text_button(ui, "plus", "Add", ButtonKind::Primary, c.height);
        });
        const PaintCall* label = testing::text_call(h.paint(), "Add");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(label->font_size, c.label_size) << c.height;
        // The 24 is the 16-point icon and a gap of 8. In the compact look the icon covers 12 to 28
        // from the left edge and the label starts at 36.
        EXPECT_FLOAT_EQ(label->rect.min.x, d.response.rect.min.x + c.margin + 24) << c.height;
        const auto icon = h.paint().of_kind(PaintKind::Image);
        ASSERT_EQ(icon.size(), 1u);
        EXPECT_EQ(icon[0].rect,
                  Rect::from_min_size({d.response.rect.min.x + c.margin, d.response.rect.center().y - 8},
                                      {16, 16}));
        EXPECT_EQ(icon[0].fill, ui::white) << "tinted with the kind's label colour";
        EXPECT_FLOAT_EQ(d.response.rect.width(), label->rect.width() + 2 * c.margin + 24);
    }
}

// Pressed means the pointer is over the button and held down without release. The numeric values
// appear in the failure messages.
enum class State { Idle, Hovered, Pressed };

// The table holds palette indices, so one set of rows serves both looks, and the expected colours
// are read from the look under test. For Secondary, Ghost and Danger the pressed row equals the
// hovered one; Primary alone has a further fill, 14, while pressed.
TEST(Ui5Buttons, EveryKindTakesItsFillOutlineAndLabelFromTheState) {
    struct Case {
        ButtonKind kind;
        State state;
        int fill;    // palette colour, -1 none
        int outline; // palette colour, -1 none
        int label;   // palette colour, -1 white
    };
    const Case cases[] = {
        {ButtonKind::Primary, State::Idle, 18, -1, -1},    {ButtonKind::Primary, State::Hovered, 12, -1, -1},
        {ButtonKind::Primary, State::Pressed, 14, -1, -1}, {ButtonKind::Secondary, State::Idle, 3, 6, 8},
        {ButtonKind::Secondary, State::Hovered, 4, 7, 8},  {ButtonKind::Secondary, State::Pressed, 4, 7, 8},
        {ButtonKind::Ghost, State::Idle, -1, -1, 9},       {ButtonKind::Ghost, State::Hovered, 3, -1, 8},
        {ButtonKind::Ghost, State::Pressed, 3, -1, 8},     {ButtonKind::Danger, State::Idle, 19, -1, -1},
        {ButtonKind::Danger, State::Hovered, 23, -1, -1},  {ButtonKind::Danger, State::Pressed, 23, -1, -1},
    };
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        for (const Case& c : cases) {
            // A new harness for each case keeps the pointer position and the held button of one
            // case out of the next.
            Harness h;
            // Installed before the first frame, so the settled size and the colours come from the
            // same look. It is declared after the harness whose context it uses, and so is
            // destroyed before it.
            testing::InstalledLook installed(h.ctx(), *look);
            const auto widget = [&](ui::Ui& ui) { return button(ui, "Go", c.kind, 36); };
            const Drawn first = settled(h, widget);
            if (c.state != State::Idle)
                h.move_to(first.response.rect.center());
            if (c.state == State::Pressed)
                h.press();
            draw(h, widget);
            draw(h, widget);
            const std::string what = std::string(look->dark ? "dark " : "light ") +
                                     std::to_string(static_cast<int>(c.kind)) + "/" +
                                     std::to_string(static_cast<int>(c.state));
            // The rectangle is looked up by its bounds from the idle frames, so this also requires
            // that hovering and pressing leave the size and place unchanged.
            const auto shape = body(h, first.response.rect);
            ASSERT_TRUE(shape) << what;
            EXPECT_EQ(shape->radius, ui::CornerRadius(8)) << what;
            // An idle Ghost button still paints its rectangle, with a transparent fill, which is
            // why the shape is required for every row of the table.
            EXPECT_EQ(shape->fill, c.fill < 0 ? ui::transparent : (*look)[c.fill]) << what;
            if (c.outline < 0)
                EXPECT_TRUE(shape->stroke.is_empty()) << what;
            else
                EXPECT_EQ(shape->stroke, (ui::Stroke{1, (*look)[c.outline]})) << what;
            const PaintCall* label = testing::text_call(h.paint(), "Go");
            ASSERT_NE(label, nullptr) << what;
            EXPECT_EQ(label->fill, c.label < 0 ? ui::white : (*look)[c.label]) << what;
            EXPECT_EQ(label->rect.center().x, first.response.rect.center().x) << what;
        }
    }
}

// The same radius of 10 is expected for the three widgets. For the plain button it is the body's
// corner radius of 8 plus the 2 points by which the ring stands off.
TEST(Ui5Buttons, TabDrawsTheFocusRingTwoPointsOutside) {
    const Widget widgets[] = {
        [](ui::Ui& ui) { return button(ui, "Go", ButtonKind::Primary, 36); },
        [](ui::Ui& ui) { return icon_text_button(ui, "plus", "Add", ButtonKind::Secondary, 32); },
        [](ui::Ui& ui) { return icon_button(ui, "settings", "Settings", 32, 16, true); },
    };
    for (const auto& widget : widgets) {
        Harness h;
        const Drawn before = settled(h, widget);
        EXPECT_TRUE(testing::calls_in(h.paint(), PaintKind::Rect, palette(22)).empty()) << "no ring before";
        tab_to(h, widget);
        // The second frame since Tab, after the one inside tab_to; the focus and the ring are read
        // from this one.
        const Drawn after = draw(h, widget);
        ASSERT_TRUE(after.response.has_focus);
        EXPECT_TRUE(testing::one_focus_ring(h.paint(), before.response.rect, 10));
        // The ring has to be the last paint call, otherwise a later shape could cover part of it.
        const auto& calls = h.paint().calls();
        EXPECT_EQ(calls.back().stroke.color, palette(22)) << "after everything else";
    }
}

// The count runs over all frames, so a click reported in two frames would fail as surely as one
// that is lost. The total is cumulative: 1 after the pointer click and 2 after Enter.
TEST(Ui5Buttons, AButtonDescribesItselfAndReportsItsClick) {
    Harness h;
    const auto clicks = std::make_shared<int>(0);
    const Widget widget =
        counting([](ui::Ui& ui) { return button(ui, "Save", ButtonKind::Primary, 36); }, clicks);
    draw(h, widget);
    const ui::TreeNode* node = h.find("Save", ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->enabled);
    // The harness runs the kept counting body itself for the frames of the click, so no draw is
    // needed before reading the counter.
    h.click_at(node->rect.center());
    EXPECT_EQ(*clicks, 1);
    tab_to(h, widget);
    h.tap(ui::Key::Enter);
    draw(h, widget);
    EXPECT_EQ(*clicks, 2) << "Enter on the focused button is a click";
}

TEST(Ui5IconButton, EnabledHoverFillsAndTipsDisabledDoesNeither) {
    struct Case {
        bool enabled;
        bool hovered;
        // Empty means that no rectangle of the button's size is painted at all, unlike an idle
        // Ghost button, which paints a transparent one.
        std::optional<int> fill;
        int tint;
        bool tip;
    };
    const Case cases[] = {
        {true, false, std::nullopt, 9, false},
        {true, true, 3, 8, true},
        {false, false, std::nullopt, 11, false},
        {false, true, std::nullopt, 11, false},
    };
    for (const Case& c : cases) {
        Harness h;
        const auto widget = [&](ui::Ui& ui) {
            return icon_button(ui, "settings", "Open settings", 34, 16, c.enabled);
        };
        const Drawn first = settled(h, widget);
        EXPECT_EQ(first.response.rect.size(), (Vec2{34, 34}));
        if (c.hovered)
            h.move_to(first.response.rect.center());
        draw(h, widget);
        // A hover tip waits for a delay, so the clock is moved on before the frame whose paint is
        // examined; without this the hovered, enabled case could miss its tip.
        h.advance(1.0);
        Drawn last = draw(h, widget);
        const std::string what =
            std::string(c.enabled ? "enabled" : "disabled") + (c.hovered ? " hovered" : "");
        const auto square = body(h, first.response.rect);
        EXPECT_EQ(square.has_value(), c.fill.has_value()) << what;
        if (square && c.fill)
            EXPECT_EQ(square->fill, palette(*c.fill)) << what;
        const auto icon = h.paint().of_kind(PaintKind::Image);
        ASSERT_EQ(icon.size(), 1u) << what;
        EXPECT_EQ(icon[0].fill, palette(c.tint)) << what;
        EXPECT_EQ(icon[0].rect, Rect::from_center_size(first.response.rect.center(), {16, 16})) << what;
        // The label is given to the button as its name and is not drawn on its face, so finding
        // this text among the paint calls means that the tip is showing.
        EXPECT_EQ(testing::text_call(h.paint(), "Open settings") != nullptr, c.tip) << what;
        // A disabled button stays in the tree under its name and is marked as not enabled, rather
        // than being left out.
        const ui::TreeNode* node = h.find("Open settings", ui::WidgetRole::Button);
        ASSERT_NE(node, nullptr) << what;
        EXPECT_EQ(node->enabled, c.enabled) << what;

        const auto clicks = std::make_shared<int>(0);
        // The counting body replaces the plain one just before the click, so frames drawn for the
        // look checks cannot add to the count.
        draw(h, counting(widget, clicks));
        h.click_at(first.response.rect.center());
        EXPECT_EQ(*clicks, c.enabled ? 1 : 0) << what;
        tab_to(h, widget);
        last = draw(h, widget);
        EXPECT_EQ(last.response.has_focus, c.enabled) << what << ": a disabled button takes no focus";
    }
}

// The harness starts in the dark look. After the switch a single frame must show the new fill, so
// a colour kept from an earlier frame would fail here. The old bounds still find the body because
// the look does not alter the button's size.
TEST(Ui5Buttons, ALookSwitchShowsOnTheNextFrame) {
    Harness h;
    const auto widget = [](ui::Ui& ui) { return button(ui, "Go", ButtonKind::Primary, 36); };
    const Drawn d = settled(h, widget);
    EXPECT_EQ(body(h, d.response.rect)->fill, theme::DARK[18]);
    testing::InstalledLook light(h.ctx(), theme::LIGHT);
    draw(h, widget);
    EXPECT_EQ(body(h, d.response.rect)->fill, theme::LIGHT[18]);
}

TEST(Ui5TextStyles, SemiboldKeepsItsTextAndSetsOnlyTheFont) {
    // Whole values are compared with a RichText that names just a text and a font, so anything
    // else that semibold set would show as a difference.
    EXPECT_EQ(semibold("Ready", 13), (RichText{"Ready", {"inter-semibold", 13}}));
    // The owning form is given a temporary string, and a fractional size must arrive unrounded.
    EXPECT_EQ(semibold_owned(std::string("Live"), 14.5f), (RichText{"Live", {"inter-semibold", 14.5f}}));
}

} // namespace buttons_tests
} // namespace zevo::ui5
