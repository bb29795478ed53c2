// A window's last frame, kept in a framebuffer of its own: the window host
// draws into it (all of it, or only the part a frame changed) and copies it
// (all, or that part when only that part goes to the screen) to the
// window's back buffer, whose pixels the system need not keep from one swap
// to the next. With the window's GL context current; the GL
// objects belong to that context.
#pragma once

#include "zevo-app/ui/frame_damage.hpp"

#include <optional>

namespace zevo::ui {

class KeptFrame {
public:
    KeptFrame() = default;
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;
    ~KeptFrame() = default; // release() first, with the context current

    // Draws into the kept frame from now on, `width` × `height` pixels
    // (made or remade at that size). False when the GL has no framebuffer
    // objects or could not make one: then draw to the window directly.
    bool bind(int width, int height);
    // Whether it holds the last frame drawn at this size (not just made).
    bool holds_frame() const { return holds_; }
    // Copies the kept frame (or only its `part`) to the window's back
    // buffer and draws into the window again.
    void present(std::optional<PixelRect> part = std::nullopt);
    // Forgets the pixels (the next frame is drawn whole).
    void forget() { holds_ = false; }
    void release();

private:
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool holds_ = false;
};

} // namespace zevo::ui
