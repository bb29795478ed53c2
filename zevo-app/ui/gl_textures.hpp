// Pictures in OpenGL for every window of the program: the windows' GL
// contexts share their objects, so one texture name serves them all, and a
// picture that several windows draw in one pass ("preview",
// "interact-frame", "icon:{name}@{px}") goes to the GL once. Each upload is
// flushed, so that the other contexts see it when they draw.
#pragma once

#include "zevo-app/ui/texture.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo::ui {

class GlTextures final : public TextureService {
public:
    GlTextures() = default;
    // Deletes the textures: a context of the sharing group must be current.
    ~GlTextures() override;
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The same size again replaces the pixels in place; within one pass a
    // name is uploaded once, and later uploads in that pass keep the first
    // one's pixels.
    using TextureService::upload;
    TextureId upload(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba,
                     TextureFilter filter) override;
    std::optional<TextureInfo> info(TextureId id) const override;
    void release(TextureId id) override;

    // One byte of coverage a pixel, drawn as white with that alpha (the
    // font atlas); as `upload`, but not held to once a pass.
    TextureId upload_coverage(const std::string& name, int width, int height,
                              std::span<const std::uint8_t> coverage);

    // A pass of the windows begins.
    void begin_pass() { ++pass_; }
    // Pixel transfers made to the GL so far.
    std::uint64_t transfers() const { return transfers_; }
    // The textures whose pixels went to the GL after the first `transfers`
    // transfers (by GL name).
    std::vector<std::uint64_t> transferred_since(std::uint64_t transfers) const;

private:
    TextureId put(const std::string& name, int width, int height, std::span<const std::uint8_t> bytes,
                  TextureFilter filter, bool coverage);

    struct Entry {
        std::string name;
        int width = 0;
        int height = 0;
        std::uint64_t pass = 0;
        // The transfer that brought its pixels (counted from 1).
        std::uint64_t transfer = 0;
    };
    // Keyed by the GL name.
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t pass_ = 1;
    std::uint64_t transfers_ = 0;
};

} // namespace zevo::ui
