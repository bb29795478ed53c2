// The stage's overlays on an application object: what each aid paints, in
// which colour and where, and the pure rules behind them (which layers show
// now, where a label goes, the sides of a dashed frame).
#include "zevo-app/canvas/overlay.hpp"

#include "zevo-app/app/app.hpp"
#include "zevo-app/app/editing.hpp"
#include "zevo-app/app/tests/app_fixture.hpp"
#include "zevo-app/canvas/items.hpp"
#include "zevo-app/canvas/preview.hpp"
#include "zevo-app/capture/camera.hpp"
#include "zevo-app/ui/color.hpp"
#include "zevo-app/ui/drag_drop.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zevo::canvas {
namespace overlay_tests {

using ui::PaintCall;
using ui::PaintKind;

// A colour the Part gives with a straight alpha, as the painter takes it.
ui::Color32 straight(std::uint8_t r, std::uint8_t g, std::uint8_t b, int a) {
    // The alpha becomes a factor from 0 to 1 applied to the opaque colour: 255 leaves it whole,
    // and 26 scales it by about 0.1. Expected colours must go through this same scaling, since
    // most checks compare them exactly.
    return ui::scaled(ui::Color32{r, g, b, 255}, static_cast<float>(a) / 255.0f);
}
// The accent expected on selected and hovered elements; other tints of it below repeat the same
// three channels with a lower alpha.
const ui::Color32 blue = straight(120, 200, 255, 255);

Layer named_layer(NewLayerKind kind, std::uint64_t id, std::string name) {
    // The kind decides which alternative the layer's variant holds, and the helpers and tests that
    // call std::get on it depend on that.
    Layer layer = Layer::make_of_kind(kind, id);
    layer.name = std::move(name);
    return layer;
}

Layer picture_layer(std::uint64_t id, std::string name, LayerRect rect) {
    Layer layer = named_layer(NewLayerKind::Image, id, std::move(name));
    // std::get throws if the variant holds another alternative, so this line relies on the Image
    // kind passed just above.
    std::get<ImageLayer>(layer.kind).media.rect = rect;
    return layer;
}

// The rectangle is in fractions of the picture, from 0 to 1. Leaving out the source makes a box
// with nothing to show.
Slot box_at(LayerRect rect, std::optional<std::uint64_t> source = std::nullopt) {
    Slot slot;
    slot.rect = rect;
    slot.source_id = source;
    return slot;
}

// Size and colours are fixed here because the note test compares them with what is painted; only
// place, text and opacity vary between notes.
Note note_at(std::uint64_t id, LayerRect rect, std::string text, float opacity) {
    Note note;
    note.id = id;
    note.rect = rect;
    note.text = std::move(text);
    note.opacity = opacity;
    note.font_size = 16.0f;
    note.font_color = Rgb{40, 50, 60};
    note.background = Rgb{255, 244, 168};
    return note;
}

// The hundredth of a point absorbs float rounding, as screen positions come from fractions
// multiplied by the picture's size.
void expect_near(ui::Vec2 got, ui::Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

// The same rectangle but for the rounding of how it was worked out.
bool same_place(const ui::Rect& a, const ui::Rect& b) {
    // Both corners must agree on both axes, so a rectangle in the right place but of another size
    // does not match.
    const auto near = [](ui::Vec2 p, ui::Vec2 q) {
        return std::abs(p.x - q.x) < 0.01f && std::abs(p.y - q.y) < 0.01f;
    };
    return near(a.min, b.min) && near(a.max, b.max);
}

// A layer must be switched on, and then one visibility flag decides: the countdown's if one runs,
// else the blank screen's, else the one named live, which governs the normal output even when not
// on air. Countdown and elapsed layers also need their own state to be active.
TEST(OverlayRules, ALayerIsVisibleNowWhenSwitchedOnAndFlaggedForTheOutputsState) {
    const Layer text = named_layer(NewLayerKind::Text, 1, "Title");
    Layer off = text;
    off.enabled = false;
    Layer not_live = text;
    not_live.visibility.live = false;
    Layer not_blanked = text;
    not_blanked.visibility.blanked = false;
    Layer not_counting = text;
    not_counting.visibility.counting = false;
    const Layer countdown = named_layer(NewLayerKind::Countdown, 2, "Break");
    const Layer elapsed = named_layer(NewLayerKind::Elapsed, 3, "On air for");

    const OutputFlags normal{};
    const OutputFlags live{.live = true};
    const OutputFlags blanked{.blanked = true};
    // All three states at once, which is what brings out the order of precedence: a layer kept off
    // the blank screen is still visible here.
    const OutputFlags counting{.countdown_running = true, .blanked = true, .live = true};
    const struct {
        const char* what;
        const Layer& layer;
        OutputFlags flags;
        bool visible;
    } cases[] = {
        {"a layer switched on", text, normal, true},
        {"a layer switched off", off, live, false},
        {"off the normal output", not_live, normal, false},
        {"off the normal output, while blanked", not_live, blanked, true},
        {"off the blank screen", not_blanked, blanked, false},
        {"the countdown's flag wins over the blank's", not_blanked, counting, true},
        {"off the countdown", not_counting, counting, false},
        {"a countdown while none runs", countdown, live, false},
        {"a countdown while one runs", countdown, counting, true},
        {"the elapsed time while not live", elapsed, normal, false},
        {"the elapsed time while live", elapsed, live, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(visible_now(c.layer, c.flags), c.visible) << c.what;
}

// The limit is 15 points below the picture's top. From there on the label hangs by its bottom-left
// corner, 2 right and 3 up from the element's corner; nearer the top it goes inside, 6 right and 4
// down, held by its top-left corner.
TEST(OverlayRules, ALabelSitsAboveItsElementOnlyWithRoomBelowThePicturesTop) {
    const float top = 30.0f;
    const ui::Align2 bottom_left{ui::Align::Min, ui::Align::Max};
    EXPECT_EQ(label_place({100, top + 10}, top), (LabelPlace{{106, top + 14}, ui::Align2::left_top()}))
        << "10 points down: inside the element";
    EXPECT_EQ(label_place({100, top + 20}, top), (LabelPlace{{102, top + 17}, bottom_left}))
        << "20 points down: just above it";
    EXPECT_EQ(label_place({100, top + 15}, top), (LabelPlace{{102, top + 12}, bottom_left}))
        << "15 points are room enough";
}

// Each side starts where the one before it ended, clockwise on a screen whose y grows downwards,
// so the direction of every side matters as well as its place.
TEST(OverlayRules, ADashedFrameRunsRoundItsRectangleSideBySide) {
    const ui::Rect r{{10, 20}, {110, 70}};
    const std::array<Side, 4> sides = dashed_sides(r);
    EXPECT_EQ(sides[0], (Side{{10, 20}, {110, 20}})) << "top, left to right";
    EXPECT_EQ(sides[1], (Side{{110, 20}, {110, 70}})) << "right, downwards";
    EXPECT_EQ(sides[2], (Side{{110, 70}, {10, 70}})) << "bottom, right to left";
    EXPECT_EQ(sides[3], (Side{{10, 70}, {10, 20}})) << "left, upwards";
}

class OverlayTest : public testing::AppFixture {
protected:
    // Tests fill in config before calling this, since the application is made from it here. Later
    // changes go through editing(), scene() or config_mut(), and show in the calls recorded after
    // another frame().
    void start() {
        app = make_app(fake_parts());
        // Glyphs met in the first frame are baked before the second.
        frame();
        frame();
    }

    void frame() {
        h.frame([this](ui::Ui& ui) {
            // An empty std::function throws when called, so tests that set no hook skip it. The
            // hook runs ahead of the stage in the same frame, so what it sets is there when the
            // stage is drawn.
            if (before_stage)
                before_stage(ui);
            show_picture(*app, ui, &picture);
        });
    }

    CanvasEditing& editing() { return app->editing(); }
    // Looked up on every call and not stored, so it follows the active profile. Before start() the
    // tests reach the same scene as config.profiles[0].
    Profile& scene() { return app->config_mut().active_profile_mut(); }

    // The picture on the screen and a point of the frame on it.
    ui::Rect picture_rect() const {
        // The stage records this rectangle while it draws. With none recorded the result is an
        // empty rectangle at the origin, so tests ask for positions after start().
        const ScreenRect r = app->editing().canvas_screen_rect.value_or(ScreenRect{});
        return ui::Rect::from_min_size({r.x, r.y}, {r.w, r.h});
    }
    // Fractions of the picture become points of the window: with the picture 960 x 540 and 30
    // points down, at(0.5, 0.5) is (480, 300).
    ui::Vec2 at(float fx, float fy) const {
        const ui::Rect r = picture_rect();
        return {r.min.x + fx * r.width(), r.min.y + fy * r.height()};
    }
    // Both corners are converted, not the size. For example {0.1, 0.2, 0.3, 0.3} runs from (96,
    // 138) to (384, 300).
    ui::Rect on_screen(const LayerRect& f) const { return {at(f.x, f.y), at(f.x + f.w, f.y + f.h)}; }

    // What the last frame painted after the picture itself: the overlays.
    std::vector<PaintCall> overlay_calls() const {
        const std::vector<PaintCall>& all = h.paint().calls();
        // The search runs backwards to the last image painted, and base() of that reverse iterator
        // is the call just after it. With no image at all, every call is returned. An overlay that
        // painted an image itself would hide the calls before it from these helpers.
        const auto picture_call = std::find_if(all.rbegin(), all.rend(),
                                               [](const PaintCall& c) { return c.kind == PaintKind::Image; });
        return {picture_call.base(), all.end()};
    }
    // Keeps the matching calls in the order they were painted, which several tests use to tell
    // equal-looking calls apart.
    std::vector<PaintCall> overlay_calls(const std::function<bool(const PaintCall&)>& pick) const {
        std::vector<PaintCall> out;
        for (const PaintCall& c : overlay_calls())
            if (pick(c))
                out.push_back(c);
        return out;
    }
    // Matches the whole string and returns the first hit in paint order. Text made of several runs
    // is compared as one joined string.
    std::optional<PaintCall> text(std::string_view wanted) const {
        for (const PaintCall& c : overlay_calls())
            if (c.kind == PaintKind::Text && c.text == wanted)
                return c;
        return std::nullopt;
    }
    // Outlines: rectangles stroked and not filled.
    std::vector<PaintCall> outlines_on(const ui::Rect& r) const {
        return overlay_calls([&](const PaintCall& c) {
            return c.kind == PaintKind::Rect && c.fill.a == 0 && c.stroke.width > 0 && same_place(c.rect, r);
        });
    }
    // The centres of the corner handles painted.
    std::vector<ui::Vec2> handles() const {
        // A handle is recognised by its fill and its 7.7-point sides, so a change of handle size
        // must be repeated here or every handle check finds none.
        std::vector<ui::Vec2> out;
        for (const PaintCall& c : overlay_calls())
            if (c.kind == PaintKind::Rect && c.fill.a != 0 && std::abs(c.rect.width() - 7.7f) < 1e-3f &&
                std::abs(c.rect.height() - 7.7f) < 1e-3f)
                out.push_back(c.rect.center());
        return out;
    }
    // The colour must match exactly, alpha included; that is how one frame's dashes are told from
    // another's.
    std::vector<PaintCall> dashes(ui::Color32 colour) const {
        return overlay_calls(
            [&](const PaintCall& c) { return c.kind == PaintKind::Line && c.stroke.color == colour; });
    }

    // 960 x 600: the picture is 960 x 540, 30 points below the window's top.
    ui::testing::Harness h{{960, 600}};
    // Null until start(). Members are destroyed in reverse order, so the application goes before
    // the harness declared above it.
    std::unique_ptr<App> app;
    // The 16 to 9 shape is that of the 960 x 540 area. The stage gets a pointer to it each frame,
    // so it must live as long as the fixture.
    RgbaImage picture = RgbaImage::make(16, 9);
    std::function<void(ui::Ui&)> before_stage;
};

TEST_F(OverlayTest, TheGridAndTheGuideComeFirstClippedToThePicture) {
    // The scene uses the same arrangement as the guide chosen below, so one count of boxes serves
    // for the guide's zones.
    config.profiles[0].dual = SplitScreen::from_arrangement(0);
    start();
    editing().show_grid = true;
    editing().layout_guide = 0;
    frame();
    const std::vector<PaintCall> calls = overlay_calls();
    const std::size_t boxes = SplitScreen::from_arrangement(0).slots.size();
    // The grid has 48 lines, and each zone adds a tint and an outline. More may follow, as the
    // other overlays are painted afterwards, so this is a lower bound that keeps the indexing
    // below in range.
    ASSERT_GE(calls.size(), 48 + 2 * boxes);
    const ui::Color32 grid = straight(255, 255, 255, 26);
    for (std::size_t i = 0; i < 48; ++i) {
        ASSERT_EQ(calls[i].kind, PaintKind::Line) << i;
        EXPECT_EQ(calls[i].stroke, (ui::Stroke{1.0f, grid})) << i;
        // A line is vertical when both ends share an x. The 31 inner lines cut the width into 32
        // columns, and the 17 horizontal ones cut the height into 18 rows.
        const bool vertical = calls[i].points[0].x == calls[i].points[1].x;
        EXPECT_EQ(vertical, i < 31) << "31 vertical lines, then 17 horizontal ones";
        EXPECT_EQ(calls[i].clip, picture_rect()) << i;
    }
    const ui::Color32 amber{255, 214, 90, 255};
    for (std::size_t i = 0; i < boxes; ++i) {
        // Zones come in pairs after the lines: zone 0 has calls 48 and 49, zone 1 has 50 and 51,
        // the tint before its outline.
        EXPECT_EQ(calls[48 + 2 * i].fill, straight(255, 214, 90, 26)) << "the zone's tint";
        EXPECT_EQ(calls[48 + 2 * i + 1].stroke, (ui::Stroke{1.0f, ui::scaled(amber, 90 / 255.0f)}))
            << "the zone's outline";
        EXPECT_EQ(calls[48 + 2 * i].radius, ui::CornerRadius(4.0f));
    }

    editing().show_grid = false;
    // Switching the guide off takes this special value, because 0 is a real arrangement.
    editing().layout_guide = no_layout_guide;
    frame();
    EXPECT_TRUE(overlay_calls([&](const PaintCall& c) { return c.stroke.color == grid; }).empty());
}

TEST_F(OverlayTest, BoxesThatShowNothingYetAndAnUnsetMainSourceCarryACaption) {
    // A window source with no window chosen counts as unset though it has a name, while a plain
    // colour is complete as soon as it is added. The caption depends on that difference.
    const std::uint64_t unset = config.sources.add(WindowTarget{}, "Slides window");
    const std::uint64_t colour = config.sources.add(Rgb{10, 20, 30}, "Dark blue");
    const std::uint64_t missing = 999;
    SplitScreen split;
    // The boxes are the four quarters of the picture, so every caption has a centre of its own.
    split.slots = {box_at({0.0f, 0.0f, 0.5f, 0.5f}), box_at({0.5f, 0.0f, 0.5f, 0.5f}, missing),
                   box_at({0.0f, 0.5f, 0.5f, 0.5f}, unset), box_at({0.5f, 0.5f, 0.5f, 0.5f}, colour)};
    config.profiles[0].dual = split;
    start();

    const std::string empty_hint = "Double-click to choose what it shows";
    const std::string set_hint = "Double-click to set the source, or use the panel on the right";
    const struct {
        const char* what;
        LayerRect box;
        std::string title;
        std::string hint;
    } cases[] = {
        {"a box without a source", {0.0f, 0.0f, 0.5f, 0.5f}, "Empty box", empty_hint},
        {"a box whose source is gone", {0.5f, 0.0f, 0.5f, 0.5f}, "Empty box", empty_hint},
        {"a box whose source is unset", {0.0f, 0.5f, 0.5f, 0.5f}, "Slides window", set_hint},
    };
    // The size of 15 separates a caption from an element's label, which is painted at 11 points
    // and could carry the same words.
    const auto captions = [&](const std::string& title) {
        return overlay_calls([&](const PaintCall& c) {
            return c.kind == PaintKind::Text && c.text == title && c.font_size == 15.0f;
        });
    };
    const auto hints = [&](const std::string& hint) {
        return overlay_calls([&](const PaintCall& c) { return c.kind == PaintKind::Text && c.text == hint; });
    };
    // The counts are settled first because the loop picks captions by position. The hint is
    // counted as well, so the box with a colour cannot have gained one unnoticed.
    ASSERT_EQ(captions("Empty box").size(), 2u);
    ASSERT_EQ(hints(empty_hint).size(), 2u);
    ASSERT_EQ(hints(set_hint).size(), 1u) << "the set box has no caption";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const ui::Vec2 centre = on_screen(c.box).center();
        // The first two boxes share the title "Empty box", so the second of them takes the second
        // match in paint order. The unset box has its own title and takes the first.
        const PaintCall title = captions(c.title).at(i == 1 ? 1 : 0);
        const PaintCall hint = hints(c.hint).at(i == 1 ? 1 : 0);
        // The two lines sit 10 points either side of the box's centre. For the first box, centred
        // at (240, 165), that is y 155 for the title and 175 for the hint.
        expect_near(title.rect.center(), {centre.x, centre.y - 10}, c.what);
        expect_near(hint.rect.center(), {centre.x, centre.y + 10}, c.what);
        EXPECT_EQ(title.fill, (ui::Color32{160, 160, 160, 255})) << c.what;
        EXPECT_EQ(hint.fill, (ui::Color32{120, 120, 120, 255})) << c.what;
        EXPECT_EQ(hint.font_size, 12.0f) << c.what;
    }

    // Without a split screen the whole picture is the unset main source's.
    scene().dual.reset();
    scene().source_id = unset;
    frame();
    const std::vector<PaintCall> whole = captions("Slides window");
    ASSERT_EQ(whole.size(), 1u);
    // The same 10-point offset applies to the whole picture: its centre is (480, 300), so the
    // title is centred on y 290.
    expect_near(whole[0].rect.center(), picture_rect().center() - ui::Vec2{0, 10},
                "the main source's caption");
    EXPECT_TRUE(text(set_hint));
    scene().source_id = colour;
    frame();
    EXPECT_FALSE(text(set_hint)) << "a set main source has no caption";
}

TEST_F(OverlayTest, OneSelectedOrHoveredItemShowsFourHandlesATwoItemSelectionNone) {
    // The two boxes are apart and equal in size, so an outline or handle found on one cannot be
    // taken for the other's.
    const LayerRect a{0.1f, 0.2f, 0.3f, 0.3f};
    const LayerRect b{0.6f, 0.2f, 0.3f, 0.3f};
    SplitScreen split;
    split.slots = {box_at(a), box_at(b)};
    config.profiles[0].dual = split;
    start();
    // Four handles, on the element's corners.
    const auto expect_handles_on = [&](const LayerRect& f, const std::string& what) {
        const ui::Rect r = on_screen(f);
        const std::vector<ui::Vec2> got = handles();
        // Guards the four lookups below. In a lambda the assertion leaves just the lambda, so the
        // test itself carries on after a wrong count.
        ASSERT_EQ(got.size(), 4u) << what;
        // Row by row, the order in which handles are painted; the comparison goes index by index,
        // so a new painting order would fail even with the same corners.
        const ui::Vec2 corners[] = {r.left_top(), r.right_top(), r.left_bottom(), r.right_bottom()};
        for (std::size_t i = 0; i < 4; ++i)
            expect_near(got[i], corners[i], what);
    };

    // A box is named by its position in the slots, counted from 0.
    editing().selected = {CanvasKind::Box, 0};
    frame();
    expect_handles_on(a, "the selected box");
    // One outline exactly: an element must not be stroked twice in the same place. It also makes
    // the index 0 below valid.
    ASSERT_EQ(outlines_on(on_screen(a)).size(), 1u);
    EXPECT_EQ(outlines_on(on_screen(a))[0].stroke, (ui::Stroke{2.0f, blue})) << "selected: 2 points, blue";
    EXPECT_EQ(outlines_on(on_screen(a))[0].radius, ui::CornerRadius(2.0f));
    ASSERT_EQ(outlines_on(on_screen(b)).size(), 1u);
    EXPECT_EQ(outlines_on(on_screen(b))[0].stroke, (ui::Stroke{1.0f, straight(255, 255, 255, 110)}))
        << "not selected: 1 point, grey";

    // Both boxes become selected. The thicker outline then holds for each, but the handles go,
    // though either box alone would have them.
    select_items(editing(), {{CanvasKind::Box, 0}, {CanvasKind::Box, 1}});
    frame();
    EXPECT_TRUE(handles().empty()) << "a two-item selection shows no handles";
    ASSERT_EQ(outlines_on(on_screen(b)).size(), 1u);
    EXPECT_EQ(outlines_on(on_screen(b))[0].stroke.width, 2.0f);

    // With outlines on, the item under the pointer shows them too.
    select_items(editing(), {});
    // The new position reaches the stage in the next frame. With nothing selected, the handles
    // found after it can come only from hovering.
    h.move_to(on_screen(b).center());
    frame();
    expect_handles_on(b, "the hovered box");
    ASSERT_EQ(outlines_on(on_screen(b)).size(), 1u);
    EXPECT_EQ(outlines_on(on_screen(b))[0].stroke, (ui::Stroke{1.0f, blue})) << "hovered: blue, 1 point";

    // With outlines off, only the selected are drawn.
    editing().show_outlines = false;
    frame();
    EXPECT_TRUE(handles().empty());
    EXPECT_TRUE(outlines_on(on_screen(b)).empty());
    editing().selected = {CanvasKind::Box, 0};
    frame();
    expect_handles_on(a, "selected with outlines off");
    EXPECT_TRUE(outlines_on(on_screen(b)).empty());
}

TEST_F(OverlayTest, ALayerThatDoesNotShowNowIsOutlinedFaintAndSaysSo) {
    Layer off = named_layer(NewLayerKind::Text, 2, "Title");
    std::get<TextLayer>(off.kind).text = "Welcome";
    // The first of two ways of not showing: this layer is switched off, whereas the countdown
    // below is on but has no countdown running. Both must give the same faint look.
    off.enabled = false;
    Layer countdown = named_layer(NewLayerKind::Countdown, 3, "Break");
    // The ids run from 1 to 4 while positions run from 0 to 3, so the two cannot be mixed up
    // below.
    config.profiles[0].layers = {picture_layer(1, "Logo", {0.1f, 0.5f, 0.2f, 0.2f}), off, countdown,
                                 picture_layer(4, "Unplaced", {})};
    // Clears the optional rectangle itself. The empty braces passed above gave a zero-sized
    // rectangle, which is still a rectangle and not the same as being unplaced.
    std::get<ImageLayer>(config.profiles[0].layers[3].kind).media.rect.reset();
    start();
    // For a layer the number is its id and not its position, unlike a box: 1 is "Logo", the first
    // in the list.
    editing().selected = {CanvasKind::Layer, 1};
    frame();

    const ui::Color32 faint = straight(255, 255, 255, 60);
    const struct {
        std::string label;
        ui::Color32 colour;
    } cases[] = {
        {"Logo", blue},
        {"Title \u2014 hidden now", faint},
        {"Break \u2014 hidden now", faint},
    };
    for (const auto& c : cases) {
        const std::optional<PaintCall> label = text(c.label);
        ASSERT_TRUE(label) << c.label;
        EXPECT_EQ(label->fill, c.colour) << c.label;
        EXPECT_EQ(label->font_size, 11.0f) << c.label;
    }
    // A text layer's place depends on its measured text, so the expected rectangle comes from the
    // item rules and is not written out as numbers.
    const std::optional<LayerRect> title =
        item_rect(app->config(), item_measure(*app), {CanvasKind::Layer, 2});
    ASSERT_TRUE(title);
    ASSERT_EQ(outlines_on(on_screen(*title)).size(), 1u);
    EXPECT_EQ(outlines_on(on_screen(*title))[0].stroke, (ui::Stroke{1.0f, faint}));
    EXPECT_FALSE(text("Unplaced")) << "a layer without a rectangle gets no outline and no label";

    // The element list gives the rectangles the item rules give, in the
    // order boxes, layers, notes.
    const std::vector<OverlayElement> elements =
        overlay_elements(app->config(), item_measure(*app), OutputFlags{});
    // Four layers give three elements, because the unplaced one is left out and the scene has no
    // boxes or notes.
    ASSERT_EQ(elements.size(), 3u);
    for (const OverlayElement& e : elements) {
        // Asking again with the element's own item checks that the list and the single lookup
        // agree, so an overlay lies where the item rules put the element.
        const std::optional<LayerRect> want = item_rect(app->config(), item_measure(*app), e.item);
        ASSERT_TRUE(want) << e.label;
        EXPECT_EQ(e.rect, *want) << e.label;
        EXPECT_TRUE(e.movable) << e.label;
    }
    // The number is again the layer's id. The elements keep the order of the layers, so 0 is
    // "Logo" and 2 is the countdown "Break".
    EXPECT_EQ(elements[0].item.index, 1u);
    EXPECT_FALSE(elements[0].hidden_now);
    EXPECT_TRUE(elements[2].hidden_now) << "no countdown runs";
}

TEST_F(OverlayTest, TheNameCardHasADashedAmberFrameThatTurnsBlueWhenSelected) {
    LowerThird card;
    card.title = "Ada Lovelace";
    card.subtitle = "Engineer";
    // The card is stored in the shared list and the scene refers to it by the id add() returns.
    // "Guest" is the name in that list, and the label shows it in place of the card's title.
    config.profiles[0].lower_third_id = config.lower_thirds.add(card, "Guest");
    start();
    // The scene has one card at most, so the item number is 0.
    const std::optional<LayerRect> rect =
        item_rect(app->config(), item_measure(*app), {CanvasKind::LowerThird, 0});
    ASSERT_TRUE(rect);
    const ui::Rect r = on_screen(*rect);

    const ui::Color32 amber = straight(255, 210, 120, 140);
    // The dashes come in paint order starting with the top side, so the first two entries are the
    // first two dashes from the left corner.
    std::vector<PaintCall> frame_dashes = dashes(amber);
    ASSERT_FALSE(frame_dashes.empty());
    EXPECT_EQ(frame_dashes[0].stroke.width, 1.0f);
    ASSERT_EQ(frame_dashes[0].points.size(), 2u);
    expect_near(frame_dashes[0].points[0], r.left_top(), "the top side starts at the corner");
    expect_near(frame_dashes[0].points[1], r.left_top() + ui::Vec2{6, 0}, "with a whole 6-point dash");
    // A 6-point dash and a 4-point gap make a step of 10, so the second dash begins 10 points from
    // the corner.
    expect_near(frame_dashes[1].points[0], r.left_top() + ui::Vec2{10, 0}, "after a 4-point gap");
    const std::optional<PaintCall> label = text("Guest \u2014 shows when fired");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fill, amber);

    editing().selected = {CanvasKind::LowerThird, 0};
    frame();
    // Selecting recolours the frame and does not add a second one: no amber dash may remain beside
    // the blue ones.
    EXPECT_TRUE(dashes(amber).empty());
    frame_dashes = dashes(blue);
    ASSERT_FALSE(frame_dashes.empty());
    EXPECT_EQ(frame_dashes[0].stroke.width, 2.0f);
}

TEST_F(OverlayTest, TheDrawingOverlaysFrameIsRedOnAirAndBlueWhenSelectedWhileOff) {
    start();
    // The frame lies 6 points inside the picture, from (6, 36) to (954, 564), and the expected
    // label and dash positions are counted from there.
    const ui::Rect inner = picture_rect().shrink(6.0f);
    const ui::Color32 red = straight(255, 90, 90, 255);

    // Being on air is enough for the frame to appear. The selection matters when the drawing is
    // off: then an unselected item has no frame and a selected one has a blue frame.
    app->config_mut().annotate_on = true;
    frame();
    std::optional<PaintCall> label = text("Annotation \u2014 on air, drawn on from a phone or browser");
    ASSERT_TRUE(label) << "on air, even when not selected";
    EXPECT_EQ(label->fill, red);
    // The same step of 6 right and 4 down as a label placed inside an element, here ending at (12,
    // 40).
    expect_near(label->rect.min, inner.min + ui::Vec2{6, 4}, "inside the frame's top-left corner");
    ASSERT_FALSE(dashes(red).empty());
    EXPECT_EQ(dashes(red)[0].stroke.width, 1.0f);
    // These dashes are 8 points long, against 6 for the name card's frame.
    expect_near(dashes(red)[0].points[1], inner.left_top() + ui::Vec2{8, 0}, "8-point dashes");

    app->config_mut().annotate_on = false;
    frame();
    EXPECT_FALSE(text("Annotation \u2014 off")) << "off and not selected: no frame";
    editing().selected = {CanvasKind::Annotation, 0};
    frame();
    label = text("Annotation \u2014 off");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->fill, blue);
    // Red is kept for being on air, so a selected drawing that is off must show none of it.
    EXPECT_TRUE(dashes(red).empty());
    ASSERT_FALSE(dashes(blue).empty());
    EXPECT_EQ(dashes(blue)[0].stroke.width, 2.0f);
}

TEST_F(OverlayTest, TheSelectedBackdropAndBorderAreFramedOnThePicture) {
    config.profiles[0].source_id = config.sources.add(Rgb{1, 2, 3}, "Black");
    config.profiles[0].border.enabled = true;
    // Thickness 12, inset 10 and radius 24 become 9, 7.5 and 18 on this picture. The checks use
    // those scaled values.
    config.profiles[0].border.thickness = 12;
    config.profiles[0].border.inset = 10;
    config.profiles[0].border.corner_radius = 24;
    start();

    editing().selected = {CanvasKind::Background, 0};
    frame();
    // The backdrop fills the picture, so its frame is drawn 2 points inside the edge.
    std::vector<PaintCall> frames = outlines_on(picture_rect().shrink(2.0f));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].stroke, (ui::Stroke{2.0f, blue}));
    EXPECT_EQ(frames[0].radius, ui::CornerRadius(2.0f));

    // The picture is 540 points high: the border's sizes scale by 0.75.
    editing().selected = {CanvasKind::Border, 0};
    frame();
    // A stroke is centred on its rectangle, so the frame moves in by the inset plus half the
    // thickness: 7.5 + 4.5 = 12 points. It then covers the same band as the border.
    frames = outlines_on(picture_rect().shrink(10 * 0.75f + 9.0f / 2));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].stroke, (ui::Stroke{9.0f, straight(120, 200, 255, 153)}));
    EXPECT_EQ(frames[0].radius, ui::CornerRadius(18.0f));

    // A thin border still gets a frame 2 points wide.
    scene().border.thickness = 1;
    frame();
    // A thickness of 1 scales to 0.75 and is raised to 2, so half of it is 1 and the frame lies
    // 7.5 + 1 = 8.5 points in. The inset itself has no such minimum here.
    frames = outlines_on(picture_rect().shrink(10 * 0.75f + 1.0f));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].stroke.width, 2.0f);
}

TEST_F(OverlayTest, AnEmptySceneShowsTheTwoLineHintUntilItHasALayer) {
    // The mode changes the wording of the second line, so it is set before the first frame is
    // drawn.
    config.ui.mode = "expert";
    start();
    const ui::Vec2 centre = picture_rect().center();
    const std::optional<PaintCall> title = text("Drag and drop elements onto the scene");
    const std::optional<PaintCall> hint =
        text("Sources \u2014 camera, screen, video \u2014 and Extras are on the left.");
    // Both must be there, since the lines below read through the optionals without checking again.
    ASSERT_TRUE(title && hint);
    // The pair is spread evenly about the centre: with y 300 in the middle, the title is centred
    // on 286 and the hint on 314.
    expect_near(title->rect.center(), centre - ui::Vec2{0, 14}, "the title");
    expect_near(hint->rect.center(), centre + ui::Vec2{0, 14}, "the hint");
    EXPECT_EQ(title->font_size, 20.0f);
    EXPECT_EQ(title->fill, (ui::Color32{150, 150, 150, 255}));
    EXPECT_EQ(hint->font_size, 14.0f);
    EXPECT_EQ(hint->fill, (ui::Color32{120, 120, 120, 255}));

    // Starter mode's rail has no Extras, so the hint does not name them.
    app->config_mut().ui.mode = "starter";
    frame();
    EXPECT_TRUE(text("Sources \u2014 camera, screen, video \u2014 are on the left."));

    // One layer is enough to make the scene no longer empty, whatever it shows.
    scene().layers.push_back(picture_layer(1, "Logo", {0.1f, 0.1f, 0.2f, 0.2f}));
    frame();
    EXPECT_FALSE(text("Drag and drop elements onto the scene"));
}

// One camera that never opens: a camera is found.
class OneCamera final : public capture::CameraBackend {
public:
    // The list succeeds with one entry, which is what counts as finding a camera; whether it opens
    // is a separate matter.
    Result<std::vector<capture::CameraEntry>> devices() override {
        return std::vector<capture::CameraEntry>{{"Desk camera", "desk"}};
    }
    // Failure is returned as a Result and not thrown, so the application carries on with a camera
    // it knows of but cannot use.
    Result<std::unique_ptr<capture::CameraDevice>> open(const std::string&,
                                                        const capture::FormatRequest&) override {
        return fail("the camera is busy");
    }
};

TEST_F(OverlayTest, ACameraShownWhileNoneWasFoundSaysSoOnAPlateOverItsPlace) {
    const std::string missing =
        "No camera found. You can still carry on and show a screen, a window or an image instead.";
    // The camera and the colour are both in the configuration all along; what changes the message
    // below is which of them the scene shows.
    const std::uint64_t camera = config.sources.add(CameraSource{}, "Camera");
    const std::uint64_t colour = config.sources.add(Rgb{10, 20, 30}, "Dark blue");
    config.profiles[0].source_id = camera;
    start();
    const std::optional<PaintCall> whole = text(missing);
    ASSERT_TRUE(whole) << "the main source is the camera";
    expect_near(whole->rect.center(), picture_rect().center(), "the text");
    // The sentence is long and the picture 960 points wide, so the bound shows that the text is
    // wrapped and not laid out on one line.
    EXPECT_LT(whole->rect.width(), 361.0f) << "wrapped to a readable width";
    // A plate is any filled rectangle holding both corners of the text, so its own size and
    // padding are left open.
    const std::vector<PaintCall> plates = overlay_calls([&](const PaintCall& c) {
        return c.kind == PaintKind::Rect && c.fill.a > 0 && c.rect.contains(whole->rect.min) &&
               c.rect.contains(whole->rect.max);
    });
    ASSERT_FALSE(plates.empty()) << "a dark plate under the text";
    // The last match is the one painted nearest beneath the text, and therefore the one whose
    // darkness matters for reading it.
    EXPECT_LT(plates.back().fill.r, 40);

    // In a split screen, over the camera's box only.
    SplitScreen split;
    // The colour's box comes first and needs no message. The expected text is centred in the right
    // half, at (720, 300), and appears once.
    split.slots = {box_at({0.0f, 0.0f, 0.5f, 1.0f}, colour), box_at({0.5f, 0.0f, 0.5f, 1.0f}, camera)};
    scene().dual = split;
    frame();
    std::vector<PaintCall> shown =
        overlay_calls([&](const PaintCall& c) { return c.kind == PaintKind::Text && c.text == missing; });
    ASSERT_EQ(shown.size(), 1u);
    expect_near(shown[0].rect.center(), on_screen({0.5f, 0.0f, 0.5f, 1.0f}).center(), "the box's text");

    scene().dual.reset();
    scene().source_id = colour;
    frame();
    EXPECT_FALSE(text(missing)) << "no camera in the scene";
    // The first application is destroyed before the second is made, because a different set of
    // parts can be given only when an application is created.
    app.reset();

    // start() would use the plain fake parts, so its steps are repeated here by hand, including
    // the two frames, with the camera backend replaced.
    AppParts parts = fake_parts();
    parts.cameras = std::make_shared<OneCamera>();
    config.profiles[0].source_id = camera;
    app = make_app(std::move(parts));
    frame();
    frame();
    EXPECT_FALSE(text(missing)) << "a camera was found; a failure to open it is told elsewhere";
}

TEST_F(OverlayTest, TheSelectionRectangleSpansTheDragUpAndToTheLeft) {
    start();
    // The pointer must be in place before the button goes down, and each step gets its own frame
    // so that the stage sees them one after another.
    h.move_to(at(0.8f, 0.8f));
    frame();
    h.press();
    frame();
    // An intermediate stop: the button is down and the pointer has moved, so the drag has begun
    // before the final position is set.
    h.move_to(at(0.7f, 0.75f));
    frame();
    h.move_to(at(0.5f, 0.6f));
    frame();
    // The drag starts on bare picture, with no element under the pointer, which makes it a
    // selection and not a move.
    ASSERT_TRUE(editing().canvas_marquee);
    const std::vector<PaintCall> marquee = overlay_calls([](const PaintCall& c) {
        return c.kind == PaintKind::Rect && c.fill == straight(120, 200, 255, 25);
    });
    ASSERT_EQ(marquee.size(), 1u);
    // The drag went up and to the left, so the pointer is the minimum corner. The rectangle must
    // be put in order: from (480, 354) to (768, 462), never with a negative size.
    expect_near(marquee[0].rect.min, at(0.5f, 0.6f), "the pointer's corner");
    expect_near(marquee[0].rect.max, at(0.8f, 0.8f), "the anchor");
    EXPECT_EQ(marquee[0].stroke, (ui::Stroke{1.0f, blue}));
    // Letting go ends the selection, and the rectangle is gone from the very next frame.
    h.release();
    frame();
    EXPECT_TRUE(
        overlay_calls([](const PaintCall& c) { return c.fill == straight(120, 200, 255, 25); }).empty());
}

TEST_F(OverlayTest, NotesShowTheirMarkedUpTextOnTheirBackgroundOrAPlaceholder) {
    const LayerRect solid{0.1f, 0.1f, 0.3f, 0.2f};
    const LayerRect clear{0.5f, 0.1f, 0.3f, 0.2f};
    const LayerRect blank{0.1f, 0.5f, 0.3f, 0.2f};
    // The opacities 1, 0 and 0.5 give a full, a missing and a half-strength background. The third
    // text is three spaces, which counts as empty and brings up the placeholder.
    config.profiles[0].notes = {note_at(1, solid, "- Intro **now**", 1.0f), note_at(2, clear, "Hello", 0.0f),
                                note_at(3, blank, "   ", 0.5f)};
    start();

    // Looks for filled rectangles exactly on the note, so neither its outline, which has no fill,
    // nor a handle is mistaken for its background.
    const auto fills_on = [&](const LayerRect& f) {
        return overlay_calls([&](const PaintCall& c) {
            return c.kind == PaintKind::Rect && c.fill.a != 0 && same_place(c.rect, on_screen(f));
        });
    };
    ASSERT_EQ(fills_on(solid).size(), 1u);
    EXPECT_EQ(fills_on(solid)[0].fill, (ui::Color32{255, 244, 168, 255}));
    EXPECT_EQ(fills_on(solid)[0].radius, ui::CornerRadius(4.0f));
    EXPECT_TRUE(fills_on(clear).empty()) << "opacity 0: no background";
    ASSERT_EQ(fills_on(blank).size(), 1u);
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(fills_on(blank)[0].fill, straight(255, 244, 168, 128));

    // One paint call carries the whole text. The bullet with its two spaces, "Intro " and "now"
    // are separate runs but are joined here, without the dash and the stars.
    const std::optional<PaintCall> marked = text("\u2022  Intro now");
    ASSERT_TRUE(marked) << "a bullet, and the bold run without its markers";
    // The note's corner is (96, 84), so the text begins at (104, 92).
    expect_near(marked->rect.min, on_screen(solid).min + ui::Vec2{8, 8}, "8 points in");
    EXPECT_EQ(marked->fill, (ui::Color32{40, 50, 60, 255}));
    EXPECT_EQ(marked->font_size, 16.0f);
    EXPECT_TRUE(text("Hello")) << "the text shows without a background";
    const std::optional<PaintCall> placeholder = text("Empty note \u2014 type in the panel on the right");
    ASSERT_TRUE(placeholder);
    // An alpha of 153 is 0.6 of full strength. The fading applies to the note's own font colour
    // and does not depend on its background opacity.
    EXPECT_EQ(placeholder->fill, straight(40, 50, 60, 153)) << "the font colour, faded";
    EXPECT_EQ(placeholder->font_family, "proportional");
    expect_near(placeholder->rect.min, on_screen(blank).min + ui::Vec2{8, 8}, "the placeholder, 8 points in");
    // A count and not a single lookup, so the note without a background and the one without text
    // must have their labels too.
    EXPECT_EQ(overlay_calls([](const PaintCall& c) {
                  return c.kind == PaintKind::Text && c.text == "Note";
              }).size(),
              3u)
        << "each note is labelled";
}

TEST_F(OverlayTest, AnElementDraggedOverTheStageShowsItsDropBelowTheOverlays) {
    // A palette tile above the picture that carries a clock when dragged.
    const ui::Rect tile = ui::Rect::from_min_size({10, 2}, {40, 24});
    // The hook is set before start(), which already draws frames. It refers to the local tile,
    // which lives until the last frame of this test.
    before_stage = [&](ui::Ui& ui) {
        const ui::Response r = ui.interact(tile, ui::Id::root("tile"), ui::Sense::drag_only());
        // The payload is set in the frame the drag begins and stays in the context, so the stage
        // can read it in later frames when the pointer is over the picture.
        if (r.drag_started)
            ui::set_payload(ui.ctx(), ElementKind::Clock);
    };
    config.profiles[0].notes = {note_at(1, {0.1f, 0.5f, 0.2f, 0.2f}, "Hi", 1.0f)};
    start();
    h.move_to(tile.center());
    frame();
    h.press();
    frame();
    // Moving 20 points with the button down turns the press into a drag while the pointer is still
    // close to the tile. Jumping on to the picture comes as a separate step.
    h.move_to(tile.center() + ui::Vec2{0, 20});
    frame();
    const ui::Vec2 pointer = at(0.5f, 0.5f);
    h.move_to(pointer);
    frame();

    const ui::Color32 line = straight(120, 200, 255, 160);
    const std::vector<PaintCall> all = overlay_calls();
    // The alpha of 160 sets this outline apart from the opaque blue of selected and hovered
    // elements.
    const auto outline = std::find_if(all.begin(), all.end(), [&](const PaintCall& c) {
        return c.kind == PaintKind::Rect && c.stroke.color == line;
    });
    ASSERT_NE(outline, all.end());
    expect_near(outline->rect.center(), pointer, "centred on the pointer");
    // The preview is a quarter of the picture each way, 240 x 135 points, centred on the pointer
    // at (480, 300).
    EXPECT_NEAR(outline->rect.width(), 960.0f / 4, 0.01f);
    EXPECT_NEAR(outline->rect.height(), 540.0f / 4, 0.01f);
    EXPECT_EQ(outline->stroke.width, 1.5f);
    EXPECT_EQ(outline->radius, ui::CornerRadius(4.0f));
    EXPECT_EQ(outline->fill.a, 0) << "no fill";
    // Elements such as the grid are clipped to the picture; the preview is not, so it stays whole
    // when the pointer is near an edge.
    EXPECT_NE(outline->clip, picture_rect()) << "not clipped to the picture";
    const auto name = std::find_if(all.begin(), all.end(), [](const PaintCall& c) {
        return c.kind == PaintKind::Text && c.text == "Clock";
    });
    ASSERT_NE(name, all.end());
    expect_near(name->rect.center(), pointer, "the kind's name in the middle");
    EXPECT_EQ(name->font_size, 13.0f);
    EXPECT_EQ(name->fill, straight(200, 230, 255, 200));
    const auto label = std::find_if(all.begin(), all.end(), [](const PaintCall& c) {
        return c.kind == PaintKind::Text && c.text == "Note";
    });
    ASSERT_NE(label, all.end());
    // Later calls are painted over earlier ones, so a lower index means the preview lies beneath
    // the note's label. Both iterators point into the same vector, which makes the comparison
    // valid.
    EXPECT_LT(outline - all.begin(), label - all.begin()) << "drawn before the overlays";

    // Off the stage, or once let go, there is none.
    h.move_to(tile.center());
    // The button is still down here, so it is the pointer's place over the tile, outside the
    // picture, that makes the preview vanish.
    frame();
    EXPECT_TRUE(overlay_calls([&](const PaintCall& c) { return c.stroke.color == line; }).empty());
}

} // namespace overlay_tests
} // namespace zevo::canvas
