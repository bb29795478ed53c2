/*
 * Draws lower-third cards onto an opaque black canvas and measures what was painted. The fixture
 * loads one font for both lines of text and works out the expected panel size from the same glyph
 * layout the tests can call themselves. Each case then compares the bounding box of the painted
 * pixels, or single pixels, with positions worked out by hand for a 1920x1080 frame. The last case
 * replays a changing card through one kept panel and demands the same bytes as a fresh draw.
 */
#include "zevo-core/lower_third/render_card.hpp"
#include "zevo-core/overlay/text.hpp"

#include "testing/image_checks.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using zevo::testing::Pixel;
using zevo::testing::pixel_at;

using zevo::Anchor;
using zevo::LowerThird;
using zevo::LowerThirdAnim;
using zevo::RgbaImage;
using zevo::testing::Box;
using zevo::testing::painted;
namespace lt = zevo::lower_third;
namespace ov = zevo::overlay;

// Only the alpha bytes, at index 3 and each fourth byte after it, are set here. An opaque
// background is why the expected pixels below have alpha 255 even where the card is translucent.
RgbaImage black(std::uint32_t w, std::uint32_t h) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255;
    return img;
}

class Card : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp skips the test body, so the tests can dereference font without
        // checking it.
        font = ov::load_font_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        ASSERT_TRUE(font) << "fonts-dejavu-core is needed";
    }

    RgbaImage draw(const LowerThird& card, float progress, std::uint32_t w = 1920, std::uint32_t h = 1080) {
        RgbaImage canvas = black(w, h);
        // No kept panel is passed, so each call draws from scratch; the last test relies on this
        // for its reference image.
        lt::render_card(canvas, card, progress, *font, *font);
        return canvas;
    }

    // The panel of the default card at 1080 lines: 27 pixels of padding, a
    // 9-pixel stripe and a 9-pixel gap around a 57- and a 33-pixel line.
    std::pair<std::int64_t, std::int64_t> panel_size(const LowerThird& card, bool gap = true) {
        // The sizes 57 and 33 are fixed here, not read from the card. A card with other text
        // sizes, or a frame of another height, needs its own sums.
        const ov::TextLayout top = ov::layout_glyphs(*font, card.title, 57.0f);
        const ov::TextLayout second = ov::layout_glyphs(*font, card.subtitle, 33.0f);
        const std::int64_t stripe = card.accent ? 9 : 0;
        // 54 is the 27-pixel padding on both sides. The wider line sets the width, while the
        // heights add up.
        return {54 + std::max(top.width, second.width) + stripe,
                54 + top.height + second.height + (gap ? 9 : 0)};
    }

    ov::FontHandle font;
};

TEST_F(Card, DefaultCardSitsAtTheBottomLeftMarginsAt1080) {
    const LowerThird card;
    const auto [pw, ph] = panel_size(card);
    const RgbaImage canvas = draw(card, 1.0f);
    const Box b = painted(canvas);
    EXPECT_EQ(b.x0, 38);
    // Box edges are inclusive: with a 21-pixel margin the last painted row is 1058, and a width is
    // x1 - x0 + 1.
    EXPECT_EQ(b.y1, 1080 - 21 - 1);
    EXPECT_EQ(b.x1 - b.x0 + 1, pw);
    EXPECT_EQ(b.y1 - b.y0 + 1, ph);
    // The stripe is the accent colour, drawn opaque over the panel.
    EXPECT_EQ(pixel_at(canvas, 38 + 4, static_cast<std::uint32_t>(b.y0 + 3)), (Pixel{90, 170, 255, 255}));
    // The panel fill at 0.82 over black.
    EXPECT_EQ(pixel_at(canvas, 38 + 12, static_cast<std::uint32_t>(b.y0 + 3)), (Pixel{11, 13, 19, 255}));
    // Text lies inside the padding.
    bool text = false;
    // Starts at column 74, past margin, stripe and padding, on a row 30 pixels below the top
    // padding. A red value above 200 can only come from text, as the stripe has 90 and the fill
    // 11.
    for (std::uint32_t x = 38 + 9 + 27; x < 38 + pw - 27; ++x)
        text = text || pixel_at(canvas, x, static_cast<std::uint32_t>(b.y0 + 27 + 30))[0] > 200;
    EXPECT_TRUE(text);
}

TEST_F(Card, AnchorsAndOffsetsPlaceThePanel) {
    LowerThird card;
    const auto [pw, ph] = panel_size(card);
    struct Case {
        Anchor anchor;
        std::int64_t x, y;
    };
    for (const Case& c : {Case{Anchor::TopLeft, 38, 21}, Case{Anchor::TopRight, 1920 - pw - 38, 21},
                          Case{Anchor::BottomRight, 1920 - pw - 38, 1080 - ph - 21},
                          Case{Anchor::Center, (1920 - pw) / 2, (1080 - ph) / 2}}) {
        card.anchor = c.anchor;
        const Box b = painted(draw(card, 1.0f));
        EXPECT_EQ(b.x0, c.x) << int(c.anchor);
        EXPECT_EQ(b.y0, c.y) << int(c.anchor);
    }
    // An odd difference halves towards zero.
    const std::uint32_t odd_width = static_cast<std::uint32_t>(pw) + 101;
    // Relies on the loop's last case having left the anchor at Center. The spare width is 101, and
    // 101 / 2 gives 50.
    const Box centred = painted(draw(card, 1.0f, odd_width, 1080));
    EXPECT_EQ(centred.x0, 50);
    card.anchor = Anchor::TopLeft;
    card.offset_x = 0.1f;
    card.offset_y = -0.01f;
    // Offsets are fractions of the frame: 0.1 * 1920 moves it 192 right, and -0.01 * 1080 = -10.8
    // is cut to 10 up.
    const Box moved = painted(draw(card, 1.0f));
    EXPECT_EQ(moved.x0, 38 + 192);
    EXPECT_EQ(moved.y0, 21 - 10);
    // Partly off the canvas: only the overlap is drawn; wholly off: nothing.
    card.offset_x = -0.1f;
    // The panel would start at 38 - 192 = -154, so its visible part begins at column 0.
    EXPECT_EQ(painted(draw(card, 1.0f)).x0, 0);
    card.offset_x = 2.0f;
    // painted() reports -1 when no pixel was painted.
    EXPECT_EQ(painted(draw(card, 1.0f)).x0, -1);
}

TEST_F(Card, SlidesMoveFromOutsideTheFrameToThePlace) {
    LowerThird card;
    const auto [pw, ph] = panel_size(card);
    const std::int64_t x = 38;
    const std::int64_t y = 1080 - ph - 21;
    // Gives the distance still to travel, cut towards zero. At progress 0.25 the share left is
    // 0.75, so SlideRight starts at 38 + trunc(0.75 * 1882) = 1449.
    auto trunc = [](float q, std::int64_t d) { return static_cast<std::int64_t>(q * static_cast<float>(d)); };
    for (LowerThirdAnim anim : {LowerThirdAnim::SlideLeft, LowerThirdAnim::SlideRight,
                                LowerThirdAnim::SlideUp, LowerThirdAnim::SlideDown}) {
        card.anim = anim;
        // SlideDown enters from above, so it is tested at the top, where its path is the margin
        // plus the panel height.
        card.anchor = anim == LowerThirdAnim::SlideDown ? Anchor::TopLeft : Anchor::BottomLeft;
        const Box placed = painted(draw(card, 1.0f));
        EXPECT_EQ(placed.x0, 38) << int(anim);
        EXPECT_EQ(placed.y0, anim == LowerThirdAnim::SlideDown ? 21 : y) << int(anim);
        const Box b = painted(draw(card, 0.25f));
        // Each case measures the edge that leads into the frame, because the opposite one may be
        // cut off by the canvas and would show the canvas border instead.
        switch (anim) {
        case LowerThirdAnim::SlideLeft:
            EXPECT_EQ(b.x1, x - trunc(0.75f, x + pw) + pw - 1);
            break;
        case LowerThirdAnim::SlideRight:
            EXPECT_EQ(b.x0, x + trunc(0.75f, 1920 - x));
            break;
        case LowerThirdAnim::SlideUp:
            EXPECT_EQ(b.y0, y + trunc(0.75f, 1080 - y));
            break;
        default:
            EXPECT_EQ(b.y1, 21 - trunc(0.75f, 21 + ph) + ph - 1);
            break;
        }
    }
}

TEST_F(Card, FadeAndWipeStayInPlace) {
    LowerThird card;
    const auto [pw, ph] = panel_size(card);
    card.anim = LowerThirdAnim::Fade;
    const RgbaImage faded = draw(card, 0.5f);
    const Box f = painted(faded);
    EXPECT_EQ(f.x0, 38);
    EXPECT_EQ(f.x1 - f.x0 + 1, pw);
    // Half of the stripe colour over black: 90 becomes 45, 170 becomes 85, and 255 becomes 127.5,
    // rounded to 128.
    EXPECT_EQ(pixel_at(faded, 38 + 4, static_cast<std::uint32_t>(f.y0 + 3)), (Pixel{45, 85, 128, 255}));
    card.anim = LowerThirdAnim::Wipe;
    const Box w = painted(draw(card, 0.5f));
    EXPECT_EQ(w.x0, 38);
    // The wipe uncovers the panel from its left edge: x0 stays put, the width grows with progress
    // and the height is full from the start.
    EXPECT_EQ(w.x1 - w.x0 + 1, static_cast<std::int64_t>(std::round(0.5f * static_cast<float>(pw))));
    EXPECT_EQ(w.y1 - w.y0 + 1, ph);
}

TEST_F(Card, NothingDrawnWithoutProgressTextOrEnabling) {
    const RgbaImage empty = black(1920, 1080);
    LowerThird card;
    EXPECT_EQ(draw(card, 0.0f), empty);
    EXPECT_EQ(draw(card, -1.0f), empty);
    // NaN fails ordinary comparisons, so it must be caught as well as zero and negative progress.
    EXPECT_EQ(draw(card, std::nanf("")), empty);
    card.enabled = false;
    EXPECT_EQ(draw(card, 1.0f), empty);
    // Enabled again so that the blank text alone accounts for the empty canvas.
    card.enabled = true;
    card.title = "  ";
    card.subtitle = "\t";
    EXPECT_EQ(draw(card, 1.0f), empty);
}

TEST_F(Card, BlankTopLineDropsTheGapAndNoAccentDropsTheStripe) {
    LowerThird card;
    card.title = "   ";
    card.subtitle = "Host";
    const ov::TextLayout second = ov::layout_glyphs(*font, "Host", 33.0f);
    const Box b = painted(draw(card, 1.0f));
    // With one line blank, neither its height nor the 9-pixel gap counts; the stripe still adds 9
    // to the width.
    EXPECT_EQ(b.y1 - b.y0 + 1, 54 + second.height);
    EXPECT_EQ(b.x1 - b.x0 + 1, 54 + 9 + second.width);

    LowerThird plain;
    plain.accent = false;
    const auto [pw, ph] = panel_size(plain);
    const RgbaImage canvas = draw(plain, 1.0f);
    const Box p = painted(canvas);
    EXPECT_EQ(p.x1 - p.x0 + 1, pw);
    // The column that holds the stripe on an accented card now shows the plain panel fill.
    EXPECT_EQ(pixel_at(canvas, 38 + 4, static_cast<std::uint32_t>(p.y0 + 3)), (Pixel{11, 13, 19, 255}));

    // A size of 0 draws the line at one pixel of a 720-line frame.
    LowerThird tiny;
    tiny.title_size = 0.0f;
    // One pixel of a 720-line frame is 1080 / 720 = 1.5 here. The title is tiny but not blank, so
    // the gap stays.
    const ov::TextLayout top = ov::layout_glyphs(*font, tiny.title, 1.5f);
    const ov::TextLayout sub = ov::layout_glyphs(*font, tiny.subtitle, 33.0f);
    const Box t = painted(draw(tiny, 1.0f));
    EXPECT_EQ(t.y1 - t.y0 + 1, 54 + top.height + sub.height + 9);
}

TEST_F(Card, KeptPanelGivesTheBytesOfAFreshDrawAndFollowsChanges) {
    // One kept panel through a play with changes between frames: each frame
    // must be the one a fresh draw gives.
    LowerThird slide;
    slide.anim = LowerThirdAnim::SlideLeft;
    LowerThird wipe = slide;
    wipe.anim = LowerThirdAnim::Wipe;
    LowerThird renamed = wipe;
    renamed.title = "Another name entirely";
    LowerThird hidden = renamed;
    hidden.enabled = false;
    struct Frame {
        const LowerThird* card;
        float progress;
        std::uint32_t height;
    };
    // Neighbouring frames change progress, animation, title, frame height or the enabled flag, so
    // a panel kept too long would show up. The hidden frame sits between two visible ones to check
    // that the card comes back correctly.
    const Frame frames[] = {{&slide, 0.3f, 1080},   {&slide, 1.0f, 1080},  {&wipe, 0.5f, 1080},
                            {&renamed, 0.5f, 1080}, {&renamed, 0.8f, 720}, {&hidden, 1.0f, 720},
                            {&renamed, 1.0f, 720},  {&renamed, 0.0f, 720}};
    // Lives outside the loop so that it carries over from one frame to the next.
    lt::CardPanel kept;
    for (const Frame& f : frames) {
        // Multiplying before dividing keeps the width exact: 1080 gives 1920 and 720 gives 1280.
        RgbaImage canvas = black(f.height * 16 / 9, f.height);
        lt::render_card(canvas, *f.card, f.progress, *font, *font, &kept);
        EXPECT_EQ(canvas.pixels, draw(*f.card, f.progress, f.height * 16 / 9, f.height).pixels)
            << f.card->title << " at " << f.progress << ", " << f.height << " lines";
    }
}

} // namespace
