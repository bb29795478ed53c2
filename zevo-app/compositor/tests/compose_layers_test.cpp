/*
 * Draws layers, the playing card and the scene border onto a black 1920x1080 canvas and checks
 * where colour ends up, next to plain checks of the timer arithmetic and the font cache. A
 * `Layers` test fills the feed and library, adds layers, calls `draw()` and then reads the canvas
 * through `painted` or `rgb_at`. `draw()` blackens the canvas each time, but the layers, feed,
 * tick and caches last for the whole test, so a test that wants a fresh layer list clears it
 * itself. An `x0` of -1 from `painted` stands for an untouched canvas.
 */
#include "zevo-app/compositor/compose_finish.hpp"
#include "zevo-app/compositor/compose_layers.hpp"
#include "zevo-app/compositor/compose_text.hpp"
#include "zevo-app/compositor/tests/compose_fixtures.hpp"
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/system_font.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace zevo::publisher {
namespace {

using testing::Box;
using testing::FakeFeed;
using testing::halves;
using testing::painted;
using testing::rgb_at;
using testing::shared;
using testing::solid;

constexpr Rgb red{255, 0, 0};
constexpr Rgb blue{0, 0, 255};
constexpr Rgb black{0, 0, 0};

// GoogleTest builds a new fixture for each test, so no layer, picture or cached font carries over
// from one test to the next.
class Layers : public ::testing::Test {
protected:
    RgbaImage canvas = solid(1920, 1080, black);
    SourceLibrary library;
    FakeFeed feed;
    scale::ResizeCache cache;
    FontCache fonts;
    std::vector<Layer> layers;
    LayerTick tick;

    // The reference points into `layers`, so a further `add` or a `clear` may leave it dangling.
    // Tests that keep it add nothing afterwards.
    Layer& add(LayerKind kind, Anchor anchor = Anchor::TopLeft) {
        Layer layer;
        layer.kind = std::move(kind);
        layer.placement.anchor = anchor;
        layers.push_back(std::move(layer));
        return layers.back();
    }
    void draw() {
        // Without this, paint from an earlier `draw()` would stay and widen the box that `painted`
        // finds.
        canvas = solid(1920, 1080, black);
        LayerInputs in{library, feed, fonts, cache, nullptr, RenderSettings{}};
        draw_layers(canvas, layers, tick, in);
    }
    static Box anchored_box(Anchor anchor, std::int64_t w, std::int64_t h) {
        // The expected place comes from the same overlay helper with zero offsets, so these tests
        // check the size and which anchor is used, not the anchor arithmetic. Box edges are
        // inclusive, hence the - 1: 480 columns from x 0 end at 479.
        const auto p = overlay::anchored_position(anchor, 1920, 1080, w, h, 0.0f, 0.0f);
        return Box{p.x, p.y, p.x + w - 1, p.y + h - 1};
    }
};

void expect_box(const Box& got, const Box& want) {
    EXPECT_EQ(got.x0, want.x0);
    EXPECT_EQ(got.y0, want.y0);
    EXPECT_EQ(got.x1, want.x1);
    EXPECT_EQ(got.y1, want.y1);
}

TEST_F(Layers, ColourSourceAtQuarterScaleIs480x270AtItsAnchor) {
    const auto id = library.add(red, "red");
    for (Anchor anchor : {Anchor::TopLeft, Anchor::BottomRight, Anchor::Center}) {
        layers.clear();
        MediaStyle media;
        // A colour has no size of its own and takes the frame's shape: 1920 * 0.25 = 480 by 1080 *
        // 0.25 = 270.
        media.scale = 0.25f;
        add(SourceLayer{id, media}, anchor);
        draw();
        expect_box(painted(canvas), anchored_box(anchor, 480, 270));
    }
}

TEST_F(Layers, PictureLayersScaleToTheirShareAtTheirAnchor) {
    feed.images["/logo.png"] = shared(solid(200, 100, red));
    feed.videos["/clip.mp4"] = shared(solid(160, 90, red));
    feed.webs["https://w.example"] = shared(solid(1920, 1080, red));
    feed.windows[{"Notes", "notes"}] = shared(solid(400, 400, red));
    const auto window = library.add(WindowTarget{"Notes", "notes"}, "w");
    MediaStyle tenth;
    // The scale is a share of the frame's width, 1920 * 0.1 = 192, and the height follows the
    // picture's shape: 200x100 gives 96, 160x90 gives 108 and 400x400 gives 192. The clip is
    // smaller than its target, so enlarging is covered too.
    tenth.scale = 0.1f;
    const std::pair<LayerKind, Box> cases[] = {
        {ImageLayer{std::string("/logo.png"), tenth}, anchored_box(Anchor::BottomLeft, 192, 96)},
        {VideoLayer{std::string("/clip.mp4"), tenth, {}}, anchored_box(Anchor::BottomLeft, 192, 108)},
        {WebLayer{" https://w.example ", Orientation::Landscape, true, tenth},
         anchored_box(Anchor::BottomLeft, 192, 108)},
        {SourceLayer{window, tenth}, anchored_box(Anchor::BottomLeft, 192, 192)},
    };
    for (const auto& [kind, box] : cases) {
        layers.clear();
        add(kind, Anchor::BottomLeft);
        draw();
        expect_box(painted(canvas), box);
    }
    // Of the four cases only the web layer asks for a page, and it is drawn once. The key must
    // carry the address without the spaces around it.
    ASSERT_EQ(feed.web_keys.size(), 1u);
    EXPECT_EQ(feed.web_keys[0].url, "https://w.example");
    EXPECT_TRUE(feed.web_keys[0].transparent);
}

TEST_F(Layers, MissingPicturesDrawNothing) {
    // An unrelated picture makes `has_images()` true, so the missing logo is also tested with a
    // feed that is not empty.
    feed.images["/other.png"] = shared(solid(10, 10, red));
    add(ImageLayer{std::string("/logo.png"), {}});
    add(ImageLayer{});
    add(VideoLayer{std::string("/clip.mp4"), {}, {}});
    add(WebLayer{"   ", Orientation::Landscape, false, {}});
    add(SourceLayer{12345, {}});
    add(SourceLayer{std::nullopt, {}});
    draw();
    EXPECT_EQ(painted(canvas).x0, -1);
    // A blank address must not reach the feed at all, not merely come back without a picture.
    EXPECT_TRUE(feed.web_keys.empty());
}

TEST_F(Layers, RectOpacityAndCrop) {
    feed.images["/p.png"] = shared(halves(200, 100, red, blue));
    MediaStyle media;
    // On the frame this is x 960 to 1439 and y 540 to 809, so 480x270. Stretch lets the 2:1
    // picture fill it exactly, with the colour seam near x 1200.
    media.rect = LayerRect{0.5f, 0.5f, 0.25f, 0.25f};
    media.fit = Fit::Stretch;
    media.opacity = 0.0f;
    Layer& layer = add(ImageLayer{std::string("/p.png"), media});
    draw();
    EXPECT_EQ(painted(canvas).x0, -1) << "opacity 0 draws nothing";

    // Edits the layer in place through the reference from `add`. An opacity above 1 must draw like
    // full opacity, so the colours below are the unblended ones.
    std::get<ImageLayer>(layer.kind).media.opacity = 1.7f;
    draw();
    // painted() sees the red half (240 of the 480 columns) and the blended seam column.
    expect_box(painted(canvas), Box{960, 540, 1200, 809});
    EXPECT_EQ(rgb_at(canvas, 1000, 600), red);
    EXPECT_EQ(rgb_at(canvas, 1400, 600), blue);

    // With a rect the crop applies: only the blue half is left.
    std::get<ImageLayer>(layer.kind).media.crop.left = 0.5f;
    draw();
    EXPECT_EQ(rgb_at(canvas, 1000, 600), blue);

    // Without one it does not.
    std::get<ImageLayer>(layer.kind).media.rect.reset();
    // Half the frame's width is 960, and the uncropped 2:1 picture is then 480 high. Had the crop
    // still applied, the remaining 100x100 part would come out 960 high and the first sample would
    // be blue.
    std::get<ImageLayer>(layer.kind).media.scale = 0.5f;
    draw();
    const Box b = painted(canvas);
    EXPECT_EQ(b.y1 - b.y0 + 1, 480);
    EXPECT_EQ(rgb_at(canvas, static_cast<std::uint32_t>(b.x0) + 10, static_cast<std::uint32_t>(b.y0) + 10),
              red);
}

TEST_F(Layers, PlacementTurnsAndFlipsThePicture) {
    feed.images["/p.png"] = shared(halves(200, 100, red, blue));
    MediaStyle media;
    // Covers x 0 to 959 and y 0 to 539, so (10, 10) lies near the top left corner and (10, 500)
    // near the bottom left one.
    media.rect = LayerRect{0.0f, 0.0f, 0.5f, 0.5f};
    media.fit = Fit::Stretch;
    Layer& layer = add(ImageLayer{std::string("/p.png"), media});
    layer.placement.flip_h = true;
    draw();
    EXPECT_EQ(rgb_at(canvas, 10, 10), blue);
    layer.placement.flip_h = false;
    // One step is a quarter turn clockwise, which brings the left edge to the top.
    layer.placement.rotate = 1; // red half on top
    draw();
    EXPECT_EQ(rgb_at(canvas, 10, 10), red);
    EXPECT_EQ(rgb_at(canvas, 10, 500), blue);
}

TEST_F(Layers, VisibilityFlagOfTheTickDecides) {
    MediaStyle media;
    media.scale = 0.25f;
    Layer& layer = add(SourceLayer{library.add(red, "red"), media});
    // Only the second flag is set, and the cases below show that it belongs to the blank tick.
    layer.visibility = Visibility{false, true, false};
    const std::pair<TickKind, bool> cases[] = {
        {TickKind::Scene, false}, {TickKind::Blank, true}, {TickKind::Countdown, false}};
    for (const auto& [kind, shown] : cases) {
        tick.kind = kind;
        draw();
        EXPECT_EQ(painted(canvas).x0 != -1, shown) << static_cast<int>(kind);
    }
    // Uses the blank tick, on which the layer was just shown, so only the switch can be what hides
    // it.
    layer.enabled = false;
    tick.kind = TickKind::Blank;
    draw();
    EXPECT_EQ(painted(canvas).x0, -1);
}

TEST(TimerSeconds, CountdownRoundsUpElapsedRoundsDown) {
    struct Case {
        std::uint64_t a, now, countdown, elapsed;
    };
    // `a` serves both as the countdown's end and as the start of the elapsed time. With 1001 ms
    // left the countdown says 2 and with 1 ms left it says 1, while 2999 ms elapsed count as 2. On
    // the wrong side of `a` both give 0 instead of wrapping around.
    const Case cases[] = {
        {10'000, 10'000, 0, 0}, {10'000, 8'999, 2, 0},  {10'000, 9'999, 1, 0},
        {10'000, 8'000, 2, 0},  {10'000, 12'999, 0, 2}, {0, 1'000, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countdown_seconds(c.a, c.now), c.countdown) << c.a << " " << c.now;
        EXPECT_EQ(elapsed_seconds(c.a, c.now), c.elapsed) << c.a << " " << c.now;
    }
}

TEST_F(Layers, TextLayersDrawTheirTextWhileTheirStateHolds) {
    TextStyle style;
    style.color = Rgb{255, 255, 255};
    style.background = false;
    // Both layers stay in the list through the next three draws. Only the tick's flags change, so
    // the corner that gets painted tells which layer was drawn.
    add(CountdownLayer{"%T", style}, Anchor::TopLeft);
    add(ElapsedLayer{"%T", style}, Anchor::BottomRight);
    draw();
    EXPECT_EQ(painted(canvas).x0, -1) << "no countdown, not live";

    tick.countdown_running = true;
    tick.countdown_end_ms = 5'000;
    tick.now_ms = 5'000; // 0 left still shows until the countdown stops
    draw();
    const Box countdown = painted(canvas);
    EXPECT_NE(countdown.x0, -1);
    EXPECT_LT(countdown.y1, 540);

    tick.countdown_running = false;
    tick.live = true;
    draw();
    const Box elapsed = painted(canvas);
    EXPECT_GT(elapsed.x0, 960);
    EXPECT_GT(elapsed.y0, 540);

    // The same text at 1080 lines is 1.5 times its 720-line size.
    layers.clear();
    add(TextLayer{"Hello", style}, Anchor::TopLeft);
    add(ClockLayer{"%H:%M", std::string("UTC"), style}, Anchor::BottomLeft);
    draw();
    EXPECT_NE(painted(canvas).x0, -1);

    // Without weather readings the temperature layer shows its placeholder.
    layers.clear();
    TemperatureLayer temperature;
    temperature.style = style;
    temperature.style.anchor = Anchor::TopRight;
    add(temperature, Anchor::TopRight);
    draw();
    const Box placeholder = painted(canvas);
    EXPECT_GT(placeholder.x1, 1700);
    EXPECT_LT(placeholder.y1, 200);
}

TEST_F(Layers, NothingIsDrawnWithoutAFont) {
    FontCache none([](const std::optional<std::string>&) { return overlay::FontHandle(); });
    add(TextLayer{"Hello", {}});
    // `draw()` would pass the fixture's own fonts, so the inputs are built here with the cache
    // whose loader finds nothing.
    LayerInputs in{library, feed, none, cache, nullptr, RenderSettings{}};
    draw_layers(canvas, layers, tick, in);
    EXPECT_EQ(painted(canvas).x0, -1);
}

TEST(FontFor, KeepsOneEntryPerPathAndRemembersFailures) {
    int loads = 0;
    FontCache fonts([&](const std::optional<std::string>& path) {
        ++loads;
        // Fails for one path and gives the system font for the rest, so the test needs a machine
        // where a system font can be found.
        return path && *path == "/bad.ttf" ? overlay::FontHandle() : overlay::system_font(std::nullopt);
    });
    const overlay::FontHandle a = font_for(fonts, std::nullopt);
    // An empty path means the same as none and must share its entry, not load again.
    const overlay::FontHandle b = font_for(fonts, std::string());
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(font_for(fonts, std::string("/bad.ttf")));
    EXPECT_FALSE(font_for(fonts, std::string("/bad.ttf")));
    // One load for none and the empty path together, one for the bad path. The second request for
    // the bad path is answered from the remembered failure.
    EXPECT_EQ(loads, 2);
    fonts.clear();
    EXPECT_FALSE(font_for(fonts, std::string("/bad.ttf")));
    // Clearing forgets failures as well, so the bad path is tried once more.
    EXPECT_EQ(loads, 3);
}

TEST(PlayingCard, EndsWhenItsTimeIsOverEvenWithoutFonts) {
    LowerThird card;
    RgbaImage canvas = solid(1920, 1080, black);
    FontCache fonts;
    EXPECT_TRUE(draw_playing_card(canvas, card, 2'000, fonts));
    EXPECT_NE(painted(canvas).x0, -1);
    // The end is exclusive: at exactly `total_ms()` the card is already over.
    EXPECT_FALSE(draw_playing_card(canvas, card, card.total_ms(), fonts));

    FontCache none([](const std::optional<std::string>&) { return overlay::FontHandle(); });
    canvas = solid(1920, 1080, black);
    // The return value tells whether the card still plays, not whether something was drawn. It
    // stays true here although the canvas remains black, so a missing font does not end a card
    // early.
    EXPECT_TRUE(draw_playing_card(canvas, card, 2'000, none));
    EXPECT_EQ(painted(canvas).x0, -1);
    EXPECT_FALSE(draw_playing_card(canvas, card, card.total_ms() + 1, none));
}

TEST(SceneBorder, SizesScaleToTheFrameHeight) {
    BorderSettings border;
    border.thickness = 6;
    border.inset = 3;
    // The largest value checks that scaling by 1.5 stops at the type's limit instead of wrapping
    // to a small radius.
    border.corner_radius = std::numeric_limits<std::uint32_t>::max();
    const BorderSettings px = border_in_pixels(border, 1080);
    // Sizes are given for 720 lines, so 1080 lines multiply them by 1080 / 720 = 1.5, and 6
    // becomes 9.
    EXPECT_EQ(px.thickness, 9u);
    EXPECT_EQ(px.inset, 5u); // 4.5 rounds up
    EXPECT_EQ(px.corner_radius, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(border_in_pixels(border, 720).thickness, 6u);
}

TEST(SceneBorder, SixPixelsAreNineOnTheFullFrame) {
    BorderSettings border;
    border.enabled = true;
    border.thickness = 6;
    border.corner_radius = 0;
    border.color = red;
    FakeFeed feed;
    RgbaImage canvas = solid(1920, 1080, black);
    draw_scene_border(canvas, border, feed);
    // The 9 pixel band covers columns 0 to 8, so column 9 is the first one left black. At the
    // bottom it covers rows 1071 to 1079.
    EXPECT_EQ(rgb_at(canvas, 8, 540), red);
    EXPECT_EQ(rgb_at(canvas, 9, 540), black);
    EXPECT_EQ(rgb_at(canvas, 960, 1071), red);

    // An image fill shows its picture once loaded, the colour until then.
    border.fill = BorderFill::Image;
    border.image_path = "/frame.png";
    canvas = solid(1920, 1080, black);
    draw_scene_border(canvas, border, feed);
    EXPECT_EQ(rgb_at(canvas, 4, 540), red);
    feed.images["/frame.png"] = shared(solid(1920, 1080, blue));
    // The canvas still holds the red border from the draw before, so blue at this point shows that
    // the picture replaced the colour.
    draw_scene_border(canvas, border, feed);
    EXPECT_EQ(rgb_at(canvas, 4, 540), blue);

    border.enabled = false;
    canvas = solid(1920, 1080, black);
    draw_scene_border(canvas, border, feed);
    EXPECT_EQ(painted(canvas).x0, -1);
}

} // namespace
} // namespace zevo::publisher
