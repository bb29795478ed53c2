// The text kept between ticks: an unchanged text layer or caption is only
// blended again, each thing that changes its pixels makes it again, and the
// kept block gives the bytes of a fresh draw.
#include "zevo-app/compositor/compose_slots.hpp"
#include "zevo-app/compositor/compose_text.hpp"
#include "zevo-app/compositor/font_cache.hpp"
#include "zevo-core/overlay/system_font.hpp"
#include "zevo-core/overlay/text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zevo::publisher {
namespace {

// An opaque 16:9 canvas: a height of 1080 gives a width of 1920, 360 gives 640. The product comes
// before the division, so these widths are exact.
RgbaImage backdrop(std::uint32_t height = 1080) {
    RgbaImage canvas = RgbaImage::make(height * 16 / 9, height);
    // Varied colours, because on a flat canvas a block blended at the wrong place could go
    // unnoticed. The fourth byte of each pixel is alpha and stays at 255.
    for (std::size_t i = 0; i < canvas.pixels.size(); ++i)
        canvas.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7 % 251);
    return canvas;
}

// What the layer looks like drawn from scratch, with no kept block.
RgbaImage fresh(const RgbaImage& canvas, const Placement& placement, const TextStyle& style,
                const std::string& text) {
    RgbaImage out = canvas;
    const overlay::FontHandle font = overlay::system_font(style.font_path);
    // Styles are given for a height of 720, so a canvas of 1080 scales them by 1.5. This calls the
    // overlay code directly and does not touch the count of kept blocks.
    overlay::draw_text_styled(out, text, *font, style.scaled(static_cast<float>(canvas.height) / 720.0f),
                              placement);
    return out;
}

// Each test gets its own `FontCache`, so the count of renders begins at zero.
class TextBlocksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!overlay::system_font(std::nullopt))
            GTEST_SKIP() << "no font of the fallback chain is installed";
        style.align = TextAlign::Centre;
        placement.anchor = Anchor::Center;
    }
    RgbaImage draw(const RgbaImage& canvas, const TextStyle& s, const std::string& text,
                   const Placement& at) {
        // Draws on a copy, so each tick blends over the same untouched pixels and results can be
        // compared across ticks.
        RgbaImage out = canvas;
        draw_text(out, at, s, text, fonts);
        return out;
    }
    FontCache fonts;
    TextStyle style;
    Placement placement;
};

TEST_F(TextBlocksTest, UnchangedTextIsMadeOnceAndBlendedLikeAFreshDraw) {
    const RgbaImage canvas = backdrop();
    const std::string text = "Zevo Studio live\nNext: questions";
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(draw(canvas, style, text, placement), fresh(canvas, placement, style, text)) << tick;
    // The first tick made the block and the other four blended it, each matching a draw from
    // scratch.
    EXPECT_EQ(fonts.text_blocks().renders(), 1u);

    // Where the block goes is not part of it: moving or flipping it makes nothing new.
    for (const auto& move : std::initializer_list<std::function<void(Placement&)>>{
             [](Placement& p) { p.anchor = Anchor::TopRight; }, [](Placement& p) { p.offset_x = -0.3f; },
             [](Placement& p) { p.flip_h = true; }, [](Placement& p) { p.flip_v = true; }}) {
        // Copied from the base each time, so each move is tested alone.
        Placement moved = placement;
        move(moved);
        EXPECT_EQ(draw(canvas, style, text, moved), fresh(canvas, moved, style, text));
    }
    EXPECT_EQ(fonts.text_blocks().renders(), 1u);
}

TEST_F(TextBlocksTest, EachChangeOfTextOrStyleMakesTheBlockAgain) {
    struct Change {
        const char* what;
        std::function<void(TextStyle&, std::string&)> apply;
    };
    const Change changes[] = {
        {"text", [](TextStyle&, std::string& t) { t += "!"; }},
        {"size", [](TextStyle& s, std::string&) { s.size_px = 40.0f; }},
        {"colour",
         [](TextStyle& s, std::string&) {
             s.color = Rgb{255, 200, 0};
         }},
        {"background", [](TextStyle& s, std::string&) { s.background = !s.background; }},
        {"background colour",
         [](TextStyle& s, std::string&) {
             s.background_color = Rgb{90, 0, 0};
         }},
        {"background opacity", [](TextStyle& s, std::string&) { s.background_opacity = 0.9f; }},
        {"padding", [](TextStyle& s, std::string&) { s.padding = 20; }},
        {"alignment", [](TextStyle& s, std::string&) { s.align = TextAlign::Right; }},
        {"line height", [](TextStyle& s, std::string&) { s.line_height = 2.0f; }},
    };
    const RgbaImage canvas = backdrop();
    const std::string base_text = "Line one\nand the longer line two";
    std::size_t renders = 0;
    for (const Change& change : changes) {
        // Puts the base block in place before the count is read. Whether this draw made it or
        // found it does not matter; the changed draw after it must add exactly one.
        draw(canvas, style, base_text, placement);
        renders = fonts.text_blocks().renders();
        TextStyle changed = style;
        std::string text = base_text;
        change.apply(changed, text);
        EXPECT_EQ(draw(canvas, changed, text, placement), fresh(canvas, placement, changed, text))
            << change.what;
        EXPECT_EQ(fonts.text_blocks().renders(), renders + 1) << change.what;
    }
    // The canvas height scales the style: another height is another block.
    const RgbaImage small = backdrop(720);
    EXPECT_EQ(draw(small, style, base_text, placement), fresh(small, placement, style, base_text));
    // `renders` was last read before the final change in the loop. That change added one and the
    // smaller canvas, with scale 1 instead of 1.5, adds the second.
    EXPECT_EQ(fonts.text_blocks().renders(), renders + 2);
}

TEST_F(TextBlocksTest, AClockIsMadeOncePerShownSecond) {
    const RgbaImage canvas = backdrop(360);
    // Thirty ticks a second over three seconds of a clock's text.
    for (const char* second : {"12:00:00", "12:00:01", "12:00:02"})
        for (int tick = 0; tick < 30; ++tick)
            draw(canvas, style, second, placement);
    // Ninety draws, but just three different texts.
    EXPECT_EQ(fonts.text_blocks().renders(), 3u);
    EXPECT_LE(fonts.text_blocks().size(), TextBlocks::capacity);
}

TEST_F(TextBlocksTest, KeepsAtMostItsCapacityAndDropsTheLongestUnused) {
    const RgbaImage canvas = backdrop(360);
    // Makes blocks 0 to capacity + 4, five more than fit, so blocks 0 to 4 have been dropped by
    // the end.
    for (std::size_t n = 0; n < TextBlocks::capacity + 5; ++n)
        draw(canvas, style, "block " + std::to_string(n), placement);
    EXPECT_EQ(fonts.text_blocks().size(), TextBlocks::capacity);
    const std::size_t renders = fonts.text_blocks().renders();
    draw(canvas, style, "block " + std::to_string(TextBlocks::capacity + 4), placement); // still kept
    EXPECT_EQ(fonts.text_blocks().renders(), renders);
    draw(canvas, style, "block 0", placement); // dropped first
    // Block 0 was gone and had to be made again, while the newest block above was found without a
    // render.
    EXPECT_EQ(fonts.text_blocks().renders(), renders + 1);
    fonts.clear();
    EXPECT_EQ(fonts.text_blocks().size(), 0u);
}

TEST_F(TextBlocksTest, UnchangedCaptionIsMadeOnce) {
    RgbaImage canvas = backdrop();
    Caption caption;
    caption.text = "  Guest  ";
    const PixelRect rect{400, 300, 800, 400};
    // Replaced by the first tick's result, against which the later ticks are compared.
    RgbaImage want = canvas;
    for (int tick = 0; tick < 3; ++tick) {
        RgbaImage got = canvas;
        draw_caption(got, caption, rect, false, fonts);
        if (tick == 0) {
            want = got;
            // Without this check the comparisons would also pass if no caption were drawn at all.
            EXPECT_NE(got, canvas);
        }
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(fonts.text_blocks().renders(), 1u);
    // The style counts for captions as it does for text layers, so a new size makes a second
    // block.
    caption.style.size_px = 20.0f;
    draw_caption(canvas, caption, rect, false, fonts);
    EXPECT_EQ(fonts.text_blocks().renders(), 2u);
}

} // namespace
} // namespace zevo::publisher
