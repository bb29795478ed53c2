// One native window's input into its context: the window library's
// callbacks only queue events (in arrival order, repeats and modifiers
// kept) on the context that the window's user pointer names.
#pragma once

#include "zevo-app/shell/key.hpp"
#include "zevo-app/ui/ctx.hpp"

struct GLFWwindow;

namespace zevo::ui {

// Routes the window's keys, text, pointer, buttons and wheel to `ctx`, and
// the toolkit's clipboard to the window's. `ctx` outlives the routing.
void attach_window_input(GLFWwindow* window, Ctx& ctx);
void detach_window_input(GLFWwindow* window);

// The frame set-up of the window now: its size in points (window pixels
// over the context's pixels per point) and the time since the last call
// (`last_time` keeps the clock between calls).
Ctx::FrameSetup window_frame_setup(GLFWwindow* window, const Ctx& ctx, double& last_time);
// The framebuffer's pixels per point, for the renderer's clipping.
Vec2 window_framebuffer_scale(GLFWwindow* window, const Ctx& ctx);

Key key_from_glfw(int glfw_key);
Modifiers modifiers_from_glfw(int glfw_mods);

} // namespace zevo::ui
