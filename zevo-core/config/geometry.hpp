// Fitting a picture into a box on the frame. The compositor and the stage
// editor call this for every drawn picture of every frame: it allocates
// nothing and works in 32-bit floats.
#pragma once

#include "zevo-core/config/layer.hpp"
#include "zevo-core/pixel_rect.hpp"

#include <cstdint>

namespace zevo::layout {

struct FitRects {
    PictureRect source; // the part of the picture to take
    DrawRect dest;      // the box it is drawn into
};

// Fill cuts what sticks out evenly on both sides, Contain centres the whole
// picture as large as fits, Stretch takes the whole picture into the whole
// box. Zero sizes count as 1; a picture with a zero side is taken whole.
FitRects fit_rects(Fit fit, std::uint32_t source_width, std::uint32_t source_height, std::int32_t dest_x,
                   std::int32_t dest_y, std::uint32_t dest_width, std::uint32_t dest_height);

} // namespace zevo::layout
