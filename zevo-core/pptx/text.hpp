// Slide text lines: breaking a paragraph into lines that fit a text box, and
// drawing one line with the slide glyph writer.
#pragma once

#include "zevo-core/color.hpp"
#include "zevo-core/image.hpp"
#include "zevo-core/overlay/font.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zevo::pptx {

// Width in pixels of the text as one line at `size_x`: the sum of the glyph
// advances, without kerning.
float text_width(std::string_view text, const overlay::Font& font, float size_x);

// Words (split at Unicode white space) joined by single spaces into lines no
// wider than `max_width` where possible; a word wider than that stands alone
// on its line. Always at least one line (an empty one for blank text).
std::vector<std::string> layout_text(std::string_view text, const overlay::Font& font, float size_x,
                                     float size_y, std::uint32_t max_width);

// Draws the text as one line whose line box has its top-left at (x, y). Bold
// text is the same glyphs drawn again one pixel to the right, so it advances
// as far as plain text.
void draw_text_line(RgbaImage& canvas, std::string_view text, const overlay::Font& font, float size_x,
                    float size_y, Rgb colour, std::uint8_t alpha, bool bold, std::int32_t x, std::int32_t y);

} // namespace zevo::pptx
