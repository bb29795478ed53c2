#include "zevo-app/ui/icon.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<int, 4> at(const zevo::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const auto* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

TEST(Icon, LayersLandWhereTheyBelong) {
    const zevo::RgbaImage icon = zevo::app::draw_icon();
    ASSERT_EQ(icon.width, 64u);
    ASSERT_EQ(icon.height, 64u);
    for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 63u}, {63u, 63u}})
        EXPECT_EQ(at(icon, x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(at(icon, 32, 32), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(at(icon, 49, 15), (std::array<int, 4>{224, 36, 63, 255}));
    // The ring at radius 14 from the centre, left of the dot; the plain
    // square between the dot and the ring.
    EXPECT_EQ(at(icon, 18, 32), (std::array<int, 4>{124, 108, 255, 255}));
    EXPECT_EQ(at(icon, 32, 24), (std::array<int, 4>{8, 9, 12, 255}));
    // The edge of the square is anti-aliased: partly covered, not binary.
    const int edge = at(icon, 4, 4)[3];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

} // namespace
