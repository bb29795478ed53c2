// Pictures the renderer knows by a number, and the service that uploads
// them. Tests use a fake service that only remembers names, sizes and a hash
// of the pixels.
#pragma once

#include "zevo-app/ui/geometry.hpp"
#include "zevo-core/image.hpp"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zevo::ui {

// 0 is no texture; any other value names one the service uploaded.
struct TextureId {
    std::uint64_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

struct TextureInfo {
    std::string name;
    int width = 0;
    int height = 0;
};

// How a picture is sampled between its pixels: blended (pictures drawn at
// any size) or the nearest pixel (pixel art, checks at exact size).
enum class TextureFilter { Linear, Nearest };

class TextureService {
public:
    TextureService() : serial_(next_serial().fetch_add(1) + 1) {}
    virtual ~TextureService() = default;
    TextureService(const TextureService&) = delete;
    TextureService& operator=(const TextureService&) = delete;

    // Tells services apart for the life of the process, even one made where
    // an ended one stood: what a texture id means depends on its service.
    std::uint64_t serial() const { return serial_; }

    // Uploads straight-alpha RGBA pixels (width × height × 4 bytes) under a
    // name; the same name again replaces that texture's pixels and keeps its id.
    virtual TextureId upload(const std::string& name, int width, int height,
                             std::span<const std::uint8_t> rgba, TextureFilter filter) = 0;
    TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba) {
        return upload(name, width, height, rgba, TextureFilter::Linear);
    }
    TextureId upload(const std::string& name, const RgbaImage& image,
                     TextureFilter filter = TextureFilter::Linear) {
        return upload(name, static_cast<int>(image.width), static_cast<int>(image.height), image.pixels,
                      filter);
    }
    virtual std::optional<TextureInfo> info(TextureId id) const = 0;
    virtual void release(TextureId id) = 0;

private:
    static std::atomic<std::uint64_t>& next_serial() {
        static std::atomic<std::uint64_t> counter{0};
        return counter;
    }
    std::uint64_t serial_;
};

} // namespace zevo::ui
