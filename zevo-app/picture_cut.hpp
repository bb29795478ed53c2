// Cutting a rectangle out of a picture.
#pragma once

#include "zevo-core/config/pixel_rect.hpp"
#include "zevo-core/image.hpp"

namespace zevo::publisher {

// The part of `picture` inside `rect`, clamped to the picture; an empty
// picture when nothing of it lies inside.
RgbaImage cut_picture(const RgbaImage& picture, PictureRect rect);

} // namespace zevo::publisher
