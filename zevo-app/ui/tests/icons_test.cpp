// The icon set and its painter on headless frames: the set's order and
// form, texture sizes from the points and the pixel scale, one upload per
// (name, size), white drawings under the tint, and what an unknown name
// paints.
#include "zevo-app/ui/ctx.hpp"
#include "zevo-app/ui/icon_cache.hpp"
#include "zevo-app/ui/icons.hpp"
#include "zevo-app/ui/testing/harness.hpp"
#include "zevo-app/ui/ui.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace {

using namespace zevo;
using icons::icon_pixel_size;
using ui::PaintCall;
using ui::PaintKind;
using ui::testing::Harness;

TEST(Icons, PixelSizeRoundsAndStaysInRange) {
    struct Case {
        float size, pixels_per_point;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {20, 1, 20}, {16, 1.5f, 24}, {13, 1.5f, 20},          {12, 2, 24}, {16.5f, 1, 17}, {16.49f, 1, 16},
        {0, 1, 1},   {-3, 1, 1},     {1e12f, 1, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(icon_pixel_size(c.size, c.pixels_per_point), c.expected)
            << c.size << " x " << c.pixels_per_point;
    EXPECT_EQ(icon_pixel_size(std::numeric_limits<float>::quiet_NaN(), 1), 1u);
}

TEST(Icons, TheSetIsInByteOrderAndEveryLineIconStrokesInTheCurrentColour) {
    const auto set = icons::icon_set();
    ASSERT_FALSE(set.empty());
    EXPECT_TRUE(std::ranges::is_sorted(set, {}, &icons::IconEntry::name));
    EXPECT_EQ(std::ranges::adjacent_find(set, {}, &icons::IconEntry::name), set.end()) << "names are unique";
    for (const icons::IconEntry& e : set) {
        EXPECT_NE(e.svg.find("viewBox=\"0 0 20 20\""), std::string_view::npos) << e.name;
        EXPECT_NE(e.svg.find("currentColor"), std::string_view::npos) << e.name;
    }
    for (std::string_view name : {"camera", "check", "chevdown", "chevup", "guide", "palette"})
        EXPECT_TRUE(icons::icon_svg(name)) << name;
    EXPECT_FALSE(icons::icon_svg("Check")) << "names match exactly";
    EXPECT_FALSE(icons::icon_svg("chec"));
}

// Keeps the pixels it is given, to look at what was rasterised.
class KeptTextures : public ui::TextureService {
public:
    using TextureService::upload;
    ui::TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                         ui::TextureFilter) override {
        uploads.push_back({name, width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())});
        return ui::TextureId{uploads.size()};
    }
    std::optional<ui::TextureInfo> info(ui::TextureId id) const override {
        const Upload& u = uploads.at(id.value - 1);
        return ui::TextureInfo{u.name, u.width, u.height};
    }
    void release(ui::TextureId) override {}

    struct Upload {
        std::string name;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Upload> uploads;
};

std::vector<PaintCall> images(const Harness& h) {
    return h.paint().of_kind(PaintKind::Image);
}

TEST(Icons, EachNameAndPixelSizeIsRasterisedOnceAtTheScaledSize) {
    Harness h({400, 300}, 1.5f);
    KeptTextures kept;
    h.ctx().set_textures(&kept);
    const ui::Color32 tint{10, 100, 15, 128};
    const auto draw = [&](float size) {
        h.frame([&](ui::Ui& ui) {
            icons::paint_icon(ui, ui::Rect{{100, 100}, {140, 120}}, "check", size, tint);
        });
    };
    draw(16);
    ASSERT_EQ(kept.uploads.size(), 1u);
    EXPECT_EQ(kept.uploads[0].name, "icon:check@24");
    EXPECT_EQ(kept.uploads[0].width, 24);
    EXPECT_EQ(kept.uploads[0].height, 24);
    ASSERT_EQ(images(h).size(), 1u);
    const PaintCall image = images(h)[0];
    EXPECT_EQ(image.fill, tint) << "the tint multiplies the white drawing";
    EXPECT_EQ(image.rect, (ui::Rect{{112, 102}, {128, 118}})) << "a 16-point square centred in the rectangle";

    draw(16);
    draw(16);
    EXPECT_EQ(kept.uploads.size(), 1u) << "later frames draw the kept texture";
    draw(13);
    ASSERT_EQ(kept.uploads.size(), 2u);
    EXPECT_EQ(kept.uploads[1].name, "icon:check@20") << "19.5 pixels round up";
    draw(16);
    EXPECT_EQ(kept.uploads.size(), 2u);

    // The drawing is white wherever it covers: the tint alone colours it.
    std::size_t covered = 0;
    const auto& rgba = kept.uploads[0].rgba;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        if (rgba[i + 3] == 0)
            continue;
        ++covered;
        EXPECT_EQ(rgba[i], 255);
        EXPECT_EQ(rgba[i + 1], 255);
        EXPECT_EQ(rgba[i + 2], 255);
    }
    EXPECT_GT(covered, 10u);
    h.ctx().set_textures(nullptr);
}

TEST(Icons, AnotherTextureServiceGetsItsOwnUpload) {
    KeptTextures first, second;
    Harness h({200, 200});
    const auto draw = [&] {
        h.frame([&](ui::Ui& ui) {
            icons::paint_icon(ui, ui::Rect{{0, 0}, {40, 40}}, "guide", 16, ui::white);
        });
    };
    h.ctx().set_textures(&first);
    draw();
    h.ctx().set_textures(&second);
    draw();
    EXPECT_EQ(first.uploads.size(), 1u);
    ASSERT_EQ(second.uploads.size(), 1u) << "a texture id means nothing to another service";
    ASSERT_EQ(images(h).size(), 1u);
    EXPECT_EQ(images(h)[0].texture, ui::TextureId{1});
    h.ctx().set_textures(nullptr);
}

TEST(Icons, AnUnknownNameIsAnOutlineSquareOrNothing) {
    Harness h({200, 200});
    const ui::Color32 tint{200, 40, 40, 255};
    h.frame([&](ui::Ui& ui) { icons::paint_icon(ui, ui::Rect{{0, 0}, {40, 40}}, "no-such-icon", 12, tint); });
    EXPECT_TRUE(images(h).empty());
    const auto rects = h.paint().of_kind(PaintKind::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, (ui::Rect{{14, 14}, {26, 26}}));
    EXPECT_EQ(rects[0].stroke, (ui::Stroke{1, tint}));
    EXPECT_EQ(rects[0].radius, ui::CornerRadius(3));
    EXPECT_EQ(rects[0].fill.a, 0) << "an outline only";
    EXPECT_FALSE(h.textures().find("icon:no-such-icon@12"));

    h.frame([&](ui::Ui& ui) {
        icons::paint_icon_with(ui.ctx(), ui.painter(), ui::Rect{{0, 0}, {40, 40}}, "no-such-icon", 12, tint);
    });
    EXPECT_EQ(h.paint().size(), 0u) << "the painter of the caller's gets nothing";
    EXPECT_FALSE(icons::icon_texture(h.ctx(), "no-such-icon", 12));
}

TEST(Icons, ATinyOrEmptySizeStillMakesAOnePixelTexture) {
    Harness h({200, 200});
    ASSERT_TRUE(icons::icon_texture(h.ctx(), "camera", icon_pixel_size(0, 1)));
    const auto* entry = h.textures().find("icon:camera@1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->width, 1);
}

} // namespace
