// Layout arithmetic, scopes, frames, grids, scroll areas, ids, memory and
// animations, through headless frames.
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// The order is kept, so a test can compare a whole run of x positions in one assertion.
std::vector<float> lefts(const std::vector<Response>& responses) {
    std::vector<float> xs;
    for (const Response& r : responses)
        xs.push_back(r.rect.min.x);
    return xs;
}

// The row fills from x = 400 leftwards: the first item starts at 400 - 40 = 360, and each later
// one 48 further left, its own 40 plus the default spacing of 8.
TEST(Layouts, RightToLeftEndsAtTheRoomsRightEdge) {
    Harness h({800, 600});
    std::vector<Response> items;
    h.frame([&](Ui& ui) {
        // The list outlives the frame body, so it is emptied first and holds one pass of the body
        // however often that body runs.
        items.clear();
        ui.child_at(Rect{{0, 0}, {400, 100}}, Layout::right_to_left(), [&](Ui& row) {
            for (int i = 0; i < 3; ++i)
                items.push_back(row.allocate_exact({40, 40}, Sense::hover()));
        });
    });
    EXPECT_EQ(lefts(items), (std::vector<float>{360, 312, 264}));
}

// The room is 200 by 200 and the items 50 by 40. Along the main direction the second item is one
// size plus 8 of spacing further on, so 100 + 50 + 8 = 158 across and 100 + 40 + 8 = 148 down. On
// the cross axis Center leaves (200 - 40) / 2 = 80 above a row's item and Max puts it at 300 - 40
// = 260.
TEST(Layouts, EachDirectionAndCrossAlignment) {
    Harness h;
    struct Case {
        Layout layout;
        Vec2 first, second; // the two items' corners
    };
    // The room starts away from the origin, so a layout that forgot to add the room's corner would
    // show up as an offset of 100.
    const Rect room{{100, 100}, {300, 300}};
    // Bottom-up counts from the lower edge: the first item starts at 300 - 40 = 260 and the second
    // at 260 - 8 - 40 = 212, both centred at 100 + (200 - 50) / 2 = 175.
    const Case cases[] = {
        {Layout::left_to_right(), {100, 100}, {158, 100}},
        {Layout::left_to_right(Align::Center), {100, 180}, {158, 180}},
        {Layout::left_to_right(Align::Max), {100, 260}, {158, 260}},
        {Layout::top_down(), {100, 100}, {100, 148}},
        {Layout::top_down(Align::Max), {250, 100}, {250, 148}},
        {Layout::bottom_up(Align::Center), {175, 260}, {175, 212}},
    };
    for (const Case& c : cases) {
        Response a, b;
        h.frame([&](Ui& ui) {
            ui.child_at(room, c.layout, [&](Ui& child) {
                a = child.allocate_exact({50, 40}, Sense::hover());
                b = child.allocate_exact({50, 40}, Sense::hover());
            });
        });
        EXPECT_EQ(a.rect.min, c.first) << static_cast<int>(c.layout.main_dir);
        EXPECT_EQ(b.rect.min, c.second) << static_cast<int>(c.layout.main_dir);
    }
}

// The heights differ on purpose: the second row must start below the tallest item of the first
// row, not below the last one placed there.
TEST(Layouts, WrappedRowsStartOverOnTheLeft) {
    Harness h;
    std::vector<Response> items;
    Rect extent;
    h.frame([&](Ui& ui) {
        items.clear();
        ui.child_at(Rect{{0, 0}, {200, 400}}, Layout::left_to_right().with_main_wrap(true), [&](Ui& row) {
            for (float height : {30.0f, 50.0f, 30.0f, 20.0f})
                items.push_back(row.allocate_exact({60, height}, Sense::hover()));
            // The extent is read inside the body, after the last allocation, because it grows with
            // the items placed so far.
            extent = row.min_rect();
        });
    });
    // Three of 60 with 8 between fit in 200 (196); the fourth wraps below the
    // tallest of the first row.
    EXPECT_EQ(lefts(items), (std::vector<float>{0, 68, 136, 0}));
    // The first row's tallest item is 50 high, and 8 of spacing follows it.
    EXPECT_EQ(items[3].rect.min.y, 58.0f);
    // The width comes from the first row, 3 * 60 + 2 * 8 = 196, and the height from the second, 58
    // + 20 = 78.
    EXPECT_EQ(extent, (Rect{{0, 0}, {196, 78}})) << "allocations grow the content extent";
}

// Cross justification stretches what allocate hands out to the column's width of 200, while
// allocate_exact keeps the 50 it was asked for. The test places one of each in the same column to
// show the difference.
TEST(Layouts, JustifiedAndExactAllocations) {
    Harness h;
    Response wide, exact;
    Vec2 left_after;
    h.frame([&](Ui& ui) {
        ui.child_at(Rect{{10, 10}, {210, 400}}, Layout::top_down().with_cross_justify(true), [&](Ui& col) {
            wide = col.allocate({50, 20}, Sense::hover());
            exact = col.allocate_exact({50, 20}, Sense::hover());
            // This is the room left after both items and their spacing: the next item would start
            // at 58 + 8 = 66, which leaves 400 - 66 = 334 of height.
            left_after = col.available_size();
        });
    });
    EXPECT_EQ(wide.rect, (Rect{{10, 10}, {210, 30}}));
    EXPECT_EQ(exact.rect, (Rect{{10, 38}, {60, 58}}));
    EXPECT_EQ(left_after, (Vec2{200, 334}));
}

// A cell in the first row is placed before the wider cell below it has been seen, so its column
// can take the right width only from an earlier frame.
TEST(Layouts, GridColumnsKeepTheirWidthsFromTheLastFrame) {
    Harness h;
    std::vector<Rect> cells;
    const auto draw = [&](Ui& ui) {
        cells.clear();
        // The options give two columns, with 10 between columns and 4 between rows.
        ui.grid(Id::root("grid"), GridOptions{2, Vec2{10, 4}}, [&](Ui& g) {
            for (auto [w0, w1] : {std::pair{30.0f, 20.0f}, std::pair{80.0f, 40.0f}}) {
                cells.push_back(g.allocate_exact({w0, 10}, Sense::hover()).rect);
                cells.push_back(g.allocate_exact({w1, 16}, Sense::hover()).rect);
                // Ending the row moves on to the next one, so the cells are recorded as 0 and 1
                // for the first row and 2 and 3 for the second.
                g.end_row();
            }
        });
    };
    // The first frame measures the columns and the second places the cells with those widths. With
    // one frame alone the first row could not yet know about the cell that is 80 wide.
    h.frame(draw);
    h.frame(draw);
    ASSERT_EQ(cells.size(), 4u);
    // The first column holds cells of 30 and 80, so the second starts at 80 + 10 = 90. The rows
    // follow the same rule with 16 + 4 = 20.
    EXPECT_EQ(cells[1].min, (Vec2{90, 0})) << "the first column is as wide as its widest cell";
    EXPECT_EQ(cells[2].min, (Vec2{0, 20})) << "rows are as tall as their tallest cell";
    EXPECT_EQ(cells[3].min, (Vec2{90, 20}));
}

// Style flows down into nested scopes but not sideways or back up: the change made in the first
// scope reaches its child, and the sibling and the parent still read the default of 8.
TEST(Layouts, ScopesInheritAndStyleStaysInItsScope) {
    Harness h;
    float inner = 0, sibling = 0, after = 0, faded = 0;
    h.frame([&](Ui& ui) {
        ui.scope([&](Ui& a) {
            a.style_mut().item_spacing_y = 20;
            a.scope([&](Ui& child) { inner = child.style().item_spacing_y; });
        });
        ui.scope([&](Ui& b) { sibling = b.style().item_spacing_y; });
        after = ui.style().item_spacing_y;
        // Nested opacities multiply, so the inner scope reads 0.5 * 0.9 = 0.45 and not its own
        // 0.9.
        ui.with_opacity(0.5f, [&](Ui& o) { o.with_opacity(0.9f, [&](Ui& oo) { faded = oo.opacity(); }); });
    });
    EXPECT_EQ(inner, 20);
    EXPECT_EQ(sibling, 8) << "a scope's style leaves its sibling alone";
    EXPECT_EQ(after, 8);
    EXPECT_FLOAT_EQ(faded, 0.45f);
}

// A frame's size is known after its contents are laid out, yet its box has to come before them in
// paint order. The test checks that order twice, in the paint log and in the draw data.
TEST(Frames, TheBoxIsPaintedBeneathItsContents) {
    Harness h;
    Response outer;
    h.frame([&](Ui& ui) {
        FrameStyle box;
        box.fill = theme::DARK.surface;
        box.radius = CornerRadius(10);
        box.margins(12, 6);
        // The shadow belongs to the outer box alone, which makes four calls in all: one shadow,
        // two boxes and the content.
        box.shadow = Shadow{{0, 20}, 48, 0, theme::DARK.shade};
        outer = ui.frame(box, [&](Ui& in) {
            FrameStyle nested;
            nested.fill = theme::DARK.surface_alt;
            nested.margins(4);
            in.frame(nested, [&](Ui& deep) {
                deep.painter().rect_filled(deep.allocate_exact({50, 20}, Sense::hover()).rect, 0,
                                           theme::DARK.accent);
            });
        });
    });
    const auto& calls = h.paint().calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, PaintKind::Shadow);
    EXPECT_EQ(calls[1].fill, theme::DARK.surface);
    EXPECT_EQ(calls[2].fill, theme::DARK.surface_alt);
    EXPECT_EQ(calls[3].fill, theme::DARK.accent);
    // The rectangles are checked from the inside out. The content sits at the sum of the margins,
    // (12 + 4, 6 + 4); the nested box adds 4 on each side, and the outer one a further 12 across
    // and 6 down, which gives 82 by 40.
    EXPECT_EQ(calls[3].rect, (Rect{{16, 10}, {66, 30}}));
    EXPECT_EQ(calls[2].rect, (Rect{{12, 6}, {70, 34}}));
    EXPECT_EQ(calls[1].rect, (Rect{{0, 0}, {82, 40}}));
    EXPECT_EQ(outer.rect, calls[1].rect);
    // The renderer agrees: the boxes are drawn before the content.
    const auto& d = h.draw_data();
    // The draw data holds colours in straight form, so the premultiplied theme colours are
    // converted before they are looked up.
    const auto box = d.first_drawn(theme::to_straight(theme::DARK.surface));
    const auto nested_box = d.first_drawn(theme::to_straight(theme::DARK.surface_alt));
    const auto content = d.first_drawn(theme::to_straight(theme::DARK.accent));
    ASSERT_TRUE(box && nested_box && content);
    EXPECT_LT(*box, *nested_box);
    EXPECT_LT(*nested_box, *content);
}

// The default window is 800 by 600. Margins of 10 alone would leave a room 780 wide, so a width of
// 100 shows that the limit took effect.
TEST(Frames, MaxContentWidthAndClipWidening) {
    Harness h;
    Rect room, clip;
    h.frame([&](Ui& ui) {
        FrameStyle f;
        f.margins(10);
        f.max_content_width = 100;
        f.clip_widening = 3;
        ui.frame(f, [&](Ui& in) {
            room = in.max_rect();
            clip = in.clip_rect();
        });
    });
    EXPECT_EQ(room.width(), 100);
    // The clip is the window's rectangle widened by 3 on each side. The margins do not shrink it.
    EXPECT_EQ(clip, (Rect{{-3, -3}, {803, 603}}));
}

// The content is 392 high in a viewport of 100, so the offset can run from 0 to 292.
TEST(ScrollAreas, TheWheelMovesTheContentsWithinTheirLength) {
    Harness h({400, 300});
    ScrollOutput out;
    Response first;
    const auto draw = [&](Ui& ui) {
        ScrollOptions options;
        options.max_height = 100;
        out = ui.scroll_area(Id::root("list"), options, [&](Ui& list) {
            for (int i = 0; i < 10; ++i) {
                const Response r = list.allocate_exact({100, 32}, Sense::hover());
                if (i == 0)
                    first = r;
            }
        });
    };
    h.frame(draw);
    h.frame(draw);
    EXPECT_EQ(out.viewport.height(), 100);
    EXPECT_EQ(out.content_size.y, 10 * 32 + 9 * 8);
    // A frame with the pointer already over the area comes before the wheel turns, so that the
    // area is hovered when the scroll arrives.
    h.move_to({50, 50});
    h.frame();
    h.scroll({0, -1});
    h.frame();
    EXPECT_EQ(out.offset.y, 50) << "a wheel line is 50 points";
    // The offset is read right after the wheel's frame, but the row's position one frame later,
    // when the rows have been laid out with the new offset.
    h.frame();
    EXPECT_EQ(first.rect.min.y, -50);
    // Twenty lines ask for 1000 points more, and the offset stops at the end of the content
    // instead.
    h.scroll({0, -20});
    h.frame();
    EXPECT_EQ(out.offset.y, 392 - 100) << "no further than the contents reach";
    // The viewport is 100 high, so y = 250 lies below it. Three lines upwards would otherwise take
    // 150 off the offset.
    h.move_to({300, 250});
    h.scroll({0, 3});
    h.frame();
    EXPECT_EQ(out.offset.y, 292) << "the wheel away from the area moves nothing";
}

// With the pointer away, an area's bar is hidden unless it is asked to be
// solid: then it shows, that wide, whenever the content runs past, and not
// where everything fits. The paint log names the viewport and its ways.
TEST(ScrollAreas, ASolidBarShowsWithThePointerAwayWhenTheContentRunsPast) {
    // Two rows need 2 * 32 + 8 = 72 of the 100 points and fit, while ten need 392 and run past.
    // Each count is tried with and without the solid bar.
    for (const bool solid : {false, true})
        for (const int rows : {2, 10}) {
            Harness h({400, 300});
            const auto draw = [&](Ui& ui) {
                ScrollOptions options;
                options.max_height = 100;
                if (solid)
                    options.solid_bar = 6;
                ui.scroll_area(Id::root("list"), options, [&](Ui& list) {
                    for (int i = 0; i < rows; ++i)
                        list.allocate_exact({100, 32}, Sense::hover());
                });
            };
            h.move_away();
            h.frame(draw);
            h.frame(draw);
            std::vector<Rect> bars;
            // The rows are 100 wide and paint nothing, so a visible fill that starts within the
            // last 20 points of the 400 wide window is taken to be the bar.
            for (const PaintCall& c : h.paint().of_kind(PaintKind::Rect))
                if (c.rect.min.x >= 380 && c.fill.a > 0)
                    bars.push_back(c.rect);
            const bool runs_past = rows == 10;
            EXPECT_EQ(!bars.empty(), solid && runs_past) << solid << " " << rows;
            for (const Rect& bar : bars)
                EXPECT_FLOAT_EQ(bar.width(), 6);
            // One area gives one logged view. It reports a way down while content lies below the
            // viewport, and no way across because the rows fit the width.
            ASSERT_EQ(h.paint().scroll_views().size(), 1u);
            EXPECT_EQ(h.paint().scroll_views().front().down, runs_past);
            EXPECT_FALSE(h.paint().scroll_views().front().across);
        }
}

TEST(IdsAndMemory, GoldenIdsStayTheSame) {
    // Each part continues a CRC-32 over its bytes (integers as 8 bytes, little
    // end first; booleans as one byte): the values zlib.crc32 gives when fed
    // the parts one after another. Outside checks match ids by these paths.
    EXPECT_EQ(Id::root("guide").value(), 3399403317u);
    EXPECT_EQ(Id::root("guide").with("border", std::pair{12, 40}).value(), 2950905611u);
    EXPECT_EQ(Id::root("settings").with("settings-close").value(), 1189985502u);
    EXPECT_EQ(Id::root("card").with(true).value(), 3133753581u);

    const Id guide = Id::root("guide");
    // A pair or a tuple adds its parts one after another, so it gives the same id as the chained
    // calls.
    EXPECT_EQ(guide.with("border", std::pair{12, 40}), guide.with("border").with(12).with(40));
    EXPECT_EQ(guide.with(std::tuple{std::string("a"), true, 7L}), guide.with("a", true, 7));
    EXPECT_NE(guide.with(true), guide.with(false));
    // The integer 1 is hashed as eight bytes and the string as its one character, so the two do
    // not collide.
    EXPECT_NE(guide.with(1), guide.with("1"));
    // An enumerator is hashed as its integer value, which for Right is 1. Reordering such an enum
    // would therefore change the ids made from it.
    enum class Side { Left, Right };
    EXPECT_EQ(guide.with(Side::Right), guide.with(1));
}

// Values are stored per context under the same id, and reading one needs the exact type it was
// stored with.
TEST(IdsAndMemory, OneIdInTwoContextsKeepsTwoMemories) {
    Harness first, second;
    const Id id = Id::root("card").with("open");
    first.ctx().memory().insert(id, true);
    second.ctx().memory().insert(id, std::string("other"));
    EXPECT_EQ(first.ctx().memory().get<bool>(id), true);
    EXPECT_EQ(second.ctx().memory().get<bool>(id), std::nullopt) << "a wrong type reads absent";
    EXPECT_EQ(second.ctx().memory().get<std::string>(id), "other");
    // Process memory is apart from both contexts. The double is not converted when it is asked for
    // as a float; the read comes back empty.
    process_memory().insert(id, 2.5);
    EXPECT_EQ(process_memory().get<double>(id), 2.5);
    EXPECT_EQ(process_memory().get<float>(id), std::nullopt);
    // This store outlives the test, so the entry is removed to keep it from later tests in the
    // same process.
    process_memory().remove(id);
}

// Time moves when the test advances it. Half way after 0.08 s and done after 0.16 s shows a linear
// run measured from the frame that saw the change.
TEST(Animations, LinearFromTheLastChange) {
    Harness h;
    const Id id = Id::root("knob");
    bool on = false;
    float value = -1;
    // The body captures the flag and the value by reference, so each later frame without an
    // argument runs it again with the flag as it then stands.
    h.frame([&](Ui& ui) { value = ui.ctx().animate_bool(id, on); });
    EXPECT_EQ(value, 0.0f) << "the first call jumps";
    on = true;
    h.frame();
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(h.ctx().repaint_after(), 0.0) << "an animation asks for the next frame";
    h.advance(0.08);
    h.frame();
    EXPECT_NEAR(value, 0.5f, 1e-4);
    h.advance(0.08);
    h.frame();
    EXPECT_NEAR(value, 1.0f, 1e-4);
    // One more frame shows the settled state: the value is exactly 1 and no further repaint is
    // asked for.
    h.frame();
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(h.ctx().repaint_after(), std::nullopt);

    // The style is copied, changed and set again. With a time of zero the next frame reaches the
    // target without the clock moving.
    Style still = h.ctx().style();
    still.animation_time = 0;
    h.ctx().set_style(still);
    on = false;
    h.frame();
    EXPECT_EQ(value, 0.0f) << "without motion the value jumps";
}

// The smallest delay is asked for second, so neither keeping the first request nor keeping the
// last one would pass.
TEST(Repaint, TheEarliestRequestWins) {
    Harness h;
    h.frame([](Ui& ui) {
        ui.ctx().request_repaint_after(2.0);
        ui.ctx().request_repaint_after(0.5);
        ui.ctx().request_repaint_after(1.0);
    });
    EXPECT_EQ(h.ctx().repaint_after(), 0.5);
    h.ctx().set_zoom_factor(1.5f);
    // The scale in force is the product of both factors: 1.5 * 2 = 3.
    h.ctx().set_native_pixels_per_point(2.0f);
    EXPECT_EQ(h.ctx().pixels_per_point(), 3.0f);
}

} // namespace
} // namespace zevo::ui
