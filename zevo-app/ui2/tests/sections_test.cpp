// Sections, the section header and the layer-order section through
// headless frames: the card look's strip, caption and guide square, the
// upper-cased caption against the plain look's unchanged title, the space
// after each look, the pending card margin, the span put back, and the add
// button's rectangle reported in the frame of its click only.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/theme.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui2/cards.hpp"
#include "zevo-app/ui2/row_markers.hpp"
#include "zevo-app/ui2/sections.hpp"
#include "zevo-app/ui2/toggle_row.hpp"
#include "zevo-app/ui5/markers.hpp"
#include "zevo-app/ui5/tests/support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zevo::ui2_widgets {
namespace sections_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// The column does not start at the origin, so a position that ignores its offset would be noticed.
// The checks therefore subtract column.min or add to it.
constexpr Rect column = Rect::from_min_size({20, 20}, {400, 900});
constexpr std::string_view guide_name = "Open the guide for this section";

// Two frames of `body` in a top-down column with no spacing between items
// (the second with the glyphs baked), in the compact look or not.
void settled(Harness& h, bool compact, const std::function<void(ui::Ui&)>& body) {
    // The look and the body are captured by value because the harness keeps this lambda and runs
    // it again, in the frame below and in frames that a test asks for after settled has returned.
    // Variables that the body itself refers to must live as long.
    h.frame([compact, body](ui::Ui& ui) {
        const ui5::MarkerScope<bool> panel(ui5::COMPACT_PANEL, compact);
        ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& page) {
            // With the spacing at 0, any space measured between two items comes from the section
            // or card itself.
            page.style_mut().item_spacing_y = 0;
            body(page);
        });
    });
    h.frame();
}

// The box of the first card (fill colour 2) in the last frame.
std::optional<Rect> card_box(const Harness& h) {
    // Only the first match is returned, so a test that draws several cards gets the one painted
    // first. An empty result means that no card was drawn.
    const auto cards = ui5::testing::calls_in(h.paint(), PaintKind::Rect, theme::active()[2]);
    if (cards.empty())
        return std::nullopt;
    return cards.front().rect;
}

TEST(Section, CardLookStripCaptionAndGuideSquare) {
    struct Case {
        const char* name;
        std::optional<std::string_view> anchor;
        float strip;
        float caption_centre;
    };
    // With a guide the strip is 44 high and the caption is centred on the guide square: 4 + 32 / 2
    // = 20. Without it the strip shrinks to 33 and the caption moves up to 14.5.
    const std::vector<Case> cases = {
        {"with a guide anchor", "hotkeys", 44, 20},
        {"without one", std::nullopt, 33, 14.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The empty body is deliberate: a section without content still has to draw its card,
        // which marks the lower end of the strip.
        settled(h, true, [&](ui::Ui& page) { section(page, "Tools & app", c.anchor, [](ui::Ui&) {}); });
        const std::optional<Rect> box = card_box(h);
        ASSERT_TRUE(box.has_value());
        EXPECT_FLOAT_EQ(box->min.y - column.min.y, c.strip) << "the card starts under the strip";
        EXPECT_EQ(box->min.x, column.min.x);
        EXPECT_EQ(box->max.x, column.max.x) << "the card spans the width";
        const PaintCall* caption = ui5::testing::text_call(h.paint(), "TOOLS & APP");
        ASSERT_NE(caption, nullptr) << "upper-cased";
        EXPECT_FLOAT_EQ(caption->rect.min.x, column.min.x + 2);
        EXPECT_FLOAT_EQ(caption->rect.center().y - column.min.y, c.caption_centre);
        EXPECT_EQ(caption->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(caption->font_size, 13);
        EXPECT_EQ(caption->fill, theme::active()[10]);
        const ui::TreeNode* guide = h.find(guide_name, ui::WidgetRole::Button);
        // Compared in both directions: the guide must be there with an anchor and must be missing
        // without one.
        ASSERT_EQ(guide != nullptr, c.anchor.has_value());
        if (guide != nullptr)
            EXPECT_EQ(guide->rect,
                      Rect({column.max.x - 34, column.min.y + 4}, {column.max.x - 2, column.min.y + 36}));
    }
}

TEST(Section, PlainLookKeepsTheTitleAndLeaves12PointsAgainst16) {
    struct Case {
        bool compact;
        const char* shown;
        const char* hidden;
        float after;
    };
    const std::vector<Case> cases = {
        {false, "Tools & app", "TOOLS & APP", 12},
        {true, "TOOLS & APP", "Tools & app", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Harness h;
        Rect next;
        bool content_ran = false;
        settled(h, c.compact, [&](ui::Ui& page) {
            section(page, "Tools & app", std::nullopt, [&](ui::Ui& inside) {
                content_ran = true;
                bool v = false;
                toggle_row(inside, "Show help instantly", "", v);
            });
            // Its top edge, less the bottom of the section's box, is the space that the section
            // leaves after itself.
            next = page.allocate_space({10, 10});
        });
        EXPECT_TRUE(content_ran);
        EXPECT_NE(ui5::testing::text_call(h.paint(), c.shown), nullptr);
        // The other spelling must be absent, so that a section which painted both titles would not
        // pass.
        EXPECT_EQ(ui5::testing::text_call(h.paint(), c.hidden), nullptr);
        // The two looks fill their boxes from different sources: theme colour 2 in the compact
        // look, the style's panel fill in the plain one.
        const ui::Color32 fill = c.compact ? theme::active()[2] : h.ctx().style().panel_fill;
        const auto boxes = ui5::testing::calls_in(h.paint(), PaintKind::Rect, fill);
        // The fill alone may match other rectangles, so the box is picked by its two side edges,
        // which span the column.
        const auto box = std::ranges::find_if(boxes, [](const PaintCall& b) {
            return b.rect.max.x == column.max.x && b.rect.min.x == column.min.x;
        });
        ASSERT_NE(box, boxes.end());
        EXPECT_FLOAT_EQ(next.min.y - box->rect.max.y, c.after);
    }
}

TEST(Section, ACardMarginServesOneCardZeroMakesTheSpanTheContentAndThePlainLookLeavesItPending) {
    struct Case {
        const char* name;
        bool compact;
        std::function<void(ui::Ui&, const CardContents&)> container;
        bool takes_margin;
    };
    const std::vector<Case> cases = {
        {"plain card", false, [](ui::Ui& ui, const CardContents& c) { card(ui, c); }, true},
        {"card-look section", true,
         [](ui::Ui& ui, const CardContents& c) { section(ui, "Scenes", "hotkeys", c); }, true},
        {"layer-order section", false,
         [](ui::Ui& ui, const CardContents& c) {
             // The button's data is local to the call; the section works on it while drawing, and
             // this test does not look at it afterwards.
             AddLayerButton add{.label = "Add layer…"};
             layer_order_section(ui, "Layer display order", "layers", 120, add, c);
         },
         true},
        {"plain-look section", false,
         [](ui::Ui& ui, const CardContents& c) { section(ui, "Scenes", "hotkeys", c); }, false},
    };
    constexpr CardMargin zero{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::optional<Rect> span, room, next_span, next_room;
        std::optional<CardMargin> pending;
        settled(h, c.compact, [&](ui::Ui& page) {
            // This marker works once: a card takes the margin and leaves the marker empty. It is
            // therefore set again in each frame, just before the container.
            NEXT_CARD_MARGIN = zero;
            c.container(page, [&](ui::Ui& body) {
                span = ROW_SPAN;
                room = body.max_rect();
            });
            // It has to be read between the two cards, because the second takes whatever the first
            // left.
            pending = NEXT_CARD_MARGIN;
            // The second card shows where the margin went: it has the default if the container
            // took the zero margin, and the zero margin if the container left it.
            card(page, [&](ui::Ui& body) {
                next_span = ROW_SPAN;
                next_room = body.max_rect();
            });
        });
        ASSERT_TRUE(room && next_span && next_room);
        EXPECT_FALSE(NEXT_CARD_MARGIN.has_value()) << "the card after it took whatever was left";
        EXPECT_EQ(span.has_value(), c.takes_margin) << "only a card sets the span";
        if (c.takes_margin && span) {
            EXPECT_FALSE(pending.has_value()) << "taken by the first";
            EXPECT_EQ(*span, *room) << "no margin: the span is the content area";
            // The span is the content area widened by the card's margin. By default that is 16 to
            // the left and right and 12 above and below.
            EXPECT_EQ(*next_span, Rect(next_room->min - Vec2{16, 12}, next_room->max + Vec2{16, 12}))
                << "the next card has the default margin again";
        } else {
            EXPECT_EQ(pending, zero) << "still pending after the plain look";
            // With a zero margin the span and the content area coincide, so the margin set before
            // the plain section ended up in this card.
            EXPECT_EQ(*next_span, *next_room) << "the next card takes it";
        }
    }
}

TEST(Section, TheSpanIsPutBackAfterASectionAlsoInsideACard) {
    Harness h;
    std::optional<Rect> outer, inside_section, after_section;
    // It starts with a value, so finding it empty at the end proves that the marker was read and
    // was empty then.
    std::optional<Rect> after_all = Rect{};
    settled(h, true, [&](ui::Ui& page) {
        card(page, [&](ui::Ui& body) {
            outer = ROW_SPAN;
            // A section inside a card draws a card of its own, with its own span. Afterwards the
            // rows of the outer card need the outer span back, not an empty one.
            section(body, "Interface", std::nullopt, [&](ui::Ui&) { inside_section = ROW_SPAN; });
            after_section = ROW_SPAN;
        });
        section(page, "Comfort", std::nullopt, [](ui::Ui&) {});
        after_all = ROW_SPAN;
    });
    ASSERT_TRUE(outer && inside_section);
    EXPECT_NE(*inside_section, *outer);
    EXPECT_EQ(after_section, outer);
    EXPECT_FALSE(after_all.has_value()) << "empty again outside every card";
}

TEST(SectionHeader, HeightsFollowTheAnchorAndTheSlot) {
    struct Case {
        const char* name;
        std::string title;
        std::optional<std::string_view> anchor;
        float slot;
        float height;
    };
    // An anchor or a slot alone is enough to raise the strip from 33 to 44. An empty title keeps
    // the 33, so a section without a caption still starts its card at the same height.
    const std::vector<Case> cases = {
        {"caption only", "Look", std::nullopt, 0, 33},
        {"empty title", "", std::nullopt, 0, 33},
        {"guide anchor", "Look", "scenes", 0, 44},
        {"slot", "Connected devices", std::nullopt, 100, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        Rect next;
        settled(h, true, [&](ui::Ui& page) {
            section_header(page, c.title, c.anchor, c.slot);
            next = page.allocate_space({10, 10});
        });
        EXPECT_FLOAT_EQ(next.min.y - column.min.y, c.height);
        // For the empty title no text is painted at all, not even an empty one.
        EXPECT_EQ(h.paint().of_kind(PaintKind::Text).empty(), c.title.empty());
    }
}

// The layer-order section as the settings page draws it: 6 points of
// margin, the guide anchor "layers" and a slot fitted to the button.
struct LayerOrder {
    Harness h;
    // It grows by one entry in each frame, including those that a click runs by itself, so the
    // index tells in which frame something was reported.
    std::vector<std::optional<Rect>> reported; // per frame
    // No button in the column can have these negative coordinates, so any value written by the
    // section is noticed.
    static constexpr Rect untouched{{-1, -1}, {-1, -1}};

    // The harness keeps a pointer to this object for the frames it runs later, so the object must
    // not be moved after the first draw.
    void draw() {
        h.frame([this](ui::Ui& ui) {
            ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& page) {
                page.style_mut().item_spacing_y = 0;
                // Built anew in each frame with the sentinel in place. A rectangle reported in one
                // frame can therefore not linger and pass for a report of the next.
                AddLayerButton add{.label = "Add layer…", .clicked_rect = untouched};
                NEXT_CARD_MARGIN = CardMargin{6, 6, 6, 6};
                layer_order_section(page, "Layer display order", "layers", add_layer_slot_width(add.label),
                                    add, [](ui::Ui& body) {
                                        body.allocate_space({10, 40});
                                    });
                reported.push_back(add.clicked_rect);
            });
        });
    }
};

TEST(LayerOrderSection, TheAddButtonReportsItsRectangleOnlyInTheFrameOfItsClick) {
    LayerOrder s;
    s.draw();
    // The second frame measures with baked glyphs, so the button's rectangle, which depends on the
    // width of its label, has settled before it is clicked.
    s.draw();
    const ui::TreeNode* button = s.h.find("Add layer…", ui::WidgetRole::Button);
    ASSERT_NE(button, nullptr);
    // Copied, because the click below runs frames that build the tree anew.
    const Rect rect = button->rect;
    EXPECT_FLOAT_EQ(rect.max.x, column.max.x - 2) << "at the right of the slot";
    EXPECT_FLOAT_EQ(rect.min.y, column.min.y + 4);
    EXPECT_FLOAT_EQ(rect.height(), 32);
    const std::optional<Rect> box = card_box(s.h);
    ASSERT_TRUE(box.has_value());
    EXPECT_FLOAT_EQ(box->min.y - column.min.y, 44) << "the anchor and the slot make the strip 44 high";

    // The entries of the two settling frames are dropped, so that index 0 is the first frame of
    // the click.
    s.reported.clear();
    s.h.click_at(rect.center());
    s.draw();
    // The click runs three frames by itself and draw adds the fourth. The press falls in the
    // second and the release in the third.
    ASSERT_EQ(s.reported.size(), 4u);
    EXPECT_EQ(s.reported[0], LayerOrder::untouched);
    EXPECT_EQ(s.reported[1], LayerOrder::untouched) << "not on the press";
    EXPECT_EQ(s.reported[2], rect) << "the release makes the click";
    EXPECT_EQ(s.reported[3], LayerOrder::untouched) << "and the next frame leaves it alone";
    const ui::TreeNode* guide = s.h.find(guide_name, ui::WidgetRole::Button);
    ASSERT_NE(guide, nullptr);
    const PaintCall* caption = ui5::testing::text_call(s.h.paint(), "LAYER DISPLAY ORDER");
    ASSERT_NE(caption, nullptr);
    const float slot = add_layer_slot_width("Add layer…");
    const float title_start = column.min.x + 2;
    // The guide follows whichever ends further right, the caption or the middle of the free room.
    // If the slot were 120 wide, the middle would be 22 + (400 - 54 - 120) / 2 = 135: a caption
    // ending at 100 would put the guide at 141, one ending at 150 at 156.
    EXPECT_FLOAT_EQ(guide->rect.min.x,
                    std::max(caption->rect.max.x, title_start + (column.width() - 54 - slot) / 2) + 6)
        << "6 points after the title, or after the middle of the room the slot leaves";
    EXPECT_EQ(guide->rect.size(), Vec2(32, 32));
    EXPECT_FLOAT_EQ(guide->rect.min.y, column.min.y + 4);
    // The guide has moved in from the right edge, where it sits when there is no slot, so that the
    // add button can have that place.
    EXPECT_LT(guide->rect.max.x, rect.min.x) << "left of the slot";
}

} // namespace sections_tests
} // namespace zevo::ui2_widgets
