#include "every_target.hpp"

#include "zevo-core/overlay/resize_rows.hpp"
#include "zevo-core/overlay/scale.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using zevo::PictureRect;
using zevo::RgbaImage;
using zevo::SharedImage;
using zevo::overlay::PassOrder;
using zevo::overlay::ResizeKernels;
using zevo::scale::resize_cached;
using zevo::scale::resize_rgba;
using zevo::scale::ResizeCache;

using Pixel = std::array<std::uint8_t, 4>;

RgbaImage picture_of(std::uint32_t width, std::uint32_t height, const std::vector<Pixel>& pixels) {
    RgbaImage picture = RgbaImage::make(width, height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            picture.pixels[i * 4 + c] = pixels[i][c];
    return picture;
}

std::vector<Pixel> pixels_of(const RgbaImage& picture) {
    std::vector<Pixel> pixels(picture.pixels.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < 4; ++c)
            pixels[i][c] = picture.pixels[i * 4 + c];
    return pixels;
}

SharedImage shared(RgbaImage picture) {
    return std::make_shared<const RgbaImage>(std::move(picture));
}

// Every check of the scaled pixels runs on each set of row loops and in
// each pass order; the fastest loops are the portable ones on a processor
// without the vector sets they are built for.
struct Path {
    ResizeKernels kernels;
    PassOrder order;
    const char* name;
};

const Path paths[] = {
    {ResizeKernels::fastest, PassOrder::cheapest, "fastest"},
    {ResizeKernels::fastest, PassOrder::columns_first, "fastest_columns_first"},
    {ResizeKernels::fastest, PassOrder::rows_first, "fastest_rows_first"},
    {ResizeKernels::portable, PassOrder::cheapest, "portable"},
    {ResizeKernels::portable, PassOrder::columns_first, "portable_columns_first"},
    {ResizeKernels::portable, PassOrder::rows_first, "portable_rows_first"},
};

class ResizeRgba : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override { zevo::overlay::pin_resize_paths(GetParam().kernels, GetParam().order); }
    void TearDown() override { zevo::overlay::pin_resize_paths(ResizeKernels::fastest, PassOrder::cheapest); }
};

INSTANTIATE_TEST_SUITE_P(Paths, ResizeRgba, ::testing::ValuesIn(paths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeRgba, PictureAtTheRequestedSizeIsNotCopied) {
    ResizeCache cache;
    RgbaImage frame = RgbaImage::make(1920, 1080);
    const std::uint8_t* buffer = frame.pixels.data();
    RgbaImage same = resize_rgba(cache, std::move(frame), 1920, 1080);
    EXPECT_EQ(same.pixels.data(), buffer);

    SharedImage picture = shared(RgbaImage::make(1920, 1080));
    EXPECT_EQ(resize_cached(cache, picture, 1920, 1080), picture);
    EXPECT_EQ(cache.entry_count(), 0u);
}

TEST_P(ResizeRgba, ExactValuesOfSmallScales) {
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::vector<Pixel> source;
        std::uint32_t target_width, target_height;
        std::vector<Pixel> expected;
    };
    const Case cases[] = {
        // Halving: the filter widens to two source pixels, edge pixels stand in beyond the border.
        {"halve a row",
         4,
         1,
         {{0, 0, 0, 255}, {80, 8, 0, 255}, {160, 16, 0, 255}, {240, 24, 0, 255}},
         2,
         1,
         {{50, 5, 0, 255}, {190, 19, 0, 255}}},
        {"double a row",
         2,
         1,
         {{0, 0, 0, 255}, {200, 100, 40, 255}},
         4,
         1,
         {{0, 0, 0, 255}, {50, 25, 10, 255}, {150, 75, 30, 255}, {200, 100, 40, 255}}},
        {"double a column",
         1,
         2,
         {{0, 0, 0, 255}, {200, 100, 40, 255}},
         1,
         4,
         {{0, 0, 0, 255}, {50, 25, 10, 255}, {150, 75, 30, 255}, {200, 100, 40, 255}}},
        {"square to one pixel",
         2,
         2,
         {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}},
         1,
         1,
         {{25, 0, 0, 255}}},
        {"one pixel to a block", 1, 1, {{7, 8, 9, 100}}, 3, 2, std::vector<Pixel>(6, Pixel{7, 8, 9, 100})},
    };
    for (const Case& c : cases) {
        ResizeCache cache;
        RgbaImage out =
            resize_rgba(cache, picture_of(c.width, c.height, c.source), c.target_width, c.target_height);
        EXPECT_EQ(out.width, c.target_width) << c.name;
        EXPECT_EQ(out.height, c.target_height) << c.name;
        EXPECT_EQ(pixels_of(out), c.expected) << c.name;
    }
}

TEST_P(ResizeRgba, TransparentPixelsLendNoColour) {
    ResizeCache cache;
    // Invisible red beside opaque blue: the mix is blue at half alpha.
    RgbaImage out = resize_rgba(cache, picture_of(2, 1, {{255, 0, 0, 0}, {0, 0, 255, 255}}), 1, 1);
    EXPECT_EQ(pixels_of(out), (std::vector<Pixel>{{0, 0, 255, 128}}));

    // Each colour counts by its alpha: a quarter-visible red and a
    // three-quarter-visible blue.
    out = resize_rgba(cache, picture_of(2, 1, {{200, 0, 0, 64}, {0, 0, 200, 192}}), 1, 1);
    EXPECT_EQ(pixels_of(out), (std::vector<Pixel>{{50, 0, 150, 128}}));

    // Nothing visible stays transparent black.
    out = resize_rgba(cache, picture_of(2, 2, std::vector<Pixel>(4, Pixel{90, 90, 90, 0})), 5, 3);
    EXPECT_EQ(pixels_of(out), std::vector<Pixel>(15, Pixel{0, 0, 0, 0}));
}

// The same filter written out per output pixel in double precision: the
// triangle of each axis, its support widened when shrinking, positions
// beyond the border read the edge pixel, colours weighted by alpha.
std::vector<std::pair<std::uint32_t, double>> reference_taps(std::uint32_t source, std::uint32_t target,
                                                             std::uint32_t i) {
    const double scale = static_cast<double>(source) / target;
    const double support = std::max(1.0, scale);
    const double centre = (i + 0.5) * scale - 0.5;
    std::vector<std::pair<std::uint32_t, double>> taps;
    double total = 0;
    for (auto j = static_cast<std::int64_t>(std::floor(centre - support)); j <= centre + support; ++j) {
        const double weight = 1.0 - std::abs(j - centre) / support;
        if (weight <= 0)
            continue;
        taps.emplace_back(static_cast<std::uint32_t>(std::clamp<std::int64_t>(j, 0, source - 1)), weight);
        total += weight;
    }
    for (auto& tap : taps)
        tap.second /= total;
    return taps;
}

// The largest difference between the scaled picture and the filter
// written out in double precision. Colours count only where the exact alpha
// is at least `visible`: below that they are all but invisible, and a
// nothing-visible pixel must be transparent black.
int worst_difference(const RgbaImage& picture, const RgbaImage& out, double visible = 0) {
    int worst = 0;
    for (std::uint32_t y = 0; y < out.height; ++y) {
        for (std::uint32_t x = 0; x < out.width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (auto [sy, wy] : reference_taps(picture.height, out.height, y)) {
                for (auto [sx, wx] : reference_taps(picture.width, out.width, x)) {
                    const std::uint8_t* p = picture.pixel(sx, sy);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += wx * wy * p[c] * p[3] / 255.0;
                    sum[3] += wx * wy * p[3];
                }
            }
            for (int c = 0; c < 4; ++c) {
                if (c < 3 && sum[3] < visible && sum[3] > 0)
                    continue;
                const double expected = c < 3 ? (sum[3] > 0 ? sum[c] * 255.0 / sum[3] : 0) : sum[3];
                worst =
                    std::max(worst, static_cast<int>(std::abs(out.pixel(x, y)[c] - std::round(expected))));
            }
        }
    }
    return worst;
}

struct Size {
    std::uint32_t width, height, target_width, target_height;
};

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << "x" << size.height << " to " << size.target_width << "x"
               << size.target_height;
}

// Random colours; alphas from `lowest_alpha` upwards, with a share of fully
// transparent pixels when `holes` is set.
RgbaImage random_picture(std::mt19937& random, std::uint32_t width, std::uint32_t height, int lowest_alpha,
                         bool holes) {
    RgbaImage picture = RgbaImage::make(width, height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        if (i % 4 != 3)
            picture.pixels[i] = static_cast<std::uint8_t>(random() % 256);
        else if (holes && random() % 4 == 0)
            picture.pixels[i] = 0;
        else
            picture.pixels[i] = static_cast<std::uint8_t>(lowest_alpha + random() % (256 - lowest_alpha));
    return picture;
}

TEST_P(ResizeRgba, MatchesTheFilterWrittenOutPerPixel) {
    std::mt19937 random(7);
    const Size sizes[] = {{7, 5, 3, 11}, {13, 9, 40, 4}, {64, 3, 1, 1}, {37, 41, 9, 10}, {5, 70, 33, 7}};
    for (const Size& size : sizes) {
        RgbaImage picture = RgbaImage::make(size.width, size.height);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 16 + random() % 240 : random() % 256);
        ResizeCache cache;
        RgbaImage out = resize_rgba(cache, picture, size.target_width, size.target_height);
        EXPECT_LE(worst_difference(picture, out), 1) << size;
    }
}

// Sizes that leave odd pixels after every vector step, single rows and
// columns, one pixel blown up, and the factors the output frame uses.
TEST_P(ResizeRgba, MatchesTheFilterAtOddSizesAndEdges) {
    std::mt19937 random(11);
    const Size sizes[] = {
        {1, 1, 9, 7},     {1, 1, 1, 5},       {1, 9, 5, 20},     {33, 1, 7, 1},      {1, 40, 1, 3},
        {3, 3, 61, 47},   {61, 47, 150, 101}, {211, 97, 50, 23}, {150, 101, 61, 47}, {64, 36, 96, 54},
        {96, 54, 24, 14}, {255, 2, 17, 3},    {17, 3, 255, 2},   {40, 40, 40, 13},   {13, 40, 39, 40},
    };
    for (const Size& size : sizes) {
        RgbaImage picture = random_picture(random, size.width, size.height, 16, false);
        ResizeCache cache;
        RgbaImage out = resize_rgba(cache, picture, size.target_width, size.target_height);
        ASSERT_EQ(out.pixels.size(), RgbaImage::byte_size(size.target_width, size.target_height)) << size;
        EXPECT_LE(worst_difference(picture, out), 1) << size;
    }
}

// Fully transparent and barely visible pixels among the others: the alpha
// stays within one step everywhere, colours wherever they can be seen, and
// nothing visible gives transparent black.
TEST_P(ResizeRgba, MatchesTheFilterWithTransparentAndFaintPixels) {
    std::mt19937 random(5);
    const Size sizes[] = {{23, 17, 71, 39}, {71, 39, 23, 17}, {9, 1, 37, 1}, {100, 8, 31, 30}};
    for (const Size& size : sizes) {
        for (const int lowest : {0, 1}) {
            RgbaImage picture = random_picture(random, size.width, size.height, lowest, true);
            ResizeCache cache;
            RgbaImage out = resize_rgba(cache, picture, size.target_width, size.target_height);
            EXPECT_LE(worst_difference(picture, out, 8.0), 1) << size << " alphas from " << lowest;
        }
    }
    // Alphas of 1 to 4 only: the faintest that still count.
    RgbaImage faint = random_picture(random, 45, 21, 1, false);
    for (std::size_t i = 3; i < faint.pixels.size(); i += 4)
        faint.pixels[i] = static_cast<std::uint8_t>(1 + faint.pixels[i] % 4);
    ResizeCache cache;
    RgbaImage out = resize_rgba(cache, faint, 67, 33);
    EXPECT_LE(worst_difference(faint, out, 8.0), 1);
}

// The vector loops and the plain ones take the same steps; only the way
// back to straight alpha may round differently, by one at most.
TEST(ResizeKernels, FastestAndPortableAgreeWithinOne) {
    zevo::testing::on_every_target([&](std::int64_t) {
        std::mt19937 random(3);
        const RgbaImage picture = random_picture(random, 161, 91, 0, true);
        const Size sizes[] = {{161, 91, 243, 137}, {161, 91, 39, 22}, {161, 91, 161, 45}};
        for (const Size& size : sizes) {
            RgbaImage results[2];
            for (int i = 0; i < 2; ++i) {
                zevo::overlay::pin_resize_paths(i == 0 ? ResizeKernels::fastest : ResizeKernels::portable,
                                                PassOrder::cheapest);
                results[i] = zevo::overlay::resize_linear(picture, size.target_width, size.target_height);
            }
            zevo::overlay::pin_resize_paths(ResizeKernels::fastest, PassOrder::cheapest);
            int worst = 0;
            for (std::size_t i = 0; i < results[0].pixels.size(); ++i)
                worst = std::max(worst, std::abs(results[0].pixels[i] - results[1].pixels[i]));
            EXPECT_LE(worst, 1) << size;
        }
    });
}

// Every vector set takes the same reciprocals in the same groups of pixels,
// so a picture comes out byte for byte the same whichever set the processor
// has; only the plain loops may round by one (checked above). Random alphas
// with holes and opaque pictures (which share one reciprocal), enlarged and
// reduced.
TEST(ResizeKernels, EveryVectorSetGivesTheSameBytes) {
    std::mt19937 random(5);
    const RgbaImage pictures[] = {random_picture(random, 203, 97, 0, true),
                                  random_picture(random, 203, 97, 255, false)};
    const Size sizes[] = {{203, 97, 305, 146}, {203, 97, 51, 25}, {203, 97, 203, 31}};
    for (const Size& size : sizes) {
        for (const RgbaImage& picture : pictures) {
            std::optional<RgbaImage> first;
            zevo::testing::on_every_target([&](std::int64_t target) {
                if (target == HWY_SCALAR || target == HWY_EMU128)
                    return; // the plain loops
                RgbaImage out = zevo::overlay::resize_linear(picture, size.target_width, size.target_height);
                if (!first)
                    first = std::move(out);
                else
                    EXPECT_TRUE(out == *first) << size;
            });
        }
    }
}

TEST_P(ResizeRgba, FlatFramesStayFlatAtOutputSizes) {
    ResizeCache cache;
    const std::array<std::uint32_t, 4> sizes[] = {{1280, 720, 1920, 1080}, {1920, 1080, 480, 270}};
    for (const auto& size : sizes) {
        RgbaImage frame =
            picture_of(size[0], size[1], std::vector<Pixel>(size[0] * size[1], Pixel{12, 130, 250, 255}));
        RgbaImage out = resize_rgba(cache, std::move(frame), size[2], size[3]);
        EXPECT_EQ(pixels_of(out), std::vector<Pixel>(size[2] * size[3], Pixel{12, 130, 250, 255})) << size[2];
    }
}

TEST_P(ResizeRgba, FallsBackToTransparentBlackForABufferTooShort) {
    ResizeCache cache;
    RgbaImage short_buffer{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1, 255)};
    EXPECT_EQ(resize_rgba(cache, short_buffer, 3, 2), RgbaImage::make(3, 2));
    SharedImage cached = resize_cached(cache, shared(short_buffer), 3, 2);
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, RgbaImage::make(3, 2));

    // An empty source has nothing to sample either.
    EXPECT_EQ(resize_rgba(cache, RgbaImage{}, 2, 2), RgbaImage::make(2, 2));
    // A width or height of 0 gives an empty picture of that size.
    EXPECT_EQ(resize_rgba(cache, RgbaImage::make(4, 4), 0, 3), (RgbaImage{0, 3, {}}));
}

// Into a kept target: the bytes of a fresh resize, in the target's own
// buffer when its size stays; a target of another size is resized to fit;
// the picture at the target's size is copied; a short buffer gives
// transparent black; resizing a picture into itself leaves it alone.
TEST_P(ResizeRgba, ResizeIntoAKeptTargetGivesTheSameBytesInItsBuffer) {
    std::mt19937 random(13);
    ResizeCache cache;
    const Size sizes[] = {{64, 36, 96, 54}, {96, 54, 24, 14}, {61, 47, 150, 101}, {211, 97, 50, 23}};
    for (const Size& size : sizes) {
        const RgbaImage picture = random_picture(random, size.width, size.height, 0, true);
        const RgbaImage fresh = resize_rgba(cache, picture, size.target_width, size.target_height);
        RgbaImage kept{
            size.target_width, size.target_height,
            std::vector<std::uint8_t>(RgbaImage::byte_size(size.target_width, size.target_height), 7)};
        const std::uint8_t* buffer = kept.pixels.data();
        zevo::scale::resize_into(cache, picture, kept);
        EXPECT_EQ(kept, fresh) << size;
        EXPECT_EQ(kept.pixels.data(), buffer) << size;
        RgbaImage other_size{size.target_width, size.target_height, std::vector<std::uint8_t>(5, 9)};
        zevo::scale::resize_into(cache, picture, other_size);
        EXPECT_EQ(other_size, fresh) << size;
    }
    const RgbaImage picture = random_picture(random, 9, 5, 0, true);
    RgbaImage same_size = RgbaImage::make(9, 5);
    zevo::scale::resize_into(cache, picture, same_size);
    EXPECT_EQ(same_size, picture);
    RgbaImage short_buffer{4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1, 255)};
    RgbaImage target{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 255)};
    zevo::scale::resize_into(cache, short_buffer, target);
    EXPECT_EQ(target, RgbaImage::make(3, 2));
    RgbaImage itself = picture;
    zevo::scale::resize_into(cache, itself, itself);
    EXPECT_EQ(itself, picture);
    zevo::overlay::Resizer resizer;
    EXPECT_FALSE(resizer.resize_into(itself, itself));
    EXPECT_EQ(itself, picture);
}

class ResizeCacheTest : public ::testing::Test {
protected:
    ResizeCache cache;
    SharedImage picture = shared(picture_of(64, 36, std::vector<Pixel>(64 * 36, Pixel{1, 2, 3, 255})));
};

TEST_F(ResizeCacheTest, SamePictureAndSizeOnConsecutiveFramesIsScaledOnce) {
    SharedImage first = resize_cached(cache, picture, 640, 360);
    cache.prune();
    SharedImage second = resize_cached(cache, picture, 640, 360);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->width, 640u);
    EXPECT_EQ(cache.entry_count(), 1u);
}

TEST_F(ResizeCacheTest, KeysOnIdentityAndSize) {
    SharedImage large = resize_cached(cache, picture, 640, 360);
    SharedImage small = resize_cached(cache, picture, 320, 180);
    EXPECT_NE(large, small);
    EXPECT_EQ(small->width, 320u);
    EXPECT_EQ(cache.entry_count(), 2u);

    // An equal picture under another identity is another entry.
    SharedImage twin = shared(*picture);
    EXPECT_NE(resize_cached(cache, twin, 640, 360), large);
    EXPECT_EQ(cache.entry_count(), 3u);
}

TEST_F(ResizeCacheTest, PruneDropsEntriesNotUsedSinceThePreviousPrune) {
    std::weak_ptr<const RgbaImage> first = resize_cached(cache, picture, 640, 360);
    EXPECT_EQ(cache.tick(), 0u);
    cache.prune(); // used in tick 0: kept
    EXPECT_EQ(cache.tick(), 1u);
    EXPECT_EQ(cache.entry_count(), 1u);
    cache.prune(); // not used in tick 1: dropped
    EXPECT_EQ(cache.entry_count(), 0u);
    EXPECT_TRUE(first.expired());

    // Asked for again later, it is scaled again.
    SharedImage again = resize_cached(cache, picture, 640, 360);
    EXPECT_EQ(again->width, 640u);
    EXPECT_EQ(cache.entry_count(), 1u);
}

TEST_F(ResizeCacheTest, EntryKeepsItsSourceAlive) {
    std::weak_ptr<const RgbaImage> source = picture;
    SharedImage result = resize_cached(cache, picture, 32, 18);
    picture.reset();
    EXPECT_FALSE(source.expired());
    cache.prune();
    cache.prune();
    EXPECT_TRUE(source.expired());
    EXPECT_EQ(result->width, 32u); // the result stays with whoever holds it
}

TEST_F(ResizeCacheTest, APartIsCutAndScaledOnceAndKeyedOnWhereItLies) {
    // Left half red, right half blue.
    std::vector<Pixel> pixels(64 * 36, Pixel{255, 0, 0, 255});
    for (std::size_t y = 0; y < 36; ++y)
        for (std::size_t x = 32; x < 64; ++x)
            pixels[y * 64 + x] = Pixel{0, 0, 255, 255};
    picture = shared(picture_of(64, 36, pixels));

    const SharedImage left = resize_cached(cache, picture, PictureRect{0, 0, 32, 36}, 64, 72);
    cache.prune();
    EXPECT_EQ(resize_cached(cache, picture, PictureRect{0, 0, 32, 36}, 64, 72), left) << "cut once";
    const SharedImage right = resize_cached(cache, picture, PictureRect{32, 0, 32, 36}, 64, 72);
    EXPECT_NE(right, left);
    EXPECT_EQ(*left, picture_of(64, 72, std::vector<Pixel>(64 * 72, Pixel{255, 0, 0, 255})));
    EXPECT_EQ(*right, picture_of(64, 72, std::vector<Pixel>(64 * 72, Pixel{0, 0, 255, 255})));

    // A part already at the asked size is the cut-out itself; a part
    // reaching past the picture is clamped to it; the whole picture at its
    // own size is the picture.
    const SharedImage cut = resize_cached(cache, picture, PictureRect{30, 0, 4, 36}, 4, 36);
    EXPECT_EQ(cut->pixel(1, 0)[0], 255);
    EXPECT_EQ(cut->pixel(2, 0)[2], 255);
    const SharedImage clamped = resize_cached(cache, picture, PictureRect{48, 0, 100, 36}, 16, 36);
    EXPECT_EQ(*clamped, picture_of(16, 36, std::vector<Pixel>(16 * 36, Pixel{0, 0, 255, 255})));
    EXPECT_EQ(resize_cached(cache, picture, PictureRect{0, 0, 64, 36}, 64, 36), picture);
}

// With first copies made in the background: a large lasting picture comes
// as null until its copy is ready, the copy is the one made at once
// elsewhere, and from then on the same picture at other sizes comes at
// once, as do small pictures and large ones that are not lasting.
TEST_F(ResizeCacheTest, TheFirstCopyOfALargeLastingPictureIsMadeInTheBackground) {
    const SharedImage frame = shared(picture_of(64, 36, std::vector<Pixel>(64 * 36, Pixel{7, 7, 7, 255})));
    cache.scale_first_in_background(64 * 36 - 1,
                                    [&](const RgbaImage* asked) { return asked == picture.get(); });
    const SharedImage small = shared(picture_of(8, 8, std::vector<Pixel>(64, Pixel{9, 9, 9, 255})));
    EXPECT_TRUE(resize_cached(cache, small, 4, 4)) << "a small picture at once";
    EXPECT_TRUE(resize_cached(cache, frame, 640, 360)) << "a picture that is not lasting at once";

    EXPECT_FALSE(cache.waiting());
    SharedImage first = resize_cached(cache, picture, 640, 360);
    EXPECT_FALSE(first) << "nothing meanwhile";
    EXPECT_TRUE(cache.waiting()) << "a copy asked for and not drawn yet";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!first && std::chrono::steady_clock::now() < deadline) {
        cache.prune();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        first = resize_cached(cache, picture, 640, 360);
    }
    ASSERT_TRUE(first);
    EXPECT_FALSE(cache.waiting());
    ResizeCache at_once;
    EXPECT_EQ(*first, *resize_cached(at_once, picture, 640, 360));
    EXPECT_EQ(resize_cached(cache, picture, 640, 360), first) << "kept like any other copy";
    EXPECT_TRUE(resize_cached(cache, picture, 320, 180)) << "the picture has a copy: other sizes at once";
}

TEST_F(ResizeCacheTest, NullPictureGivesNull) {
    EXPECT_EQ(resize_cached(cache, nullptr, 10, 10), nullptr);
}

} // namespace

// Each vector row loop against its plain one on random rows whose alphas
// lean to the edges (0, 1, 254, 255), at widths around the vector steps.
// Everything is exact but the way back to straight alpha, which may round
// by one.
TEST(ResizeKernels, VectorRowLoopsMatchThePlainOnes) {
    zevo::testing::on_every_target([&](std::int64_t) {
        namespace rows = zevo::overlay::rows;
        const rows::Kernels& plain = rows::portable();
        const rows::Kernels& fast = rows::fastest();
        std::mt19937 random(29);
        const std::uint8_t edges[] = {0, 1, 254, 255};
        for (const std::size_t width : {std::size_t{1}, std::size_t{7}, std::size_t{33}, std::size_t{1921}}) {
            SCOPED_TRACE(width);
            constexpr std::size_t slack = 16; // the loops read up to a few pixels past a run
            std::vector<std::uint8_t> straight((width + slack) * 4);
            for (auto& b : straight)
                b = random() % 2 == 0 ? edges[random() % 4] : static_cast<std::uint8_t>(random());
            std::vector<std::int16_t> top((width + slack) * 4), bottom(top.size()), fast_out(top.size());
            std::vector<std::int16_t> plain_out(top.size());
            plain.premultiply(straight.data(), top.data(), width + slack);
            fast.premultiply(straight.data(), fast_out.data(), width + slack);
            EXPECT_EQ(fast_out, top) << "premultiply";
            // The loops write only `count` values; the rest of the rows keeps what was there.
            const auto expect_same = [&](std::size_t count, const char* what) {
                EXPECT_EQ(std::vector<std::int16_t>(fast_out.begin(), fast_out.begin() + count),
                          std::vector<std::int16_t>(plain_out.begin(), plain_out.begin() + count))
                    << what;
            };
            std::shuffle(straight.begin(), straight.end(), random);
            plain.premultiply(straight.data(), bottom.data(), width + slack);

            const auto fraction = static_cast<std::int16_t>(random() % 32768);
            plain.vertical_pair(top.data(), bottom.data(), fraction, plain_out.data(), width * 4);
            fast.vertical_pair(top.data(), bottom.data(), fraction, fast_out.data(), width * 4);
            expect_same(width * 4, "vertical_pair");

            // Three rows with weights padded by a zero, as the resizer lays them out.
            const std::int16_t weights[4] = {5000, 7000, 4384, 0};
            const std::int16_t* three[3] = {top.data(), bottom.data(), top.data() + 4};
            plain.vertical(three, weights, 3, plain_out.data(), width * 4);
            fast.vertical(three, weights, 3, fast_out.data(), width * 4);
            expect_same(width * 4, "vertical");

            // Output runs over random starts: two taps, and four plus four zero-padded.
            const std::size_t outputs = width / 2 + 1;
            std::vector<std::uint32_t> starts(outputs);
            std::vector<std::int16_t> fractions(outputs * 4), run(outputs * 8, 0);
            for (std::size_t x = 0; x < outputs; ++x) {
                starts[x] = static_cast<std::uint32_t>(random() % width);
                std::fill_n(&fractions[x * 4], 4, static_cast<std::int16_t>(random() % 32768));
                const int first = static_cast<int>(random() % 16385);
                const int second = static_cast<int>(random() % (16385 - first));
                const int third = static_cast<int>(random() % (16385 - first - second));
                run[x * 8] = static_cast<std::int16_t>(first);
                run[x * 8 + 1] = static_cast<std::int16_t>(second);
                run[x * 8 + 2] = static_cast<std::int16_t>(third);
                run[x * 8 + 3] = static_cast<std::int16_t>(16384 - first - second - third);
            }
            const auto windows = rows::pair_windows(starts.data(), outputs);
            plain.horizontal_pair(top.data(), plain_out.data(), starts.data(), fractions.data(),
                                  windows.data(), outputs);
            fast.horizontal_pair(top.data(), fast_out.data(), starts.data(), fractions.data(), windows.data(),
                                 outputs);
            expect_same(outputs * 4, "horizontal_pair");
            // Starts that step by 0 or 1, as when enlarging, fill the windows; a jump now and then does not.
            std::vector<std::uint32_t> steps(width);
            for (std::size_t x = 1; x < width; ++x)
                steps[x] = std::min<std::uint32_t>(steps[x - 1] + (random() % 9 == 0 ? 3 : random() % 2),
                                                   static_cast<std::uint32_t>(width - 1));
            const auto step_windows = rows::pair_windows(steps.data(), width);
            std::vector<std::int16_t> step_fractions(width * 4);
            for (auto& f : step_fractions)
                f = static_cast<std::int16_t>(random() % 32768);
            plain.horizontal_pair(top.data(), plain_out.data(), steps.data(), step_fractions.data(),
                                  step_windows.data(), width);
            fast.horizontal_pair(top.data(), fast_out.data(), steps.data(), step_fractions.data(),
                                 step_windows.data(), width);
            expect_same(width * 4, "horizontal_pair, enlarging");
            // The horizontal pass takes the weights in pairs, each pair four times.
            std::vector<std::int16_t> spread(outputs * 8 * 4);
            for (std::size_t x = 0; x < outputs; ++x)
                for (std::size_t k = 0; k < 8; ++k)
                    for (std::size_t copy = 0; copy < 4; ++copy)
                        spread[x * 32 + k / 2 * 8 + copy * 2 + k % 2] = run[x * 8 + k];
            plain.horizontal(top.data(), plain_out.data(), starts.data(), spread.data(), 8, outputs);
            fast.horizontal(top.data(), fast_out.data(), starts.data(), spread.data(), 8, outputs);
            expect_same(outputs * 4, "horizontal");
            // Against the sum written out, so that both cannot misread the layout alike.
            for (std::size_t x = 0; x < outputs; ++x)
                for (int c = 0; c < 4; ++c) {
                    std::int32_t sum = 1 << 13;
                    for (std::size_t k = 0; k < 8; ++k)
                        sum += top[(starts[x] + k) * 4 + c] * run[x * 8 + k];
                    ASSERT_EQ(plain_out[x * 4 + c], static_cast<std::int16_t>(sum >> 14))
                        << "horizontal " << x;
                }

            std::vector<std::uint8_t> plain_bytes(width * 4), fast_bytes(width * 4);
            const auto within_one = [&](const char* what) {
                int worst = 0;
                for (std::size_t i = 0; i < plain_bytes.size(); ++i)
                    worst = std::max(worst, std::abs(plain_bytes[i] - fast_bytes[i]));
                EXPECT_LE(worst, 1) << what;
            };
            plain.unpremultiply(top.data(), plain_bytes.data(), width);
            fast.unpremultiply(top.data(), fast_bytes.data(), width);
            within_one("unpremultiply");
            plain.vertical_pair_straight(top.data(), bottom.data(), fraction, plain_bytes.data(), width);
            fast.vertical_pair_straight(top.data(), bottom.data(), fraction, fast_bytes.data(), width);
            within_one("vertical_pair_straight");
        }
    });
}

// Pair rows (two source rows interleaved) and the vertical sums over them:
// the plain pair row holds the two premultiplied rows value by value, and
// each set's sums over its own pair rows match the plain sums over the
// separate rows; every number of pairs the vector loops keep in registers
// and one more, at widths around the vector steps.
TEST(ResizeKernels, PairRowLoopsMatchThePlainOnes) {
    zevo::testing::on_every_target([&](std::int64_t) {
        namespace rows = zevo::overlay::rows;
        const rows::Kernels& plain = rows::portable();
        const rows::Kernels& fast = rows::fastest();
        std::mt19937 random(37);
        const std::uint8_t edges[] = {0, 1, 254, 255};
        for (const std::size_t width : {std::size_t{1}, std::size_t{7}, std::size_t{33}, std::size_t{1921}}) {
            SCOPED_TRACE(width);
            constexpr std::size_t most = 7;
            std::vector<std::vector<std::int16_t>> singles(most * 2, std::vector<std::int16_t>(width * 4));
            std::vector<std::vector<std::int16_t>> pairs(most, std::vector<std::int16_t>(width * 8));
            std::vector<std::vector<std::int16_t>> fast_pairs(most, std::vector<std::int16_t>(width * 8));
            for (std::size_t j = 0; j < most; ++j) {
                std::vector<std::uint8_t> first(width * 4), second(width * 4);
                for (auto* row : {&first, &second})
                    for (auto& b : *row)
                        b = random() % 2 == 0 ? edges[random() % 4] : static_cast<std::uint8_t>(random());
                plain.premultiply(first.data(), singles[j * 2].data(), width);
                plain.premultiply(second.data(), singles[j * 2 + 1].data(), width);
                plain.premultiply_pair(first.data(), second.data(), pairs[j].data(), width);
                fast.premultiply_pair(first.data(), second.data(), fast_pairs[j].data(), width);
                for (std::size_t i = 0; i < width * 4; ++i) {
                    ASSERT_EQ(pairs[j][i * 2], singles[j * 2][i]) << "first row, value " << i;
                    ASSERT_EQ(pairs[j][i * 2 + 1], singles[j * 2 + 1][i]) << "second row, value " << i;
                }
            }
            for (std::uint32_t count = 1; count <= most; ++count) {
                SCOPED_TRACE(count);
                // Non-negative weights summing to at most one, a zero among them.
                std::vector<std::int16_t> weights(count * 2 + 2, 0);
                int left = 16384;
                for (std::uint32_t k = 1; k < count * 2; ++k) {
                    const int weight = static_cast<int>(random() % (left + 1)) / 2;
                    weights[k] = static_cast<std::int16_t>(weight);
                    left -= weight;
                }
                weights[count * 2 - 1] = static_cast<std::int16_t>(weights[count * 2 - 1] + left);
                std::vector<const std::int16_t*> pair_rows(count), fast_rows(count), single_rows(count * 2);
                for (std::uint32_t j = 0; j < count; ++j) {
                    pair_rows[j] = pairs[j].data();
                    fast_rows[j] = fast_pairs[j].data();
                    single_rows[j * 2] = singles[j * 2].data();
                    single_rows[j * 2 + 1] = singles[j * 2 + 1].data();
                }
                std::vector<std::int16_t> expected(width * 4), plain_out(width * 4), fast_out(width * 4);
                plain.vertical(single_rows.data(), weights.data(), count * 2, expected.data(), width * 4);
                plain.vertical_pairs(pair_rows.data(), weights.data(), count, plain_out.data(), width * 4);
                fast.vertical_pairs(fast_rows.data(), weights.data(), count, fast_out.data(), width * 4);
                EXPECT_EQ(plain_out, expected) << "plain vertical_pairs";
                EXPECT_EQ(fast_out, expected) << "vertical_pairs over its own pair rows";
            }
        }
    });
}

// The vertical sums straight from the source rows, for one output row and
// for two whose pairs overlap by any amount (or not at all): each output
// row is the plain vertical_pairs over premultiply_pair's rows, in both
// sets of loops, at widths around the vector chunks (the last one partial),
// with colours and alphas leaning to 0 and 255; the values past the row are
// left alone.
TEST(ResizeKernels, StraightPairSumsMatchThePlainOnes) {
    zevo::testing::on_every_target([&](std::int64_t) {
        namespace rows = zevo::overlay::rows;
        const rows::Kernels& plain = rows::portable();
        const rows::Kernels& fast = rows::fastest();
        std::mt19937 random(43);
        const std::uint8_t edges[] = {0, 1, 254, 255};
        for (const std::size_t width :
             {std::size_t{1}, std::size_t{7}, std::size_t{15}, std::size_t{16}, std::size_t{17},
              std::size_t{33}, std::size_t{64}, std::size_t{1921}}) {
            SCOPED_TRACE(width);
            constexpr std::size_t most = 8; // pairs of the two output rows together
            std::vector<std::vector<std::uint8_t>> straight(most * 2, std::vector<std::uint8_t>(width * 4));
            std::vector<std::vector<std::int16_t>> pairs(most, std::vector<std::int16_t>(width * 8));
            std::vector<const std::uint8_t*> row_of(most * 2);
            for (std::size_t r = 0; r < most * 2; ++r) {
                for (auto& b : straight[r])
                    b = random() % 2 == 0 ? edges[random() % 4] : static_cast<std::uint8_t>(random());
                row_of[r] = straight[r].data();
            }
            for (std::size_t j = 0; j < most; ++j)
                plain.premultiply_pair(row_of[j * 2], row_of[j * 2 + 1], pairs[j].data(), width);
            for (std::uint32_t count = 1; count <= 6; ++count) {
                for (std::uint32_t shift = 0; shift <= count && count + shift <= most; ++shift) {
                    SCOPED_TRACE(::testing::Message()
                                 << count << " pairs, the second row " << shift << " on");
                    std::vector<std::int16_t> weights[2];
                    for (auto& w : weights) {
                        w.assign(count * 2 + 2, 0);
                        int left = 16384;
                        for (std::uint32_t k = 1; k < count * 2; ++k) {
                            const int weight = static_cast<int>(random() % (left + 1)) / 2;
                            w[k] = static_cast<std::int16_t>(weight);
                            left -= weight;
                        }
                        w[count * 2 - 1] = static_cast<std::int16_t>(w[count * 2 - 1] + left);
                    }
                    const std::int16_t* both_weights[2] = {weights[0].data(), weights[1].data()};
                    std::vector<std::int16_t> expected[2];
                    for (int o = 0; o < 2; ++o) {
                        std::vector<const std::int16_t*> pair_rows(count);
                        for (std::uint32_t j = 0; j < count; ++j)
                            pair_rows[j] = pairs[o * shift + j].data();
                        expected[o].assign(width * 4 + 8, -7);
                        plain.vertical_pairs(pair_rows.data(), both_weights[o], count, expected[o].data(),
                                             width * 4);
                    }
                    for (const rows::Kernels* set : {&plain, &fast}) {
                        const char* which = set == &plain ? "plain" : "fast";
                        for (const std::uint32_t outputs : {1u, 2u}) {
                            std::vector<std::int16_t> got[2] = {std::vector<std::int16_t>(width * 4 + 8, -7),
                                                                std::vector<std::int16_t>(width * 4 + 8, -7)};
                            std::int16_t* out[2] = {got[0].data(), got[1].data()};
                            set->vertical_pairs_straight(row_of.data(), count, shift, both_weights, out,
                                                         outputs, width);
                            for (std::uint32_t o = 0; o < outputs; ++o)
                                EXPECT_EQ(got[o], expected[o])
                                    << which << ", output row " << o << " of " << outputs;
                        }
                    }
                }
            }
        }
    });
}

// A group of eight with an alpha too faint for its reciprocal is divided
// as the plain loop divides: byte for byte the plain result, in both ways
// back to straight alpha, whatever the other pixels of the group hold.
TEST(ResizeKernels, FaintGroupsComeOutAsThePlainLoopDividesThem) {
    zevo::testing::on_every_target([&](std::int64_t) {
        namespace rows = zevo::overlay::rows;
        const rows::Kernels& plain = rows::portable();
        const rows::Kernels& fast = rows::fastest();
        std::mt19937 random(41);
        const std::size_t width = 8 * 64;
        std::vector<std::uint8_t> straight(width * 4);
        for (std::size_t i = 0; i < straight.size(); ++i)
            straight[i] = static_cast<std::uint8_t>(random());
        for (std::size_t x = 0; x < width; x += 8) // one faint pixel in every group of eight
            straight[(x + random() % 8) * 4 + 3] = static_cast<std::uint8_t>(1 + random() % 3);
        std::vector<std::int16_t> top(width * 4), bottom(width * 4);
        plain.premultiply(straight.data(), top.data(), width);
        plain.premultiply(straight.data(), bottom.data(), width);
        std::vector<std::uint8_t> want(width * 4), got(width * 4);
        plain.unpremultiply(top.data(), want.data(), width);
        fast.unpremultiply(top.data(), got.data(), width);
        EXPECT_EQ(got, want) << "unpremultiply";
        plain.vertical_pair_straight(top.data(), bottom.data(), 9000, want.data(), width);
        fast.vertical_pair_straight(top.data(), bottom.data(), 9000, got.data(), width);
        EXPECT_EQ(got, want) << "vertical_pair_straight";
        // Every work alpha from 0 to opaque, eight at a time with a faint one first.
        std::vector<std::int16_t> every;
        for (int alpha = 0; alpha <= 32513; ++alpha) {
            if (every.size() % 32 == 0)
                every.insert(every.end(), {0, 1, 2, 3});
            every.insert(every.end(), {static_cast<std::int16_t>(alpha), static_cast<std::int16_t>(alpha / 2),
                                       0, static_cast<std::int16_t>(alpha)});
        }
        const std::size_t pixels = every.size() / 4;
        std::vector<std::uint8_t> want_every(pixels * 4), got_every(pixels * 4);
        plain.unpremultiply(every.data(), want_every.data(), pixels);
        fast.unpremultiply(every.data(), got_every.data(), pixels);
        EXPECT_EQ(got_every, want_every) << "every alpha";
    });
}

// Groups of opaque pixels share one reciprocal: an opaque pixel must come
// out the same whether its neighbours are opaque too or not, and within one
// of the plain loop, in both ways back to straight alpha.
TEST(ResizeKernels, OpaquePixelsConvertAlikeInAnyCompany) {
    zevo::testing::on_every_target([&](std::int64_t) {
        namespace rows = zevo::overlay::rows;
        const rows::Kernels& plain = rows::portable();
        const rows::Kernels& fast = rows::fastest();
        std::mt19937 random(31);
        for (const std::size_t width : {std::size_t{1}, std::size_t{7}, std::size_t{33}, std::size_t{1921}}) {
            SCOPED_TRACE(width);
            // All opaque, then the same with every fifth pixel at an edge alpha.
            std::vector<std::uint8_t> opaque(width * 4), mixed;
            for (std::size_t i = 0; i < opaque.size(); ++i)
                opaque[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(random());
            mixed = opaque;
            const std::uint8_t edges[] = {0, 1, 254};
            for (std::size_t x = 2; x < width; x += 5)
                mixed[x * 4 + 3] = edges[random() % 3];
            std::vector<std::int16_t> top(width * 4), bottom(width * 4), mixed_top(width * 4),
                mixed_bottom(width * 4);
            plain.premultiply(opaque.data(), top.data(), width);
            plain.premultiply(mixed.data(), mixed_top.data(), width);
            std::vector<std::uint8_t> shuffled = opaque;
            std::shuffle(shuffled.begin(), shuffled.end(), random);
            for (std::size_t x = 0; x < width; ++x) // the shuffle moves alphas; every pixel stays opaque
                shuffled[x * 4 + 3] = 255;
            plain.premultiply(shuffled.data(), bottom.data(), width);
            mixed_bottom = bottom;
            for (std::size_t x = 2; x < width; x += 5)
                std::copy_n(&mixed_top[x * 4], 4, &mixed_bottom[x * 4]);
            const auto fraction = static_cast<std::int16_t>(random() % 32768);

            struct Way {
                const char* name;
                void (*run)(const rows::Kernels&, const std::vector<std::int16_t>&,
                            const std::vector<std::int16_t>&, std::int16_t, std::vector<std::uint8_t>&);
            };
            const Way ways[] = {
                {"unpremultiply",
                 [](const rows::Kernels& k, const std::vector<std::int16_t>& a,
                    const std::vector<std::int16_t>&, std::int16_t, std::vector<std::uint8_t>& out) {
                     k.unpremultiply(a.data(), out.data(), out.size() / 4);
                 }},
                {"vertical_pair_straight",
                 [](const rows::Kernels& k, const std::vector<std::int16_t>& a,
                    const std::vector<std::int16_t>& b, std::int16_t f, std::vector<std::uint8_t>& out) {
                     k.vertical_pair_straight(a.data(), b.data(), f, out.data(), out.size() / 4);
                 }},
            };
            for (const Way& way : ways) {
                std::vector<std::uint8_t> alone(width * 4), among(width * 4), reference(width * 4);
                way.run(fast, top, bottom, fraction, alone);
                way.run(fast, mixed_top, mixed_bottom, fraction, among);
                way.run(plain, top, bottom, fraction, reference);
                int worst = 0;
                for (std::size_t x = 0; x < width; ++x) {
                    for (int c = 0; c < 4; ++c)
                        worst = std::max(worst, std::abs(alone[x * 4 + c] - reference[x * 4 + c]));
                    if (x < 2 || (x - 2) % 5 != 0)
                        EXPECT_TRUE(std::equal(&alone[x * 4], &alone[x * 4 + 4], &among[x * 4]))
                            << way.name << " pixel " << x;
                }
                EXPECT_LE(worst, 1) << way.name;
            }
        }
    });
}
