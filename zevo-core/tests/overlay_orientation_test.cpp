/*
 * Checks how a picture is turned and flipped, by numbering its pixels and reading the numbers back
 * in row order. The input is held through a shared pointer to a constant image, so a call that
 * changes nothing can hand back the same object. The tests tell that outcome from a new picture by
 * comparing pointers, and compare changed pictures by size and by their red bytes.
 */
#include "zevo-core/overlay/orientation.hpp"

#include <gtest/gtest.h>

namespace {

using zevo::RgbaImage;
namespace ov = zevo::overlay;

// A picture whose every pixel holds its own index in the red byte.
RgbaImage numbered(std::uint32_t w, std::uint32_t h) {
    RgbaImage img = RgbaImage::make(w, h);
    for (std::uint32_t i = 0; i < w * h; ++i) {
        // The byte wraps at 256, so numbers are distinct up to 256 pixels; the pictures here have
        // at most 8.
        img.pixels[i * 4] = static_cast<std::uint8_t>(i);
        img.pixels[i * 4 + 3] = 255;
    }
    return img;
}

std::vector<int> reds(const RgbaImage& img) {
    std::vector<int> out;
    for (std::size_t i = 0; i < img.pixels.size(); i += 4)
        out.push_back(img.pixels[i]);
    return out;
}

TEST(Orientation, TurnsAndFlipsInOrder) {
    // Input 3x2:  0 1 2
    //             3 4 5
    struct Case {
        bool flip_h, flip_v;
        std::uint8_t turns;
        std::uint32_t w, h;
        std::vector<int> expected;
    };
    // One turn is clockwise: the new top row reads the old left column upwards, 3 then 0. Turns
    // count modulo 4, so 5 gives the same picture as 1.
    const Case cases[] = {
        {false, false, 1, 2, 3, {3, 0, 4, 1, 5, 2}}, {false, false, 2, 3, 2, {5, 4, 3, 2, 1, 0}},
        {false, false, 3, 2, 3, {2, 5, 1, 4, 0, 3}}, {true, false, 0, 3, 2, {2, 1, 0, 5, 4, 3}},
        {false, true, 0, 3, 2, {3, 4, 5, 0, 1, 2}},  {true, true, 0, 3, 2, {5, 4, 3, 2, 1, 0}},
        {true, false, 1, 2, 3, {0, 3, 1, 4, 2, 5}}, // turned first, then mirrored
        {false, false, 5, 2, 3, {3, 0, 4, 1, 5, 2}},
    };
    auto input = std::make_shared<const RgbaImage>(numbered(3, 2));
    for (const Case& c : cases) {
        zevo::SharedImage out = ov::apply_orientation(input, c.flip_h, c.flip_v, c.turns);
        ASSERT_NE(out, input);
        EXPECT_EQ(out->width, c.w);
        EXPECT_EQ(out->height, c.h);
        EXPECT_EQ(reds(*out), c.expected) << c.flip_h << c.flip_v << int(c.turns);
    }
}

TEST(Orientation, UnchangedPictureIsNotCopied) {
    auto input = std::make_shared<const RgbaImage>(numbered(4, 2));
    EXPECT_EQ(ov::apply_orientation(input, false, false, 0), input);
    EXPECT_EQ(ov::apply_orientation(input, false, false, 4), input);
    zevo::SharedImage turned = ov::apply_orientation(input, false, false, 1);
    EXPECT_EQ(turned->width, 2u);
    EXPECT_EQ(turned->height, 4u);
    EXPECT_EQ(turned->pixel(1, 0)[0], input->pixel(0, 0)[0]); // top-right is the old top-left
}

TEST(Orientation, MirroredCopySwapsColumns) {
    EXPECT_EQ(reds(ov::mirrored_copy(numbered(3, 2))), (std::vector<int>{2, 1, 0, 5, 4, 3}));
    EXPECT_EQ(reds(ov::mirrored_copy(numbered(1, 1))), (std::vector<int>{0}));
}

} // namespace
