// The pointer shapes the window library has no cursor for, drawn in code:
// both diagonal resize arrows, the open hand over something that can be
// grabbed and the closed one while it is held. White shapes with a black
// outline, so that they show on any background.
#pragma once

#include "zevo-app/ui/window.hpp"
#include "zevo-core/image.hpp"

#include <optional>

namespace zevo::ui {

struct CursorImage {
    RgbaImage image; // straight alpha, rows top to bottom
    int hot_x = 0;   // the pixel that points
    int hot_y = 0;
};

// Side of a drawn cursor, in pixels.
inline constexpr int cursor_image_size = 32;

// The drawn image for `cursor`; none for the shapes the window library has.
std::optional<CursorImage> drawn_cursor(Cursor cursor);

} // namespace zevo::ui
