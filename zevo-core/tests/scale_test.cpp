#include "zevo-core/scale.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using zevo::RgbaImage;
using zevo::SharedImage;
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

TEST(ResizeRgba, ExactValuesOfSmallScales) {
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

TEST(ResizeRgba, TransparentPixelsLendNoColour) {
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

TEST(ResizeRgba, MatchesTheFilterWrittenOutPerPixel) {
    std::mt19937 random(7);
    struct Size {
        std::uint32_t width, height, target_width, target_height;
    };
    const Size sizes[] = {{7, 5, 3, 11}, {13, 9, 40, 4}, {64, 3, 1, 1}, {37, 41, 9, 10}, {5, 70, 33, 7}};
    for (const Size& size : sizes) {
        RgbaImage picture = RgbaImage::make(size.width, size.height);
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            picture.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 16 + random() % 240 : random() % 256);
        ResizeCache cache;
        RgbaImage out = resize_rgba(cache, picture, size.target_width, size.target_height);
        int worst = 0;
        for (std::uint32_t y = 0; y < size.target_height; ++y) {
            for (std::uint32_t x = 0; x < size.target_width; ++x) {
                double sum[4] = {0, 0, 0, 0};
                for (auto [sy, wy] : reference_taps(size.height, size.target_height, y)) {
                    for (auto [sx, wx] : reference_taps(size.width, size.target_width, x)) {
                        const std::uint8_t* p = picture.pixel(sx, sy);
                        for (int c = 0; c < 3; ++c)
                            sum[c] += wx * wy * p[c] * p[3] / 255.0;
                        sum[3] += wx * wy * p[3];
                    }
                }
                for (int c = 0; c < 4; ++c) {
                    const double expected = c < 3 ? sum[c] * 255.0 / sum[3] : sum[3];
                    worst = std::max(worst,
                                     static_cast<int>(std::abs(out.pixel(x, y)[c] - std::round(expected))));
                }
            }
        }
        EXPECT_LE(worst, 1) << size.width << "x" << size.height << " to " << size.target_width << "x"
                            << size.target_height;
    }
}

TEST(ResizeRgba, FlatFramesStayFlatAtOutputSizes) {
    ResizeCache cache;
    const std::array<std::uint32_t, 4> sizes[] = {{1280, 720, 1920, 1080}, {1920, 1080, 480, 270}};
    for (const auto& size : sizes) {
        RgbaImage frame =
            picture_of(size[0], size[1], std::vector<Pixel>(size[0] * size[1], Pixel{12, 130, 250, 255}));
        RgbaImage out = resize_rgba(cache, std::move(frame), size[2], size[3]);
        EXPECT_EQ(pixels_of(out), std::vector<Pixel>(size[2] * size[3], Pixel{12, 130, 250, 255})) << size[2];
    }
}

TEST(ResizeRgba, FallsBackToTransparentBlackForABufferTooShort) {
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

TEST_F(ResizeCacheTest, NullPictureGivesNull) {
    EXPECT_EQ(resize_cached(cache, nullptr, 10, 10), nullptr);
}

} // namespace
