// Rasterised icons, kept per (name, pixel size) for the life of the program:
// rendering an SVG every frame would be far too slow. The map belongs to the
// thread that paints (the UI thread).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zevo::icons {

// An uploaded texture of the texture service whose serial is `service`;
// `release`, when set, frees it when the last handle goes.
struct UiTexture {
    std::uint64_t id = 0;
    std::uint64_t service = 0;
    std::string name;
    void (*release)(std::uint64_t id) = nullptr;
    ~UiTexture() {
        if (release != nullptr)
            release(id);
    }
};
using TextureHandle = std::shared_ptr<const UiTexture>;

// A new handle to the cached texture, or nothing.
std::optional<TextureHandle> icon_texture_cache(std::string_view name, std::uint32_t size);

// Stores a handle for (name, size); returns the one it replaces, if any.
std::optional<TextureHandle> icon_atlas_load(std::string_view name, std::uint32_t size, TextureHandle handle);

// "icon:" name "@" size.
std::string icon_texture_name(std::string_view name, std::uint32_t size);

} // namespace zevo::icons
