/*
 * Checks a per-thread map from an icon's name and pixel size to a shared texture handle, and the
 * names given to such textures. The handles come from a helper whose release callback appends the
 * freed id to one shared list, so a test can see when the last handle went; a test that reads the
 * list clears it first.
 */
#include "zevo-app/ui/icon_cache.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

std::vector<std::uint64_t> released;

zevo::icons::TextureHandle texture(std::uint64_t id) {
    auto t = std::make_shared<zevo::icons::UiTexture>();
    t->id = id;
    t->release = [](std::uint64_t freed) { released.push_back(freed); };
    return t;
}

TEST(IconCache, KeyedByNameAndSizeAndReplacingReturnsTheOldHandle) {
    using namespace zevo::icons;
    released.clear();
    EXPECT_FALSE(icon_texture_cache("gear", 20));
    // Storing returns the handle that was replaced, so the first store under each key gives
    // nothing; sizes 20 and 40 are separate keys.
    EXPECT_FALSE(icon_atlas_load("gear", 20, texture(1)));
    EXPECT_FALSE(icon_atlas_load("gear", 40, texture(2)));
    ASSERT_TRUE(icon_texture_cache("gear", 20));
    EXPECT_EQ((*icon_texture_cache("gear", 20))->id, 1u);
    EXPECT_EQ((*icon_texture_cache("gear", 40))->id, 2u);
    EXPECT_FALSE(icon_texture_cache("gears", 20));

    // A hit shares the cached texture: the handle count goes up.
    const TextureHandle held = *icon_texture_cache("gear", 20);
    EXPECT_GE(held.use_count(), 2);

    // Texture 1 now belongs to both `old` and `held`, so dropping `old` alone must not free it.
    auto old = icon_atlas_load("gear", 20, texture(3));
    ASSERT_TRUE(old);
    EXPECT_EQ((*old)->id, 1u);
    EXPECT_EQ((*icon_texture_cache("gear", 20))->id, 3u);
    old.reset();
    EXPECT_TRUE(released.empty()) << "still held by `held`";
    // The texture is freed with its last handle.
    const_cast<TextureHandle&>(held).reset();
    EXPECT_EQ(released, std::vector<std::uint64_t>{1});
}

TEST(IconCache, EachThreadHasItsOwnMap) {
    using namespace zevo::icons;
    icon_atlas_load("lock", 12, texture(7));
    bool seen_elsewhere = true;
    std::thread([&] { seen_elsewhere = icon_texture_cache("lock", 12).has_value(); }).join();
    EXPECT_FALSE(seen_elsewhere);
    EXPECT_TRUE(icon_texture_cache("lock", 12));
}

TEST(IconCache, TextureNames) {
    EXPECT_EQ(zevo::icons::icon_texture_name("gear", 20), "icon:gear@20");
}

} // namespace
