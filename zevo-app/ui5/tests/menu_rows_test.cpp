// Menu rows and option cards through headless frames: their widths, the
// key chips of a shortcut, badges and tags, the disabled look and the
// clicks a disabled row still reports.
#include "zevo-app/shell/key.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/menu_rows.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::ui5 {
namespace menu_rows_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::testing::Harness;
using ui5::testing::calls_in;
using ui5::testing::text_call;

using Row = std::function<ui::Response(ui::Ui&)>;

// One frame with `row` in a column `width` wide at the window's top left.
ui::Response draw(Harness& h, float width, const Row& row) {
    // Declared outside the frame because the frame's body returns nothing; the inner lambda writes
    // the row's response here while the column is laid out, and the caller compares its rectangle
    // and flags with what was painted.
    ui::Response r;
    h.frame([&, width](ui::Ui& ui) {
        ui.child_at(Rect{{0, 0}, {width, 400}}, ui::Layout::top_down(),
                    [&](ui::Ui& column) { r = row(column); });
    });
    return r;
}

// Builds a menu item that is drawn later, as often as a test calls it. The views are copied into
// the lambda but not the characters they point at, so texts passed in must outlive the Row; string
// literals do.
Row item(std::optional<std::string_view> icon, std::string_view label,
         std::optional<std::string_view> shortcut, std::optional<std::string_view> badge,
         bool enabled = true) {
    return [=](ui::Ui& ui) { return menu_item(ui, icon, label, shortcut, badge, enabled); };
}

// Same idea for an option card, with title and subtitle fixed. The tests below look the card up by
// exactly these two texts, and by "Guide, Read how everything works" in the widget tree, so a
// change here has to be made there too.
Row card(std::optional<std::string_view> icon, std::optional<std::string_view> shortcut,
         std::optional<std::string_view> badge, std::optional<OptionTag> tag, bool enabled = true) {
    return [=](ui::Ui& ui) {
        return option_card(ui, icon, "Guide", "Read how everything works", shortcut, badge, tag, enabled);
    };
}

// Reads the active look at the moment of the call, so it has to run while the look that painted
// the frame is still installed: white at alpha 18 on a dark look, a dark blue at alpha 20 on a
// light one.
ui::Color32 chip_fill() {
    return theme::active().dark ? ui::from_unmultiplied_linear(255, 255, 255, 18)
                                : ui::from_unmultiplied_linear(14, 18, 30, 20);
}

// The key chips a frame painted, left to right.
std::vector<PaintCall> chips(const Harness& h) {
    // Chips are recognised by their colour among all painted rectangles. Sorting by the left edge
    // makes index 0 the leftmost chip whatever order the row painted them in, and the tests rely
    // on that to pair chips with keys.
    std::vector<PaintCall> found = calls_in(h.paint(), PaintKind::Rect, chip_fill());
    std::ranges::sort(found, {}, [](const PaintCall& c) { return c.rect.min.x; });
    return found;
}

TEST(MenuRows, TakeTheWholeWidthAboveTheirMinimum) {
    // Each kind of row is tried below and above its minimum. A menu item in a column of 150 still
    // comes out 200 wide and so reaches past the column, while in 320 it takes all 320; for cards
    // the minimum is 240.
    const struct {
        std::string_view name;
        float width;
        Row row;
        ui::Vec2 size;
    } cases[] = {
        {"menu item, narrow popup", 150, item("copy", "Copy", std::nullopt, std::nullopt), {200, 36}},
        {"menu item, wide popup", 320, item("copy", "Copy", std::nullopt, std::nullopt), {320, 36}},
        {"option card, narrow popup",
         200,
         card("guide", std::nullopt, std::nullopt, std::nullopt),
         {240, 46}},
        {"option card, wide popup", 360, card("guide", std::nullopt, std::nullopt, std::nullopt), {360, 46}},
    };
    for (const auto& c : cases) {
        Harness h;
        const ui::Response r = draw(h, c.width, c.row);
        EXPECT_EQ(r.rect, Rect::from_min_size({0, 0}, c.size)) << c.name;
    }
}

TEST(MenuRows, AShortcutIsOneChipPerKeyReadingLeftToRight) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        const struct {
            std::string_view name;
            Row row;
            // Vertical centre of the row, from which the chips' edges are measured: half of 36 for
            // a menu item, half of 46 for an option card.
            float cy;
        } rows[] = {
            {"menu item", item("undo", "Undo", "Ctrl+Shift+K", std::nullopt), 18},
            {"option card", card("guide", "Ctrl+Shift+K", std::nullopt, std::nullopt), 23},
        };
        for (const auto& c : rows) {
            Harness h;
            // Must come before the draw and stay alive to the end of the loop body, since chips()
            // and the palette() calls in the checks have to see the same look as the painted row.
            const ui5::testing::InstalledLook installed(h.ctx(), *look);
            draw(h, 300, c.row);
            const std::vector<PaintCall> found = chips(h);
            // An ASSERT rather than an EXPECT, because the loop and the checks after it index
            // found[0] to found[2].
            ASSERT_EQ(found.size(), 3u) << c.name;
            const char* keys[] = {"Ctrl", "Shift", "K"};
            for (std::size_t i = 0; i < 3; ++i) {
                const PaintCall* text = text_call(h.paint(), keys[i]);
                ASSERT_NE(text, nullptr) << keys[i];
                EXPECT_TRUE(found[i].rect.contains(text->rect.center())) << c.name << " " << keys[i];
                EXPECT_EQ(text->fill, palette(9));
                EXPECT_EQ(text->font_family, "mono-semibold");
                EXPECT_EQ(text->font_size, 11.5f);
                EXPECT_EQ(found[i].stroke, (ui::Stroke{1, palette(6)})) << keys[i];
                EXPECT_EQ(found[i].radius.nw, 6);
                // Chips are 20 high around the row's centre: from 8 to 28 in a menu item and from
                // 13 to 33 in an option card.
                EXPECT_FLOAT_EQ(found[i].rect.min.y, c.cy - 10) << c.name;
                EXPECT_FLOAT_EQ(found[i].rect.max.y, c.cy + 10) << c.name;
                const float text_width =
                    ui::Painter::text_size(keys[i], ui::FontId{"mono-semibold", 11.5f}).x;
                // Five points of padding on each side of the text, but never narrower than the
                // chip is high. A text 30 wide gives a chip of 40; one 7 wide would give 17 and is
                // raised to 20.
                EXPECT_FLOAT_EQ(found[i].rect.width(), std::max(text_width + 10, 20.0f)) << keys[i];
            }
            // The chips are laid against the right padding. In a row of 300 the "K" chip runs from
            // 270 to 290, so "Shift" ends at 266, and "Ctrl" ends 4 points before "Shift" begins.
            EXPECT_FLOAT_EQ(found[2].rect.max.x, 300 - 10) << c.name;
            EXPECT_FLOAT_EQ(found[2].rect.width(), 20) << "a single character";
            EXPECT_FLOAT_EQ(found[1].rect.max.x, found[2].rect.min.x - 4) << c.name;
            EXPECT_FLOAT_EQ(found[0].rect.max.x, found[1].rect.min.x - 4) << c.name;
        }
    }
}

// The badge is placed from the right, after the chips, so its position depends on whether there is
// a shortcut. Both cases share one set of checks and differ just in the right edge computed below.
TEST(MenuItem, TheBadgeSits8PointsLeftOfTheFirstChip) {
    const struct {
        std::string_view name;
        std::optional<std::string_view> shortcut;
    } cases[] = {{"with a shortcut", "Ctrl+Z"}, {"alone", std::nullopt}};
    for (const auto& c : cases) {
        Harness h;
        draw(h, 300, item("scene", "Scene from template", c.shortcut, "Suggested"));
        // The pill is found by its fill, palette(20), which also keeps it apart from the key chips
        // drawn in the same row.
        const auto pills = calls_in(h.paint(), PaintKind::Rect, palette(20));
        ASSERT_EQ(pills.size(), 1u) << c.name;
        const PaintCall& pill = pills[0];
        EXPECT_EQ(pill.stroke, (ui::Stroke{1, palette(21)}));
        EXPECT_EQ(pill.radius.nw, 6);
        EXPECT_FLOAT_EQ(pill.rect.min.y, 8);
        EXPECT_FLOAT_EQ(pill.rect.max.y, 28);
        const float text_width = ui::Painter::text_size("Suggested", ui::FontId{"inter-semibold", 11.5f}).x;
        EXPECT_FLOAT_EQ(pill.rect.width(), text_width + 12) << c.name;
        const std::vector<PaintCall> found = chips(h);
        // Without chips the badge moves into their place and ends at 290, the row's right padding.
        // With them it ends 8 points before the leftmost one, which is why chips() has to return
        // them sorted.
        const float right = found.empty() ? 300 - 10 : found.front().rect.min.x - 8;
        EXPECT_FLOAT_EQ(pill.rect.max.x, right) << c.name;
        const PaintCall* text = text_call(h.paint(), "Suggested");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->fill, palette(29));
        EXPECT_EQ(text->font_family, "inter-semibold");
        // Compared with a small tolerance, because both centres come from float sums over a
        // measured text width and may differ in the last digits.
        EXPECT_NEAR(text->rect.center().x, pill.rect.center().x, 1e-3f);
    }
}

TEST(MenuItem, EnabledAndDisabledLooks) {
    for (const theme::Theme* look : {&theme::DARK, &theme::LIGHT}) {
        Harness h;
        const ui5::testing::InstalledLook installed(h.ctx(), *look);
        // Built after the look is installed, so the palette() colours in it belong to the look
        // under test. A table made once outside the loop would carry the colours of one look into
        // the other.
        const struct {
            bool enabled;
            ui::Color32 label, icon;
            bool hover_fill;
        } cases[] = {{true, palette(8), palette(9), true}, {false, palette(11), palette(11), false}};
        for (const auto& c : cases) {
            const Row row = item("copy", "Copy", std::nullopt, std::nullopt, c.enabled);
            // The pointer is placed at half the row's height and the row is drawn twice; the
            // checks read the second frame, when the pointer has already been over a drawn row for
            // a whole frame.
            h.move_to({100, 18});
            draw(h, 300, row);
            const ui::Response r = draw(h, 300, row);
            // Holds for the disabled item as well. The missing hover fill further down is
            // therefore part of the disabled look and not a sign that the pointer missed the row.
            EXPECT_TRUE(r.hovered);
            const PaintCall* label = text_call(h.paint(), "Copy");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->fill, c.label) << c.enabled;
            EXPECT_EQ(label->font_family, "proportional");
            EXPECT_EQ(label->font_size, 14);
            EXPECT_FLOAT_EQ(label->rect.min.x, 40) << "after the icon";
            EXPECT_FLOAT_EQ(label->rect.center().y, 18);
            const auto icons = h.paint().of_kind(PaintKind::Image);
            ASSERT_EQ(icons.size(), 1u);
            EXPECT_EQ(icons[0].fill, c.icon) << c.enabled;
            // The icon's square spans 10 to 30 across; 18 points centred in it leave 1 on each
            // side, hence 11 to 29. Downwards the icon is centred on 18, hence 9 to 27. The label
            // starts 10 after the square, at 40.
            EXPECT_EQ(icons[0].rect, (Rect{{11, 9}, {29, 27}})) << "18 points in the square at 10";
            const auto fills = calls_in(h.paint(), PaintKind::Rect, palette(3));
            // The count is asserted before fills[0] is read. For the disabled item it must be
            // zero, so the fill checks are skipped there.
            ASSERT_EQ(fills.size(), c.hover_fill ? 1u : 0u) << c.enabled;
            if (c.hover_fill) {
                EXPECT_EQ(fills[0].rect, r.rect);
                EXPECT_EQ(fills[0].radius.nw, 8);
            }
        }
    }
}

TEST(MenuItem, ADisabledItemStillReportsItsClick) {
    Harness h;
    // Lives outside the frame's body and counts over every frame run here, including those run for
    // the click. The expected 1 thus shows both that the click arrives and that it is not reported
    // a second time.
    int clicks = 0;
    h.frame([&](ui::Ui& ui) {
        if (menu_item(ui, "trash", "Delete scene", std::nullopt, std::nullopt, false).clicked)
            ++clicks;
    });
    ASSERT_TRUE(h.click("Delete scene"));
    EXPECT_EQ(clicks, 1);
    const ui::TreeNode* node = h.find("Delete scene", ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    // The tree says disabled although the click came through, so a caller has to look at its own
    // enabled condition before acting on `clicked`.
    EXPECT_FALSE(node->enabled);
}

TEST(MenuRows, ShowTheFocusRingAfterTab) {
    const struct {
        std::string_view name;
        Row row;
    } cases[] = {
        {"menu item", item("copy", "Copy", std::nullopt, std::nullopt)},
        {"option card", card("guide", std::nullopt, std::nullopt, std::nullopt)},
    };
    for (const auto& c : cases) {
        Harness h;
        ui::Response r = draw(h, 300, c.row);
        // Before Tab nothing may be painted in palette(22), the focus ring's colour; otherwise the
        // ring found later would prove nothing about the key.
        EXPECT_TRUE(calls_in(h.paint(), PaintKind::Rect, palette(22)).empty()) << c.name;
        // The row is the one widget in the frame, so a single Tab is enough to reach it. The draws
        // that follow give the focus time to arrive before the ring is looked for.
        h.tap(ui::Key::Tab);
        draw(h, 300, c.row);
        r = draw(h, 300, c.row);
        ASSERT_TRUE(r.has_focus) << c.name;
        EXPECT_TRUE(testing::one_focus_ring(h.paint(), r.rect, 10)) << c.name;
    }
}

TEST(OptionCard, TheTagIsFilledAndOutlinedWithItsOwnColour) {
    Harness h;
    const ui::Color32 green{31, 208, 138, 255};
    draw(h, 300, card("guide", std::nullopt, std::nullopt, OptionTag{"Online", green}));
    // Fill and outline are the tag's colour scaled by their alpha. At alpha 41 the green gives 208
    // * 41 / 255 = 33 for its middle channel; at alpha 128 it gives 208 * 128 / 255 = 104.
    const auto pills = calls_in(h.paint(), PaintKind::Rect, ui::Color32{5, 33, 22, 41});
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills[0].stroke, (ui::Stroke{1, ui::Color32{16, 104, 69, 128}}));
    // Half of the pill's height of 22, so its ends are full half circles. A change to the height,
    // here 12 to 34, needs a matching radius.
    EXPECT_EQ(pills[0].radius.nw, 11);
    EXPECT_FLOAT_EQ(pills[0].rect.max.x, 300 - 10);
    EXPECT_FLOAT_EQ(pills[0].rect.min.y, 23 - 11);
    EXPECT_FLOAT_EQ(pills[0].rect.max.y, 23 + 11);
    const PaintCall* text = text_call(h.paint(), "Online");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fill, green);
    EXPECT_EQ(text->font_family, "inter-semibold");
    EXPECT_EQ(text->font_size, 12);
    EXPECT_FLOAT_EQ(pills[0].rect.width(), text->rect.width() + 16);
}

TEST(OptionCard, TitleAndSubtitleStartAfterTheIconOr10FromTheLeft) {
    const struct {
        std::optional<std::string_view> icon;
        float left;
    } cases[] = {{"guide", 40}, {std::nullopt, 10}};
    // Without an icon a card gives up the icon's room and its texts move from 40 to 10. The two
    // lines are centred 9 points above and below the card's middle, at 14 and 32, in both cases.
    for (const auto& c : cases) {
        Harness h;
        draw(h, 300, card(c.icon, std::nullopt, std::nullopt, std::nullopt));
        const PaintCall* title = text_call(h.paint(), "Guide");
        const PaintCall* subtitle = text_call(h.paint(), "Read how everything works");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(subtitle, nullptr);
        EXPECT_FLOAT_EQ(title->rect.min.x, c.left);
        EXPECT_FLOAT_EQ(subtitle->rect.min.x, c.left);
        EXPECT_FLOAT_EQ(title->rect.center().y, 23 - 9);
        EXPECT_FLOAT_EQ(subtitle->rect.center().y, 23 + 9);
        EXPECT_EQ(title->font_family, "inter-medium");
        EXPECT_EQ(title->font_size, 14);
        EXPECT_EQ(title->fill, palette(8));
        EXPECT_EQ(subtitle->font_family, "proportional");
        EXPECT_EQ(subtitle->font_size, 13);
        EXPECT_EQ(subtitle->fill, palette(10));
        EXPECT_EQ(h.paint().of_kind(PaintKind::Image).size(), c.icon ? 1u : 0u);
    }
}

TEST(OptionCard, TheBadgeFollowsTheTitleOnItsLine) {
    Harness h;
    draw(h, 300, card("guide", std::nullopt, "New", std::nullopt));
    const PaintCall* title = text_call(h.paint(), "Guide");
    const PaintCall* badge = text_call(h.paint(), "New");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->font_family, "inter-bold");
    EXPECT_EQ(badge->fill, palette(29));
    // This pill has no fill to search for, so it is found by palette(21), the colour a menu item's
    // badge has as its outline.
    const auto pills = calls_in(h.paint(), PaintKind::Rect, palette(21));
    ASSERT_EQ(pills.size(), 1u);
    EXPECT_EQ(pills[0].fill.a, 0) << "unfilled";
    EXPECT_EQ(pills[0].radius.nw, 10);
    // Placed from the title's painted right edge, unlike the menu item's badge, which is placed
    // from the right. It runs from 4 to 24 downwards, which centres it on 14, the title's own
    // line.
    EXPECT_FLOAT_EQ(pills[0].rect.min.x, title->rect.max.x + 8);
    EXPECT_FLOAT_EQ(pills[0].rect.width(), badge->rect.width() + 14);
    EXPECT_FLOAT_EQ(pills[0].rect.min.y, 23 - 19);
    EXPECT_FLOAT_EQ(pills[0].rect.max.y, 23 + 1);
}

TEST(OptionCard, DisabledCardsFadeTheirTextsAndStillReportClicks) {
    Harness h;
    int clicks = 0;
    h.frame([&](ui::Ui& ui) {
        if (option_card(ui, "guide", "Guide", "Read how everything works", "F1", std::nullopt, std::nullopt,
                        false)
                .clicked)
            ++clicks;
    });
    const ui::TreeNode* node = h.find("Guide, Read how everything works", ui::WidgetRole::Button);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->enabled);
    // The card is addressed by title and subtitle joined with a comma, the name it has in the
    // widget tree. The colours below are read from the frame painted after this click.
    ASSERT_TRUE(h.click("Guide, Read how everything works"));
    EXPECT_EQ(clicks, 1);
    // Both texts drop to the same palette(11), whereas on an enabled card the title has palette(8)
    // and the subtitle palette(10).
    for (const std::string_view text : {"Guide", "Read how everything works"}) {
        const PaintCall* call = text_call(h.paint(), text);
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->fill, palette(11)) << text;
    }
    EXPECT_TRUE(calls_in(h.paint(), PaintKind::Rect, palette(3)).empty()) << "no hover fill";
}

TEST(MenuItem, ItsMeasuredWidthHoldsTheLabelAndTheChipsApart) {
    // One label that needs more than the minimum by itself, one that needs it together with three
    // chips, and one so short that the minimum of 200 decides.
    const struct {
        std::string_view label;
        std::optional<std::string_view> shortcut;
    } cases[] = {
        {"Float the canvas into its own window", std::nullopt},
        {"Screen share with a camera bubble and more words", "Ctrl+Shift+K"},
        {"Add", "A"},
    };
    for (const auto& c : cases) {
        Harness h;
        // The measured width is used as the column's width, the way a popup would be sized, and
        // the row must come out exactly as wide without stretching past it.
        const float width = menu_item_width(c.label, c.shortcut);
        EXPECT_GE(width, 200.0f) << c.label;
        const ui::Response r = draw(h, width, item("copy", c.label, c.shortcut, std::nullopt));
        EXPECT_FLOAT_EQ(r.rect.width(), width) << c.label;
        const PaintCall* text = text_call(h.paint(), c.label);
        ASSERT_NE(text, nullptr) << c.label;
        const std::vector<PaintCall> found = chips(h);
        // The furthest the label may reach: 10 before the row's edge, or 8 before the first chip
        // when there is a shortcut.
        const float right = found.empty() ? width - 10 : found.front().rect.min.x - 8;
        EXPECT_LE(text->rect.max.x, right + 0.01f) << c.label;
        // The check above would also pass for a width that is far too generous. Above the minimum
        // the label must therefore end right at the limit; at 200 there may be room left over.
        if (width > 200)
            EXPECT_NEAR(text->rect.max.x, right, 0.01f) << "no room to spare: " << c.label;
    }
}

TEST(MenuItem, AnEmptyIconNameKeepsItsPlaceEmpty) {
    Harness h;
    // An empty name is not the same as no name: the item still reserves the icon's square and
    // paints nothing in it.
    draw(h, 300, item("", "Two boxes side by side", std::nullopt, std::nullopt));
    EXPECT_TRUE(h.paint().of_kind(PaintKind::Image).empty());
    // The pointer is never moved onto the row, so no hover fill can appear, and any rectangle
    // found here would have to come from the icon's place.
    EXPECT_TRUE(h.paint().of_kind(PaintKind::Rect).empty()) << "not even the missing-icon square";
    const PaintCall* text = text_call(h.paint(), "Two boxes side by side");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->rect.min.x, 40) << "in line with the rows that have an icon";
}

} // namespace menu_rows_tests
} // namespace zevo::ui5
