// New layers and the geometry that the compositor and the editors share.
#include "zevo-core/config/geometry.hpp"
#include "zevo-core/config/layer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zevo {
namespace {

// Pins the starting values of new layers and the arithmetic that turns fractional rectangles,
// crops and fits into whole pixels. The tests are mostly tables: a row holds the input and the
// expected answer, and a loop puts it through one function. The tests share no state, so they can
// run in any order. The helper here builds a style that differs from the default in its scale
// alone, which lets the payload test compare whole layers at once.
MediaStyle media(float scale) {
    MediaStyle m;
    m.scale = scale;
    return m;
}

TEST(NewLayer, NameVisibilityAnchorAndKindByChoice) {
    struct Case {
        NewLayerKind choice;
        const char* name;
        Visibility visibility;
        Anchor anchor;
        // Position of the payload type inside the LayerKind variant, which is not the order of
        // NewLayerKind.
        std::size_t kind_index;
    };
    const Case cases[] = {
        {NewLayerKind::Image, "Image", {true, true, true}, Anchor::BottomRight, 0},
        {NewLayerKind::Video, "Video", {true, true, true}, Anchor::BottomRight, 1},
        {NewLayerKind::Text, "Text", {true, true, true}, Anchor::BottomRight, 2},
        {NewLayerKind::Clock, "Clock", {true, true, true}, Anchor::BottomLeft, 3},
        {NewLayerKind::Countdown, "Countdown", {false, false, true}, Anchor::Center, 4},
        {NewLayerKind::Elapsed, "Elapsed time", {true, true, true}, Anchor::TopLeft, 5},
        {NewLayerKind::Temperature, "Temperature", {true, true, true}, Anchor::BottomLeft, 6},
        {NewLayerKind::Web, "Web page", {true, true, true}, Anchor::BottomRight, 8},
        {NewLayerKind::Source, "Another source", {true, true, true}, Anchor::BottomRight, 7},
    };
    for (const auto& c : cases) {
        // The id is the caller's to choose; 42 has only to come back unchanged.
        const Layer layer = Layer::make_of_kind(c.choice, 42);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layer.id, 42u);
        EXPECT_EQ(layer.name, c.name);
        EXPECT_TRUE(layer.enabled);
        EXPECT_EQ(layer.visibility, c.visibility);
        // Starting from a default Placement and changing the anchor alone means that a new layer
        // with any other placement member off its default fails too.
        Placement placement;
        placement.anchor = c.anchor;
        EXPECT_EQ(layer.placement, placement);
        // Web and Source swap places between the two enumerations.
        EXPECT_EQ(layer.kind.index(), c.kind_index);
        // Ties the layer to default_for, so the payload contents need checking only once, in the
        // Payloads test.
        EXPECT_EQ(layer.kind, layer_kind::default_for(c.choice));
    }
}

// The expected layers are built by position, so a new or moved member in one of these structs
// shifts the values here. An empty optional means that no file or source has been picked yet.
TEST(NewLayer, Payloads) {
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Image),
              LayerKind(ImageLayer{std::nullopt, media(0.22f)}));
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Video),
              LayerKind(VideoLayer{std::nullopt, media(0.22f), BackgroundEffect{}}));
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Web),
              LayerKind(WebLayer{"", Orientation::Landscape, false, media(0.5f)}));
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Source),
              LayerKind(SourceLayer{std::nullopt, media(0.25f)}));
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Text), LayerKind(TextLayer{"Text", TextStyle{}}));
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Clock),
              LayerKind(ClockLayer{"%H:%M:%S", std::nullopt, TextStyle{}}));
    EXPECT_EQ(layer_kind::default_for(NewLayerKind::Elapsed),
              LayerKind(ElapsedLayer{"%H:%M:%S", TextStyle{}}));

    // std::get throws when the variant holds another type, so a wrong kind fails the test here.
    const auto countdown = std::get<CountdownLayer>(layer_kind::default_for(NewLayerKind::Countdown));
    EXPECT_EQ(countdown.format, "%M:%S");
    // The countdown style is the default with two changes. Comparing the whole style also holds
    // the other members at their defaults.
    TextStyle big = TextStyle{};
    big.size_px = 96.0f;
    big.background = false;
    EXPECT_EQ(countdown.style, big);

    const auto t = std::get<TemperatureLayer>(layer_kind::default_for(NewLayerKind::Temperature));
    EXPECT_EQ(t.latitude, 51.5072);
    EXPECT_EQ(t.longitude, -0.1276);
    EXPECT_EQ(t.location_label, "London");
    EXPECT_EQ(t.unit, TemperatureUnit::Celsius);
    EXPECT_EQ(t.format, "%L %t°%u");
    EXPECT_EQ(t.refresh_mins, 15u);
    EXPECT_EQ(t.placeholder, "--°");
    EXPECT_EQ(t.style, TextStyle{});
}

TEST(NewLayer, StartingBackgroundEffectAndS32Style) {
    // No initialiser is given, so what is read below comes from the type's own member defaults.
    const BackgroundEffect e;
    EXPECT_FALSE(e.enabled);
    EXPECT_EQ(e.mode, BackgroundMode::Blur);
    EXPECT_EQ(e.strength, 0.7f);
    EXPECT_FALSE(e.image_path);
    EXPECT_FALSE(e.video_path);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(e.colour, (Rgb{0, 177, 64}));
    EXPECT_EQ(e.feather, 0.5f);

    const TextStyle s;
    EXPECT_FALSE(s.font_path);
    EXPECT_EQ(s.size_px, 32.0f);
    EXPECT_EQ(s.color, (Rgb{255, 255, 255}));
    EXPECT_EQ(s.anchor, Anchor::BottomLeft);
    EXPECT_TRUE(s.background);
    EXPECT_EQ(s.background_color, (Rgb{0, 0, 0}));
    EXPECT_EQ(s.background_opacity, 0.5f);
    EXPECT_EQ(s.padding, 8u);
    EXPECT_EQ(s.align, TextAlign::Left);
    EXPECT_EQ(s.line_height, 1.15f);
}

// The position is held to -1..1 and the size to 0.01..2, side by side. In the first row x goes
// from -3 to -1, the width from 0 to 0.01 and the height from 5 to 2, while y stays at 0.5. A size
// never reaches 0, so a clamped layer keeps an area.
TEST(LayerGeometry, Clamped) {
    EXPECT_EQ((LayerRect{-3, 0.5f, 0, 5}.clamped()), (LayerRect{-1, 0.5f, 0.01f, 2}));
    EXPECT_EQ((LayerRect{2, -2, 0.5f, -1}.clamped()), (LayerRect{1, -1, 0.5f, 0.01f}));
    EXPECT_EQ((LayerRect{0.1f, 0.2f, 0.3f, 0.4f}.clamped()), (LayerRect{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(LayerGeometry, ToPixels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        LayerRect rect;
        std::uint32_t w, h;
        PixelRect pixels;
    };
    // Each fraction is multiplied by the output size and rounded, and a size is then raised to at
    // least 1: 0.0001 * 1920 is 0.192, which rounds to 0 and becomes 1. NaN counts as 0, and
    // values beyond 32 bits stop at the integer limits. The lowest integer is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.0001f, 0.25f}, 1920, 1080, {960, 540, 1, 270}},
        {{-0.25f, 0, 1, 1}, 1920, 1080, {-480, 0, 1920, 1080}},
        {{0.00026f, 0, 0.5f, 0.5f}, 1920, 1080, {0, 0, 960, 540}}, // 0.4992 rounds down
        {{0.125f, -0.125f, 0.375f, 1}, 4, 4, {1, -1, 2, 4}},       // halves away from zero
        {{nan, 0, nan, 1}, 1920, 1080, {0, 0, 1, 1080}},
        {{1e30f, -1e30f, 1e30f, 0}, 1920, 1080, {2147483647, -2147483647 - 1, 2147483647, 1}},
        {{0.5f, 0.5f, 1, 1}, 0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect.to_pixels(c.w, c.h), c.pixels)
            << c.rect.x << " " << c.rect.y << " " << c.rect.w << " " << c.rect.h;
    }
}

TEST(LayerGeometry, CropPixelRect) {
    struct Case {
        Crop crop;
        std::uint32_t w, h;
        PictureRect kept;
    };
    // The crop lists left, right, top, bottom. Sides are first held to 0..1, then scaled down
    // together if they leave under 2 per cent: 0.7 + 0.6 is 1.3, so left becomes 0.7 * 0.98 / 1.3
    // = 0.5277, or 528 of 1000. Halves that just meet are scaled as well, to 0.49 each, which
    // gives 245 and a height of 10.
    const Case cases[] = {
        {{0, 0, 0, 0}, 1000, 500, {0, 0, 1000, 500}},
        {{0.1f, 0.2f, 0, 0}, 1000, 500, {100, 0, 700, 500}},
        // Sides that cross are scaled so that 2 per cent remains.
        {{0.7f, 0.6f, 0, 0}, 1000, 500, {528, 0, 20, 500}},
        {{1, 0, 0, 0}, 1000, 500, {980, 0, 20, 500}},
        {{-0.5f, 2, 0, 0}, 1000, 500, {0, 0, 20, 500}},
        {{0, 0, 0.5f, 0.5f}, 1000, 500, {0, 245, 1000, 10}},
        {{0.25f, 0.25f, 0.25f, 0.25f}, 4, 4, {1, 1, 2, 2}},
        // A one-pixel picture stays one pixel, an empty one stays empty.
        {{0.9f, 0, 0.9f, 0}, 1, 1, {0, 0, 1, 1}},
        {{0.3f, 0.3f, 0.3f, 0.3f}, 0, 0, {0, 0, 0, 0}},
        {{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}, 10, 10, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.crop.pixel_rect(c.w, c.h), c.kept)
            << c.crop.left << " " << c.crop.right << " " << c.crop.top << " " << c.crop.bottom << " on "
            << c.w << "x" << c.h;
    }
}

TEST(LayerGeometry, CropStaysInsideThePicture) {
    for (std::uint32_t w : {1u, 2u, 3u, 7u, 1000u}) {
        // Pairs such as 0.99 and 1.0 add up to more than 1 and so reach the scaling of crossed
        // sides, here on tiny pictures where rounding weighs most.
        for (float l : {0.0f, 0.3f, 0.5f, 0.99f, 1.0f}) {
            for (float r : {0.0f, 0.2f, 0.5f, 1.0f}) {
                const auto k = Crop{l, r, l, r}.pixel_rect(w, w);
                EXPECT_GE(k.width, 1u);
                EXPECT_LE(k.x + k.width, w);
                EXPECT_LE(k.y + k.height, w);
            }
        }
    }
}

TEST(LayerGeometry, FitRects) {
    using layout::fit_rects;
    struct Case {
        Fit fit;
        std::uint32_t sw, sh;
        std::int32_t dx, dy;
        std::uint32_t dw, dh;
        PictureRect source;
        DrawRect dest;
    };
    // Fill cuts the picture to the shape of the box, Contain shrinks the drawn area inside it, and
    // Stretch leaves both whole. Filling a square from 1920x1080 keeps 1080 columns from (1920 -
    // 1080) / 2 = 420. Contain rounds 562.5 up to 563 and the margin 218.5 down to 218. The box
    // 0x100 counts as 1x100, so 10.8 columns become 11, starting at 954.
    const Case cases[] = {
        {Fit::Fill, 1920, 1080, 0, 0, 1000, 1000, {420, 0, 1080, 1080}, {0, 0, 1000, 1000}},
        {Fit::Fill, 1080, 1920, 5, 6, 1000, 1000, {0, 420, 1080, 1080}, {5, 6, 1000, 1000}},
        {Fit::Fill, 100, 100, 0, 0, 1000, 500, {0, 25, 100, 50}, {0, 0, 1000, 500}},
        // 1000 / (1920 / 1080) is 562.5 in 32-bit floats.
        {Fit::Contain, 1920, 1080, 0, 0, 1000, 1000, {0, 0, 1920, 1080}, {0, 218, 1000, 563}},
        {Fit::Contain, 1080, 1920, -10, 20, 1000, 1000, {0, 0, 1080, 1920}, {208, 20, 563, 1000}},
        {Fit::Stretch, 1920, 1080, 3, 4, 1000, 1000, {0, 0, 1920, 1080}, {3, 4, 1000, 1000}},
        // A zero-sized picture or box counts as 1.
        {Fit::Fill, 0, 1080, 7, 8, 1000, 1000, {0, 0, 1, 1080}, {7, 8, 1000, 1000}},
        {Fit::Contain, 1920, 0, 0, 0, 0, 0, {0, 0, 1920, 1}, {0, 0, 1, 1}},
        {Fit::Contain, 1920, 1080, 0, 0, 0, 0, {0, 0, 1920, 1080}, {0, 0, 1, 1}},
        {Fit::Fill, 1920, 1080, 0, 0, 0, 100, {954, 0, 11, 1080}, {0, 0, 1, 100}},
        // A computed part of 0 is still 1 pixel.
        {Fit::Fill, 1, 100000, 0, 0, 100000, 1, {0, 49999, 1, 1}, {0, 0, 100000, 1}},
    };
    for (const auto& c : cases) {
        const auto r = fit_rects(c.fit, c.sw, c.sh, c.dx, c.dy, c.dw, c.dh);
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fit) << " " << c.sw << "x" << c.sh << " into "
                                        << c.dw << "x" << c.dh);
        EXPECT_EQ(r.source, c.source);
        EXPECT_EQ(r.dest, c.dest);
    }
}

TEST(LayerGeometry, ContainCentringNeverOverflowsThePosition) {
    // The drawn width is 1, so centring adds (4000000000 - 1) / 2 = 1999999999 to 2147483000. The
    // sum does not fit 32 signed bits and must stop at the largest value instead of wrapping to a
    // negative one.
    const auto r = layout::fit_rects(Fit::Contain, 1, 1000, 2147483000, 0, 4000000000u, 1000);
    EXPECT_EQ(r.dest.x, 2147483647);
    EXPECT_EQ(r.dest.width, 1u);
}

} // namespace
} // namespace zevo
