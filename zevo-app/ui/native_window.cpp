/*
 * Forwards position reads and moves straight to GLFW and stores no coordinates, so a read reflects
 * the window's current place; GLFW allows these calls on the main thread only.
 */
#include "zevo-app/ui/native_window.hpp"

#include <GLFW/glfw3.h>

namespace zevo {

namespace {

class GlfwNativeWindow final : public NativeWindow {
public:
    explicit GlfwNativeWindow(GLFWwindow* window) : window_(window) {}
    ScreenPoint position() const override {
        ScreenPoint p;
        glfwGetWindowPos(window_, &p.x, &p.y);
        return p;
    }
    void move_to(ScreenPoint corner) override { glfwSetWindowPos(window_, corner.x, corner.y); }

private:
    // Borrowed, never destroyed here.
    GLFWwindow* window_;
};

} // namespace

std::unique_ptr<NativeWindow> glfw_native_window(GLFWwindow* window) {
    return std::make_unique<GlfwNativeWindow>(window);
}

} // namespace zevo
