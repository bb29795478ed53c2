/*
 * Keeps one GL texture for each picture name and records what was sent to it and when. Plain and
 * coverage uploads both end in put(), which sends the whole picture; upload_changes() compares
 * with the copy it kept and sends one box, falling back on a whole upload when it has nothing to
 * compare with. Every transfer takes the next number of a shared counter, and transferred_since()
 * reads those stamps to tell a window what changed after the count it remembers. The pass number
 * limits repeated uploads of a name. Everything that transfers or deletes needs a current GL
 * context.
 */
#include "zevo-app/ui/gl_textures.hpp"

#include "zevo-core/log.hpp"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace zevo::ui {

namespace {

// How the bytes of a picture reach the GL.
struct PixelFormat {
    GLint internal;
    GLenum format;
    std::size_t bytes_per_pixel;
    GLint alignment;
    bool white_coverage; // one channel, sampled as (1, 1, 1, coverage)
};

constexpr PixelFormat straight_rgba{GL_RGBA8, GL_RGBA, 4, 4, false};
// Alignment 1 because the rows are packed: at a width of 5, an alignment of 4 would make the GL
// step 8 bytes a row instead of 5.
constexpr PixelFormat coverage_only{GL_R8, GL_RED, 1, 1, true};

// Puts the previous binding back, so that a frame's renderer state is
// untouched by an upload in its middle.
class BoundTexture {
public:
    explicit BoundTexture(GLuint name) {
        // The old binding has to be read before the new one replaces it.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    ~BoundTexture() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_)); }
    BoundTexture(const BoundTexture&) = delete;
    BoundTexture& operator=(const BoundTexture&) = delete;

private:
    GLint previous_ = 0;
};

void transfer(GLuint name, bool same_size, int width, int height, const std::uint8_t* bytes,
              const PixelFormat& format, TextureFilter filter) {
    BoundTexture bound(name);
    const GLint sampling = filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // A new texture's default minifying filter expects mipmaps. Only level 0 is sent here, so
    // without this setting the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format.white_coverage) {
        // White, as the renderer expects glyphs and the atlas's white
        // pixel to be.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, format.alignment);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Storage of the same size is overwritten in place. glTexSubImage2D needs storage to exist
    // already, so same_size must be false for a new name.
    if (same_size)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format.format, GL_UNSIGNED_BYTE, bytes);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, format.internal, width, height, 0, format.format, GL_UNSIGNED_BYTE,
                     bytes);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The other windows' contexts draw it later in this pass.
    glFlush();
}

} // namespace

GlTextures::~GlTextures() {
    for (const auto& [name, entry] : entries_) {
        const auto gl_name = static_cast<GLuint>(name);
        glDeleteTextures(1, &gl_name);
    }
}

TextureId GlTextures::upload(const std::string& name, int width, int height,
                             std::span<const std::uint8_t> rgba, TextureFilter filter) {
    return put(name, width, height, rgba, filter, false);
}

TextureId GlTextures::upload_coverage(const std::string& name, int width, int height,
                                      std::span<const std::uint8_t> coverage) {
    return put(name, width, height, coverage, TextureFilter::Linear, true);
}

TextureId GlTextures::put(const std::string& name, int width, int height, std::span<const std::uint8_t> bytes,
                          TextureFilter filter, bool coverage) {
    const PixelFormat& format = coverage ? coverage_only : straight_rgba;
    // glGenTextures never returns 0, so 0 can stand for "no texture of this name yet". The map is
    // keyed by GL name, hence the search through all entries.
    std::uint64_t found = 0;
    for (const auto& [gl_name, entry] : entries_)
        if (entry.name == name)
            found = gl_name;
    // Comes before the size check, so a repeat within the pass returns the first texture without
    // looking at the new bytes.
    if (found != 0 && !coverage && entries_[found].pass == pass_)
        return TextureId{found};
    // The signs are tested first, since a negative size cast to size_t would become huge. A 10 ×
    // 10 RGBA picture needs 400 bytes. On failure an earlier texture of that name keeps its
    // pixels; without one the id is 0.
    if (width <= 0 || height <= 0 ||
        bytes.size() <
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * format.bytes_per_pixel) {
        log::write("ui", "picture " + name + " has fewer bytes than its size asks for; it is not uploaded");
        return TextureId{found};
    }
    GLuint gl_name = static_cast<GLuint>(found);
    if (gl_name == 0)
        glGenTextures(1, &gl_name);
    // A new name gets an entry of size 0 × 0 here, which can't equal the positive size checked
    // above, so transfer() allocates its storage.
    Entry& entry = entries_[gl_name];
    transfer(gl_name, entry.width == width && entry.height == height, width, height, bytes.data(), format,
             filter);
    ++transfers_;
    // Replaces the whole record: the list of parts restarts with one whole transfer, and the kept
    // copy is dropped because it no longer matches the texture.
    entry = Entry{name, width, height, pass_, transfers_, filter, {{transfers_, std::nullopt}}, std::nullopt};
    return TextureId{gl_name};
}

namespace {

// The pixels where `now` differs from `before`, a picture of the same size;
// empty when none does.
TexelBox changed_texels(const RgbaImage& before, const RgbaImage& now) {
    const std::size_t row = std::size_t{now.width} * 4;
    // Starts inside out, so a comparison that finds nothing leaves x1 <= x0, which the caller
    // tests for.
    TexelBox box{static_cast<int>(now.width), static_cast<int>(now.height), 0, 0};
    for (std::uint32_t y = 0; y < now.height; ++y) {
        const std::uint8_t* a = before.pixels.data() + y * row;
        const std::uint8_t* b = now.pixels.data() + y * row;
        if (std::memcmp(a, b, row) == 0)
            continue;
        // Neither scan needs a bound: the row is known to differ, so each meets a differing pixel
        // before it runs off the end.
        std::uint32_t first = 0;
        while (std::memcmp(a + first * 4, b + first * 4, 4) == 0)
            ++first;
        std::uint32_t last = now.width - 1;
        while (std::memcmp(a + last * 4, b + last * 4, 4) == 0)
            --last;
        // If row 2 differs at pixel 3 and row 5 at pixels 4 to 6, the box becomes x 3..7, y 2..6.
        // It also covers unchanged pixels in between.
        box.x0 = std::min(box.x0, static_cast<int>(first));
        box.x1 = std::max(box.x1, static_cast<int>(last) + 1);
        box.y0 = std::min(box.y0, static_cast<int>(y));
        box.y1 = static_cast<int>(y) + 1;
    }
    return box;
}

} // namespace

TextureId GlTextures::upload_changes(const std::string& name, const RgbaImage& image, TextureFilter filter) {
    const auto found = std::ranges::find_if(entries_, [&](const auto& e) { return e.second.name == name; });
    const bool whole_picture = image.pixels.size() >= RgbaImage::byte_size(image.width, image.height);
    // A partial update needs a copy of the same size to compare with. A new filter also takes the
    // whole route, because only transfer() sets the sampling.
    if (found == entries_.end() || !found->second.kept || found->second.kept->width != image.width ||
        found->second.kept->height != image.height || found->second.filter != filter || !whole_picture) {
        const std::uint64_t before = transfers_;
        const TextureId id = upload(name, image, filter);
        // upload() may return without sending anything, for instance on a repeat within the pass.
        // The copy is kept only if the counter moved, otherwise it would describe pixels the
        // texture doesn't have.
        if (transfers_ != before && whole_picture)
            entries_[id.value].kept = image;
        return id;
    }
    Entry& entry = found->second;
    const TextureId id{found->first};
    // Within one pass the first upload's pixels stay, as for upload.
    if (entry.pass == pass_)
        return id;
    const TexelBox changed = changed_texels(*entry.kept, image);
    // Identical pixels leave the stamps alone, so no window is told to draw again.
    if (changed.x1 <= changed.x0 || changed.y1 <= changed.y0)
        return id;
    const auto width = static_cast<int>(image.width);
    {
        BoundTexture bound(static_cast<GLuint>(found->first));
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The GL is given the whole image and told to step over what lies around the box. For a
        // picture 8 wide and a box from x 3, y 2, reading starts at byte (2 * 8 + 3) * 4 = 76 and
        // moves on 8 pixels a row.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, changed.x0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, changed.y0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, changed.x0, changed.y0, changed.x1 - changed.x0,
                        changed.y1 - changed.y0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        // These settings belong to the context, and transfer() doesn't reset the skips: left in
        // place, they would shift where the next upload reads from.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        // The other windows' contexts draw it later in this pass.
        glFlush();
    }
    const std::size_t row = std::size_t{image.width} * 4;
    const auto span = static_cast<std::size_t>(changed.x1 - changed.x0) * 4;
    // Pixels outside the box were equal already, so copying the box makes the kept copy match the
    // image again.
    for (int y = changed.y0; y < changed.y1; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * row + static_cast<std::size_t>(changed.x0) * 4;
        std::memcpy(entry.kept->pixels.data() + at, image.pixels.data() + at, span);
    }
    ++transfers_;
    entry.pass = pass_;
    entry.transfer = transfers_;
    // A window that drew long ago draws all of it again, as after a whole
    // transfer: the list stays short.
    constexpr std::size_t parts_kept = 16;
    // The list holds the whole transfer and up to 15 parts; the next part folds it into one whole
    // entry. Every window that hasn't seen this transfer then redraws all of the picture, even if
    // it missed only this part.
    if (entry.parts.size() >= parts_kept)
        entry.parts = {{transfers_, std::nullopt}};
    else
        entry.parts.emplace_back(transfers_, changed);
    return id;
}

// `transfers` is an earlier value of transfers(). With a whole transfer 5 and parts at 7 (x 0..4,
// y 0..4) and 9 (x 10..12, y 2..6), asking since 5 gives the box x 0..12, y 0..6; asking since 4
// gives the whole texture.
std::vector<TextureChange> GlTextures::transferred_since(std::uint64_t transfers) const {
    std::vector<TextureChange> changes;
    for (const auto& [gl_name, entry] : entries_) {
        if (entry.transfer <= transfers)
            continue;
        TextureChange change{gl_name, std::nullopt, entry.width, entry.height};
        bool whole = false;
        for (const auto& [at, part] : entry.parts) {
            if (at <= transfers)
                continue;
            if (!part) {
                whole = true;
                break;
            }
            if (!change.part) {
                change.part = part;
            } else {
                change.part->x0 = std::min(change.part->x0, part->x0);
                change.part->y0 = std::min(change.part->y0, part->y0);
                change.part->x1 = std::max(change.part->x1, part->x1);
                change.part->y1 = std::max(change.part->y1, part->y1);
            }
        }
        // No part kept for the transfers since: all of it.
        if (whole || !change.part)
            change.part.reset();
        changes.push_back(change);
    }
    return changes;
}

std::optional<TextureInfo> GlTextures::info(TextureId id) const {
    const auto found = entries_.find(id.value);
    if (found == entries_.end())
        return std::nullopt;
    return TextureInfo{found->second.name, found->second.width, found->second.height};
}

// An unknown id is ignored. The entry goes together with its kept copy, so the next upload under
// that name starts with a new texture and a whole transfer.
void GlTextures::release(TextureId id) {
    const auto found = entries_.find(id.value);
    if (found == entries_.end())
        return;
    const auto gl_name = static_cast<GLuint>(id.value);
    glDeleteTextures(1, &gl_name);
    entries_.erase(found);
}

} // namespace zevo::ui
