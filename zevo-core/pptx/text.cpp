/*
 * Measures, wraps and draws slide text one character at a time. Measuring and drawing share
 * for_each_char and add up the same scaled advances, so a line that layout_text found to fit
 * advances just as far when draw_text_line draws it. A change to the advance in one place must be
 * made in the other too.
 */
#include "zevo-core/pptx/text.hpp"

#include "zevo-core/overlay/raster.hpp"
#include "zevo-core/text.hpp"
#include "zevo-core/utf8.hpp"

namespace zevo::pptx {

namespace {

// Calls `each` with every character of the text. Bytes that are not
// well-formed UTF-8 are passed over one at a time: they have no glyph.
template <typename Each> void for_each_char(std::string_view text, Each each) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto decoded = utf8::decode_at(text, pos);
        if (!decoded) {
            ++pos;
            continue;
        }
        each(decoded->c);
        pos += decoded->size;
    }
}

} // namespace

float text_width(std::string_view text, const overlay::Font& font, float size_x) {
    const float k = font.scale_for(size_x);
    float width = 0.0f;
    for_each_char(text, [&](char32_t c) { width += k * font.advance(font.glyph_id(c)); });
    return width;
}

// Greedy filling: a word joins the current line unless that makes it too wide. Only the horizontal
// size affects the breaks.
std::vector<std::string> layout_text(std::string_view text, const overlay::Font& font, float size_x,
                                     float /*size_y*/, std::uint32_t max_width) {
    std::vector<std::string> lines;
    std::string current;
    for (std::string_view word : text::split_words(text)) {
        std::string candidate = current.empty() ? std::string(word) : current + ' ' + std::string(word);
        // With a limit of 100, words of 60 and 50 and a space of 10 measure 120, so the second
        // word starts a new line. The empty check accepts a line's first word at any width;
        // without it an overlong word would push an empty line first.
        if (!current.empty() && text_width(candidate, font, size_x) > static_cast<float>(max_width)) {
            lines.push_back(std::move(current));
            current = std::string(word);
        } else {
            current = std::move(candidate);
        }
    }
    if (!current.empty() || lines.empty())
        lines.push_back(std::move(current));
    return lines;
}

void draw_text_line(RgbaImage& canvas, std::string_view text, const overlay::Font& font, float size_x,
                    float size_y, Rgb colour, std::uint8_t alpha, bool bold, std::int32_t x, std::int32_t y) {
    const float kx = font.scale_for(size_x);
    // Glyphs are placed by their baseline, which lies one ascent below the top of the line box,
    // scaled by the vertical size.
    const float baseline = static_cast<float>(y) + font.scale_for(size_y) * font.ascent();
    const int strokes = bold ? 2 : 1;
    std::vector<overlay::PositionedGlyph> glyphs;
    float pen = static_cast<float>(x);
    for_each_char(text, [&](char32_t c) {
        const std::uint16_t id = font.glyph_id(c);
        // Both bold strokes start from the same pen position, and the pen moves once afterwards.
        for (int d = 0; d < strokes; ++d)
            glyphs.push_back({id, size_x, size_y, pen + static_cast<float>(d), baseline});
        pen += kx * font.advance(id);
    });
    overlay::write_slide_glyphs(canvas, font, glyphs, colour, alpha);
}

} // namespace zevo::pptx
