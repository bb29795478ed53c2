// Pictures in OpenGL for every window of the program: the windows' GL
// contexts share their objects, so one texture name serves them all, and a
// picture that several windows draw in one pass ("preview",
// "interact-frame", "icon:{name}@{px}") goes to the GL once. A picture that
// changed only in part (the live picture, when only a clock ticked) sends
// only that part. Each upload is
// flushed, so that the other contexts see it when they draw.
#pragma once

#include "zevo-app/ui/frame_damage.hpp"
#include "zevo-app/ui/texture.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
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
    // As upload, for a picture that changes in parts from one upload to the
    // next (the live picture, where a clock ticks): keeps a copy of what it
    // sent and sends only the pixels that differ, and a window draws again
    // only where they are shown.
    TextureId upload_changes(const std::string& name, const RgbaImage& image, TextureFilter filter);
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
    // transfers, with the part those transfers replaced (none: all of it).
    std::vector<TextureChange> transferred_since(std::uint64_t transfers) const;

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
        TextureFilter filter = TextureFilter::Linear;
        // Its transfers since the last whole one (that one first, with no
        // part), each with the part it replaced.
        std::vector<std::pair<std::uint64_t, std::optional<TexelBox>>> parts;
        // What it holds, for upload_changes; none after any other upload.
        std::optional<RgbaImage> kept;
    };
    // Keyed by the GL name.
    std::map<std::uint64_t, Entry> entries_;
    std::uint64_t pass_ = 1;
    std::uint64_t transfers_ = 0;
};

} // namespace zevo::ui
