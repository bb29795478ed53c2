// How a drawn frame reaches the screen. The whole back buffer is swapped to
// the window; where the display offers to copy a rectangle of the back
// buffer to the window (GLX_MESA_copy_sub_buffer, which Mesa's software
// drivers have), a frame that changed only a part puts only that part on
// screen, and the rest of the window keeps what it shows. With the window's
// GL context current.
#pragma once

#include "zevo-app/ui/frame_damage.hpp"

struct GLFWwindow;

namespace zevo::ui {

// Whether `window`'s display copies a part of the back buffer to the window.
bool presents_part(GLFWwindow* window);
// Puts `pixels` of the back buffer on screen (GL's pixels, from the bottom
// left); only where presents_part says so.
void present_part(GLFWwindow* window, const PixelRect& pixels);

} // namespace zevo::ui
