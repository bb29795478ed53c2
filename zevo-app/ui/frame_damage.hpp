// The part of a window that a frame changes against the frame drawn before
// it, worked out from the two frames' draw lists. When only vertices moved
// or changed colour (a pulsing dot, a ticking time, a hovered button), the
// window host draws just that part again over the last frame, which it
// keeps; a software renderer then pays for a few hundred pixels instead of
// the whole window. A picture that changed in part (a ticking clock in the
// live picture) counts only where that part is drawn. Any other difference (lists, commands, indices, clip
// rectangles, textures, the display) asks for the whole window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct ImDrawData;

namespace zevo::ui {

// In display coordinates, as the draw lists' clip rectangles; empty when
// min reaches max.
struct DamageRect {
    float min_x = 0;
    float min_y = 0;
    float max_x = 0;
    float max_y = 0;
    bool empty() const { return !(min_x < max_x && min_y < max_y); }
};

// A part of a picture in its pixels, rows from the top, the max edges
// outside.
struct TexelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    constexpr bool operator==(const TexelBox&) const = default;
};

// A texture (by GL name) that got new pixels: all of them, or only those in
// `part` of its `width` × `height`.
struct TextureChange {
    std::uint64_t texture = 0;
    std::optional<TexelBox> part;
    int width = 0;
    int height = 0;
};

class FrameDamage {
public:
    // Compares `data` with the frame the last call kept, then keeps `data`;
    // what the commands drawing a texture of `new_textures` cover counts as
    // changed: where a triangle shows the texture straight (its corners' x
    // follow u and y follow v), only where it shows the changed part. Nothing:
    // draw the whole window (no frame kept, or more changed than vertices and
    // textures). An empty rectangle: nothing drawn differs.
    std::optional<DamageRect> update(const ImDrawData& data,
                                     std::span<const TextureChange> new_textures = {});
    // The next frame is drawn whole (the kept pixels are gone).
    void forget() { kept_ = false; }

    struct Vertex {
        float x = 0;
        float y = 0;
        float u = 0;
        float v = 0;
        std::uint32_t colour = 0;
    };
    struct Command {
        float clip[4] = {};
        std::uintptr_t texture = 0;
        std::uint32_t vertex_offset = 0;
        std::uint32_t index_offset = 0;
        std::uint32_t elements = 0;
        bool callback = false;
    };
    struct List {
        std::vector<Vertex> vertices;
        std::vector<std::uint32_t> indices;
        std::vector<Command> commands;
    };

private:
    bool kept_ = false;
    float display_[6] = {};
    std::vector<List> lists_;
};

// Framebuffer pixels as GL counts them: x from the left, y from the bottom,
// the max edges outside.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

// The framebuffer pixels `rect` touches, within the framebuffer; nothing
// when they cannot be told exactly (a framebuffer scale other than 1 or 2,
// a display that does not start on a whole point).
std::optional<PixelRect> damage_pixels(const ImDrawData& data, const DamageRect& rect, int framebuffer_width,
                                       int framebuffer_height);

// Every command's clip rectangle narrowed so that the renderer's scissor is
// the one it would use for the whole frame, cut to `pixels`: drawing the
// frame then touches those pixels exactly as a whole frame would, and no
// other. Only for pixels that damage_pixels gave for this frame.
void clip_commands(ImDrawData& data, const PixelRect& pixels, int framebuffer_height);

} // namespace zevo::ui
