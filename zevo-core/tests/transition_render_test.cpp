/*
 * Renders small pictures whose results can be worked out by hand and checks single pixels or whole
 * images, kind by kind: the ends, the edges, the limits of the settings and the stinger artwork.
 * Nearly all of it goes through run, which calls the renderer with a fresh output and, unless told
 * otherwise, one processor. One test then repeats large and odd-sized renders with more processors
 * and expects the same bytes. The last part tests the splitter directly, recording which rows each
 * call was given and on which thread.
 */
#include "zevo-core/transition/bands.hpp"
#include "zevo-core/transition/render.hpp"

#include "testing/image_checks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using zevo::testing::Pixel;
using zevo::testing::pixel_at;
using zevo::testing::solid_image;

using zevo::Direction;
using zevo::RgbaImage;
using zevo::Transition;
using zevo::TransitionKind;
using zevo::ZoomMode;
namespace tr = zevo::transition;

// Every byte different from its neighbours, alpha included.
RgbaImage noise(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
    // A linear congruential generator in unsigned arithmetic, which wraps at 2^32 by definition,
    // so a seed gives the same picture everywhere. The top byte is used because the low bits of
    // such a generator repeat after short periods.
    RgbaImage img = RgbaImage::make(w, h);
    std::uint32_t v = seed;
    for (auto& b : img.pixels) {
        v = v * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(v >> 24);
    }
    return img;
}

// Fields other than kind and direction keep their defaults, and several tests below rely on those
// for colours, zoom and artwork scale.
Transition of(TransitionKind kind, Direction direction = Direction::Right) {
    Transition t;
    t.kind = kind;
    t.direction = direction;
    return t;
}

RgbaImage run(const Transition& t, const RgbaImage& from, const RgbaImage& to, float progress,
              const RgbaImage* logo = nullptr, unsigned processors = 1) {
    // A new output for each call, so no result can lean on pixels of an earlier one.
    RgbaImage out;
    tr::render(t, from, to, progress, logo, out, processors);
    return out;
}

// Works on its own copy, so the caller's picture keeps its alpha. Byte 3 and every fourth after it
// are the alpha bytes.
RgbaImage opaque(RgbaImage img) {
    for (std::size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255;
    return img;
}

constexpr std::array all_kinds = {
    TransitionKind::Cut,  TransitionKind::Fade, TransitionKind::Wipe,         TransitionKind::Blinds,
    TransitionKind::Bars, TransitionKind::Zoom, TransitionKind::StingerSweep, TransitionKind::StingerBurst};

TEST(TransitionRender, EndsShowOneOfThePicturesWhateverTheKind) {
    const RgbaImage from = noise(48, 40, 1);
    const RgbaImage to = noise(48, 40, 2);
    const RgbaImage logo = solid_image(4, 4, {255, 0, 0, 255});
    for (TransitionKind kind : all_kinds) {
        for (Direction d : {Direction::Left, Direction::Right, Direction::Up, Direction::Down}) {
            const Transition t = of(kind, d);
            // Zoom gives alpha 255 even at its ends, so it is compared with an opaque copy. The
            // other kinds have to return the picture untouched, alpha included.
            const bool zoom = kind == TransitionKind::Zoom;
            // Cut is left out at the start, where the others must show `from`; it is held only to
            // the end. Progress -3 and 7 have to act like 0 and 1.
            if (kind != TransitionKind::Cut) {
                EXPECT_EQ(run(t, from, to, 0.0f, &logo), zoom ? opaque(from) : from) << int(kind);
                EXPECT_EQ(run(t, from, to, -3.0f, &logo), zoom ? opaque(from) : from) << int(kind);
            }
            EXPECT_EQ(run(t, from, to, 1.0f, &logo), zoom ? opaque(to) : to) << int(kind);
            EXPECT_EQ(run(t, from, to, 7.0f, &logo), zoom ? opaque(to) : to) << int(kind);
        }
    }
}

// With unequal sizes each kind, at a progress well inside the transition, has to give an exact
// copy of `to`. That goes for Zoom too, whose alpha is not forced to 255 here.
TEST(TransitionRender, PicturesOfOtherSizesGiveTheIncomingPicture) {
    const RgbaImage from = noise(64, 36, 1);
    const RgbaImage to = noise(96, 54, 2);
    for (TransitionKind kind : all_kinds) {
        RgbaImage out = solid_image(3, 3, {9, 9, 9, 9}); // replaced by a picture of `to`'s size
        tr::render(of(kind), from, to, 0.4f, nullptr, out, 8);
        EXPECT_EQ(out, to) << int(kind);
    }
    RgbaImage out = solid_image(3, 3, {9, 9, 9, 9});
    // With no columns there is nothing to mix, but the output still has to take over the size 0 by
    // 10 and drop its old pixels.
    tr::render(of(TransitionKind::Fade), RgbaImage::make(0, 10), RgbaImage::make(0, 10), 0.5f, nullptr, out,
               8);
    EXPECT_EQ(out.width, 0u);
    EXPECT_EQ(out.height, 10u);
    EXPECT_TRUE(out.pixels.empty());
}

TEST(TransitionRender, FadeMixesAllFourBytesAndRoundsUp) {
    // Progress 0.5 is s = 0.5: 255 * 0.5 + 0.5 = 128 in every byte.
    const RgbaImage out = run(of(TransitionKind::Fade), solid_image(8, 8, {0, 0, 0, 0}),
                              solid_image(8, 8, {255, 255, 255, 255}), 0.5f);
    EXPECT_EQ(out, solid_image(8, 8, {128, 128, 128, 128}));
    // 0.25 eases to s = 0.15625: 200 + (100 - 200) * s + 0.5 = 184.875, truncated.
    const RgbaImage quarter = run(of(TransitionKind::Fade), solid_image(4, 4, {200, 0, 10, 100}),
                                  solid_image(4, 4, {100, 64, 10, 200}), 0.25f);
    // The other channels by the same rule: 0 + 64 * 0.15625 + 0.5 = 10.5 gives 10, the equal 10s
    // stay 10, and alpha 100 + 100 * 0.15625 + 0.5 = 116.125 gives 116.
    EXPECT_EQ(pixel_at(quarter, 2, 2), (Pixel{184, 10, 10, 116}));
}

TEST(TransitionRender, FadeThroughAColourIsThatColourHalfWay) {
    Transition t = of(TransitionKind::Fade);
    t.via = zevo::Rgb{0, 0, 0};
    const RgbaImage from = noise(16, 16, 3);
    const RgbaImage to = noise(16, 16, 4);
    // At the middle the colour stands alone and opaque, whatever the two pictures hold.
    EXPECT_EQ(run(t, from, to, 0.5f), solid_image(16, 16, {0, 0, 0, 255}));
    t.via = zevo::Rgb{10, 20, 30};
    // s = 0.15625 on the way in: the mix runs towards the colour with 2s.
    const RgbaImage in = run(t, solid_image(2, 2, {210, 20, 30, 0}), solid_image(2, 2, {0, 0, 0, 0}), 0.25f);
    // With 2s = 0.3125, red is 210 - 200 * 0.3125 + 0.5 = 148, and alpha runs from 0 towards the
    // colour's 255: 79.69 + 0.5, truncated to 80.
    EXPECT_EQ(pixel_at(in, 0, 0), (Pixel{148, 20, 30, 80}));
    // s = 0.84375 on the way out: from the colour towards `to` with 2(s - 0.5).
    const RgbaImage out = run(t, solid_image(2, 2, {0, 0, 0, 0}), solid_image(2, 2, {74, 20, 30, 0}), 0.75f);
    // With 2 * 0.34375 = 0.6875, red is 10 + 64 * 0.6875 + 0.5 = 54.5, so 54, and alpha falls from
    // 255 to 80.
    EXPECT_EQ(pixel_at(out, 1, 1), (Pixel{54, 20, 30, 80}));
}

TEST(TransitionRender, WipeEdgeIsHalfWayAtHalfProgress) {
    const RgbaImage from = solid_image(1920, 4, {255, 0, 0, 10});
    const RgbaImage to = solid_image(1920, 4, {0, 0, 255, 250});
    const RgbaImage right = run(of(TransitionKind::Wipe, Direction::Right), from, to, 0.5f);
    const RgbaImage left = run(of(TransitionKind::Wipe, Direction::Left), from, to, 0.5f);
    // At s = 0.5 the edge is at (1920 + 48) * 0.5 - 24 = 960, with a soft zone of 24 columns
    // around it. The weight reaches 1 at column 948 and 0 at 972, so the 23 columns between must
    // be true mixes in both red and alpha.
    for (std::uint32_t x = 0; x < 1920; ++x) {
        const Pixel r = pixel_at(right, x, 2);
        if (x <= 948)
            EXPECT_EQ(r, (Pixel{0, 0, 255, 250})) << x;
        else if (x >= 972)
            EXPECT_EQ(r, (Pixel{255, 0, 0, 10})) << x;
        else
            EXPECT_TRUE(r[0] > 0 && r[0] < 255 && r[3] > 10 && r[3] < 250) << x;
        // Left travels the other way: the mirror image.
        EXPECT_EQ(pixel_at(left, 1919 - x, 2), r) << x;
    }
    // Up and Down work on rows the same way.
    const RgbaImage down =
        run(of(TransitionKind::Wipe, Direction::Down), solid_image(2, 1080, {255, 0, 0, 10}),
            solid_image(2, 1080, {0, 0, 255, 250}), 0.5f);
    // For 1080 rows the edge is at 1128 * 0.5 - 24 = 540, so 528 and 552 are the nearest rows on
    // either side that are not mixed.
    EXPECT_EQ(pixel_at(down, 1, 528), (Pixel{0, 0, 255, 250}));
    EXPECT_EQ(pixel_at(down, 1, 552), (Pixel{255, 0, 0, 10}));
}

TEST(TransitionRender, BlindsOpenEverySlatAtOnceWithinTheSlatLimits) {
    const RgbaImage from = solid_image(128, 4, {0, 0, 0, 255});
    const RgbaImage to = solid_image(128, 4, {255, 255, 255, 255});
    Transition t = of(TransitionKind::Blinds, Direction::Right);
    t.blinds = 2;
    // Two slats of 64: half-way each has opened over its first ~30 columns.
    const RgbaImage two = run(t, from, to, 0.5f);
    // A slat of 64 has a soft zone of 9.6 and its edge at 32 here, so it is fully open up to 27.2
    // and closed from 36.8. Columns 10 and 74 are both 10 into their slats, 50 and 114 both 50.
    EXPECT_EQ(pixel_at(two, 10, 0)[0], 255);
    EXPECT_EQ(pixel_at(two, 74, 0)[0], 255);
    EXPECT_EQ(pixel_at(two, 50, 0)[0], 0);
    EXPECT_EQ(pixel_at(two, 114, 0)[0], 0);
    // Left opens each slat from its other end.
    t.direction = Direction::Left;
    const RgbaImage left = run(t, from, to, 0.5f);
    // Counted from the other end, column 10 is 54 into its slat and still closed, while column 60
    // is 4 in and open.
    EXPECT_EQ(pixel_at(left, 10, 0)[0], 0);
    EXPECT_EQ(pixel_at(left, 60, 0)[0], 255);
    t.direction = Direction::Right;
    // Counts below 2 are raised to 2. The check with 3 further down shows that the count does
    // matter above that limit.
    for (std::uint32_t n : {0u, 1u}) {
        t.blinds = n;
        EXPECT_EQ(run(t, from, to, 0.5f), two) << n;
    }
    t.blinds = 3;
    EXPECT_NE(run(t, from, to, 0.5f), two);
    // 64 is the upper limit, so 100 must give the same picture. At progress 0.3 (s = 0.216) the
    // first column of each two-column slat has weight 0.364 and the second 0, so a different slat
    // width would show.
    t.blinds = 64;
    const RgbaImage most = run(t, from, to, 0.3f);
    t.blinds = 100;
    EXPECT_EQ(run(t, from, to, 0.3f), most);
}

TEST(TransitionRender, BarsRunTheirColoursBetweenThePictures) {
    const RgbaImage from = solid_image(60, 2, {1, 1, 1, 1});
    const RgbaImage to = solid_image(60, 2, {2, 2, 2, 2});
    Transition t = of(TransitionKind::Bars, Direction::Right);
    // Half-way the band of bars covers the whole travel; the first colour leads.
    const RgbaImage half = run(t, from, to, 0.5f);
    // Columns 59, 45 and 0 lie 1, 15 and 60 behind the leading edge at 60. The last of these is
    // the full length, which has to be held to the final colour and not run past the list.
    EXPECT_EQ(pixel_at(half, 59, 0), (Pixel{230, 57, 70, 255}));
    EXPECT_EQ(pixel_at(half, 45, 0), (Pixel{247, 127, 0, 255}));
    EXPECT_EQ(pixel_at(half, 0, 1), (Pixel{87, 63, 145, 255}));
    // Progress 0.25 (s = 0.15625): the lead edge is at 18.75.
    const RgbaImage early = run(t, from, to, 0.25f);
    EXPECT_EQ(pixel_at(early, 18, 0), (Pixel{230, 57, 70, 255}));
    EXPECT_EQ(pixel_at(early, 19, 0), (Pixel{1, 1, 1, 1}));
    // With no colours to choose from, the band is opaque black.
    t.bars_colours.clear();
    EXPECT_EQ(run(t, from, to, 0.5f), solid_image(60, 2, {0, 0, 0, 255}));
}

TEST(TransitionRender, ZoomFactorLimitsAndOutwardMode) {
    const RgbaImage from = noise(40, 30, 5);
    const RgbaImage to = noise(40, 30, 6);
    Transition t = of(TransitionKind::Zoom);
    // 1.05 is the lower limit and 4 the upper: 0.5 must render like the first and 10 like the
    // second.
    t.zoom_amount = 1.05f;
    const RgbaImage low = run(t, from, to, 0.4f);
    t.zoom_amount = 0.5f;
    EXPECT_EQ(run(t, from, to, 0.4f), low);
    t.zoom_amount = 4.0f;
    const RgbaImage high = run(t, from, to, 0.4f);
    t.zoom_amount = 10.0f;
    EXPECT_EQ(run(t, from, to, 0.4f), high);
    t.zoom_mode = ZoomMode::Out;
    EXPECT_NE(run(t, from, to, 0.4f), high);

    // Uniform pictures stay uniform: the samples mix with s.
    const RgbaImage mixed =
        run(t, solid_image(9, 9, {0, 100, 200, 3}), solid_image(9, 9, {200, 100, 0, 4}), 0.5f);
    // 100 in each colour channel is the mix at s = 0.5; alpha is 255 although the pictures hold 3
    // and 4.
    EXPECT_EQ(mixed, solid_image(9, 9, {100, 100, 100, 255}));
    // The centre of an odd-sized picture samples itself at every scale.
    RgbaImage dot = solid_image(9, 9, {0, 0, 0, 255});
    // One bright pixel among black ones: if the centre were sampled even slightly off, its
    // neighbours would pull the 200 down.
    dot.pixel(4, 4)[1] = 200;
    t.zoom_mode = ZoomMode::In;
    const RgbaImage in = run(t, dot, dot, 0.3f);
    EXPECT_EQ(pixel_at(in, 4, 4), (Pixel{0, 200, 0, 255}));
    // Shrunk, the picture repeats its edge pixels around it.
    RgbaImage edge = solid_image(9, 9, {50, 50, 50, 255});
    t.zoom_mode = ZoomMode::Out;
    // Zoomed out, part of the output lies beyond the source. Any blank or black filling there
    // would break the uniform grey.
    const RgbaImage out = run(t, edge, edge, 0.1f);
    EXPECT_EQ(out, edge);
}

TEST(TransitionRender, StingerSweepCarriesTheArtworkInTheBand) {
    const RgbaImage from = solid_image(200, 100, {1, 1, 1, 1});
    const RgbaImage to = solid_image(200, 100, {2, 2, 2, 2});
    Transition t = of(TransitionKind::StingerSweep, Direction::Right);
    const Pixel band{17, 20, 26, 255};
    // Half-way the band covers everything and its middle is the picture's.
    EXPECT_EQ(run(t, from, to, 0.5f), solid_image(200, 100, band));
    const RgbaImage red = solid_image(10, 10, {255, 0, 0, 255});
    // With one artwork pixel in each direction stretched over many, the 84-pixel square reaches
    // from 57.5 to 141.5 across and from 7.5 to 91.5 down. So column 140 is red, while column 145
    // and row 95 are still band.
    const RgbaImage with_logo = run(t, from, to, 0.5f, &red);
    // 0.42 of the width: 84 pixels centred on (99.5, 49.5) in this band.
    EXPECT_EQ(pixel_at(with_logo, 100, 50), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(with_logo, 140, 50), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(with_logo, 145, 50), band);
    EXPECT_EQ(pixel_at(with_logo, 100, 95), band);
    t.stinger_logo_scale = 0.0f; // at least 0.05 of the width: 10 pixels
    const RgbaImage small = run(t, from, to, 0.5f, &red);
    EXPECT_EQ(pixel_at(small, 100, 50), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(small, 110, 50), band);
    // A half-transparent artwork takes its colour at its coverage.
    const RgbaImage faint = solid_image(10, 10, {255, 0, 0, 51});
    // Coverage is 51 / 255 = 0.2: red is 17 + 238 * 0.2 + 0.5 = 65.1, green 20 * 0.8 + 0.5 = 16.5
    // and blue 26 * 0.8 + 0.5 = 21.3, each truncated. Alpha stays 255.
    EXPECT_EQ(pixel_at(run(t, from, to, 0.5f, &faint), 100, 50), (Pixel{65, 16, 21, 255}));
    // An artwork without columns has to leave the band plain, just like no artwork at all.
    const RgbaImage empty = RgbaImage::make(0, 5);
    EXPECT_EQ(run(t, from, to, 0.5f, &empty), solid_image(200, 100, band));
}

TEST(TransitionRender, StingerBurstCoversThePictureHalfWayAndSwitchesBehindIt) {
    const RgbaImage from = solid_image(60, 40, {1, 1, 1, 1});
    const RgbaImage to = solid_image(60, 40, {2, 2, 2, 2});
    const Transition t = of(TransitionKind::StingerBurst);
    const Pixel disc{17, 20, 26, 255};
    // Half-way the disc must reach the corners, because the picture behind it changes there and
    // the change has to stay hidden.
    EXPECT_EQ(run(t, from, to, 0.5f), solid_image(60, 40, disc));
    // Small discs: at s = 0.15625 the old picture shows at the corners, at
    // s = 0.84375 the new one.
    const RgbaImage early = run(t, from, to, 0.25f);
    EXPECT_EQ(pixel_at(early, 30, 20), disc);
    EXPECT_EQ(pixel_at(early, 0, 0), (Pixel{1, 1, 1, 1}));
    const RgbaImage late = run(t, from, to, 0.75f);
    EXPECT_EQ(pixel_at(late, 30, 20), disc);
    EXPECT_EQ(pixel_at(late, 59, 39), (Pixel{2, 2, 2, 2}));
    const RgbaImage green = solid_image(4, 2, {0, 255, 0, 255});
    EXPECT_EQ(pixel_at(run(t, from, to, 0.5f, &green), 30, 20), (Pixel{0, 255, 0, 255}));
}

TEST(TransitionRender, RowSplitGivesTheSameBytesAsOneThread) {
    const RgbaImage from = noise(1920, 1080, 7);
    const RgbaImage to = noise(1920, 1080, 8);
    // 77 rows divide evenly by neither 3 nor 8, so bands of unequal length are covered as well as
    // the even split of 1080.
    const RgbaImage odd_from = noise(333, 77, 9);
    const RgbaImage odd_to = noise(333, 77, 10);
    Transition via = of(TransitionKind::Fade);
    via.via = zevo::Rgb{40, 80, 120};
    Transition blinds = of(TransitionKind::Blinds, Direction::Up);
    blinds.blinds = 7;
    Transition zoom_out = of(TransitionKind::Zoom);
    zoom_out.zoom_mode = ZoomMode::Out;
    // Across the picture the soft edges are columns mixed in every row.
    for (const Transition& t :
         {of(TransitionKind::Fade), via, of(TransitionKind::Wipe, Direction::Down), blinds,
          of(TransitionKind::Blinds, Direction::Right), of(TransitionKind::Wipe, Direction::Left),
          of(TransitionKind::Zoom), zoom_out}) {
        // The render on one processor is the reference. Noise makes a row drawn twice, skipped or
        // taken from the wrong place show up as different bytes.
        const RgbaImage one = run(t, from, to, 0.37f, nullptr, 1);
        EXPECT_EQ(run(t, from, to, 0.37f, nullptr, 8), one) << int(t.kind);
        const RgbaImage small_one = run(t, odd_from, odd_to, 0.61f, nullptr, 1);
        for (unsigned n : {3u, 8u, 64u})
            EXPECT_EQ(run(t, odd_from, odd_to, 0.61f, nullptr, n), small_one) << int(t.kind) << " " << n;
    }
}

// What the splitter did: the first row and row count of each call, and the distinct threads that
// made the calls.
struct Bands {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bands;
    std::set<std::thread::id> threads;
};

Bands bands_of(std::uint32_t height, unsigned processors) {
    Bands b;
    // The callback can run on several threads at once and they all add to the same record, so each
    // addition is made under the lock.
    std::mutex lock;
    tr::run_in_bands(height, processors, [&](std::uint32_t first, std::uint32_t count) {
        std::lock_guard guard(lock);
        b.bands.emplace_back(first, count);
        b.threads.insert(std::this_thread::get_id());
    });
    // Workers finish in no fixed order, so the bands are sorted by first row to be comparable.
    // Reading them here without the lock needs run_in_bands to return only after its last call has
    // ended.
    std::sort(b.bands.begin(), b.bands.end());
    return b;
}

TEST(TransitionBands, SplitIntoWholeRowBandsOnWorkersOnlyWhenWorthIt) {
    using Split = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    const auto self = std::this_thread::get_id();
    // 1080 rows over 8 (also when there are more processors): 135 each.
    for (unsigned n : {8u, 32u}) {
        Bands b = bands_of(1080, n);
        ASSERT_EQ(b.bands.size(), 8u);
        for (std::uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(b.bands[i], (std::pair<std::uint32_t, std::uint32_t>{i * 135, 135}));
        // Eight bands and eight thread ids: each band had a worker of its own.
        EXPECT_EQ(b.threads.size(), 8u);
        EXPECT_FALSE(b.threads.contains(self)); // the caller draws no rows itself
    }
    // The last band may be shorter.
    EXPECT_EQ(bands_of(17, 2).bands, (Split{{0, 9}, {9, 8}}));
    // Fewer than 8 rows per worker, one processor or an unknown count: the
    // calling thread does everything.
    for (auto [height, n] : {std::pair{63u, 8u}, std::pair{1080u, 1u}, std::pair{1080u, 0u}}) {
        // 63 rows over 8 processors would be 7.9 each, just under the limit of 8, so one band
        // covers everything on the calling thread. A count of 0 is treated like 1.
        Bands b = bands_of(height, n);
        EXPECT_EQ(b.bands, (Split{{0, height}}));
        EXPECT_EQ(b.threads, std::set{self});
    }
    // With no rows the callback is not called at all, not even with an empty band.
    EXPECT_TRUE(bands_of(0, 8).bands.empty());
}

} // namespace
