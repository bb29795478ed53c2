// The I420 pictures the render loop hands its outputs: the pool that keeps a
// tick from allocating, and the mirrored copy made from the planes.
#include "zevo-app/compositor/frame_outputs.hpp"

#include "zevo-core/overlay/orientation.hpp"
#include "zevo-core/watermark/i420.hpp"

#include <gtest/gtest.h>

#include <random>

namespace zevo::publisher {
namespace {

// The same seed gives the same bytes on each run, so a failure can be repeated. The alpha bytes
// are random as well.
RgbaImage random_picture(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
    RgbaImage picture = RgbaImage::make(width, height);
    std::mt19937 random(seed);
    for (auto& byte : picture.pixels)
        byte = static_cast<std::uint8_t>(random());
    return picture;
}

TEST(MirrorI420, MatchesTheConversionOfTheMirroredPicture) {
    struct Size {
        std::uint32_t width, height;
    };
    // Even widths reverse the planes; odd ones convert the mirrored picture.
    const Size sizes[] = {{2, 2}, {8, 3}, {34, 5}, {1920, 1080}, {1, 1}, {7, 4}, {33, 3}, {1921, 2}};
    for (const auto [width, height] : sizes) {
        const RgbaImage picture = random_picture(width, height, width * 31 + height);
        const auto i420 = watermark::rgba_to_i420(picture);
        // Filled with 0xAB so that bytes the mirror leaves unwritten show up in the comparison.
        std::vector<std::uint8_t> mirrored(i420.size(), 0xAB);
        mirror_i420(picture, i420, mirrored);
        EXPECT_EQ(mirrored, watermark::rgba_to_i420(overlay::mirrored_copy(picture)))
            << width << "x" << height;
    }
}

TEST(MirrorI420, AShortBufferIsLeftAlone) {
    const RgbaImage picture = random_picture(4, 2, 1);
    const auto i420 = watermark::rgba_to_i420(picture);
    // A 4x2 picture takes 8 + 2 + 2 = 12 bytes, so this buffer is one short at 11, and the sevens
    // must survive.
    std::vector<std::uint8_t> out(i420.size() - 1, 7);
    mirror_i420(picture, i420, out);
    EXPECT_EQ(out, std::vector<std::uint8_t>(i420.size() - 1, 7));
}

TEST(I420Pool, HandsABufferOutAgainOnlyOnceNobodyHoldsIt) {
    I420Pool pool(2);
    auto first = pool.take(16);
    // Kept only to compare addresses; it holds no claim on the buffer.
    const auto* first_address = first.get();
    EXPECT_EQ(first->size(), 16u);
    auto second = pool.take(16);
    EXPECT_NE(second.get(), first_address) << "the first is still held";
    first.reset();
    // The returned handle dies at the end of this statement, so the buffer is free again for
    // third.
    EXPECT_EQ(pool.take(24).get(), first_address) << "given back, and resized";

    auto third = pool.take(16);
    // Both pooled buffers are held by second and third here, so this one is made outside the pool
    // and is not kept.
    auto fourth = pool.take(16);
    EXPECT_NE(third.get(), fourth.get());
    EXPECT_EQ(pool.buffers(), 2u) << "beyond its size the pool keeps nothing";
    fourth.reset();
    EXPECT_NE(pool.take(16).get(), nullptr);
}

} // namespace
} // namespace zevo::publisher
