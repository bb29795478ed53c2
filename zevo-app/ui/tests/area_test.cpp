// Floating areas and panels through headless frames: stacking, what takes
// the pointer, where they are placed on their first frame and after, fading
// in, and the room panels leave.
#include "zevo-app/ui/area.hpp"
#include "zevo-app/ui/panel.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-app/ui/widgets.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zevo::ui {
namespace {

using testing::Harness;

// Lays out areas and panels in headless frames and compares where they landed in several records:
// the area list, the paint log, the draw data and the accessibility tree. Each fill is a colour of
// its own, so a test can find a shape in the log by colour alone. Pointer tests draw a frame
// first, because hit testing works with the areas known from an earlier frame. Bodies are run
// again with captured locals, which is how a test hides an area or changes its size between
// frames.
constexpr Color32 scrim{10, 10, 10, 128};
constexpr Color32 window_fill{40, 60, 80, 255};
constexpr Color32 block_fill{200, 100, 50, 255};

// A clickable block of `size` painted in `fill`, labelled for the tree.
Response block(Ui& ui, std::string_view label, Vec2 size, Color32 fill) {
    // One block can be found in two ways: by `fill` in the paint log and by `label` in the tree,
    // which is also how `Harness::click` aims at it.
    const Response r = ui.allocate_exact(size, Sense::click_only());
    ui.painter().rect_filled(r.rect, 0.0f, fill);
    r.widget_info([&] { return WidgetInfo::labeled(WidgetRole::Button, true, std::string(label)); });
    return r;
}

// Where the paint log has a filled rectangle of that colour (the first one).
std::optional<std::size_t> painted_at(const PaintLog& log, Color32 fill) {
    // The result is a place in painting order, so comparing two of them tells which shape lies on
    // top: the larger index was painted later.
    for (std::size_t i = 0; i < log.calls().size(); ++i)
        if (log.calls()[i].kind == PaintKind::Rect && log.calls()[i].fill == fill)
            return i;
    return std::nullopt;
}

std::optional<Rect> painted_rect(const PaintLog& log, Color32 fill) {
    // The colour must match in full, alpha included, so a block that is still fading in counts as
    // not painted.
    const auto at = painted_at(log, fill);
    if (!at)
        return std::nullopt;
    return log.calls()[*at].rect;
}

// Null when the context's list has no area with this id, as after a frame that left it out. The
// pointer leads into that list, so use it before running another frame.
const AreaInfo* find_area(const Ctx& ctx, Id id) {
    for (const AreaInfo& a : areas(ctx))
        if (a.id == id)
            return &a;
    return nullptr;
}

// The list runs from the bottom of the stack to the top, so a smaller index lies further down. An
// absent id gives -1.
int index_of(const Ctx& ctx, Id id) {
    const std::vector<AreaInfo>& all = areas(ctx);
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Both areas share one order, so only the drawing order keeps the window above its backdrop. A
// press that raised the pressed area would put the backdrop over the window and cut it off from
// the pointer.
TEST(Areas, ABackdropSwallowsPressesAndItsWindowStaysAboveWhenEitherIsPressed) {
    Harness h;
    const Id backdrop = Id::root("backdrop");
    const Id window = Id::root("window");
    int below = 0;
    int inside = 0;
    h.frame([&](Ui& ui) {
        if (block(ui, "Below", {100, 40}, block_fill).clicked)
            ++below;
        area(ui.ctx(), {backdrop, Order::Foreground, AreaPlace::fixed({0, 0})},
             [&](Ui& a) { block(a, "Backdrop", h.size(), scrim); });
        area(ui.ctx(), {window, Order::Foreground, AreaPlace::centred()}, [&](Ui& a) {
            inside += block(a, "Inside", {200, 100}, window_fill).clicked ? 1 : 0;
        });
    });
    // Gives the pointer a settled set of areas to hit before the first click.
    h.frame();

    // True means that one widget has the label and its centre was clicked, not that the widget got
    // the click. Here the backdrop covers that point and the counter must stay at 0.
    ASSERT_TRUE(h.click("Below"));
    EXPECT_EQ(below, 0) << "the backdrop took the press";
    EXPECT_EQ(layer_at(h.ctx(), {20, 20}), backdrop);

    // A press on the backdrop, held, then one on the window: neither
    // changes the stacking.
    for (const Vec2 at : {Vec2{20, 20}, Vec2{400, 300}}) {
        // (20, 20) lies on the backdrop only. (400, 300) is the middle of the window, which at 200
        // by 100 covers (300, 250) to (500, 350), so the second round also adds the first "Inside"
        // click.
        h.move_to(at);
        h.frame();
        h.press();
        h.frame();
        EXPECT_LT(index_of(h.ctx(), backdrop), index_of(h.ctx(), window));
        EXPECT_LT(*painted_at(h.paint(), scrim), *painted_at(h.paint(), window_fill))
            << "the window is drawn over its backdrop";
        // Checks the renderer's order as well as the log's, since the two are recorded separately.
        // Draw data holds straight-alpha colours, so the fills are converted before the search.
        EXPECT_LT(h.draw_data().first_drawn(theme::to_straight(scrim)),
                  h.draw_data().first_drawn(theme::to_straight(window_fill)));
        h.release();
        h.frame();
        EXPECT_EQ(layer_at(h.ctx(), {400, 300}), window);
    }
    EXPECT_EQ(inside, 1);
    ASSERT_TRUE(h.click("Inside"));
    EXPECT_EQ(inside, 2);
    EXPECT_EQ(below, 0);
}

// The areas are drawn almost in reverse of the expected stack, so sorting by order has to do the
// work. The two Middle ones tie and keep their drawing order, and the harness's own panel comes
// out at the bottom.
TEST(Areas, StackByOrderThenByDrawingOrder) {
    Harness h;
    const Id ids[] = {Id::root("tip"), Id::root("front"), Id::root("middle"), Id::root("later middle")};
    const Order orders[] = {Order::Tooltip, Order::Foreground, Order::Middle, Order::Middle};
    h.frame([&](Ui& ui) {
        for (int i = 0; i < 4; ++i)
            area(ui.ctx(), {ids[i], orders[i], AreaPlace::fixed({10.0f * i, 10})}, [](Ui& a) {
                a.allocate_exact({20, 20}, Sense::hover());
            });
    });
    std::vector<Id> stacked;
    for (const AreaInfo& a : areas(h.ctx()))
        stacked.push_back(a.id);
    EXPECT_EQ(stacked, (std::vector<Id>{Id::root("harness"), ids[2], ids[3], ids[1], ids[0]}));
}

// The cover lies over the whole block in both cases and is listed with its full rectangle either
// way. Only `interactive` decides whether the pointer meets the cover or passes through to the
// block.
TEST(Areas, OnlyInteractiveAreasTakeThePointer) {
    struct Case {
        bool interactive;
        int clicks; // of the block beneath
    };
    for (const Case c : {Case{false, 1}, Case{true, 0}}) {
        Harness h;
        const Id cover = Id::root("cover");
        int clicks = 0;
        h.frame([&](Ui& ui) {
            clicks += block(ui, "Beneath", {200, 100}, block_fill).clicked ? 1 : 0;
            area(ui.ctx(), {cover, Order::Foreground, AreaPlace::fixed({0, 0}), c.interactive}, [&](Ui& a) {
                a.painter().rect_filled(a.allocate_space({300, 200}), 0.0f, scrim);
            });
        });
        h.frame();
        ASSERT_TRUE(h.click("Beneath"));
        EXPECT_EQ(clicks, c.clicks) << c.interactive;
        EXPECT_EQ(find_area(h.ctx(), cover)->rect, (Rect{{0, 0}, {300, 200}}));
        EXPECT_EQ(layer_at(h.ctx(), {50, 50}), c.interactive ? cover : Id::root("harness"));
    }
}

// An area's size is known only once its contents are laid out, yet even the first frame must show
// it in its final place. Centred, 120 by 40 starts at (800 - 120) / 2 = 340 and (600 - 40) / 2 =
// 280. Fixed at (750, 580) it would end at (870, 620), so it moves back to (680, 560).
TEST(Areas, ArePlacedAndPaintedOnTheirFirstFrame) {
    struct Case {
        const char* name;
        AreaPlace place;
        Rect expected;
    };
    const Vec2 size{120, 40};
    const Case cases[] = {
        {"fixed", AreaPlace::fixed({100, 50}), Rect{{100, 50}, {220, 90}}},
        {"centred", AreaPlace::centred(), Rect{{340, 280}, {460, 320}}},
        {"kept on screen", AreaPlace::fixed({750, 580}), Rect{{680, 560}, {800, 600}}},
        {"kept on screen, top left", AreaPlace::fixed({-30, -10}), Rect{{0, 0}, {120, 40}}},
    };
    for (const Case& c : cases) {
        Harness h;
        int clicks = 0;
        // Written again on every frame, so it is compared before the click below runs more of
        // them.
        Rect returned;
        h.frame([&](Ui& ui) {
            returned = area(ui.ctx(), {Id::root("box"), Order::Middle, c.place},
                            [&](Ui& a) { clicks += block(a, "Box", size, block_fill).clicked ? 1 : 0; });
        });
        EXPECT_EQ(returned, c.expected) << c.name;
        EXPECT_EQ(painted_rect(h.paint(), block_fill), c.expected) << c.name;
        // Looks at the vertices too, in case the log is right but the shape was sent elsewhere.
        // They may lie up to one point outside the rectangle, which leaves room for a soft edge.
        const std::vector<Vec2> drawn = h.draw_data().positions_of(theme::to_straight(block_fill));
        ASSERT_FALSE(drawn.empty()) << c.name;
        for (const Vec2 p : drawn)
            EXPECT_TRUE(c.expected.expand(1).contains(p)) << c.name << " " << p.x << "," << p.y;
        EXPECT_EQ(h.find("Box")->rect, c.expected) << c.name;
        EXPECT_EQ(find_area(h.ctx(), Id::root("box"))->rect, c.expected) << c.name;
        // The pointer finds it there from the next frame on.
        ASSERT_TRUE(h.click("Box")) << c.name;
        EXPECT_EQ(clicks, 1) << c.name;
    }
}

// Nothing of the area may linger in the frame without it, neither a list entry nor paint. On its
// return it must be centred at once, as on a first frame.
TEST(Areas, AnAreaMissingFromAFrameIsForgottenAndComesBackInPlace) {
    Harness h;
    bool shown = true;
    const Id id = Id::root("box");
    h.frame([&](Ui& ui) {
        if (shown)
            area(ui.ctx(), {id, Order::Middle, AreaPlace::centred()}, [&](Ui& a) {
                block(a, "Box", {120, 40}, block_fill);
            });
    });
    shown = false;
    h.frame();
    EXPECT_EQ(find_area(h.ctx(), id), nullptr);
    EXPECT_FALSE(painted_rect(h.paint(), block_fill));
    shown = true;
    h.frame();
    EXPECT_EQ(painted_rect(h.paint(), block_fill), (Rect{{340, 280}, {460, 320}}));
}

// The new place is expected in the very frame the size changes, without one frame at the old
// offset. The sizes grow in width, then in height, then shrink: 300 by 40 gives (250, 280) to
// (550, 320).
TEST(Areas, CentredAreasReCentreWhenTheirSizeChanges) {
    Harness h;
    Vec2 size{100, 40};
    const Id id = Id::root("message");
    h.frame([&](Ui& ui) {
        area(ui.ctx(), {id, Order::Foreground, AreaPlace::centred(), false},
             [&](Ui& a) { block(a, "Message", size, block_fill); });
    });
    for (const Vec2 next : {Vec2{300, 40}, Vec2{300, 200}, Vec2{60, 20}}) {
        size = next;
        h.frame();
        const Rect expected = Rect::from_center_size({400, 300}, next);
        EXPECT_EQ(find_area(h.ctx(), id)->rect, expected) << next.x << "x" << next.y;
        EXPECT_EQ(painted_rect(h.paint(), block_fill), expected);
    }
}

// The last two flags of the area make it interactive and let it fade in.
TEST(Areas, FadeInFromNothingOverTheAnimationTime) {
    Harness h;
    bool shown = true;
    h.frame([&](Ui& ui) {
        if (shown)
            area(ui.ctx(), {Id::root("fading"), Order::Foreground, AreaPlace::fixed({10, 10}), true, true},
                 [&](Ui& a) {
                     block(a, "Fading", {50, 50}, block_fill);
                 });
    });
    // Steps are fractions of the style's own time, so the test holds for any positive setting.
    const float time = h.ctx().style().animation_time;
    ASSERT_GT(time, 0.0f);
    EXPECT_FALSE(painted_rect(h.paint(), block_fill)) << "nothing at first";
    // Searches by rectangle, since the fill changes while the area fades: 50 by 50 placed at (10,
    // 10) ends at (60, 60). Gives 0 both for a fully transparent block and for one not painted at
    // all.
    const auto alpha = [&] {
        for (const PaintCall& call : h.paint().calls())
            if (call.kind == PaintKind::Rect && call.rect == Rect{{10, 10}, {60, 60}})
                return static_cast<int>(call.fill.a);
        return 0;
    };
    h.advance(time / 2);
    h.frame();
    EXPECT_NEAR(alpha(), 128, 2) << "half-way";
    EXPECT_EQ(h.ctx().repaint_after(), 0.0) << "frames follow while it fades";
    h.advance(time / 2);
    h.frame();
    EXPECT_EQ(alpha(), 255);
    // One frame past the end, the fade must stay at full strength and not start over.
    h.frame();
    EXPECT_EQ(alpha(), 255);

    // Gone for a frame, it fades in again.
    shown = false;
    h.frame();
    shown = true;
    h.frame();
    EXPECT_EQ(alpha(), 0);
    // A quarter of the way is 255 / 4, about 64. A fade that carried on from the earlier showing
    // would be opaque here.
    h.advance(time / 4);
    h.frame();
    EXPECT_NEAR(alpha(), 64, 2);
}

// Each panel cuts its strip off the room the earlier ones left, so the order of the calls sets the
// layout: the rail starts below the title and ends above the status bar because both came first.
TEST(Panels, TakeExactlyTheirSizeOfTheRoomLeftAndCentredAreasCentreOnTheRest) {
    Harness h;
    std::vector<Rect> rooms;
    std::vector<Rect> panels;
    Rect label_rect;
    Rect centred;
    const PanelStyle edge{12, Color32{15, 17, 22, 255}, Stroke{1, Color32{60, 60, 60, 255}}};
    h.frame([&](Ui& ui) {
        Ctx& ctx = ui.ctx();
        // Assigned, not appended, so every run of the body starts both lists anew.
        rooms = {available_rect(ctx)};
        panels = {top_panel(ctx, "title", 48, edge, [&](Ui& p) { label_rect = label(p, "Title").rect; })};
        rooms.push_back(available_rect(ctx));
        panels.push_back(bottom_panel(ctx, "status", 30, edge, [](Ui&) {}));
        rooms.push_back(available_rect(ctx));
        panels.push_back(left_panel(ctx, "rail", 92, edge, [](Ui&) {}));
        rooms.push_back(available_rect(ctx));
        // Drawn after the edge panels, so it centres on what they left, (92, 48) to (800, 570),
        // whose middle is (446, 309), and not on the middle of the window at (400, 300).
        centred = area(ctx, {Id::root("dialog"), Order::Foreground, AreaPlace::centred()}, [](Ui& a) {
            a.allocate_exact({100, 50}, Sense::hover());
        });
        // Fills the remaining room without reducing it, which is why the last two rooms are
        // expected to be equal. Its style has no stroke, so it adds no separator.
        panels.push_back(central_panel(ctx, "stage", {0, Color32{8, 9, 12, 255}}, [](Ui&) {}));
        rooms.push_back(available_rect(ctx));
    });
    EXPECT_EQ(rooms, (std::vector<Rect>{Rect{{0, 0}, {800, 600}}, Rect{{0, 48}, {800, 600}},
                                        Rect{{0, 48}, {800, 570}}, Rect{{92, 48}, {800, 570}},
                                        Rect{{92, 48}, {800, 570}}}));
    EXPECT_EQ(panels, (std::vector<Rect>{Rect{{0, 0}, {800, 48}}, Rect{{0, 570}, {800, 600}},
                                         Rect{{0, 48}, {92, 570}}, Rect{{92, 48}, {800, 570}}}));
    EXPECT_EQ(label_rect.min, (Vec2{12, 12})) << "inside the margin";
    EXPECT_EQ(centred, Rect::from_center_size({446, 309}, {100, 50}));
    // The three edge panels share this fill and the search returns the first match, so this is the
    // title panel.
    EXPECT_EQ(painted_rect(h.paint(), Color32{15, 17, 22, 255}), (Rect{{0, 0}, {800, 48}}));
    EXPECT_EQ(painted_rect(h.paint(), Color32{8, 9, 12, 255}), (Rect{{92, 48}, {800, 570}}));
    // A line one point wide is centred half a point inside its panel, so it covers the panel's own
    // last point: 47.5 spans y 47 to 48 for the title, 570.5 spans 570 to 571 for the status bar.
    std::vector<std::vector<Vec2>> separators;
    for (const PaintCall& call : h.paint().of_kind(PaintKind::Line))
        separators.push_back(call.points);
    EXPECT_EQ(separators,
              (std::vector<std::vector<Vec2>>{
                  {{0, 47.5f}, {800, 47.5f}}, {{0, 570.5f}, {800, 570.5f}}, {{91.5f, 48}, {91.5f, 570}}}))
        << "along the edge facing the rest, none on the central panel";
    // Panels are listed as areas too, under a root id made from their name, and lie in the lowest
    // order so that floating areas stack above them.
    for (const char* name : {"title", "status", "rail", "stage"})
        EXPECT_EQ(find_area(h.ctx(), Id::root(name))->order, Order::Background) << name;
}

} // namespace
} // namespace zevo::ui
