// The operating-system window that a UI context draws into, as far as the
// program moves it itself: its windows have no system title bar.
#pragma once

#include <memory>

struct GLFWwindow;

namespace zevo {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // The top-left corner of the window's content on the desktop, in
    // screen coordinates.
    virtual ScreenPoint position() const = 0;
    virtual void move_to(ScreenPoint corner) = 0;
};

// The window layer's window; it must outlive the returned object.
std::unique_ptr<NativeWindow> glfw_native_window(GLFWwindow* window);

} // namespace zevo
