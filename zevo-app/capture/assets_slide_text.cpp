// Slide text: the paragraphs of one text box, one line after another from
// the box's top, wrapped to the box width.
#include "zevo-app/capture/assets.hpp"

#include "zevo-core/pptx/text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zevo::assets {

namespace {

constexpr float default_size_pt = 18.0f;
constexpr float min_size_px = 6.0f;
constexpr float max_size_px = 400.0f;
// Text runs on below a box this far (in box heights) before it is cut off.
constexpr float overflow_boxes = 2.5f;

std::int32_t pen_row(float pen) {
    if (std::isnan(pen))
        return 0;
    if (pen >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (pen <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(pen);
}

} // namespace

SlideTextSize slide_text_size(std::optional<float> size_pt, float points_to_pixels) {
    float pixels = size_pt.value_or(default_size_pt) * points_to_pixels;
    // A size that is not a number draws as small as text may be.
    pixels = std::isnan(pixels) ? min_size_px : std::clamp(pixels, min_size_px, max_size_px);
    return {pixels, static_cast<std::uint32_t>(std::ceil(pixels))};
}

void draw_slide_text(RgbaImage& canvas, const std::vector<SlideParagraph>& paragraphs, const LoadedDeck& deck,
                     float points_to_pixels, std::int32_t x, std::int32_t y, std::uint32_t box_width,
                     float box_height) {
    float pen = static_cast<float>(y);
    const float stop = static_cast<float>(y) + overflow_boxes * box_height;
    for (const SlideParagraph& paragraph : paragraphs) {
        overlay::FontHandle font = deck.font_for(paragraph.font);
        if (!font)
            return;
        SlideTextSize size = slide_text_size(paragraph.size_pt, points_to_pixels);
        for (const std::string& line :
             pptx::layout_text(paragraph.text, *font, size.pixels, size.pixels, box_width)) {
            if (pen > stop)
                return;
            pptx::draw_text_line(canvas, line, *font, size.pixels, size.pixels, paragraph.colour,
                                 paragraph.alpha, paragraph.bold, x, pen_row(pen));
            pen += static_cast<float>(size.advance);
        }
    }
}

} // namespace zevo::assets
