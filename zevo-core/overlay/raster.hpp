// Glyph coverage: the area of each pixel covered by a glyph outline,
// accumulated as signed area, and the writers that put coverage into pixels.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/font.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zevo::overlay {

struct PositionedGlyph {
    std::uint16_t id = 0;
    float scale_x = 0.0f; // the text size in pixels
    float scale_y = 0.0f;
    float x = 0.0f; // pen position
    float y = 0.0f; // baseline, from the top of the line
};

// Accumulated values of a glyph's pixel bounds, row-major. Coverage of a
// pixel is min(|value|, 1); a value of 0 means the pixel is untouched.
struct GlyphCoverage {
    std::int32_t min_x = 0;
    std::int32_t min_y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<float> values;
};

// Glyphs whose pixel bounds exceed this many pixels are not rasterised.
inline constexpr std::uint64_t max_glyph_pixels = 16u * 1024u * 1024u;

// None for glyphs without an outline, with empty bounds or beyond the bound.
std::optional<GlyphCoverage> rasterise_glyph(const Font& font, const PositionedGlyph& glyph);

// Puts text colour with coverage c into a straight-alpha pixel the way a
// painter lays colour over what is there: over a transparent pixel the result
// is the text colour with alpha c, over an opaque one the colour moves by c.
void put_coverage(std::uint8_t* pixel, Rgb colour, float coverage);

// Rasterises the glyphs onto the picture at offset (dx, dy) with put_coverage.
void write_glyphs(RgbaImage& target, const Font& font, std::span<const PositionedGlyph> glyphs,
                  std::int64_t dx, std::int64_t dy, Rgb colour);

// Slide text: integer blend with the text's alpha byte; the target alpha
// becomes the larger of the two.
void write_slide_glyphs(RgbaImage& target, const Font& font, std::span<const PositionedGlyph> glyphs,
                        Rgb colour, std::uint8_t alpha);

} // namespace zevo::overlay
