// Slide text: laying out and drawing the paragraphs of a text box. Drawing
// text needs the font loading and glyph rasterising of the core's overlay
// module; until that is in, text boxes draw nothing and the rest of the
// slide (background, pictures, fills) is drawn as usual.
#include "zevo-app/assets.hpp"

namespace zevo::assets {

void draw_slide_text(RgbaImage& /*canvas*/, const std::vector<SlideParagraph>& /*paragraphs*/,
                     const LoadedDeck& /*deck*/, float /*points_to_pixels*/, std::int32_t /*x*/,
                     std::int32_t /*y*/, std::uint32_t /*box_width*/, float /*box_height*/) {}

} // namespace zevo::assets
