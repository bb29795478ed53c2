/*
 * Keeps a window's picture in a texture behind a framebuffer object, so that a frame can redraw a
 * part of it and still show the whole. A frame calls bind, draws, then calls present, which copies
 * the pixels to the window and marks them as held. A change of size throws the picture away, and
 * holds_frame stays false until the next present.
 */
#include "zevo-app/ui/kept_frame.hpp"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>

namespace zevo::ui {

namespace {

// The framebuffer calls of GL 3.0, looked up once: the system's GL library
// need not export them.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attach = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
    // One missing call rules out the whole set, so bind gives up before using any of them.
    bool usable() const { return gen && remove && bind && attach && status && blit; }
};

// The first call needs a current GL context for the lookups. Their results stay for the life of
// the process, nulls included, so a failed lookup is not tried again.
const FramebufferCalls& calls() {
    static const FramebufferCalls loaded = [] {
        FramebufferCalls c;
        c.gen = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(glfwGetProcAddress("glGenFramebuffers"));
        c.remove = reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(glfwGetProcAddress("glDeleteFramebuffers"));
        c.bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(glfwGetProcAddress("glBindFramebuffer"));
        c.attach =
            reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(glfwGetProcAddress("glFramebufferTexture2D"));
        c.status =
            reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(glfwGetProcAddress("glCheckFramebufferStatus"));
        c.blit = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(glfwGetProcAddress("glBlitFramebuffer"));
        return c;
    }();
    return loaded;
}

} // namespace

bool KeptFrame::bind(int width, int height) {
    const FramebufferCalls& gl = calls();
    if (!gl.usable() || width <= 0 || height <= 0)
        return false;
    if (framebuffer_ == 0 || width != width_ || height != height_) {
        release();
        // The texture binding is saved and put back below, so the caller's GL state survives a
        // remake.
        GLint bound_texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound_texture);
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // The texture has a single level; the default minifying filter expects mipmaps and would
        // leave it incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound_texture));
        gl.gen(1, &framebuffer_);
        gl.bind(GL_FRAMEBUFFER, framebuffer_);
        gl.attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        const bool complete = gl.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl.bind(GL_FRAMEBUFFER, 0);
        // The window's framebuffer is already bound again here, so after a false return the caller
        // can draw straight to it.
        if (!complete) {
            release();
            return false;
        }
        width_ = width;
        height_ = height;
    }
    gl.bind(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void KeptFrame::present(std::optional<PixelRect> part) {
    const FramebufferCalls& gl = calls();
    // Source and target rectangles are the same, so pixels are copied one to one, without scaling
    // or flipping.
    const PixelRect copied = part.value_or(PixelRect{0, 0, width_, height_});
    gl.bind(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.bind(GL_DRAW_FRAMEBUFFER, 0);
    gl.blit(copied.x0, copied.y0, copied.x1, copied.y1, copied.x0, copied.y0, copied.x1, copied.y1,
            GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.bind(GL_FRAMEBUFFER, 0);
    holds_ = true;
}

// Zeroed names make a second call harmless and make the next bind create everything anew, whatever
// the size.
void KeptFrame::release() {
    if (framebuffer_ != 0)
        calls().remove(1, &framebuffer_);
    if (texture_ != 0)
        glDeleteTextures(1, &texture_);
    framebuffer_ = 0;
    texture_ = 0;
    width_ = 0;
    height_ = 0;
    holds_ = false;
}

} // namespace zevo::ui
