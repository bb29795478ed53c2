#include "zevo-core/lower_third/picture_hash.hpp"

#include <gtest/gtest.h>

namespace {

using zevo::RgbaImage;
namespace lt = zevo::lower_third;

// Grey columns whose brightness is given per column.
RgbaImage columns(std::uint32_t h, std::initializer_list<std::uint8_t> values) {
    RgbaImage img = RgbaImage::make(static_cast<std::uint32_t>(values.size()), h);
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint32_t x = 0;
        for (std::uint8_t v : values) {
            std::uint8_t* p = img.pixel(x++, y);
            p[0] = p[1] = p[2] = v;
            p[3] = static_cast<std::uint8_t>(y); // alpha plays no part
        }
    }
    return img;
}

TEST(PictureHash, UniformAndEmptyPicturesGiveZero) {
    RgbaImage frame = RgbaImage::make(1920, 1080);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : 97 + i % 4);
    EXPECT_EQ(lt::picture_hash(frame), 0u);
    EXPECT_EQ(lt::picture_hash(RgbaImage::make(0, 10)), 0u);
    EXPECT_EQ(lt::picture_hash(RgbaImage::make(10, 0)), 0u);
}

TEST(PictureHash, BitsCompareEachBlockWithItsRightNeighbour) {
    // Brighter to the left everywhere: all 64 bits; to the right: none.
    RgbaImage falling = RgbaImage::make(90, 16);
    RgbaImage rising = RgbaImage::make(90, 16);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 90; ++x) {
            falling.pixel(x, y)[0] = static_cast<std::uint8_t>(250 - x);
            rising.pixel(x, y)[1] = static_cast<std::uint8_t>(x);
        }
    }
    EXPECT_EQ(lt::picture_hash(falling), ~std::uint64_t{0});
    EXPECT_EQ(lt::picture_hash(rising), 0u);
    // Only the top row of blocks brighter on its left: the low byte.
    RgbaImage top = RgbaImage::make(90, 16);
    for (std::uint32_t x = 0; x < 90; ++x)
        top.pixel(x, 0)[2] = top.pixel(x, 1)[2] = static_cast<std::uint8_t>(200 - x);
    EXPECT_EQ(lt::picture_hash(top), 0xFFu);
}

TEST(PictureHash, NarrowPicturesRepeatColumnsAcrossBlocks) {
    // Five columns over nine blocks: blocks 0-1, 2-3, 4-5 and 6-7 share a
    // column, so only every second comparison sees a step.
    EXPECT_EQ(lt::picture_hash(columns(8, {250, 200, 150, 100, 50})), 0xAAAAAAAAAAAAAAAAu);
    EXPECT_EQ(lt::picture_hash(columns(3, {250, 200, 150, 100, 50})), 0xAAAAAAAAAAAAAAAAu);
}

} // namespace
