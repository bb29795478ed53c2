/*
 * Turns GLFW's callbacks for a window into InputEvents on a Ctx, and converts GLFW's sizes, time,
 * keys and modifiers into this layer's own types. The window's user pointer links the two:
 * attach_window_input sets it, each callback reads it, and detach_window_input clears it. Pointer
 * positions and window sizes are both divided by the context's pixels per point, so events and
 * layout share one unit.
 */
#include "zevo-app/ui/glfw_input.hpp"

#include "zevo-base/utf8_append.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <string>

namespace zevo::ui {

namespace {

// The pointer is dereferenced unchecked, so this may run only while the window is attached and its
// Ctx is alive.
Ctx& ctx_of(GLFWwindow* window) {
    return *static_cast<Ctx*>(glfwGetWindowUserPointer(window));
}

// The window library's window coordinates are the X server's pixels.
Vec2 in_points(GLFWwindow* window, double x, double y) {
    // At 1.5 pixels per point, x = 300 becomes 200 points.
    const float ppp = ctx_of(window).pixels_per_point();
    return {static_cast<float>(x) / ppp, static_cast<float>(y) / ppp};
}

// The modifiers held once this event has happened: the window library
// reports the state before a modifier key's own press or release.
Modifiers after_event(int key, int action, Modifiers m) {
    // GLFW_REPEAT counts as down, so a held modifier stays set.
    const bool down = action != GLFW_RELEASE;
    // Pressing Shift while Ctrl is held arrives as Ctrl alone and leaves as Ctrl and Shift; keys
    // that are not modifiers pass the reported state through.
    switch (key) {
    case GLFW_KEY_LEFT_CONTROL:
    case GLFW_KEY_RIGHT_CONTROL:
        m.ctrl = down;
        break;
    case GLFW_KEY_LEFT_SHIFT:
    case GLFW_KEY_RIGHT_SHIFT:
        m.shift = down;
        break;
    case GLFW_KEY_LEFT_ALT:
    case GLFW_KEY_RIGHT_ALT:
        m.alt = down;
        break;
    case GLFW_KEY_LEFT_SUPER:
    case GLFW_KEY_RIGHT_SUPER:
        m.super = down;
        break;
    default:
        break;
    }
    return m;
}

void on_key(GLFWwindow* window, int key, int, int action, int mods) {
    const Modifiers held = after_event(key, action, modifiers_from_glfw(mods));
    // A key without a counterpart is still queued, as Key::Unknown, so its modifiers reach the
    // context. A repeat is sent as pressed with the repeat flag set.
    ctx_of(window).push_event(
        InputEvent::key_event(key_from_glfw(key), held, action != GLFW_RELEASE, action == GLFW_REPEAT));
}

void on_char(GLFWwindow* window, unsigned int codepoint) {
    std::string text;
    // Unicode ends at 0x10FFFF; a larger value is not encoded, and the event then carries empty
    // text.
    if (codepoint < 0x110000)
        utf8::append(text, static_cast<char32_t>(codepoint));
    ctx_of(window).push_event(InputEvent::typed(std::move(text)));
}

void on_cursor(GLFWwindow* window, double x, double y) {
    ctx_of(window).push_event(InputEvent::moved(in_points(window, x, y)));
}

void on_enter(GLFWwindow* window, int entered) {
    // Only leaving the window queues an event; entering it queues none.
    if (entered == 0)
        ctx_of(window).push_event(InputEvent::gone());
}

void on_button(GLFWwindow* window, int button, int action, int mods) {
    // The number is cast straight to PointerButton below, so extra buttons, 3 and up, are dropped
    // here.
    if (button < 0 || button > 2)
        return;
    double x = 0;
    double y = 0;
    // GLFW's button callback carries no position, so the cursor is asked for it.
    glfwGetCursorPos(window, &x, &y);
    // The window library numbers right 1 and middle 2, as we do.
    InputEvent e = InputEvent::button_event(static_cast<PointerButton>(button), action == GLFW_PRESS,
                                            in_points(window, x, y));
    e.modifiers = modifiers_from_glfw(mods);
    ctx_of(window).push_event(std::move(e));
}

void on_scroll(GLFWwindow* window, double x, double y) {
    // Scroll offsets are wheel steps, not pixels, so they are not divided by the pixels per point.
    ctx_of(window).push_event(InputEvent::wheel_event({static_cast<float>(x), static_cast<float>(y)}));
}

const char* clipboard_text(void* window) {
    // GLFW owns the returned string and may replace it at the next clipboard call; it is null when
    // the clipboard holds no text.
    return glfwGetClipboardString(static_cast<GLFWwindow*>(window));
}

void set_clipboard_text(void* window, const char* text) {
    glfwSetClipboardString(static_cast<GLFWwindow*>(window), text);
}

} // namespace

void attach_window_input(GLFWwindow* window, Ctx& ctx) {
    // Set before the callbacks are installed, because each of them dereferences it.
    glfwSetWindowUserPointer(window, &ctx);
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetCursorPosCallback(window, on_cursor);
    glfwSetCursorEnterCallback(window, on_enter);
    glfwSetMouseButtonCallback(window, on_button);
    glfwSetScrollCallback(window, on_scroll);
    // ImGui::GetIO answers for the current context only, so this window's context is made current
    // for the assignments and the caller's is put back afterwards.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(ctx.imgui());
    ImGuiIO& io = ImGui::GetIO();
    // ImGui hands this back as the void* argument of both clipboard functions, which cast it to
    // the window.
    io.ClipboardUserData = window;
    io.GetClipboardTextFn = clipboard_text;
    io.SetClipboardTextFn = set_clipboard_text;
    ImGui::SetCurrentContext(previous);
}

// Removes the callbacks before the pointer they read. The clipboard functions stay in the ImGui
// context, which the host destroys right after this call.
void detach_window_input(GLFWwindow* window) {
    glfwSetKeyCallback(window, nullptr);
    glfwSetCharCallback(window, nullptr);
    glfwSetCursorPosCallback(window, nullptr);
    glfwSetCursorEnterCallback(window, nullptr);
    glfwSetMouseButtonCallback(window, nullptr);
    glfwSetScrollCallback(window, nullptr);
    glfwSetWindowUserPointer(window, nullptr);
}

Ctx::FrameSetup window_frame_setup(GLFWwindow* window, const Ctx& ctx, double& last_time) {
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window, &width, &height);
    const double now = glfwGetTime();
    // The first call, with last_time at 0, and a clock that has not advanced both give 1/60 s, so
    // the step stays above zero. Times 2.00 and 2.05 give 0.05; a long pause is not capped.
    const double step = last_time > 0.0 && now > last_time ? now - last_time : 1.0 / 60.0;
    last_time = now;
    const float ppp = ctx.pixels_per_point();
    return {{static_cast<float>(width) / ppp, static_cast<float>(height) / ppp}, step};
}

Vec2 window_framebuffer_scale(GLFWwindow* window, const Ctx& ctx) {
    int width = 0;
    int height = 0;
    int fb_width = 0;
    int fb_height = 0;
    glfwGetWindowSize(window, &width, &height);
    glfwGetFramebufferSize(window, &fb_width, &fb_height);
    // A window without area would divide by zero below.
    if (width <= 0 || height <= 0)
        return {1, 1};
    const float ppp = ctx.pixels_per_point();
    // Framebuffer pixels per window pixel, times window pixels per point: a window 1000 wide with
    // a framebuffer 2000 wide at 1.5 gives 3.
    return {static_cast<float>(fb_width) / width * ppp, static_cast<float>(fb_height) / height * ppp};
}

Modifiers modifiers_from_glfw(int mods) {
    // The values are positional, in the order ctrl, shift, alt, super. Lock bits such as Caps Lock
    // are ignored.
    return {(mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0, (mods & GLFW_MOD_ALT) != 0,
            (mods & GLFW_MOD_SUPER) != 0};
}

Key key_from_glfw(int k) {
    // The four ranges map by offset, so Key must keep each run in GLFW's order: GLFW_KEY_C lies 2
    // past A and becomes key_after(Key::A, 2).
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z)
        return key_after(Key::A, k - GLFW_KEY_A);
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9)
        return key_after(Key::Num0, k - GLFW_KEY_0);
    if (k >= GLFW_KEY_KP_0 && k <= GLFW_KEY_KP_9)
        return key_after(Key::Keypad0, k - GLFW_KEY_KP_0);
    if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F24)
        return key_after(Key::F1, k - GLFW_KEY_F1);
    switch (k) {
    // Keypad operators and Enter stay distinct from the main keys, so a shortcut meant for both
    // must test both.
    case GLFW_KEY_KP_MULTIPLY:
        return Key::KeypadMultiply;
    case GLFW_KEY_KP_ADD:
        return Key::KeypadAdd;
    case GLFW_KEY_KP_SUBTRACT:
        return Key::KeypadSubtract;
    case GLFW_KEY_KP_DECIMAL:
        return Key::KeypadDecimal;
    case GLFW_KEY_KP_DIVIDE:
        return Key::KeypadDivide;
    case GLFW_KEY_KP_ENTER:
        return Key::KeypadEnter;
    case GLFW_KEY_SPACE:
        return Key::Space;
    case GLFW_KEY_ENTER:
        return Key::Enter;
    case GLFW_KEY_ESCAPE:
        return Key::Escape;
    case GLFW_KEY_TAB:
        return Key::Tab;
    case GLFW_KEY_BACKSPACE:
        return Key::Backspace;
    case GLFW_KEY_INSERT:
        return Key::Insert;
    case GLFW_KEY_DELETE:
        return Key::Delete;
    case GLFW_KEY_HOME:
        return Key::Home;
    case GLFW_KEY_END:
        return Key::End;
    case GLFW_KEY_PAGE_UP:
        return Key::PageUp;
    case GLFW_KEY_PAGE_DOWN:
        return Key::PageDown;
    case GLFW_KEY_LEFT:
        return Key::Left;
    case GLFW_KEY_RIGHT:
        return Key::Right;
    case GLFW_KEY_UP:
        return Key::Up;
    case GLFW_KEY_DOWN:
        return Key::Down;
    case GLFW_KEY_PAUSE:
        return Key::Pause;
    case GLFW_KEY_PRINT_SCREEN:
        return Key::PrintScreen;
    case GLFW_KEY_SEMICOLON:
        return Key::Semicolon;
    case GLFW_KEY_EQUAL:
        return Key::Equals;
    case GLFW_KEY_COMMA:
        return Key::Comma;
    case GLFW_KEY_MINUS:
        return Key::Minus;
    case GLFW_KEY_PERIOD:
        return Key::Period;
    case GLFW_KEY_SLASH:
        return Key::Slash;
    case GLFW_KEY_GRAVE_ACCENT:
        return Key::Grave;
    case GLFW_KEY_LEFT_BRACKET:
        return Key::LeftBracket;
    case GLFW_KEY_BACKSLASH:
        return Key::Backslash;
    case GLFW_KEY_RIGHT_BRACKET:
        return Key::RightBracket;
    case GLFW_KEY_APOSTROPHE:
        return Key::Apostrophe;
    // Modifier and lock keys land here too, as does GLFW_KEY_UNKNOWN.
    default:
        return Key::Unknown;
    }
}

} // namespace zevo::ui
