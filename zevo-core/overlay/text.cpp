/*
 * Turns UTF-8 text into positioned glyphs, measures it and paints it onto RGBA pictures. The block
 * functions split the text at line feeds and lay out each line with layout_glyphs;
 * render_text_block paints the lines into a box of its own, which draw_text_block then puts on the
 * canvas. render_text_image and draw_glyph_run treat the whole text as one line. Box sizes are
 * checked before a picture is made, so an oversized text yields none rather than a clipped one.
 */
#include "zevo-core/overlay/text.hpp"

#include "zevo-core/overlay/blend.hpp"
#include "zevo-core/overlay/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace zevo::overlay {

using detail::saturate_i32;
using detail::saturate_u32;

namespace {

// Next code point of UTF-8 text; malformed bytes give U+FFFD one byte at a time.
char32_t next_code_point(std::string_view text, std::size_t& i) {
    // The caller keeps i below text.size(). Every path moves i on by at least one byte, which is
    // what ends the loop in layout_glyphs.
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes; anything below it is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + len > text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read afresh:
            // E2 41 42 gives U+FFFD, then A, then B.
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Surrogates D800..DFFF are not characters of their own and are refused along with overlong
    // and too large values.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

// Gives at least one piece, even for empty text, so callers can subtract one from the count. A
// trailing line feed yields a last empty line: "a\n" becomes "a" and "". The pieces are views into
// the text, which must outlive them.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

std::uint32_t line_box_height(const Font& font, float size) {
    const float k = font.scale_for(size);
    return std::max<std::uint32_t>(saturate_u32(std::ceil(k * font.ascent() - k * font.descent())), 1);
}

// The cap of 2^62 is applied after the addition, so a + b itself must not wrap.
std::uint64_t add_sat(std::uint64_t a, std::uint64_t b) {
    return std::min(a + b, std::uint64_t{1} << 62);
}

// NaN fails both comparisons and so counts as not drawable.
bool drawable_size(float size) {
    return size > 0.0f && size <= max_text_size_px;
}

bool box_within_bounds(std::uint64_t w, std::uint64_t h) {
    // The sides are tested first, which keeps w * h at 2^28 or less when it is computed. A box of
    // 16384 x 512 just fits the pixel bound; one row more does not.
    return w <= max_text_box_side && h <= max_text_box_side && w * h <= max_text_box_pixels;
}

} // namespace

TextLayout layout_glyphs(const Font& font, std::string_view text, float size) {
    TextLayout out;
    const float k = font.scale_for(size);
    const float baseline = k * font.ascent();
    float pen = 0.0f;
    std::optional<std::uint16_t> previous;
    for (std::size_t i = 0; i < text.size();) {
        const std::uint16_t id = font.glyph_id(next_code_point(text, i));
        // Kerning moves the pen before the glyph is placed, so it shifts this glyph and all that
        // follow it.
        if (previous)
            pen += k * font.kerning(*previous, id);
        out.glyphs.push_back(PositionedGlyph{id, size, size, pen, baseline});
        pen += k * font.advance(id);
        previous = id;
    }
    // The width is where the pen ends, not the extent of the ink. An empty line still gets a width
    // of 1.
    out.width = std::max<std::uint32_t>(saturate_u32(std::ceil(pen)), 1);
    out.height = std::max<std::uint32_t>(saturate_u32(std::ceil(k * font.ascent() - k * font.descent())), 1);
    out.ascent = baseline;
    return out;
}

std::pair<std::uint32_t, std::uint32_t> measure_text(std::string_view text, const Font& font, float size) {
    // Written as a negated comparison so that a NaN size is caught too.
    if (text.empty() || !(size > 0.0f))
        return {0, 0};
    TextLayout layout = layout_glyphs(font, text, size);
    return {layout.width, layout.height};
}

std::uint32_t line_advance(float size, float line_height) {
    // std::clamp would pass NaN through; a NaN factor counts as the smallest.
    const float f = line_height > 0.6f ? std::min(line_height, 3.0f) : 0.6f;
    // Size 20 with factor 1.2 advances 24 pixels; factor 0.1 is raised to 0.6 and advances 12.
    return std::max<std::uint32_t>(saturate_u32(std::round(f * size)), 1);
}

std::pair<std::uint32_t, std::uint32_t> layout_text_block(std::string_view text, const Font& font, float size,
                                                          float line_height) {
    if (text.empty() || !(size > 0.0f))
        return {0, 0};
    std::vector<std::string_view> lines = split_lines(text);
    std::uint32_t width = 1;
    for (std::string_view line : lines)
        width = std::max(width, layout_glyphs(font, line, size).width);
    // Every line but the last costs one advance, and one full line box is added: three lines with
    // a box of 20 and an advance of 24 come to 20 + 48 = 68.
    const std::uint64_t height = add_sat(line_box_height(font, size),
                                         std::uint64_t{line_advance(size, line_height)} * (lines.size() - 1));
    return {width, static_cast<std::uint32_t>(std::min<std::uint64_t>(height, UINT32_MAX))};
}

void draw_text_styled(RgbaImage& canvas, std::string_view text, const Font& font, const TextStyle& style,
                      const Placement& placement) {
    draw_text_raw(canvas, text, font, style, placement.anchor, placement.offset_x, placement.offset_y,
                  placement.flip_h, placement.flip_v);
}

void draw_text_raw(RgbaImage& canvas, std::string_view text, const Font& font, const TextStyle& style,
                   Anchor anchor, float offset_x, float offset_y, bool flip_h, bool flip_v) {
    if (const std::optional<RgbaImage> block = render_text_block(text, font, style))
        draw_text_block(canvas, *block, anchor, offset_x, offset_y, flip_h, flip_v);
}

std::optional<RgbaImage> render_text_block(std::string_view text, const Font& font, const TextStyle& style) {
    if (text.empty() || !drawable_size(style.size_px))
        return std::nullopt;
    const float size = style.size_px;
    std::vector<std::string_view> line_texts = split_lines(text);
    // Each line costs a line advance of height, so a text with more lines than
    // the box bound allows is rejected before any layout work.
    const std::uint32_t advance = line_advance(size, style.line_height);
    const std::uint32_t line_box = line_box_height(font, size);
    const std::uint64_t text_h = add_sat(line_box, std::uint64_t{advance} * (line_texts.size() - 1));
    const std::uint64_t pad2 = std::uint64_t{style.padding} * 2;
    const std::uint64_t box_h64 = add_sat(text_h, pad2);
    if (box_h64 > max_text_box_side)
        return std::nullopt;
    // The layouts are kept because alignment needs the width of the widest line, known only once
    // all lines are laid out.
    std::vector<TextLayout> lines;
    lines.reserve(line_texts.size());
    std::uint32_t block_w = 1;
    for (std::string_view line : line_texts) {
        lines.push_back(layout_glyphs(font, line, size));
        block_w = std::max(block_w, lines.back().width);
    }
    const std::uint64_t box_w64 = add_sat(block_w, pad2);
    if (!box_within_bounds(box_w64, box_h64))
        return std::nullopt;
    // Both sides are at most 16384 here, so the casts lose nothing.
    RgbaImage box = RgbaImage::make(static_cast<std::uint32_t>(box_w64), static_cast<std::uint32_t>(box_h64));
    if (style.background && style.background_opacity > 0.0f) {
        const std::uint8_t a = detail::to_byte(std::min(style.background_opacity, 1.0f) * 255.0f);
        const Rgb bg = style.background_color;
        // Written straight into the pixels instead of blended, so the box takes the colour and
        // alpha as they are.
        for (std::size_t i = 0; i < box.pixels.size(); i += 4) {
            box.pixels[i] = bg.r;
            box.pixels[i + 1] = bg.g;
            box.pixels[i + 2] = bg.b;
            box.pixels[i + 3] = a;
        }
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const TextLayout& line = lines[n];
        // Left alignment keeps 0. In a block 100 wide, a line of 61 is moved by 19 when centred
        // and by 39 when set right. The width test keeps the unsigned subtraction from wrapping.
        std::int64_t align = 0;
        if (line.width <= block_w) {
            if (style.align == TextAlign::Centre)
                align = (block_w - line.width) / 2;
            else if (style.align == TextAlign::Right)
                align = block_w - line.width;
        }
        // The top of line n is padding + n * advance: with padding 8 and advance 24 the third line
        // starts at 56.
        write_glyphs(box, font, line.glyphs, style.padding + align,
                     static_cast<std::int64_t>(style.padding) + static_cast<std::int64_t>(n) * advance,
                     style.color);
    }

    return box;
}

void draw_text_block(RgbaImage& canvas, const RgbaImage& box, Anchor anchor, float offset_x, float offset_y,
                     bool flip_h, bool flip_v) {
    const std::int64_t box_w = box.width;
    const std::int64_t box_h = box.height;
    const std::int64_t cw = canvas.width;
    const std::int64_t ch = canvas.height;
    const auto [x, y] =
        anchored_position(anchor, canvas.width, canvas.height, box_w, box_h, offset_x, offset_y);
    // Weight alpha / 255 per pixel, as the picture blend at full opacity has it.
    const std::int64_t limit = std::int64_t{1} << 30;
    if (!flip_h && !flip_v) {
        // The range test comes before the cast to 32 bits, and 2^30 leaves room to add the box's
        // size to the corner.
        if (x >= -limit && x <= limit && y >= -limit && y <= limit)
            blend_image(canvas, box, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 1.0f);
        return;
    }
    // Only the part of the box that lands on the canvas is composited.
    const std::int64_t row_begin = std::max<std::int64_t>(0, -y);
    const std::int64_t row_end = std::min<std::int64_t>(box_h, ch - y);
    // With x = -30, a box 100 wide and a canvas 50 wide, columns 30 to 79 are drawn. A box wholly
    // off the canvas gives an empty range, and the loops do nothing.
    const std::int64_t col_begin = std::max<std::int64_t>(0, -x);
    const std::int64_t col_end = std::min<std::int64_t>(box_w, cw - x);
    for (std::int64_t i = row_begin; i < row_end; ++i) {
        // Flipping mirrors the source inside the box while the box keeps its place: in a box 100
        // high, row 0 reads row 99.
        const auto src_row = static_cast<std::uint32_t>(flip_v ? box_h - 1 - i : i);
        for (std::int64_t j = col_begin; j < col_end; ++j) {
            const auto src_col = static_cast<std::uint32_t>(flip_h ? box_w - 1 - j : j);
            const std::uint8_t* px = box.pixel(src_col, src_row);
            if (px[3] == 0)
                continue;
            blend_pixel(canvas, static_cast<std::int32_t>(x + j), static_cast<std::int32_t>(y + i),
                        Rgb{px[0], px[1], px[2]}, static_cast<float>(px[3]) / 255.0f);
        }
    }
}

std::optional<RgbaImage> render_text_image(std::string_view text, const Font& font, const TextStyle& style,
                                           float scale) {
    if (text.empty() || !(style.size_px > 0.0f))
        return std::nullopt;
    const float s = style.size_px * scale;
    const std::uint64_t p = saturate_u32(std::round(static_cast<float>(style.padding) * scale));
    if (s > max_text_size_px)
        return std::nullopt;
    // Stays 0 x 0 when the scale brings the size to zero or below; the picture is then padding
    // alone.
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    if (s > 0.0f)
        std::tie(w, h) = measure_text(text, font, s);
    // RgbaImage gets at least one pixel each way, so a scale of 0 gives a 1 x 1 picture.
    const std::uint64_t pw = std::max<std::uint64_t>(w + 2 * p, 1);
    const std::uint64_t ph = std::max<std::uint64_t>(h + 2 * p, 1);
    if (!box_within_bounds(pw, ph))
        return std::nullopt;
    RgbaImage picture = RgbaImage::make(static_cast<std::uint32_t>(pw), static_cast<std::uint32_t>(ph));
    if (style.background && style.background_opacity > 0.0f) {
        // Takes the size before it was raised to 1, so a picture with no text extent and no
        // padding asks for an empty rectangle.
        fill_rect(picture, 0, 0, static_cast<std::int32_t>(w + 2 * p), static_cast<std::int32_t>(h + 2 * p),
                  style.background_color, style.background_opacity);
    }
    draw_glyph_run(picture, text, font, s, static_cast<std::int32_t>(p), static_cast<std::int32_t>(p),
                   style.color);
    return picture;
}

void draw_glyph_run(RgbaImage& picture, std::string_view text, const Font& font, float size, std::int32_t x,
                    std::int32_t y, Rgb colour) {
    if (text.empty() || !drawable_size(size))
        return;
    TextLayout layout = layout_glyphs(font, text, size);
    write_glyphs(picture, font, layout.glyphs, x, y, colour);
}

} // namespace zevo::overlay
