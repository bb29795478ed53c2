/*
 * Checks how a size in points becomes a texture size in pixels, and what is painted for a cached
 * and for an unknown icon. The painting tests capture what one paint call emits inside a frame and
 * measure the vertices that carry the tint. The cached case needs its texture stored before the
 * frame, under the same name and pixel size the call will look up.
 */
#include "zevo-app/ui/icon_cache.hpp"
#include "zevo-app/ui/icon_paint.hpp"
#include "zevo-app/ui/tests/ui_frame.hpp"

#include <limits>
#include <memory>

namespace {

using zevo::icons::icon_pixel_size;
using zevo::icons::paint_icon;
using zevo::theme::StraightColor;

TEST(IconPaint, PixelSizeRoundsAndStaysInRange) {
    struct Case {
        float size, pixels_per_point;
        std::uint32_t expected;
    };
    // 16.5 rounds up to 17 and 16.49 down to 16. Zero and negative sizes give 1, and a product
    // beyond 32 bits gives the largest value.
    const Case cases[] = {
        {20, 1, 20}, {12, 2, 24}, {16.5f, 1, 17},          {16.49f, 1, 16},
        {0, 1, 1},   {-3, 1, 1},  {1e12f, 1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icon_pixel_size(c.size, c.pixels_per_point), c.expected)
            << c.size << " x " << c.pixels_per_point;
    }
    EXPECT_EQ(icon_pixel_size(std::numeric_limits<float>::quiet_NaN(), 1), 1u);
}

struct IconPainting : zevo::testing::UiFixture {};

TEST_F(IconPainting, CachedTextureIsDrawnTintedOverTheCentredSquare) {
    auto texture = std::make_shared<zevo::icons::UiTexture>();
    texture->id = 77;
    zevo::icons::icon_atlas_load("paint-test", 16, texture);
    const StraightColor tint{10, 200, 30, 128};
    ImDrawList* painter = nullptr;
    zevo::testing::Drawn d;
    frame([&] {
        painter = ImGui::GetWindowDrawList();
        d = capture([&] { paint_icon({100, 100, 140, 120}, "paint-test", 16, tint); });
    });
    // The rectangle's centre is (120, 110), so a 16-point square reaches 8 points each way.
    const auto b = zevo::testing::bounds(d.of(tint));
    EXPECT_FLOAT_EQ(b.min_x, 112);
    EXPECT_FLOAT_EQ(b.max_x, 128);
    EXPECT_FLOAT_EQ(b.min_y, 102);
    EXPECT_FLOAT_EQ(b.max_y, 118);
    EXPECT_EQ(painter->CmdBuffer.back().TextureId, reinterpret_cast<ImTextureID>(std::uintptr_t{77}));
}

TEST_F(IconPainting, UnknownIconIsAnOutlineSquareInTheTint) {
    const StraightColor tint{200, 40, 40, 255};
    zevo::testing::Drawn d;
    frame([&] { d = capture([&] { paint_icon({0, 0, 40, 40}, "no-such-icon", 12, tint); }); });
    const auto b = zevo::testing::bounds(d.of(tint));
    // A 1-point stroke along the 12-point square centred at (20, 20).
    EXPECT_NEAR(b.min_x, 14, 1.6f);
    EXPECT_NEAR(b.max_x, 26, 1.6f);
    EXPECT_NEAR(b.max_y, 26, 1.6f);
    EXPECT_EQ(d.of(tint).size() % 4, 0u) << "only stroke vertices, no textured quad";
}

} // namespace
