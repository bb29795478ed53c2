// The plain card and the sidebar card through headless frames: the row
// state their bodies hand the rows (a fresh count per card, the card's
// rectangle as the span, put back after a nested card), and the sidebar
// card's header: opening and closing by pointer and keyboard, the switch
// that reports without folding the card, the hover fill, the places of
// title and subtitle, a subtitle cut before the title, and one state per
// window.
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/color.hpp"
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
namespace cards_tests {

using ui::PaintCall;
using ui::PaintKind;
using ui::Rect;
using ui::Vec2;
using ui::testing::Harness;

// Spans x 20 to 420; the expected positions in the tests below are derived from these edges.
constexpr Rect column = Rect::from_min_size({20, 20}, {400, 900});

// Hairlines of the row separators in the last frame.
std::vector<PaintCall> hairlines(const Harness& h) {
    // Separators are told apart from other lines by colour 5 of the active theme alone, so this
    // has to run while the look that painted the frame is still installed.
    std::vector<PaintCall> lines;
    for (const PaintCall& c : h.paint().of_kind(PaintKind::Line))
        if (c.stroke.color == theme::active()[5])
            lines.push_back(c);
    return lines;
}

// `body` in a top-down column of its own, with no spacing between items.
void in_column(ui::Ui& ui, const std::function<void(ui::Ui&)>& body) {
    ui.child_at(column, ui::Layout::top_down(), [&](ui::Ui& page) {
        // With no spacing, rows and cards stand flush against each other, so a card's header
        // starts exactly at the column's top edge.
        page.style_mut().item_spacing_y = 0;
        body(page);
    });
}

// Leaves one hairline when the row count starts at 0, between the two rows, and two when it does
// not, since the first row then draws one above itself as well. The tests below tell a fresh count
// from a continued one by this.
void two_rows(ui::Ui& ui) {
    bool a = false, b = false;
    toggle_row(ui, "Play music", "", a);
    toggle_row(ui, "Repeat until stopped", "", b);
}

TEST(CardBody, EveryContainerStartsItsRowsAfreshAfterEarlierRowsOnThePage) {
    struct Case {
        const char* name;
        bool compact;
        std::function<void(ui::Ui&, const CardContents&)> container;
        // Only the sidebar card has one: the line between its open header and its body. It lies
        // above the body's top and is therefore counted with the page's lines.
        std::size_t header_lines; // drawn by the container above its body
    };
    const std::vector<Case> cases = {
        {"plain card", false, [](ui::Ui& ui, const CardContents& c) { card(ui, c); }, 0},
        {"sidebar card", false,
         [](ui::Ui& ui, const CardContents& c) {
             sidebar_card(ui, SidebarCard{.id = "halo", .title = "Pointer halo", .default_open = true}, c);
         },
         1},
        {"section", true, [](ui::Ui& ui, const CardContents& c) { section(ui, "Comfort", std::nullopt, c); },
         0},
        {"layer-order section", false,
         [](ui::Ui& ui, const CardContents& c) {
             AddLayerButton add{.label = "Add layer…"};
             layer_order_section(ui, "Layer display order", "layers", 120, add, c);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::optional<Rect> span;
        float body_top = 0;
        h.frame([&](ui::Ui& ui) {
            const ui5::MarkerScope<bool> compact(ui5::COMPACT_PANEL, c.compact);
            // The counter is global, so a value left by an earlier test would put a line above the
            // page's first row and spoil the count.
            ROW_COUNTER = 0;
            in_column(ui, [&](ui::Ui& page) {
                two_rows(page); // the page's own rows, one line between them
                row_separator(page);
                c.container(page, [&](ui::Ui& body) {
                    // Read from inside the body, because the span is set only while the container
                    // draws its contents and is empty again by the time the frame ends.
                    span = ROW_SPAN;
                    body_top = body.cursor().y;
                    two_rows(body);
                });
            });
        });
        const std::vector<PaintCall> lines = hairlines(h);
        std::vector<PaintCall> page_lines, body_lines;
        // The body's starting height divides the lines: those above it belong to the page or to
        // the container's header, the others to the rows inside.
        for (const PaintCall& l : lines)
            (l.points[0].y < body_top ? page_lines : body_lines).push_back(l);
        // The 2 are the line between the page's own rows and the explicit separator after them.
        // The plain card gives 2 + 0, the sidebar card 2 + 1.
        EXPECT_EQ(page_lines.size(), 2 + c.header_lines) << "the page's own lines";
        // A count carried over from the page's rows would make the first row inside draw a line
        // too, giving 2 here.
        ASSERT_EQ(body_lines.size(), 1u) << "one line inside the card, after its first row";
        ASSERT_TRUE(span.has_value());
        EXPECT_FLOAT_EQ(body_lines[0].points[0].x, span->min.x);
        EXPECT_FLOAT_EQ(body_lines[0].points[1].x, span->max.x);
        EXPECT_FLOAT_EQ(span->min.x, column.min.x) << "the span is the card's outer rectangle";
        EXPECT_FLOAT_EQ(span->max.x, column.max.x);
        EXPECT_FALSE(ROW_SPAN.has_value()) << "put back after the card";
    }
}

// The two pieces of row state behave differently: the span is restored after a nested card, the
// count is not. The outer row brings the count to 1, the inner card restarts it at 0 and its two
// rows leave it at 2, which is what the outer card's last row continues from.
TEST(CardBody, ANestedCardPutsTheOuterSpanBackAndTheCountGoesOn) {
    Harness h;
    std::optional<Rect> outer, inner, after_inner;
    std::uint32_t count_after_inner = 0;
    h.frame([&](ui::Ui& ui) {
        in_column(ui, [&](ui::Ui& page) {
            card(page, [&](ui::Ui& body) {
                outer = ROW_SPAN;
                bool a = false;
                toggle_row(body, "Allow remote control", "", a);
                card(body, [&](ui::Ui& nested) {
                    inner = ROW_SPAN;
                    two_rows(nested);
                });
                after_inner = ROW_SPAN;
                count_after_inner = ROW_COUNTER;
                toggle_row(body, "Go live when it opens", "", a);
            });
        });
    });
    ASSERT_TRUE(outer && inner && after_inner);
    EXPECT_EQ(*after_inner, *outer);
    // The outer card spans 20 to 420, so a margin of 16 puts the inner one at 36 to 404.
    EXPECT_FLOAT_EQ(inner->min.x, outer->min.x + 16) << "the inner card sits in the outer one's margin";
    EXPECT_FLOAT_EQ(inner->max.x, outer->max.x - 16);
    EXPECT_EQ(count_after_inner, 2u) << "where the inner card's rows left it";
    const std::vector<PaintCall> lines = hairlines(h);
    // The line above the last row must again reach from 20 to 420. Had the inner span stayed in
    // force, it would stop at 36 and 404.
    ASSERT_EQ(lines.size(), 2u) << "inside the inner card, and above the outer card's last row";
    EXPECT_FLOAT_EQ(lines[0].points[0].x, inner->min.x);
    EXPECT_FLOAT_EQ(lines[1].points[0].x, outer->min.x);
    EXPECT_FLOAT_EQ(lines[1].points[1].x, outer->max.x);
}

// A sidebar card in the column, drawn frame after frame, with what it did.
struct Sidebar {
    // The frame body points back at this struct, and the harness keeps running it during clicks,
    // so an instance has to stay where it was made and must not be copied or moved once a frame
    // was drawn.
    Harness h;
    SidebarCard setup{.id = "halo", .title = "Pointer halo", .subtitle = "Ring, 48 px"};
    bool value = false;
    bool with_switch = false;
    float width = column.width();
    std::vector<bool> results; // per frame
    std::vector<bool> bodies;  // per frame: the body was drawn

    std::function<void(ui::Ui&)> body() {
        return [this](ui::Ui& ui) {
            ui.child_at(Rect::from_min_size(column.min, {width, column.height()}), ui::Layout::top_down(),
                        [this](ui::Ui& page) {
                            // Setup, width and switch are read afresh in each frame, so a test can
                            // change them between frames. The copy takes the pointer to `value`
                            // and leaves `setup` untouched.
                            SidebarCard s = setup;
                            s.header_switch = with_switch ? &value : nullptr;
                            bool drawn = false;
                            // Result and body flag are appended in the same frame, so equal
                            // indices in the two lists describe the same frame.
                            results.push_back(sidebar_card(page, s, [&](ui::Ui&) { drawn = true; }));
                            bodies.push_back(drawn);
                        });
        };
    }
    void frame() { h.frame(body()); }
    // Frames until the glyphs are baked.
    void settle() {
        frame();
        frame();
    }
    // The header is 60 high and takes the card's full width, whether the card is open or closed.
    Rect header() const { return Rect::from_min_size(column.min, {width, 60}); }
    const PaintCall* text(std::string_view t) const { return ui5::testing::text_call(h.paint(), t); }
};

TEST(SidebarCard, TheHeaderOpensAndClosesInTheFrameOfAClickAndBySpaceOrEnter) {
    Sidebar s;
    s.settle();
    EXPECT_FALSE(s.bodies.back()) << "closed by default";
    // The click runs its own frames, which is why `bodies` already has the new state without
    // another call to `frame`.
    s.h.click_at(s.header().center());
    EXPECT_TRUE(s.bodies.back()) << "open in the frame of the click";
    const ui::TreeNode* header = s.h.find("Pointer halo", ui::WidgetRole::Button);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->rect, s.header());
    EXPECT_EQ(header->selected, std::optional<bool>(true)) << "selected while open";
    EXPECT_TRUE(s.bodies.back()) << "and it stays open";

    // The focus arrives at the end of the frame that handles Tab, so its ring can be seen only in
    // the second one.
    s.h.tap(ui::Key::Tab);
    s.frame();
    s.frame();
    EXPECT_TRUE(ui5::testing::one_focus_ring(s.h.paint(), s.header(), 14));
    // The card is open at this point: Space has to close it and Enter to open it again, so each
    // key is seen to change the state.
    for (const auto& [key, open] : {std::pair{ui::Key::Space, false}, std::pair{ui::Key::Enter, true}}) {
        s.h.tap(key);
        s.frame();
        EXPECT_EQ(s.bodies.back(), open);
    }
    EXPECT_TRUE(std::ranges::none_of(s.results, std::identity{})) << "folding is not reported";
}

TEST(SidebarCard, TheSwitchFlipsTheValueReportsOnceAndLeavesTheCardAsItWas) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open card" : "closed card");
        Sidebar s;
        s.with_switch = true;
        s.setup.default_open = open;
        s.settle();
        // The switch has a name of its own made from the title, which keeps it apart from the
        // header button found under the plain title.
        const ui::TreeNode* sw = s.h.find("Switch Pointer halo on or off", ui::WidgetRole::CheckBox);
        ASSERT_NE(sw, nullptr);
        // The switch's slot ends 42 points in from the right.
        EXPECT_FLOAT_EQ(sw->rect.max.x, s.header().max.x - 42);
        // Drops the settling frames, so the list holds just the three frames that the click itself
        // runs; the click lands in the third.
        s.results.clear();
        s.h.click_at(sw->rect.center());
        EXPECT_TRUE(s.value);
        ASSERT_EQ(s.results.size(), 3u);
        EXPECT_EQ(s.results, (std::vector<bool>{false, false, true})) << "true in the frame of the click";
        s.frame();
        EXPECT_FALSE(s.results.back()) << "and only then";
        // The switch lies on the header, so its click must not reach the header as well and fold
        // or unfold the card.
        EXPECT_EQ(s.bodies.back(), open);
    }
}

TEST(SidebarCard, HoverFillIsHalfOfColour3WithSquareBottomCornersWhileOpen) {
    struct Case {
        const char* name;
        const theme::Theme& look;
        bool open;
        ui::Color32 fill;
        float bottom_radius;
    };
    const std::vector<Case> cases = {
        {"light, closed", theme::LIGHT, false, {118, 119, 121, 128}, 12},
        {"light, open", theme::LIGHT, true, {118, 119, 121, 128}, 0},
        {"dark, closed", theme::DARK, false, {14, 16, 21, 128}, 12},
        {"dark, open", theme::DARK, true, {14, 16, 21, 128}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sidebar s;
        const ui5::testing::InstalledLook look(s.h.ctx(), c.look);
        s.setup.default_open = c.open;
        // The pointer is placed before the first frame, so the settled frames already show the
        // header hovered.
        s.h.move_to(s.header().center());
        s.settle();
        // Ties the written-out colour to the theme. If the theme changes, this fails first and
        // explains why the search below finds nothing.
        EXPECT_EQ(ui::scaled(theme::active()[3], 0.5f), c.fill);
        const std::vector<PaintCall> fills = ui5::testing::calls_in(s.h.paint(), PaintKind::Rect, c.fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].rect, s.header());
        // The two lower corners turn square while the card is open because the body continues
        // straight below them. Closed, all four keep the radius of 12.
        EXPECT_EQ(fills[0].radius, ui::CornerRadius(12, 12, c.bottom_radius, c.bottom_radius));
        EXPECT_TRUE(fills[0].stroke.is_empty());
        s.h.move_away();
        s.frame();
        EXPECT_TRUE(ui5::testing::calls_in(s.h.paint(), PaintKind::Rect, c.fill).empty()) << "hover only";
    }
}

TEST(SidebarCard, TitleAndSubtitleStandWhereTheHeaderLeavesRoom) {
    struct Case {
        const char* name;
        bool icon;
        bool guide;
        bool with_switch;
        float title_left;     // from the header's left edge
        float subtitle_right; // from the header's right edge
    };
    // An icon moves the title by 30, from 16 to 46. On the right, the guide button takes 42 more
    // (42 to 84) and the switch another 50 (to 134). In the 400 wide column the subtitle therefore
    // ends at x 378, 336 or 286.
    const std::vector<Case> cases = {
        {"bare", false, false, false, 16, 42},
        {"icon", true, false, false, 46, 42},
        {"guide", false, true, false, 16, 84},
        {"guide and switch", true, true, true, 46, 134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sidebar s;
        if (c.icon)
            s.setup.icon = "halo";
        if (c.guide)
            s.setup.guide_anchor = "scenes";
        s.with_switch = c.with_switch;
        s.settle();
        const PaintCall* title = s.text("Pointer halo");
        const PaintCall* subtitle = s.text("Ring, 48 px");
        ASSERT_TRUE(title && subtitle);
        EXPECT_FLOAT_EQ(title->rect.min.x, s.header().min.x + c.title_left);
        EXPECT_EQ(title->font_family, "inter-semibold");
        EXPECT_FLOAT_EQ(subtitle->rect.max.x, s.header().max.x - c.subtitle_right);
        EXPECT_FLOAT_EQ(title->rect.center().y, s.header().center().y);
        EXPECT_FLOAT_EQ(subtitle->rect.center().y, s.header().center().y);
    }
}

TEST(SidebarCard, ALongSubtitleIsCutBeforeTheTitleAndLeftOutWhenNothingFits) {
    const std::string long_subtitle = "Ring of 48 points, yellow, shown while the button is held, fading out";
    struct Case {
        const char* name;
        float width;
        bool shown;
    };
    // At 300 the subtitle has to end at 320 - 42 = 278, which leaves space after the title. At 130
    // that limit falls to 108 while the title starts at 36, too little for any of it.
    const std::vector<Case> cases = {{"a narrow card", 300, true}, {"a card with no room", 130, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sidebar s;
        s.width = c.width;
        s.setup.subtitle = long_subtitle;
        s.settle();
        const PaintCall* title = s.text("Pointer halo");
        ASSERT_NE(title, nullptr);
        // The call is found by the full text even though it is painted shortened, so the checks
        // below look at its rectangle.
        const PaintCall* subtitle = s.text(long_subtitle);
        ASSERT_EQ(subtitle != nullptr, c.shown);
        if (subtitle == nullptr)
            continue;
        // The title is never shortened in favour of the subtitle, which has to start at least 8
        // after it.
        EXPECT_GE(subtitle->rect.min.x, title->rect.max.x + 8);
        EXPECT_FLOAT_EQ(subtitle->rect.max.x, s.header().max.x - 42);
        EXPECT_LE(subtitle->rect.height(), 13.5f) << "one row";
    }
}

TEST(SidebarCard, OneIdInTwoWindowsKeepsTwoStates) {
    Harness h;
    const char* titles[2] = {"Pointer halo", "Border"};
    bool drawn[2] = {false, false};
    h.frame([&](ui::Ui& ui) {
        for (int i = 0; i < 2; ++i) {
            ui::AreaSetup setup;
            setup.id = ui::Id::root(i == 0 ? "first-window" : "second-window");
            // The windows start at x 20 and 380. With the contents limited to 300 they do not
            // overlap, so a click aimed at one cannot hit the other.
            setup.place = ui::AreaPlace::fixed({20.0f + 360.0f * static_cast<float>(i), 20});
            ui::area(ui.ctx(), setup, [&](ui::Ui& inside) {
                ui::FrameStyle narrow;
                narrow.max_content_width = 300;
                inside.frame(narrow, [&](ui::Ui& room) {
                    // Cleared in every frame before the card runs, so the flag tells whether the
                    // body was drawn in the last frame and not at some time before.
                    drawn[i] = false;
                    // The id is the same in both windows on purpose; only the titles differ, so
                    // the lookups can tell the headers apart.
                    sidebar_card(room, SidebarCard{.id = "halo", .title = titles[i]},
                                 [&](ui::Ui&) { drawn[i] = true; });
                });
            });
        }
    });
    h.frame();
    const ui::TreeNode* first = h.find("Pointer halo", ui::WidgetRole::Button);
    ASSERT_NE(first, nullptr);
    h.click_at(first->rect.center());
    EXPECT_TRUE(drawn[0]);
    EXPECT_FALSE(drawn[1]) << "the other window's card of the same id stays closed";
    const ui::TreeNode* second = h.find("Border", ui::WidgetRole::Button);
    ASSERT_NE(second, nullptr);
    h.click_at(second->rect.center());
    EXPECT_TRUE(drawn[0] && drawn[1]);
    // Looked up again instead of reusing `first`, since the frames run in between have rebuilt the
    // tree it pointed into.
    h.click_at(h.find("Pointer halo", ui::WidgetRole::Button)->rect.center());
    EXPECT_FALSE(drawn[0]);
    EXPECT_TRUE(drawn[1]);
}

} // namespace cards_tests
} // namespace zevo::ui2_widgets
