#include "zevo-app/ui/gl_textures.hpp"

#include "zevo-core/log.hpp"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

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
constexpr PixelFormat coverage_only{GL_R8, GL_RED, 1, 1, true};

// Puts the previous binding back, so that a frame's renderer state is
// untouched by an upload in its middle.
class BoundTexture {
public:
    explicit BoundTexture(GLuint name) {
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
    std::uint64_t found = 0;
    for (const auto& [gl_name, entry] : entries_)
        if (entry.name == name)
            found = gl_name;
    if (found != 0 && !coverage && entries_[found].pass == pass_)
        return TextureId{found};
    if (width <= 0 || height <= 0 ||
        bytes.size() <
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * format.bytes_per_pixel) {
        log::write("ui", "picture " + name + " has fewer bytes than its size asks for; it is not uploaded");
        return TextureId{found};
    }
    GLuint gl_name = static_cast<GLuint>(found);
    if (gl_name == 0)
        glGenTextures(1, &gl_name);
    Entry& entry = entries_[gl_name];
    transfer(gl_name, entry.width == width && entry.height == height, width, height, bytes.data(), format,
             filter);
    ++transfers_;
    entry = Entry{name, width, height, pass_, transfers_};
    return TextureId{gl_name};
}

std::vector<std::uint64_t> GlTextures::transferred_since(std::uint64_t transfers) const {
    std::vector<std::uint64_t> names;
    for (const auto& [gl_name, entry] : entries_)
        if (entry.transfer > transfers)
            names.push_back(gl_name);
    return names;
}

std::optional<TextureInfo> GlTextures::info(TextureId id) const {
    const auto found = entries_.find(id.value);
    if (found == entries_.end())
        return std::nullopt;
    return TextureInfo{found->second.name, found->second.width, found->second.height};
}

void GlTextures::release(TextureId id) {
    const auto found = entries_.find(id.value);
    if (found == entries_.end())
        return;
    const auto gl_name = static_cast<GLuint>(id.value);
    glDeleteTextures(1, &gl_name);
    entries_.erase(found);
}

} // namespace zevo::ui
