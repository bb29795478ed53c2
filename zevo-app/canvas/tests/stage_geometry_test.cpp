// The stage's rules on a picture shown 960 x 540 points: hits, handles,
// drags, text resizing, the selection rectangle, nudges and slide steps.
#include "zevo-app/canvas/stage_geometry.hpp"

#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-core/config/app_config.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace zevo {
namespace stage_geometry_test {

// 11 points of a picture shown 960 x 540 points.
constexpr float tx = 11.0f / 960.0f;
// The same 11 points are a larger share of the height than of the width, about 0.0204 against
// 0.0115, so each axis needs its own tolerance for the zone to be round on the screen.
constexpr float ty = 11.0f / 540.0f;

// The geometry calls take fractions of the picture, so (240, 135) points become (0.25, 0.25).
FramePoint points(float x, float y) {
    return {x / 960.0f, y / 540.0f};
}

Slot box_at(LayerRect rect, std::optional<std::uint64_t> source = std::nullopt) {
    Slot box;
    box.rect = rect;
    box.source_id = source;
    return box;
}

// A note is named by its id and not by its place in the list: a hit on note_at(8) reads "6:8".
Note note_at(std::uint64_t id, LayerRect rect = {}) {
    Note note;
    note.id = id;
    note.rect = rect;
    return note;
}

// Without a rect the layer has no place of its own, which the selection test uses for a layer that
// must not be picked. The std::get relies on make_of_kind having made an ImageLayer and throws
// otherwise.
Layer image_layer(std::uint64_t id, std::optional<LayerRect> rect) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Image, id);
    std::get<ImageLayer>(layer.kind).media.rect = rect;
    return layer;
}

// Every test starts with one profile, fills it through scene(), and hands settings and measure to
// the free functions of canvas. No window or application object is involved.
class Stage : public ::testing::Test {
protected:
    void SetUp() override { settings.profiles = {Profile::make("A")}; }
    Profile& scene() { return settings.profiles[0]; }
    std::optional<canvas::StageHit> hit(FramePoint p) {
        return canvas::hit_test(settings, measure, p, tx, ty);
    }
    // The kind and index hit, as "kind:index", or "" for nothing.
    std::string hit_name(FramePoint p) {
        // The kind is the enum's number: 0 is the background, 1 a box, 2 a layer, 3 the border, 4
        // the name card and 6 a note. Renumbering CanvasKind changes every expected name below.
        // The index is a position for boxes but an id for layers and notes.
        const auto h = hit(p);
        return h ? std::to_string(static_cast<int>(h->item.kind)) + ":" + std::to_string(h->item.index) : "";
    }

    AppConfig settings;
    // The loader ignores the font asked for and loads the test font, so measured text does not
    // depend on the fonts installed on the machine.
    publisher::FontCache fonts{
        [](const std::optional<std::string>&) { return overlay::load_font_file(ZEVO_TEST_FONT); }};
    // It is constructed from fonts, and members are constructed in the order they are declared, so
    // it has to stay below fonts.
    canvas::ItemMeasure measure{fonts};
};

// Only the corners have a tolerance. The point (480, 130) is 5 points above the top edge, well
// within 11, and still misses because no corner is near.
TEST(StageCorners, CornerZonesAreCirclesOfElevenPoints) {
    const LayerRect box{0.25f, 0.25f, 0.5f, 0.5f}; // from (240, 135) to (720, 405) points
    // The first two points tell a circle from a square: both lie within 11 points on each axis,
    // but only the first is within 11 points of the corner in a straight line.
    const struct {
        FramePoint at;
        std::optional<DragHandle> handle;
        const char* what;
    } cases[] = {
        {points(233, 128), DragHandle::TopLeft, "7 and 7 points out, 9.9 away"},
        {points(232, 127), std::nullopt, "8 and 8 points out, 11.3 away"},
        {points(240 + 10.9f, 135), DragHandle::TopLeft, "just inside the circle"},
        {points(240 - 11.1f, 135), std::nullopt, "just outside it"},
        {points(727, 128), DragHandle::TopRight, "top right"},
        {points(233, 412), DragHandle::BottomLeft, "bottom left"},
        {points(727, 412), DragHandle::BottomRight, "bottom right"},
        {points(480, 270), DragHandle::Move, "inside"},
        {points(480, 135), DragHandle::Move, "on an edge"},
        {points(480, 130), std::nullopt, "just outside an edge"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canvas::corner_hit(box, c.at, tx, ty), c.handle) << c.what;

    // Corners are tried in order: on a tiny box the top-left one wins.
    const LayerRect tiny{0.5f, 0.5f, 0.001f, 0.001f};
    // The box is about 1 by 0.5 points, so this point lies in all four corner zones at once and
    // only the order decides.
    EXPECT_EQ(canvas::corner_hit(tiny, {0.5005f, 0.5005f}, tx, ty), DragHandle::TopLeft);
    // No tolerance still grabs a corner exactly.
    EXPECT_EQ(canvas::corner_hit(box, {0.75f, 0.75f}, 0.0f, 0.0f), DragHandle::BottomRight);
    // With zones of no size, a point away from the corners must still fall through to the body.
    EXPECT_EQ(canvas::corner_hit(box, {0.5f, 0.5f}, 0.0f, 0.0f), DragHandle::Move);
}

// One scene holds overlapping items of several kinds. The points are chosen where several lie on
// top of each other, and later steps take the boxes and then the border away to reach what lies
// beneath.
TEST_F(Stage, HitsGoCardNotesLayersBoxesBorderBackground) {
    // Nothing at all: a press hits nothing, even with the drawing overlay on.
    EXPECT_EQ(hit_name({0.5f, 0.5f}), "");

    scene().dual = SplitScreen{};
    // The boxes overlap from x 0.4 to 0.6 and together cover the whole frame. So (0.5, 0.1) is in
    // both, and (0.2, 0.1) only in the first.
    scene().dual->slots = {box_at({0.0f, 0.0f, 0.6f, 1.0f}), box_at({0.4f, 0.0f, 0.6f, 1.0f})};
    scene().layers = {image_layer(1, LayerRect{0.3f, 0.3f, 0.4f, 0.4f}),
                      image_layer(2, LayerRect{0.35f, 0.35f, 0.2f, 0.2f}), image_layer(3, std::nullopt)};
    // Layer 2 is disabled and has all its visibility flags off, yet it must still be hit, so it
    // can be selected on the stage while it is not shown.
    scene().layers[1].enabled = false;
    scene().layers[1].visibility = {false, false, false};
    // The notes overlap in a small area around (0.33, 0.64). The point (0.31, 0.605) is only on
    // note 8: the top-left corner of note 9 is 9.6 and 8.1 points off, 12.6 in a straight line,
    // just out of its zone.
    scene().notes = {note_at(8, {0.25f, 0.6f, 0.1f, 0.05f}), note_at(9, {0.3f, 0.62f, 0.1f, 0.1f})};
    LowerThird card;
    card.anchor = Anchor::Center;
    card.title = "";
    card.subtitle = "";
    scene().lower_third_id = settings.lower_thirds.add(card, "Card"); // 460 x 86 in the centre
    scene().border.enabled = true;
    // Both border values are scaled by 1.5 for a frame 1920 pixels wide: 40 becomes 60 and 10
    // becomes 15, so the band runs from 60 to 75.
    scene().border.inset = 40;     // 60 frame pixels
    scene().border.thickness = 10; // to 75 frame pixels

    // This is 11 / 540 * 1080 = 22 pixels, so the band can be grabbed from 38 to 97 pixels in.
    const float t = ty * 1080.0f; // the tolerance in frame pixels
    // The centre lies on the card, on layers 1 and 2 and on both boxes, so the first case sets the
    // card against all of them.
    const struct {
        FramePoint at;
        std::string name;
        const char* what;
    } cases[] = {
        {{0.5f, 0.5f}, "4:0", "the name card before everything"},
        {{0.31f, 0.605f}, "6:8", "then the notes, over the layer under them"},
        {{0.33f, 0.64f}, "6:9", "the later note first"},
        {{0.38f, 0.38f}, "2:2", "the later layer first, though switched off"},
        {{0.32f, 0.32f}, "2:1", "the layer below it"},
        {{0.5f, 0.1f}, "1:1", "the later box first"},
        {{0.2f, 0.1f}, "1:0", "the first box"},
        {{0.5f, 1.2f}, "", "off the frame"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hit_name(c.at), c.name) << c.what;
    // The boxes of the corner zones grab by their handles.
    EXPECT_EQ(hit({0.0f, 0.0f})->handle, DragHandle::TopLeft);

    // Without the boxes, the border's band and then the background.
    scene().dual.reset();
    // The boxes filled the frame and hid the border from the hits. At height 0.8 no layer, note or
    // card is near, and the pairs of values lie half a pixel to either side of 38 and 97.
    const struct {
        float from_edge; // frame pixels from the left edge, at mid height
        std::string name;
    } band[] = {
        {60.0f - t - 0.5f, ""},    {60.0f - t + 0.5f, "3:0"}, {67.0f, "3:0"},
        {75.0f + t - 0.5f, "3:0"}, {75.0f + t + 0.5f, ""},
    };
    for (const auto& b : band)
        EXPECT_EQ(hit_name({b.from_edge / 1920.0f, 0.8f}), b.name) << b.from_edge << " pixels in";
    scene().source_id = 4;
    // At 30 pixels the point is outside the border's reach of 38, so it falls to the background.
    // At 67 the border still comes first, and with the border off the same point gives the
    // background.
    EXPECT_EQ(hit_name({30.0f / 1920.0f, 0.8f}), "0:0") << "the main picture is the background";
    EXPECT_EQ(hit_name({67.0f / 1920.0f, 0.8f}), "3:0");
    scene().border.enabled = false;
    EXPECT_EQ(hit_name({67.0f / 1920.0f, 0.8f}), "0:0");
    EXPECT_EQ(hit_name({1.0f, 1.0f}), "0:0") << "the frame's edge counts";
    EXPECT_EQ(hit_name({1.01f, 0.5f}), "");

    // The name card is grabbed by its body, even at a corner.
    const auto card_hit = hit({(960.0f - 230.0f) / 1920.0f, (540.0f - 43.0f) / 1080.0f});
    // The point is the card's exact top-left corner, half of 460 x 86 away from the centre, where
    // a box would answer TopLeft. The assertion leaves the test before an empty hit is
    // dereferenced.
    ASSERT_TRUE(card_hit);
    EXPECT_EQ(card_hit->item.kind, CanvasKind::LowerThird);
    EXPECT_EQ(card_hit->handle, DragHandle::Move);
}

// A move leaves at least 0.04 of the frame's width and height covered by the item, and a corner
// drag never makes a side shorter than 0.04. Neither is held to the frame's edges otherwise.
TEST(StageDrags, MovesKeepAPieceOnTheFrameAndCornersKeepASize) {
    const LayerRect start{0.2f, 0.3f, 0.4f, 0.2f};
    // Far up and left, the right edge stops at 0.04, so x is 0.04 - 0.4 = -0.36. The top-left
    // corner dragged too far stops 0.04 short of the fixed right edge at 0.6, which gives x 0.56.
    // The bottom-right corner may leave the frame: 0.4 + 0.7 = 1.1.
    const struct {
        DragHandle handle;
        float dx, dy;
        LayerRect want;
        const char* what;
    } cases[] = {
        {DragHandle::Move, 0.1f, -0.1f, {0.3f, 0.2f, 0.4f, 0.2f}, "a plain move"},
        {DragHandle::Move, -5.0f, -5.0f, {0.04f - 0.4f, 0.04f - 0.2f, 0.4f, 0.2f}, "far up and left"},
        {DragHandle::Move, 5.0f, 5.0f, {0.96f, 0.96f, 0.4f, 0.2f}, "far down and right"},
        {DragHandle::TopLeft, 0.1f, 0.05f, {0.3f, 0.35f, 0.3f, 0.15f}, "top left in"},
        {DragHandle::TopLeft, 1.0f, 1.0f, {0.56f, 0.46f, 0.04f, 0.04f}, "top left past the far edges"},
        {DragHandle::TopRight, -1.0f, -0.1f, {0.2f, 0.2f, 0.04f, 0.3f}, "top right"},
        {DragHandle::BottomLeft, -0.1f, -1.0f, {0.1f, 0.3f, 0.5f, 0.04f}, "bottom left"},
        {DragHandle::BottomRight, 0.7f, 0.9f, {0.2f, 0.3f, 1.1f, 1.1f}, "bottom right beyond the frame"},
    };
    for (const auto& c : cases) {
        const LayerRect got = canvas::drag_rect(start, c.handle, c.dx, c.dy);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-6f) << c.what;
        EXPECT_NEAR(got.w, c.want.w, 1e-6f) << c.what;
        EXPECT_NEAR(got.h, c.want.h, 1e-6f) << c.what;
    }
    // A left corner keeps the right edge exactly where it was.
    const LayerRect squeezed = canvas::drag_rect(start, DragHandle::BottomLeft, 2.0f, 0.0f);
    // The comparison is exact on purpose. The drag by 2.0 runs into the smallest width, and the
    // right edge must not shift even then.
    EXPECT_EQ(squeezed.x + squeezed.w, start.x + start.w);
}

// The size follows the ratio of the widths and is then held between 8 and 240. From width 0.2 to
// 0.4, 100 becomes 200; to 2.0 it would be 1000 and stops at 240; to 0.001 it would be 0.5 and
// stops at 8.
TEST(StageDrags, ACornerDragScalesTheTextSize) {
    const struct {
        float width;
        float size;
    } cases[] = {{0.2f, 100.0f}, {0.4f, 200.0f}, {2.0f, 240.0f}, {0.1f, 50.0f}, {0.001f, 8.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(canvas::text_size_after_resize(100.0f, 0.2f, c.width), c.size) << c.width;
    EXPECT_FLOAT_EQ(canvas::text_size_after_resize(100.0f, 0.0f, 0.5f), 100.0f) << "no start width: no ratio";
    // Without a ratio the size stays as it was, but the limits still apply, so 4 is raised to 8.
    EXPECT_FLOAT_EQ(canvas::text_size_after_resize(4.0f, 0.0f, 0.5f), 8.0f);
}

TEST_F(Stage, TheSelectionRectanglePicksBoxesThenMovableLayers) {
    scene().dual = SplitScreen{};
    // The second box runs from 0.125 to 0.375, values that are exact in binary, so the case that
    // only touches its right edge does not hang on rounding.
    scene().dual->slots = {box_at({0.5f, 0.5f, 0.2f, 0.2f}), box_at({0.125f, 0.125f, 0.25f, 0.25f})};
    scene().layers = {image_layer(7, LayerRect{0.15f, 0.15f, 0.1f, 0.1f}), image_layer(8, std::nullopt),
                      image_layer(9, LayerRect{0.3f, 0.0f, 0.1f, 0.1f})};
    // The note, border, main picture and name card are there to be left out: the rectangle over
    // the whole frame must not pick any of them.
    scene().notes = {note_at(1, {0.1f, 0.1f, 0.5f, 0.5f})};
    scene().border.enabled = true;
    scene().source_id = 2;
    scene().lower_third_id = settings.lower_thirds.add(LowerThird{}, "Card");

    const auto names = [](const std::vector<CanvasItem>& items) {
        std::string out;
        for (const CanvasItem& item : items)
            out += std::to_string(static_cast<int>(item.kind)) + ":" + std::to_string(item.index) + " ";
        return out;
    };
    // Overlap is enough, the rectangle need not enclose an item: the small one lies inside box 1
    // and layer 7 and picks both. The one at the box's edge lies within the note too, and still
    // picks nothing.
    const struct {
        FramePoint a, b;
        std::string picked;
        const char* what;
    } cases[] = {
        {{0.0f, 0.0f}, {1.0f, 1.0f}, "1:0 1:1 2:7 2:9 ", "all: boxes first, then layers"},
        {{1.0f, 1.0f}, {0.0f, 0.0f}, "1:0 1:1 2:7 2:9 ", "dragged up and to the left"},
        {{0.2f, 0.2f}, {0.22f, 0.22f}, "1:1 2:7 ", "a small rectangle inside both"},
        {{0.375f, 0.2f}, {0.45f, 0.25f}, "", "touching the box's right edge is no overlap"},
        {{0.6f, 0.9f}, {0.9f, 0.95f}, "", "nothing there, not even the background"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(canvas::marquee_pick(settings, measure, c.a, c.b)), c.picked) << c.what;

    scene().dual.reset();
    EXPECT_EQ(names(canvas::marquee_pick(settings, measure, {0.0f, 0.0f}, {1.0f, 1.0f})), "2:7 2:9 ");
}

// Nudging takes two steps: nudge_targets keeps the items that can be found, and nudge_items moves
// them by whole frame pixels and reports whether anything changed.
TEST_F(Stage, NudgesMoveWhatHasARectangleFromWhereItIsStored) {
    scene().dual = SplitScreen{};
    // Stored beyond the limits that drawing and hitting use.
    const LayerRect stored{-1.5f, 0.25f, 0.005f, 0.2f};
    // If a nudge started from the limited rectangle and wrote it back, this box would jump and
    // change its width on the first key press.
    scene().dual->slots = {box_at(stored), box_at({0.5f, 0.5f, 0.25f, 0.25f})};
    scene().notes = {note_at(3, {0.1f, 0.1f, 0.1f, 0.1f})};
    // The scene has no annotation and no layer 99, so those two drop out. The background stays a
    // target although it cannot be moved.
    const std::vector<CanvasItem> selection{{CanvasKind::Box, 0},
                                            {CanvasKind::Note, 3},
                                            {CanvasKind::Annotation, 0},
                                            {CanvasKind::Layer, 99},
                                            {CanvasKind::Background, 0}};
    const auto targets = canvas::nudge_targets(settings, measure, selection);
    ASSERT_EQ(targets.size(), 3u) << "the box, the note and the background";

    // One pixel across is 1/1920 of the width. The box and the note move in the same call, and the
    // background among the targets does not turn the result to false.
    EXPECT_TRUE(canvas::nudge_items(settings, measure, targets, 1, 0));
    const LayerRect moved = scene().dual->slots[0].rect;
    EXPECT_EQ(moved.x, stored.x + 1.0f / 1920.0f) << "one pixel, not a jump to the limit";
    EXPECT_EQ(moved.w, stored.w) << "and no resize";
    EXPECT_EQ(moved.y, stored.y);
    EXPECT_EQ(scene().notes[0].rect, (LayerRect{0.1f + 1.0f / 1920.0f, 0.1f, 0.1f, 0.1f}));

    // Steps down the frame count against its height, so -3 is 3/1080 upwards.
    EXPECT_TRUE(canvas::nudge_items(settings, measure, {{CanvasKind::Box, 1}}, 0, -3));
    EXPECT_FLOAT_EQ(scene().dual->slots[1].rect.y, 0.5f - 3.0f / 1080.0f);

    // What cannot move reports no change.
    EXPECT_FALSE(canvas::nudge_items(settings, measure, {{CanvasKind::Background, 0}}, 1, 0));
}

// The result of slide_mode is the id of the deck that the arrows step, or nothing when they should
// not step slides.
TEST_F(Stage, ArrowsStepTheSlidesOfAPowerPointPicture) {
    const std::uint64_t deck = settings.sources.add(PowerPointSource{"talk.pptx", 0}, "Talk");
    const std::uint64_t camera = settings.sources.add(CameraSource{}, "Camera");
    scene().source_id = deck;
    EXPECT_EQ(canvas::slide_mode(settings, {}), deck) << "nothing selected";
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Background, 0}), deck);
    // The main picture is still the deck here, but a selected border takes the arrows away from
    // it. Only an empty selection or the background stands for the main picture.
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Border, 0}), std::nullopt);
    scene().source_id = camera;
    EXPECT_EQ(canvas::slide_mode(settings, {}), std::nullopt);

    scene().dual = SplitScreen{};
    scene().dual->slots = {box_at({0, 0, 0.5f, 1}, camera), box_at({0.5f, 0, 0.5f, 1}, deck)};
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Box, 1}), deck);
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Box, 0}), std::nullopt);
    // There are two boxes, so index 2 is past the end and must give nothing. The missing layer 6
    // below is the same case by id.
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Box, 2}), std::nullopt);

    Layer layer = Layer::make_of_kind(NewLayerKind::Source, 5);
    std::get<SourceLayer>(layer.kind).source_id = deck;
    scene().layers = {layer};
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Layer, 5}), deck);
    EXPECT_EQ(canvas::slide_mode(settings, {CanvasKind::Layer, 6}), std::nullopt);

    // Slides count from 0. Without a count only the lower end holds. With 10 slides the last is 9,
    // so a step on from 9 stays. A deck that shrank below slide 12 keeps 12 on a step forward, and
    // a step back lands on 9, not 11.
    const struct {
        std::uint64_t slide;
        int step;
        std::optional<std::uint64_t> count;
        std::uint64_t next;
    } steps[] = {
        {0, 1, std::nullopt, 1},
        {0, -1, std::nullopt, 0},
        {3, -1, std::nullopt, 2},
        {9, 1, std::nullopt, 10},
        {8, 1, 10, 9},
        {9, 1, 10, 9},
        {0, 1, 1, 0},
        {12, 1, 10, 12},
        {12, -1, 10, 9},
    };
    for (const auto& s : steps)
        EXPECT_EQ(canvas::next_slide(s.slide, s.step, s.count), s.next)
            << ::testing::Message() << s.slide << " by " << s.step << " of " << s.count.value_or(0);
}

} // namespace stage_geometry_test
} // namespace zevo
