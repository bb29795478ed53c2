// Canvas items on the settings: where each element lies on the frame, how
// it is grabbed and moved, and the selection's rules.
#include "zevo-app/canvas/items.hpp"

#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-core/config/app_config.hpp"
#include "zevo-core/overlay/clock.hpp"
#include "zevo-core/overlay/text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace zevo {
namespace items_test {

// Every font the tests ask for is the one shipped with them; the path
// "missing" stands for a font that cannot be loaded.
struct Fonts {
    // Counts the calls of the loader, which is how a test can tell a font kept by the cache from
    // one loaded again.
    int loads = 0;
    // The loader captures this, so a Fonts object must stay where it was made: a copy's cache
    // would count in the original. No path at all compares unequal to "missing" and gives the
    // shipped font.
    publisher::FontCache cache{[this](const std::optional<std::string>& path) -> overlay::FontHandle {
        ++loads;
        if (path == "missing")
            return nullptr;
        return overlay::load_font_file(ZEVO_TEST_FONT);
    }};
    // Loaded apart from the cache, so that working out an expected size does not change loads.
    overlay::FontHandle font() const {
        static const overlay::FontHandle shipped = overlay::load_font_file(ZEVO_TEST_FONT);
        return shipped;
    }
};

// Frame pixels of a share, as whole numbers.
long px(float share, float frame) {
    // Shares come from dividing pixels by the frame size in floats. Rounding takes off the small
    // error, so that the tests can compare pixels exactly.
    return std::lround(share * frame);
}

Layer text_layer(std::uint64_t id, std::string text, Anchor anchor, float size = 20.0f,
                 std::uint32_t padding = 8) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Text, id);
    auto& kind = std::get<TextLayer>(layer.kind);
    kind.text = std::move(text);
    kind.style.size_px = size;
    kind.style.padding = padding;
    layer.placement.anchor = anchor;
    // A new layer's own offsets are overwritten, so that the anchor alone decides where the box
    // stands until a test sets them.
    layer.placement.offset_x = 0.0f;
    layer.placement.offset_y = 0.0f;
    return layer;
}

Layer image_layer(std::uint64_t id, std::optional<LayerRect> rect) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Image, id);
    // Without a value the layer has no rectangle of its own, a case that the grip and storing
    // tests rely on.
    std::get<ImageLayer>(layer.kind).media.rect = rect;
    return layer;
}

Note note_at(std::uint64_t id, LayerRect rect = {}) {
    Note note;
    note.id = id;
    note.rect = rect;
    return note;
}

Slot box_at(LayerRect rect) {
    Slot box;
    box.rect = rect;
    return box;
}

// Each test gets fresh settings with two scenes and an empty font cache. Helpers work on the
// active scene through scene(), so changing settings.active_profile moves all of them to the other
// one.
class Items : public ::testing::Test {
protected:
    void SetUp() override { settings.profiles = {Profile::make("A"), Profile::make("B")}; }
    Profile& scene() { return settings.active_profile_mut(); }
    std::optional<LayerRect> rect_of(CanvasItem item) { return canvas::item_rect(settings, measure, item); }
    ItemGrip grip_of(CanvasItem item) { return canvas::item_hit_rect(settings, measure, item); }
    // The card goes into the library that all scenes share, and the scene keeps its id. Later
    // edits are therefore made on settings.lower_thirds, not on the scene.
    std::uint64_t add_card(LowerThird card) {
        const std::uint64_t id = settings.lower_thirds.add(std::move(card), "Card");
        scene().lower_third_id = id;
        return id;
    }

    AppConfig settings;
    Fonts fonts;
    // Refers to the cache in fonts, so it has to be declared after it: members are made in the
    // order of their declaration and destroyed in reverse.
    canvas::ItemMeasure measure{fonts.cache};
};

TEST_F(Items, TextBoxesStandAtTheirAnchorsWithTheStyleDrawnHalfAsLargeAgain) {
    // Size 20 is measured at 30 and padding 8 becomes 12.
    const auto [tw, th] = overlay::layout_text_block("Hello", *fonts.font(), 30.0f, 1.15f);
    // The drawn padding of 12 counts on both sides, which adds 24 to the text's own width and
    // height.
    const long W = static_cast<long>(tw) + 24;
    const long H = static_cast<long>(th) + 24;
    // The margins are the same on opposite sides: 1882 is 1920 - 38 and 1059 is 1080 - 21. Boxes
    // at the right or the bottom are placed by their far edge, so their size is taken off; a
    // centred box has no margin.
    const struct {
        Anchor anchor;
        long x, y;
    } cases[] = {
        {Anchor::TopLeft, 38, 21},
        {Anchor::TopRight, 1882 - W, 21},
        {Anchor::BottomLeft, 38, 1059 - H},
        {Anchor::BottomRight, 1882 - W, 1059 - H},
        {Anchor::Center, (1920 - W) / 2, (1080 - H) / 2},
    };
    for (const auto& c : cases) {
        scene().layers = {text_layer(1, "Hello", c.anchor)};
        const auto rect = rect_of({CanvasKind::Layer, 1});
        ASSERT_TRUE(rect) << ::testing::Message() << "anchor " << static_cast<int>(c.anchor);
        EXPECT_EQ(px(rect->x, 1920), c.x) << ::testing::Message() << "anchor " << static_cast<int>(c.anchor);
        EXPECT_EQ(px(rect->y, 1080), c.y) << ::testing::Message() << "anchor " << static_cast<int>(c.anchor);
        EXPECT_EQ(px(rect->w, 1920), W);
        EXPECT_EQ(px(rect->h, 1080), H);
    }

    // The offsets move the box by shares of the frame.
    scene().layers = {text_layer(1, "Hello", Anchor::TopLeft)};
    scene().layers[0].placement.offset_x = 0.25f;
    scene().layers[0].placement.offset_y = -0.5f;
    const auto moved = rect_of({CanvasKind::Layer, 1});
    ASSERT_TRUE(moved);
    // 0.25 of 1920 is 480 and -0.5 of 1080 is -540. The box ends up at y -519, above the frame, so
    // the offsets are not limited to keep it in view.
    EXPECT_EQ(px(moved->x, 1920), 38 + 480);
    EXPECT_EQ(px(moved->y, 1080), 21 - 540);
}

TEST_F(Items, ACentredBoxWiderThanTheFrameHalvesTowardZero) {
    // Padding 700 (1050 drawn) makes the box wider and higher than the frame.
    scene().layers = {text_layer(1, "i", Anchor::Center, 20.0f, 700)};
    const auto rect = rect_of({CanvasKind::Layer, 1});
    ASSERT_TRUE(rect);
    const long W = px(rect->w, 1920);
    const long H = px(rect->h, 1080);
    // Both differences must be negative or the rounding is not tested at all. Integer division in
    // C++ drops the fraction: a difference of -185 halves to -92, where rounding down would give
    // -93.
    ASSERT_GT(W, 1920);
    ASSERT_GT(H, 1080);
    EXPECT_EQ(px(rect->x, 1920), (1920 - W) / 2);
    EXPECT_EQ(px(rect->y, 1080), (1080 - H) / 2);
}

TEST_F(Items, NameCardsMeasureBothLinesWithTheAccentAndTheGap) {
    LowerThird card;
    // The spaces around the title are there to be trimmed: the expected width below is that of the
    // bare name.
    card.title = "  Ada Lovelace ";
    card.subtitle = "Analyst";
    card.title_size = 38.0f;
    card.subtitle_size = 22.0f;
    card.padding = 18; // 27 drawn
    card.anchor = Anchor::TopLeft;
    card.accent = true;
    add_card(card);
    // The lines are measured at the drawn sizes, 38 * 1.5 = 57 and 22 * 1.5 = 33.
    const auto [w1, h1] = overlay::measure_text("Ada Lovelace", *fonts.font(), 57.0f);
    const auto [w2, h2] = overlay::measure_text("Analyst", *fonts.font(), 33.0f);

    // 54 is the drawn padding of 27 on both sides. The accent adds 9 to the width, the gap between
    // the lines adds 9 to the height, and the wider of the two lines sets the width. A subtitle of
    // one space counts as blank and takes the gap with it.
    const struct {
        bool accent;
        std::string subtitle;
        long w, h;
    } cases[] = {
        {true, "Analyst", static_cast<long>(std::max(w1, w2)) + 9 + 54, static_cast<long>(h1 + h2) + 9 + 54},
        {false, "Analyst", static_cast<long>(std::max(w1, w2)) + 54, static_cast<long>(h1 + h2) + 9 + 54},
        // Without a second line there is no gap between lines.
        {true, " ", static_cast<long>(w1) + 9 + 54, static_cast<long>(h1) + 54},
    };
    for (const auto& c : cases) {
        // The card is changed in the library and measured through the scene, which finds it by its
        // id.
        settings.lower_thirds.cards.back().card.accent = c.accent;
        settings.lower_thirds.cards.back().card.subtitle = c.subtitle;
        const auto rect = rect_of({CanvasKind::LowerThird, 0});
        ASSERT_TRUE(rect);
        EXPECT_EQ(px(rect->x, 1920), 38);
        EXPECT_EQ(px(rect->y, 1080), 21);
        EXPECT_EQ(px(rect->w, 1920), c.w)
            << ::testing::Message() << "accent " << c.accent << " '" << c.subtitle << "'";
        EXPECT_EQ(px(rect->h, 1080), c.h)
            << ::testing::Message() << "accent " << c.accent << " '" << c.subtitle << "'";
    }

    // Both lines blank: the blank card's own size, at its anchor.
    settings.lower_thirds.cards.back().card.title = "  ";
    settings.lower_thirds.cards.back().card.subtitle = "";
    settings.lower_thirds.cards.back().card.anchor = Anchor::BottomRight;
    const auto blank = rect_of({CanvasKind::LowerThird, 0});
    ASSERT_TRUE(blank);
    // 460 by 86 replaces the measured size when there is no text to measure, so a blank card keeps
    // an area that can be grabbed.
    EXPECT_EQ(px(blank->w, 1920), 460);
    EXPECT_EQ(px(blank->h, 1080), 86);
    EXPECT_EQ(px(blank->x, 1920), 1882 - 460);
    EXPECT_EQ(px(blank->y, 1080), 1059 - 86);
    // Unlike an empty text layer, whose grip is a FixedGrip, a blank card can still be moved.
    EXPECT_TRUE(std::holds_alternative<CardGrip>(grip_of({CanvasKind::LowerThird, 0})));

    // A card the library does not have has no rectangle.
    scene().lower_third_id = 999;
    EXPECT_FALSE(rect_of({CanvasKind::LowerThird, 0}));
    // The scene still holds an id, but nothing stands behind it, so the grip falls back to the one
    // that cannot be moved.
    EXPECT_TRUE(std::holds_alternative<FixedGrip>(grip_of({CanvasKind::LowerThird, 0})));
}

TEST_F(Items, GripsFollowTheKindOfElement) {
    // dual is optional and has to hold a value before its slots can be set.
    scene().dual = SplitScreen{};
    scene().dual->slots = {box_at({0.1f, 0.1f, 0.3f, 0.3f})};
    scene().source_id = 5;
    scene().border.enabled = true;
    scene().layers = {image_layer(1, LayerRect{0.5f, 0.5f, 0.2f, 0.2f}), image_layer(2, std::nullopt),
                      text_layer(3, "Words", Anchor::TopLeft), text_layer(4, "", Anchor::TopLeft)};
    scene().layers[2].placement.offset_x = 0.1f;
    const struct {
        CanvasItem item;
        // The numbers follow the order of the variant's alternatives, so a new alternative put
        // before another shifts them without a compile error here.
        std::size_t grip; // the variant's index: Fixed, Plain, Text, Card
        bool rect;
    } cases[] = {
        {{CanvasKind::Background, 0}, 0, true},  {{CanvasKind::Border, 0}, 0, true},
        {{CanvasKind::Annotation, 0}, 0, false}, {{CanvasKind::Box, 0}, 1, true},
        {{CanvasKind::Box, 1}, 0, false},        {{CanvasKind::Layer, 1}, 1, true},
        {{CanvasKind::Layer, 2}, 0, false},      {{CanvasKind::Layer, 3}, 2, true},
        {{CanvasKind::Layer, 4}, 0, false},      {{CanvasKind::Layer, 9}, 0, false},
        {{CanvasKind::Note, 1}, 0, false},
    };
    // The grip and the rectangle are checked apart because one does not follow from the other: the
    // background and the border have a rectangle and yet a FixedGrip, while the missing box 1 and
    // layer 9 have neither.
    for (const auto& c : cases) {
        const auto message = ::testing::Message()
                             << "kind " << static_cast<int>(c.item.kind) << " index " << c.item.index;
        EXPECT_EQ(grip_of(c.item).index(), c.grip) << message;
        EXPECT_EQ(rect_of(c.item).has_value(), c.rect) << message;
    }
    const auto text = std::get<TextGrip>(grip_of({CanvasKind::Layer, 3}));
    EXPECT_EQ(text.size_px, 20.0f) << "the stored size, not the drawn one";
    EXPECT_EQ(text.offset_x, 0.1f);
    EXPECT_EQ(text.rect, *rect_of({CanvasKind::Layer, 3}));

    // An empty text cannot be moved.
    EXPECT_FALSE(canvas::set_item_rect(settings, measure, {CanvasKind::Layer, 4}, {0.2f, 0.2f, 0.1f, 0.1f}));
    // The background has a rectangle, the whole frame, but it takes no other.
    EXPECT_FALSE(
        canvas::set_item_rect(settings, measure, {CanvasKind::Background, 0}, {0.2f, 0.2f, 0.1f, 0.1f}));
}

TEST_F(Items, ACountdownMeasuresItsLengthUntilOneRunsThenWhatIsLeft) {
    Layer layer = Layer::make_of_kind(NewLayerKind::Countdown, 1);
    std::get<CountdownLayer>(layer.kind).format = "%T";
    // Without padding the box is exactly as wide as the time text, so its width can be compared
    // with the measured text directly.
    std::get<CountdownLayer>(layer.kind).style.padding = 0;
    scene().layers = {layer};
    scene().countdown.duration_secs = 3000;
    const auto width_of = [&](std::uint64_t secs) {
        // The style is read from the local layer, which matches the copy in the scene. The factor
        // 1.5 is the one text is drawn with.
        const float size = std::get<CountdownLayer>(layer.kind).style.size_px * 1.5f;
        return static_cast<long>(
            overlay::layout_text_block(overlay::format_timer(secs, "%T"), *fonts.font(), size, 1.15f).first);
    };
    // If the two times were equally wide, the checks below could not tell which one was measured.
    ASSERT_NE(width_of(3000), width_of(7));

    // The remaining time is set while no countdown runs, to show that it is ignored until
    // countdown_running is true.
    measure.countdown_remaining_secs = 7;
    EXPECT_EQ(px(rect_of({CanvasKind::Layer, 1})->w, 1920), width_of(3000));
    measure.countdown_running = true;
    EXPECT_EQ(px(rect_of({CanvasKind::Layer, 1})->w, 1920), width_of(7));
}

TEST_F(Items, FontsAreLoadedOncePerPathFailuresIncluded) {
    scene().layers = {text_layer(1, "Hello", Anchor::TopLeft)};
    std::get<TextLayer>(scene().layers[0].kind).style.font_path = "missing";
    EXPECT_FALSE(rect_of({CanvasKind::Layer, 1}));
    EXPECT_TRUE(std::holds_alternative<FixedGrip>(grip_of({CanvasKind::Layer, 1})));
    // The third request for the same path: the first rectangle, the grip and this one share a
    // single call of the loader.
    EXPECT_FALSE(rect_of({CanvasKind::Layer, 1}));
    EXPECT_EQ(fonts.loads, 1) << "a failure is remembered";

    // No path is a key of its own in the cache. Two more requests add one load, which makes two in
    // all.
    std::get<TextLayer>(scene().layers[0].kind).style.font_path.reset();
    EXPECT_TRUE(rect_of({CanvasKind::Layer, 1}));
    EXPECT_TRUE(rect_of({CanvasKind::Layer, 1}));
    EXPECT_EQ(fonts.loads, 2);
}

TEST_F(Items, PlainRectanglesAreStoredAsGivenAndReadLimited) {
    scene().notes = {note_at(4, {0.1f, 0.1f, 0.2f, 0.2f})};
    scene().layers = {image_layer(1, LayerRect{0.5f, 0.5f, 0.2f, 0.2f}), image_layer(2, std::nullopt)};
    scene().dual = SplitScreen{};
    scene().dual->slots = {box_at({0.0f, 0.0f, 0.5f, 1.0f})};
    const LayerRect outside{-1.5f, 0.5f, 0.005f, 3.0f};
    // Reading raises x from -1.5 to -1 and the width from 0.005 to 0.01, and lowers the height
    // from 3 to 2; y is in range and stays.
    const LayerRect limited{-1.0f, 0.5f, 0.01f, 2.0f};
    for (const CanvasItem item : {CanvasItem{CanvasKind::Box, 0}, CanvasItem{CanvasKind::Note, 4},
                                  CanvasItem{CanvasKind::Layer, 1}}) {
        const auto message = ::testing::Message() << "kind " << static_cast<int>(item.kind);
        // The result says whether the settings changed, so the same rectangle given again returns
        // false. The comparison is with the stored value: against the limited one, the second call
        // would count as a change.
        EXPECT_TRUE(canvas::set_plain_rect(settings, item, outside)) << message;
        EXPECT_FALSE(canvas::set_plain_rect(settings, item, outside)) << message << ": nothing changed";
        EXPECT_EQ(rect_of(item), limited) << message;
        // The grip hands out the stored rectangle, not the limited one that rect_of gives, so a
        // drag does not begin with a jump.
        EXPECT_EQ(canvas::grip_rect(grip_of(item)), outside) << message << ": moving starts where it is";
    }
    EXPECT_EQ(scene().dual->slots[0].rect, outside);
    EXPECT_EQ(scene().notes[0].rect, outside);

    // Elements without a stored rectangle of their own take none.
    for (const CanvasItem item : {CanvasItem{CanvasKind::Layer, 2}, CanvasItem{CanvasKind::Box, 1},
                                  CanvasItem{CanvasKind::Note, 5}, CanvasItem{CanvasKind::Border, 0}})
        EXPECT_FALSE(canvas::set_plain_rect(settings, item, outside)) << static_cast<int>(item.kind);
    // The refused call must not give the image a rectangle as a side effect.
    EXPECT_FALSE(std::get<ImageLayer>(scene().layers[1].kind).media.rect);
}

TEST_F(Items, MovingATextLayerKeepsItsSize) {
    scene().layers = {text_layer(1, "Hello", Anchor::BottomRight)};
    const LayerRect before = *rect_of({CanvasKind::Layer, 1});
    // The width and height of 0.9 are ignored: a text's size comes from its font, its words and
    // its padding. The position is kept as offsets from the anchor at the bottom right.
    EXPECT_TRUE(canvas::set_item_rect(settings, measure, {CanvasKind::Layer, 1}, {0.25f, 0.5f, 0.9f, 0.9f}));
    const LayerRect after = *rect_of({CanvasKind::Layer, 1});
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);
    EXPECT_NEAR(after.x, 0.25f, 1e-6f);
    EXPECT_NEAR(after.y, 0.5f, 1e-6f);
    // The size asked for differs from the real one and the answer is still no change, so the
    // position alone is compared.
    EXPECT_FALSE(
        canvas::move_text_layer(settings, measure, {CanvasKind::Layer, 1}, {0.25f, 0.5f, 0.1f, 0.1f}))
        << "already there";
    // An item of another kind is refused even though its index matches the text layer's id.
    EXPECT_FALSE(
        canvas::move_text_layer(settings, measure, {CanvasKind::Note, 1}, {0.25f, 0.5f, 0.1f, 0.1f}));
}

TEST_F(Items, MovingTheNameCardMovesItInEveryScene) {
    LowerThird card;
    card.anchor = Anchor::TopLeft;
    const std::uint64_t id = add_card(card);
    // Both scenes now point to one card in the library, so there is a single offset for the two of
    // them.
    settings.profiles[1].lower_third_id = id;
    const LayerRect start = *rect_of({CanvasKind::LowerThird, 0});
    LayerRect moved = start;
    moved.x += 0.1f;
    moved.y -= 0.05f;
    moved.w = 0.9f; // the size is not the card's to change
    EXPECT_TRUE(canvas::set_item_rect(settings, measure, {CanvasKind::LowerThird, 0}, moved));
    // Giving the card the rectangle it already has must report no change, otherwise a press
    // without a drag would count as an edit.
    EXPECT_FALSE(canvas::set_item_rect(settings, measure, {CanvasKind::LowerThird, 0},
                                       *rect_of({CanvasKind::LowerThird, 0})));
    // The move is stored as a share of the frame: the difference from the starting place, not the
    // place itself.
    EXPECT_NEAR(settings.lower_thirds.cards[0].card.offset_x, 0.1f, 1e-6f);
    EXPECT_NEAR(settings.lower_thirds.cards[0].card.offset_y, -0.05f, 1e-6f);

    settings.active_profile = 1;
    const LayerRect there = *rect_of({CanvasKind::LowerThird, 0});
    // A looser tolerance than for the offsets, because text and card boxes are measured in frame
    // pixels; 0.001 of 1920 is just under two of them.
    EXPECT_NEAR(there.x, start.x + 0.1f, 1e-3f);
    EXPECT_EQ(there.w, start.w);
}

TEST_F(Items, ExistenceFollowsTheActiveScene) {
    const CanvasItem background{CanvasKind::Background, 0};
    // A new scene has neither a source nor boxes, so there is no background yet.
    EXPECT_FALSE(canvas::item_exists(settings, background));
    EXPECT_EQ(rect_of(background), (LayerRect{0, 0, 1, 1})) << "its rectangle is the frame all the same";
    EXPECT_TRUE(std::holds_alternative<FixedGrip>(grip_of(background)));
    scene().source_id = 3;
    EXPECT_TRUE(canvas::item_exists(settings, background));
    // The source is taken away first, so that the boxes alone have to make the background exist.
    scene().source_id.reset();
    scene().dual = SplitScreen{};
    scene().dual->slots = {box_at({0, 0, 1, 1})};
    EXPECT_TRUE(canvas::item_exists(settings, background));
    // A box is found by its position in the slots, whereas layers and notes are found by their id.
    EXPECT_TRUE(canvas::item_exists(settings, {CanvasKind::Box, 0}));
    EXPECT_FALSE(canvas::item_exists(settings, {CanvasKind::Box, 1}));

    EXPECT_FALSE(canvas::item_exists(settings, {CanvasKind::Border, 0}));
    scene().border.enabled = true;
    EXPECT_TRUE(canvas::item_exists(settings, {CanvasKind::Border, 0}));
    // Nothing was added for the annotation: it exists in a scene as it is, though it has no
    // rectangle.
    EXPECT_TRUE(canvas::item_exists(settings, {CanvasKind::Annotation, 0}));
    EXPECT_FALSE(canvas::item_exists(settings, {CanvasKind::LowerThird, 0}));
    add_card(LowerThird{});
    EXPECT_TRUE(canvas::item_exists(settings, {CanvasKind::LowerThird, 0}));
    EXPECT_FALSE(canvas::item_exists(settings, {CanvasKind::Note, 2}));
    scene().notes = {note_at(2)};
    EXPECT_TRUE(canvas::item_exists(settings, {CanvasKind::Note, 2}));

    // The other scene has none of it.
    settings.active_profile = 1;
    EXPECT_FALSE(canvas::item_exists(settings, {CanvasKind::Note, 2}));
    // The boxes that gave the first scene its background do not count for this one.
    EXPECT_FALSE(canvas::item_exists(settings, background));
}

// The selection as (current item, multi-selection) of layer ids; 0 for none.
struct Selected {
    std::uint64_t current;
    std::vector<std::uint64_t> members;
};

// Because 0 stands for no selection, the layer ids in these tests start at 1.
Selected selected(const CanvasEditing& editing) {
    Selected out{editing.selected.is_none() ? 0 : editing.selected.index, {}};
    for (const CanvasItem& item : editing.multi_selection)
        out.members.push_back(item.index);
    return out;
}

CanvasItem layer(std::uint64_t id) {
    return {CanvasKind::Layer, id};
}

// The rule behind the table: multi_selection is either empty or holds at least two items, and the
// current item is one of them. A toggle that would leave a single member empties the list and
// makes that member current.
TEST(ItemsSelection, TogglesAddAndTakeOutItemsAndKeepTheCurrentOneSelected) {
    // In the last case 1, 2 and 3 are picked, the second 2 takes it out and leaves {1, 3} with 3
    // current, and the third 2 puts it back at the end, which gives {1, 3, 2} with 2 current.
    const struct {
        std::vector<std::uint64_t> toggles;
        std::uint64_t current;
        std::vector<std::uint64_t> members;
        const char* what;
    } cases[] = {
        {{1}, 1, {}, "with nothing selected the item becomes current"},
        {{1, 1}, 1, {}, "the only selected item stays selected"},
        {{1, 2}, 2, {1, 2}, "a second item joins, and is current"},
        {{1, 2, 2}, 1, {}, "one of two away leaves the other alone"},
        {{1, 2, 1}, 2, {}, "either of them"},
        {{1, 2, 3}, 3, {1, 2, 3}, "a third joins at the end"},
        {{1, 2, 3, 3}, 2, {1, 2}, "the current one out: the last remaining member is current"},
        {{1, 2, 3, 1}, 3, {2, 3}, "another member out: the current one stays"},
        {{1, 2, 3, 2, 2}, 2, {1, 3, 2}, "back in: current again, at the end"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty selection, so its toggles are the whole history.
        CanvasEditing editing;
        for (const std::uint64_t id : c.toggles)
            canvas::toggle_selected(editing, layer(id));
        const Selected got = selected(editing);
        EXPECT_EQ(got.current, c.current) << c.what;
        EXPECT_EQ(got.members, c.members) << c.what;
    }

    // A current item chosen by a plain click is the first member.
    CanvasEditing editing;
    // A single selected item is held as the current one. The toggle after it has to move the
    // border into the list before adding the layer, or the border would be lost.
    canvas::select_items(editing, {{CanvasKind::Border, 0}});
    canvas::toggle_selected(editing, layer(5));
    ASSERT_EQ(editing.multi_selection.size(), 2u);
    EXPECT_EQ(editing.multi_selection[0].kind, CanvasKind::Border);
    EXPECT_TRUE(editing.selected.same(layer(5)));
    // The same border under another index is the same item.
    canvas::toggle_selected(editing, {CanvasKind::Border, 7});
    // The border matched in spite of index 7, so it was taken out instead of joining as a third
    // item. One member was left, and the list became empty.
    EXPECT_TRUE(editing.multi_selection.empty());
    EXPECT_TRUE(editing.selected.same(layer(5)));
}

TEST(ItemsSelection, PruningDropsWhatNoLongerExists) {
    AppConfig settings;
    settings.profiles = {Profile::make("A")};
    settings.profiles[0].layers = {image_layer(1, std::nullopt), image_layer(2, std::nullopt),
                                   image_layer(3, std::nullopt)};
    CanvasEditing editing;
    // Selecting several items makes the last one current, here layer 3.
    canvas::select_items(editing, {layer(1), layer(2), layer(3)});

    canvas::prune_selection(editing, settings);
    EXPECT_EQ(editing.multi_selection.size(), 3u) << "all of them exist";

    // Takes out layer 2, a member that is not current, so 3 stays current and the other two keep
    // their order.
    settings.profiles[0].layers.erase(settings.profiles[0].layers.begin() + 1);
    canvas::prune_selection(editing, settings);
    EXPECT_EQ(selected(editing).members, (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(selected(editing).current, 3u);

    // Takes out layer 3, the current one. The list would be down to one member, so it is emptied
    // and layer 1 becomes current.
    settings.profiles[0].layers.pop_back();
    canvas::prune_selection(editing, settings);
    EXPECT_TRUE(editing.multi_selection.empty());
    EXPECT_EQ(selected(editing).current, 1u) << "the one member left is current";

    // With the list already empty, pruning still has to check the current item on its own.
    settings.profiles[0].layers.clear();
    canvas::prune_selection(editing, settings);
    EXPECT_TRUE(editing.selected.is_none());
    EXPECT_TRUE(editing.multi_selection.empty());
}

} // namespace items_test
} // namespace zevo
