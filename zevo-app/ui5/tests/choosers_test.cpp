// The drop-down face, the file row, the pills, the tip card and the rule
// through headless frames: their text room and cutting, the rows' places,
// the pills' alignment, colours and clicks, and the card's width limits.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"
#include "zevo-app/ui5/buttons.hpp"
#include "zevo-app/ui5/choosers.hpp"
#include "zevo-app/ui5/keys.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui5 {
namespace choosers_tests {

using ui::Key;
using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Response;
using ui::Vec2;
using ui::testing::Harness;

// Long enough to be cut in the drop-down and in the file row. The tests look up the painted text
// by this full string, since a cut text is still found under the text it was made from, while its
// rectangle has the cut width.
const std::string long_text =
    "A very long name of a microphone that goes on and on, well past the end of any face";

// Draws `body` in a column `width` wide at (20, 20).
void in_column(Harness& h, float width, const std::function<void(ui::Ui&)>& body) {
    // The width and the body are captured by value because the harness runs this function again
    // for later frames. What the body itself refers to must still live as long as the harness
    // draws.
    h.frame([width, body](ui::Ui& ui) {
        ui.child_at(Rect::from_min_size({20, 20}, {width, 500}), ui::Layout::top_down(), body);
    });
}

// The room is the face's width less the text's left offset and 34 on the right, made up of 26 up
// to the chevron's left edge and 8 before it. So 200 - 34 - 34 = 132 with an icon, 200 - 10 - 34 =
// 156 without one, and 100 - 34 - 34 = 32 for the narrow face.
TEST(Dropdown, TextRoomCutWithAnEllipsisOnOneRow) {
    struct Case {
        const char* name;
        float width;
        bool icon;
        float text_left; // from the face's left
        float room;
    };
    const std::vector<Case> cases = {
        {"200 with an icon", 200, true, 34, 132},
        {"200 without", 200, false, 10, 156},
        {"100 with an icon", 100, true, 34, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Response face;
        h.frame([&](ui::Ui& ui) {
            face = dropdown(ui, c.icon ? std::optional<std::string_view>("mic") : std::nullopt, long_text,
                            c.width);
        });
        EXPECT_EQ(face.rect.size(), (Vec2{c.width, 36}));
        const PaintCall* text = testing::text_call(h.paint(), long_text);
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->rect.min.x, face.rect.min.x + c.text_left);
        EXPECT_LE(text->rect.width(), c.room + 0.01f);
        // The lower bound catches a text that is cut too early: the ellipsis and the first
        // character that no longer fits may cost less than 15 points together.
        EXPECT_GT(text->rect.width(), c.room - 15) << "cut near the end of its room";
        EXPECT_FLOAT_EQ(text->rect.height(), 14) << "one row";
        EXPECT_NEAR(text->rect.center().y, face.rect.center().y, 0.01f);
        EXPECT_EQ(text->fill, palette(8));
        const auto icons = h.paint().of_kind(PaintKind::Image);
        // The chevron is an image too and is painted last, so the back of the list is the chevron
        // and the front is the leading icon when there is one.
        ASSERT_EQ(icons.size(), c.icon ? 2u : 1u);
        const Rect chevron = icons.back().rect;
        // A 16-point square that ends 10 from the right edge, the same inset as the leading icon
        // has on the left.
        EXPECT_EQ(chevron, (Rect{{face.rect.max.x - 26, face.rect.center().y - 8},
                                 {face.rect.max.x - 10, face.rect.center().y + 8}}));
        EXPECT_EQ(icons.back().fill, palette(10));
        if (c.icon)
            EXPECT_FLOAT_EQ(icons.front().rect.min.x, face.rect.min.x + 10);
    }
}

// The body captures the face by reference, so frames run by the harness keep its rectangle up to
// date.
TEST(Dropdown, ShortTextWhole_BorderOnHover_RingAndName) {
    Harness h;
    Response face;
    h.frame([&](ui::Ui& ui) { face = dropdown(ui, std::nullopt, "Camera", 200); });
    const PaintCall* text = testing::text_call(h.paint(), "Camera");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->rect.width(), ui::Painter::text_size("Camera", ui::FontId{}).x) << "not cut";
    // Reads the paint anew at each call, so the same helper serves before and after the hover. If
    // nothing has the face's bounds it returns a blank call, and the comparisons that follow fail
    // instead of reading a missing element.
    const auto border = [&] {
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
            if (c.rect == face.rect)
                return c;
        return PaintCall{};
    };
    EXPECT_EQ(border().fill, palette(2));
    EXPECT_EQ(border().stroke, (ui::Stroke{1, palette(6)}));
    EXPECT_FLOAT_EQ(border().radius.nw, 8);
    h.move_to(face.rect.center());
    // Without an argument the harness draws the kept body again, now with the pointer over the
    // face; one frame is enough for the border to go from colour 6 to 7.
    h.frame();
    EXPECT_EQ(border().stroke, (ui::Stroke{1, palette(7)}));
    const ui::TreeNode* node = h.find("Camera", ui::WidgetRole::ComboBox);
    ASSERT_NE(node, nullptr);
    h.tap(Key::Tab);
    h.frame();
    h.frame();
    // The face's corner radius of 8 and the 2 points of distance give the ring's 10.
    EXPECT_TRUE(testing::one_focus_ring(h.paint(), face.rect, 10));
}

// The subtitle decides the title's vertical place and the button decides its right limit, so the
// four cases cover all combinations of the two. The row is 400 by 52 at (20, 20), and every
// expected position is measured from that rectangle.
TEST(FilePickRow, TitleAndSubtitlePlacesAndTheirRoom) {
    struct Case {
        const char* name;
        std::optional<std::string> subtitle;
        std::optional<std::string> button;
    };
    const std::vector<Case> cases = {
        {"subtitle and button", std::string("12.4 MB, 00:03:12"), std::string("Replace")},
        {"subtitle only", std::string("12.4 MB, 00:03:12"), std::nullopt},
        {"neither", std::nullopt, std::nullopt},
        {"button only", std::nullopt, std::string("Choose…")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const float width = 400;
        in_column(h, width, [&](ui::Ui& ui) {
            // The optional is taken by reference so that the view points into the case's own
            // string, which outlives the frame. Taking it by value would leave the view pointing
            // into a destroyed copy.
            const auto as_view = [](const std::optional<std::string>& s) {
                return s ? std::optional<std::string_view>(*s) : std::nullopt;
            };
            file_pick_row(ui, "file", long_text, as_view(c.subtitle), as_view(c.button));
        });
        const Rect row = Rect::from_min_size({20, 20}, {width, 52});
        const auto backgrounds = testing::calls_in(h.paint(), PaintKind::Rect, palette(2));
        ASSERT_FALSE(backgrounds.empty());
        EXPECT_EQ(backgrounds[0].rect, row);
        EXPECT_FLOAT_EQ(backgrounds[0].radius.nw, 10);
        const auto tiles = testing::calls_in(h.paint(), PaintKind::Rect, palette(3));
        ASSERT_FALSE(tiles.empty());
        // The tile is 10 in from the left and centred, with (52 - 36) / 2 = 8 above and below. The
        // text column then starts 10 after it, at 10 + 36 + 10 = 56.
        EXPECT_EQ(tiles[0].rect, Rect::from_min_size({30, 28}, {36, 36}));

        // Without a button the title may run to 8 before the row's end, at 420 - 8 = 412. A button
        // takes away its label's width, 24 for its padding and 10 of gap.
        float right = row.max.x - 8;
        if (c.button)
            right -= ui::Painter::text_size(*c.button, ui::FontId{"inter-semibold", 13}).x + 24 + 10;
        const PaintCall* title = testing::text_call(h.paint(), long_text);
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->rect.min.x, row.min.x + 56);
        EXPECT_EQ(title->font_family, "inter-semibold");
        EXPECT_LE(title->rect.max.x, right + 0.01f);
        // Together with the upper bound this shows that the title uses the room it has, both when
        // a button narrows it and when none does.
        EXPECT_GT(title->rect.max.x, right - 15) << "runs up to its limit";
        if (c.subtitle) {
            EXPECT_FLOAT_EQ(title->rect.min.y, row.min.y + 9);
            const PaintCall* sub = testing::text_call(h.paint(), *c.subtitle);
            ASSERT_NE(sub, nullptr);
            EXPECT_FLOAT_EQ(sub->rect.min.y, row.min.y + 27);
            EXPECT_FLOAT_EQ(sub->rect.min.x, row.min.x + 56);
            EXPECT_EQ(sub->fill, palette(10));
            EXPECT_EQ(sub->font_family, "inter-medium");
        } else {
            // With no subtitle the title moves from its fixed place 9 below the top to the middle
            // of the row.
            EXPECT_NEAR(title->rect.center().y, row.center().y, 0.01f);
        }
        if (c.button) {
            const ui::TreeNode* button = h.find(*c.button, ui::WidgetRole::Button);
            ASSERT_NE(button, nullptr);
            EXPECT_FLOAT_EQ(button->rect.max.x, row.max.x - 8);
            EXPECT_FLOAT_EQ(button->rect.height(), 32);
            EXPECT_NEAR(button->rect.center().y, row.center().y, 0.01f);
        }
    }
}

// One result is stored for each run of the body, five in all: the first frame, three that the
// click runs, and the closing frame. True appears once, in the last frame of the click, and is
// gone in the next one.
TEST(FilePickRow, TrueInTheFrameTheButtonIsClicked) {
    Harness h;
    std::vector<bool> results;
    h.frame([&](ui::Ui& ui) {
        results.push_back(file_pick_row(ui, "image", "logo.png", std::nullopt, "Replace"));
    });
    ASSERT_TRUE(h.click("Replace"));
    h.frame();
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, true, false}));
}

// The bodies capture this object by its address, so it has to stay where it was created while the
// harness can still draw.
struct Pills {
    Harness h;
    std::vector<std::string> labels{"Small", "Medium", "Large"};
    // The pills receive this as input and nothing here writes a click back to it, so a clicked
    // pill does not become the selected one by itself.
    std::optional<std::size_t> selected = 0;
    // One entry for each frame, including those the harness runs for a click; an empty entry means
    // that no pill was clicked in that frame.
    std::vector<std::optional<std::size_t>> results;
    void draw() {
        in_column(h, 400, [this](ui::Ui& ui) { results.push_back(choice_pills(ui, labels, selected)); });
    }
    // Pills are recognised by their corner radius of 17, half of their height of 34. The focus
    // ring has a radius of 19 and so is left out. The result is a copy and must be fetched again
    // after another frame.
    std::vector<PaintCall> pills() const {
        std::vector<PaintCall> found;
        for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
            if (c.radius.nw == 17)
                found.push_back(c);
        return found;
    }
};

// The column spans 20 to 420, so the last pill ends at 420 and the others are placed to its left.
// The labels still read in their given order from left to right, and the paint order matches it.
TEST(ChoicePills, EndFlushRight6ApartAndNamedAsRadioButtons) {
    Pills p;
    p.draw();
    const auto pills = p.pills();
    ASSERT_EQ(pills.size(), 3u);
    EXPECT_FLOAT_EQ(pills[2].rect.max.x, 420) << "flush with the right edge";
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(p.labels[i]);
        EXPECT_FLOAT_EQ(pills[i].rect.height(), 34);
        EXPECT_FLOAT_EQ(pills[i].rect.width(),
                        ui::Painter::text_size(p.labels[i], ui::FontId{"inter-semibold", 13.5f}).x + 28);
        if (i > 0)
            EXPECT_FLOAT_EQ(pills[i].rect.min.x, pills[i - 1].rect.max.x + 6);
        const ui::TreeNode* node = p.h.find(p.labels[i], ui::WidgetRole::RadioButton);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->info->selected, i == 0);
    }
}

TEST(ChoicePills, SelectedAndHoverColours) {
    Pills p;
    p.draw();
    // Looks in the latest paint at each call. A missing label gives a default colour, which then
    // fails the comparison.
    const auto label_colour = [&](const std::string& label) {
        const PaintCall* text = testing::text_call(p.h.paint(), label);
        return text ? text->fill : ui::Color32{};
    };
    auto pills = p.pills();
    ASSERT_EQ(pills.size(), 3u);
    EXPECT_EQ(pills[0].fill, palette(15));
    EXPECT_EQ(pills[0].stroke, (ui::Stroke{1.5f, palette(12)}));
    EXPECT_EQ(label_colour("Small"), palette(13));
    EXPECT_EQ(pills[1].fill, palette(2));
    EXPECT_EQ(pills[1].stroke, (ui::Stroke{1, palette(6)}));
    EXPECT_EQ(label_colour("Medium"), palette(9));

    // Hovering changes the pill under the pointer and no other: Medium gets the brighter fill and
    // label, while Large keeps its resting label colour.
    p.h.move_to(pills[1].rect.center());
    p.draw();
    pills = p.pills();
    EXPECT_EQ(pills[1].fill, palette(3));
    EXPECT_EQ(label_colour("Medium"), palette(8));
    EXPECT_EQ(label_colour("Large"), palette(9));
}

// In the second case Medium is both selected and clicked and must still return 1, so a caller can
// react to a repeated choice. The third shows that a row with nothing selected is clickable too.
TEST(ChoicePills, AClickReturnsItsIndexEvenWhenAlreadySelected) {
    struct Case {
        std::optional<std::size_t> selected;
        std::string clicked;
        std::size_t index;
    };
    const std::vector<Case> cases = {
        {0, "Medium", 1},
        {1, "Medium", 1},
        {std::nullopt, "Large", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        Pills p;
        p.selected = c.selected;
        p.draw();
        ASSERT_TRUE(p.h.click(c.clicked));
        // Keeps the frames that reported something. Comparing with a list of one checks both the
        // index and that it was reported a single time.
        std::vector<std::optional<std::size_t>> clicks;
        for (const auto& r : p.results)
            if (r)
                clicks.push_back(r);
        EXPECT_EQ(clicks, (std::vector<std::optional<std::size_t>>{c.index})) << "once, in the click's frame";
    }
}

TEST(ChoicePills, FocusRing) {
    Pills p;
    p.draw();
    p.h.tap(Key::Tab);
    p.draw();
    p.draw();
    // Tab reaches the first pill first. The ring's radius is the pill's 17 and the 2 points of
    // distance.
    EXPECT_TRUE(testing::one_focus_ring(p.h.paint(), p.pills()[0].rect, 19));
}

// The minimum widens a card whose text is short, and 280 limits one whose text is long. "Adds a
// clock" stays below 200 by itself and is raised to exactly 236 when asked, while the long hint
// wraps instead of passing 280, with or without a minimum.
TEST(ChipFrame, WidthBetweenTheMinimumAnd280) {
    const std::string long_hint =
        "Drag it onto the stage or click it to add it in the middle; it keeps its place in every scene "
        "that shows the same layer, and you can change its look later in the inspector.";
    struct Case {
        const char* name;
        std::string hint;
        float min_width;
        std::optional<float> width;   // exactly, when known
        std::optional<float> at_most; // else at most
    };
    const std::vector<Case> cases = {
        {"short tip, no minimum", "Adds a clock", 0, std::nullopt, 200},
        {"short tip, minimum 236", "Adds a clock", 236, 236, std::nullopt},
        {"long hint wraps within 280", long_hint, 0, std::nullopt, 280},
        {"long hint, minimum 236", long_hint, 236, std::nullopt, 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Response card;
        h.frame([&](ui::Ui& ui) {
            // The card has no response of its own in use here; the scope around it supplies the
            // rectangle that it takes up.
            card = ui.scope(
                [&](ui::Ui& inner) { chip_frame(inner, "Clock", std::nullopt, c.hint, c.min_width); });
        });
        // The padding is 8 on the left and right, so the content is 16 narrower than the card.
        const float content = card.rect.width() - 16;
        if (c.width)
            EXPECT_FLOAT_EQ(content, *c.width);
        if (c.at_most)
            EXPECT_LE(content, *c.at_most + 0.01f);
        const PaintCall* hint = testing::text_call(h.paint(), c.hint);
        ASSERT_NE(hint, nullptr);
        EXPECT_LE(hint->rect.width(), 280.01f);
        // One row of the 13-point hint stays within 13.5, so a greater height means several rows.
        // Comparing the two truth values also requires the short hint to stay on one.
        EXPECT_EQ(hint->rect.height() > 13.5f, c.hint == long_hint) << "the long hint takes rows";
        EXPECT_EQ(hint->fill, palette(9));
        EXPECT_FLOAT_EQ(hint->font_size, 13);
        const PaintCall* title = testing::text_call(h.paint(), "Clock");
        ASSERT_NE(title, nullptr);
        EXPECT_FLOAT_EQ(title->rect.min.x, card.rect.min.x + 8);
        EXPECT_FLOAT_EQ(title->rect.min.y, card.rect.min.y + 6);
        EXPECT_EQ(title->font_family, "inter-semibold");
        EXPECT_EQ(title->fill, palette(8));
        EXPECT_FLOAT_EQ(hint->rect.min.y, title->rect.max.y + 4 + 2) << "4 of spacing and 2 more";
        // The 6 below the hint matches the 6 above the title.
        EXPECT_FLOAT_EQ(card.rect.max.y, hint->rect.max.y + 6);
        EXPECT_TRUE(h.paint().of_kind(PaintKind::Rect).empty()) << "no background of its own";
    }
}

TEST(ChipFrame, ShortcutCapAtTheRightEndOfTheTitleRow) {
    struct Case {
        const char* name;
        std::string title;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"short title", "Go live", false},
        {"title too long for the row",
         "Start the stream to every service that is set up, with the live scene", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Response card;
        h.frame([&](ui::Ui& ui) {
            // The empty hint leaves out the second row, and the minimum of 236 makes the title row
            // wider than "Go live" needs, so the cap's place at the right end can be told apart
            // from a place right after the title.
            card = ui.scope([&](ui::Ui& inner) { chip_frame(inner, c.title, "Ctrl+L", "", 236); });
        });
        const PaintCall* keys = testing::text_call(h.paint(), "Ctrl+L");
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->font_family, "mono-semibold");
        const auto caps = h.paint().of_kind(PaintKind::Rect);
        ASSERT_EQ(caps.size(), 1u);
        EXPECT_FLOAT_EQ(caps[0].rect.max.x, card.rect.max.x - 8);
        EXPECT_FLOAT_EQ(caps[0].rect.width(), key_cap_width("Ctrl+L"));
        const PaintCall* title = testing::text_call(h.paint(), c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_NEAR(title->rect.center().y, caps[0].rect.center().y, 0.01f) << "on one row, centred";
        // The cap's 20 decides the row's height, with the padding of 6 above and below.
        EXPECT_FLOAT_EQ(card.rect.height(), 20 + 12) << "no hint row";
        EXPECT_LE(title->rect.max.x, caps[0].rect.min.x - 8 + 0.01f) << "the title stops before the cap";
        // The long title brings the content to exactly 280 and is then cut to end 8 before the
        // cap; the short title must not reach that width.
        EXPECT_EQ(card.rect.width() - 16 == 280, c.cut) << "a long title widens the card to its limit only";
    }
}

TEST(Separator, ThirteenHighWithTheLineInTheMiddle6In) {
    Harness h;
    in_column(h, 300, [](ui::Ui& ui) {
        ui5::separator(ui);
        ui::label(ui, "below");
    });
    const auto lines = h.paint().of_kind(PaintKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The column spans 20 to 320, so insets of 6 give 26 and 314. The middle of the 13 points is
    // 6.5 below the top, at 26.5.
    EXPECT_EQ(lines[0].points, (std::vector<Vec2>{{26, 26.5f}, {314, 26.5f}}));
    EXPECT_EQ(lines[0].stroke, (ui::Stroke{1, palette(6)}));
    const PaintCall* below = testing::text_call(h.paint(), "below");
    ASSERT_NE(below, nullptr);
    // The next widget follows after the separator's 13 points and the normal item spacing, so the
    // separator adds no extra space outside its own height.
    EXPECT_FLOAT_EQ(below->rect.min.y, 20 + 13 + h.ctx().style().item_spacing_y);
}

} // namespace choosers_tests
} // namespace zevo::ui5
