// Text layout, measuring and drawing onto RGBA pictures. Sizes are in pixels;
// every font metric is scaled by size / (ascent - descent).
#pragma once

#include "zevo-core/image.hpp"
#include "zevo-core/overlay/anchor.hpp"
#include "zevo-core/overlay/font.hpp"
#include "zevo-core/overlay/raster.hpp"
#include "zevo-core/overlay/style.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zevo::overlay {

struct TextLayout {
    std::vector<PositionedGlyph> glyphs;
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    float ascent = 0.0f; // pixels
};

// Settings can ask for any size; drawing stops at these bounds so that the
// render thread never allocates more than a few tens of megabytes for text.
inline constexpr float max_text_size_px = 2048.0f;
inline constexpr std::uint64_t max_text_box_side = 16384;
inline constexpr std::uint64_t max_text_box_pixels = 8u * 1024u * 1024u;

// The whole text as one line; line feeds are ordinary characters here.
TextLayout layout_glyphs(const Font& font, std::string_view text, float size);

// (width, height) of one line; (0, 0) for empty text or size <= 0.
std::pair<std::uint32_t, std::uint32_t> measure_text(std::string_view text, const Font& font, float size);

// (width, height) of the text broken at line feeds; (0, 0) for empty text or size <= 0.
std::pair<std::uint32_t, std::uint32_t> layout_text_block(std::string_view text, const Font& font, float size,
                                                          float line_height);

// Line advance for a size and line-height factor (factor drawn within 0.6..3.0).
std::uint32_t line_advance(float size, float line_height);

void draw_text_styled(RgbaImage& canvas, std::string_view text, const Font& font, const TextStyle& style,
                      const Placement& placement);

// Draws the anchored block (with its optional background box); offsets are
// shares of the canvas size.
void draw_text_raw(RgbaImage& canvas, std::string_view text, const Font& font, const TextStyle& style,
                   Anchor anchor, float offset_x, float offset_y, bool flip_h, bool flip_v);

// The block draw_text_raw puts on the canvas: the box with its optional
// background and the lines, straight alpha; none when nothing would be drawn.
std::optional<RgbaImage> render_text_block(std::string_view text, const Font& font, const TextStyle& style);

// Puts a block of render_text_block on the canvas at the anchor, flipped as asked.
void draw_text_block(RgbaImage& canvas, const RgbaImage& block, Anchor anchor, float offset_x, float offset_y,
                     bool flip_h, bool flip_v);

// One line of text with padding and optional background; none for empty
// text, size_px <= 0 or a picture beyond the bounds.
std::optional<RgbaImage> render_text_image(std::string_view text, const Font& font, const TextStyle& style,
                                           float scale);

// One line with the top-left of its line box at (x, y).
void draw_glyph_run(RgbaImage& picture, std::string_view text, const Font& font, float size, std::int32_t x,
                    std::int32_t y, Rgb colour);

} // namespace zevo::overlay
